#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/modes/dungeon/DungeonSO.h"

/// The play scene's list of dungeons, the way into them: one row a dungeon, in display order, with its icon, name
/// and line, and a tap on a row opens that dungeon's detail panel. The play screen's dungeon button toggles it.
namespace ostras {

class Button;
class DungeonDetailUI;
class Object;

class DungeonListUI : public Component {
public:
    /// Makes one row under the container: a button on its root, and an "Icon" image, a "Title" text and a
    /// "Description" text under it, each optional.
    using RowTemplate = std::function<Object&(Object& container)>;

    Ref<Object> listPanel;
    Ref<Button> closeButton;
    /// In display order; an unset entry is passed over.
    std::vector<std::shared_ptr<const DungeonSO>> dungeons;
    Ref<Object> listParent;
    RowTemplate rowTemplate;
    Ref<DungeonDetailUI> detailPanel;

    /// Shows the list and draws its rows afresh.
    void OpenPanel();
    void ClosePanel();
    /// Closes the list when it shows, else opens it.
    void TogglePanel();
    /// The detail panel on the dungeon at that place of the list; nothing past its end.
    void OpenDungeon(int index);
    bool IsOpen() const;

private:
    void OnStart() override;
    void Wire();
    void RebuildRows();

    std::vector<Ref<Object>> _rows;
    bool _wired = false;
};

} // namespace ostras
