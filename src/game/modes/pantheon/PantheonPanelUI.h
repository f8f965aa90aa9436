#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/modes/pantheon/PantheonData.h"

/// The pantheon's floor panel in the play scene: the tower's floors with their gods, each cleared, open or locked,
/// the chosen floor's god, mechanics and rewards (the server's list when it sent one, else the tower's), and the
/// challenge of the one open floor, which leads to "PantheonScene". Every open asks the server for the progress,
/// which corrects the highest cleared floor, downward too (PantheonProgress).
namespace ostras {

class Button;
class Image;
class Object;
class PantheonLibrary;
class Text;

/// One floor's row of the list.
class PantheonBossButtonUI : public Component {
public:
    Ref<Image> avatarImage;
    Ref<Text> nameText;
    Ref<Object> lockedPanel;
    Ref<Object> clearedPanel;
    Ref<Button> button;
    /// "Floor 3"; may be missing.
    Ref<Text> floorText;
    /// Shows while the row's floor is the one chosen; may be missing.
    Ref<Object> selectedEdge;

    /// Draws the floor and its god; nothing without either. The row stays tappable whatever its state.
    void Setup(const PantheonFloorData* floor, const PantheonBossDataSO* god, bool cleared, bool locked,
               std::function<void()> onClick);
    /// Marks the row when its floor is `floor`.
    void MarkSelected(const PantheonFloorData* floor);

private:
    const PantheonFloorData* _floor = nullptr;
};

class PantheonPanelUI : public Component {
public:
    /// Makes one row under `container`: a floor row carries a PantheonBossButtonUI; a mechanic row a text; a reward
    /// row a descendant named "Icon" with an image, and a text.
    using RowTemplate = std::function<Object&(Object& container)>;

    static inline Ref<PantheonPanelUI> Instance;

    /// The tower and its gods; the panel stays shut without them.
    const PantheonLibrary* pantheonData = nullptr;
    Ref<Object> panel;
    Ref<Button> closeButton1;
    Ref<Button> closeButton2;
    Ref<Object> bossListContent;
    RowTemplate bossButtonTemplate;
    Ref<Object> detailPanel;
    Ref<Text> bossNameText;
    Ref<Text> subtitleText;
    Ref<Text> loreText;
    Ref<Text> recommendedText;
    Ref<Object> mechanicsContent;
    RowTemplate mechanicRowTemplate;
    Ref<Object> rewardsContent;
    RowTemplate rewardTemplate;
    Ref<Button> challengeButton;
    Ref<Text> challengeButtonLabel;
    std::string challengeLabelReady = "Challenge";
    std::string challengeLabelLocked = "Locked";
    std::string challengeLabelCleared = "Cleared";

    void Open();
    void Close();
    void TogglePanel();
    void SelectFloor(const PantheonFloorData* floor);
    void OnChallenge();
    void RefreshProgressFromServer();
    bool IsOpen() const;
    const PantheonFloorData* SelectedFloor() const { return _selected; }

    /// The image of the first descendant of `root` (itself excluded, inactive ones included) named exactly "Icon";
    /// null, with a warning, when there is none.
    static Image* FindIcon(Object& root);
    /// A reward's count: grouped digits below 10,000, then "12.3K", "2.5M", "1.2B" with one decimal at most.
    static std::string FormatAmount(int64_t amount);
    /// Fills a reward row made from a template and shows it: the icon when one is given (the template's picture
    /// stays otherwise) and the count, in the row's first text. The result panel's rows are filled alike.
    static void FillRewardRow(Object& row, std::string_view icon, int64_t amount);

private:
    void OnCreate() override;
    void RebuildList();
    /// The floor after the highest cleared, or the detail hidden when the tower has none.
    void SelectNextFloor();
    void ShowRewards(const PantheonFloorData& floor);
    Routine FetchProgressCo();

    std::vector<Ref<Object>> _rows;
    const PantheonFloorData* _selected = nullptr;
    bool _opened = false;
};

} // namespace ostras
