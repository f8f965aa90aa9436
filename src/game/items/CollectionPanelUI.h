#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "game/items/EquipmentCollectionSystem.h"

/// The collection window, opened from the inventory: one row for each of the collection's sets, with a cell for
/// every piece the set asks for (bright once held at the reforge target, dark until then), the set's bonus and an
/// "activated" badge once it is complete. It keeps nothing of its own and redraws whenever the collection changes.
///
/// Every reference is set by the layout and may be missing, in which case it is passed over. Rows are made from the
/// templates and reused, never destroyed; a row's cells are made anew at each redraw.
namespace ostras {

class Button;
class Image;
class Object;
class Text;

/// One piece of a set: its frame in the tier's look, its icon, grade and reforge target.
class CollectionItemCellUI : public Component {
public:
    /// The icon's tint until the piece is held.
    static constexpr Color DEFAULT_MISSING_TINT{0.25f, 0.25f, 0.25f, 1.0f};

    /// Bordered and filled in the tier frame's colours, or tinted in the tier's colour without a frame.
    Ref<Image> frameImage;
    /// The frame's corner ornament; hidden without one.
    Ref<Image> ornamentImage;
    Ref<Image> iconImage;
    Ref<Text> gradeText;
    Ref<Text> reforgeText;
    Color missingTint = DEFAULT_MISSING_TINT;

    void Bind(const EquipmentCollectionSystem::CollectionSet& set, const EquipmentCollectionSystem::Piece& piece,
              bool unlocked);
    bool Unlocked() const { return _unlocked; }

private:
    bool _unlocked = false;
};

/// One set: its cells, its bonus and its badge.
class CollectionRowUI : public Component {
public:
    /// Builds one cell under the row's cell container, with its `CollectionItemCellUI`, and hands it back.
    using CellTemplate = std::function<Object&(Object& container)>;

    Ref<Object> cellContainer;
    CellTemplate cellTemplate;
    /// "SSS4 Weapon".
    Ref<Text> titleText;
    Ref<Text> bonusText;
    Ref<Object> activatedBadge;

    void Bind(const EquipmentCollectionSystem::CollectionSet& set);
    const std::vector<Ref<CollectionItemCellUI>>& Cells() const { return _cells; }

private:
    std::vector<Ref<CollectionItemCellUI>> _cells;
};

class CollectionPanelUI : public Component {
public:
    /// Builds one row under the container, with its `CollectionRowUI`, and hands it back.
    using RowTemplate = std::function<Object&(Object& container)>;

    static inline Ref<CollectionPanelUI> Instance;

    Ref<Object> panelRoot;
    Ref<Button> closeButton;
    Ref<Object> rowContainer;
    RowTemplate rowTemplate;

    /// Shows the window and draws every set.
    void Open();
    void Close();
    bool IsOpen() const;
    /// Only while the window shows.
    void Redraw();
    const std::vector<Ref<CollectionRowUI>>& Rows() const { return _rows; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::vector<Ref<CollectionRowUI>> _rows;
    SubscriptionId _subscription = 0;
};

} // namespace ostras
