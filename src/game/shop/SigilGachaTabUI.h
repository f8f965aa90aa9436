#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "game/shop/SigilGachaSystem.h"

/// The rune-shard summon's sub-tab of the summon panel: the six pins with their lock, the pity counter, the ticket
/// stock, the pulls of 1, 10 and 100, the rune picker, the result and the published odds. It keeps nothing of its
/// own but the rows it made: it draws the service as it stands and hands the player's presses to it.
namespace ostras {

class Button;
class Image;
class Object;
class Slider;
class Text;

class SigilGachaTabUI : public Component {
public:
    static constexpr size_t PIN_SLOTS = static_cast<size_t>(SigilGachaSystem::PIN_COUNT);
    /// The name of a row's picture, in picker and result rows.
    static constexpr std::string_view ROW_ICON = "Icon";

    /// The tab's own content: the tab counts as shown while this is, and as shown while it is itself enabled
    /// without one.
    Ref<Object> root;

    /// Icon names of content/icons.txt, by rune type − 1; `fallbackIcon` where one is missing or empty.
    std::vector<std::string> runeIcons;
    std::string fallbackIcon;

    std::array<Ref<Button>, PIN_SLOTS> pinButtons;
    std::array<Ref<Text>, PIN_SLOTS> pinLabels;
    std::array<Ref<Image>, PIN_SLOTS> pinIcons;
    std::array<Ref<Object>, PIN_SLOTS> pinLockMarkers;
    /// The lock control of each pin, which makes that pin the locked type.
    std::array<Ref<Button>, PIN_SLOTS> pinLockButtons;

    Ref<Text> pityCountText;
    Ref<Text> lockedTypeText;
    Ref<Slider> pityProgress;
    Ref<Text> ticketCountText;

    Ref<Button> pull1Button;
    Ref<Button> pull10Button;
    Ref<Button> pull100Button;
    Ref<Text> pull1CostText;
    Ref<Text> pull10CostText;
    Ref<Text> pull100CostText;

    /// Rows are made under their list by a template, which returns the row: a button, a first and second text at
    /// any depth, and an "Icon" image.
    using RowTemplate = std::function<Object&(Object& parent)>;

    Ref<Object> pickerPanel;
    Ref<Object> pickerListParent;
    RowTemplate pickerEntryTemplate;
    Ref<Button> pickerCloseButton;

    Ref<Object> resultPanel;
    Ref<Text> resultHeadlineText;
    Ref<Text> resultTotalText;
    Ref<Object> resultListParent;
    RowTemplate resultRowTemplate;
    Ref<Button> resultCloseButton;
    Ref<Button> pullAgainButton;

    Ref<Button> oddsButton;
    Ref<Object> oddsPanel;
    Ref<Button> oddsCloseButton;
    Ref<Object> oddsListParent;
    RowTemplate oddsRowTemplate;

    /// Draws the service again: tickets, pins, lock, pity and the pull buttons.
    void Refresh();
    void OpenPicker(int32_t slot);
    /// Makes the pin of `slot` the locked type.
    void LockSlot(int32_t slot);
    void DoPull(int32_t count);
    void ShowResult(const SigilGachaSystem::SigilPullResult& result);
    void ShowOdds();

    int32_t PickingSlot() const { return _pickingSlot; }
    int32_t LastPullCount() const { return _lastPullCount; }
    /// The icon of a rune type, or the fallback.
    std::string RuneIcon(RuneType type) const;

private:
    void OnStart() override;
    void LateUpdate() override;
    void OnDisable() override;
    void Shown();
    void Hidden();

    void SetPullButtons(bool interactable);
    Object* SpawnRow(const RowTemplate& make, const Ref<Object>& parent);
    void ClearSpawned(const Ref<Object>& parent);

    int32_t _pickingSlot = -1;
    int32_t _lastPullCount = 10;
    std::vector<Ref<Object>> _spawned;
    Ref<SigilGachaSystem> _listening;
    SubscriptionId _changed = 0;
    bool _shown = false;
};

} // namespace ostras
