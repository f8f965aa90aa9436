#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/modes/GrantedReward.h"
#include "rules/modes/dungeon/DungeonSO.h"
#include "rules/modes/dungeon/DungeonSettlement.h"

/// One dungeon in the play scene: its name, the floor a run would fight, what that floor pays and the tickets the
/// player holds; the way into "DungeonScene"; the sweep, which settles runs of the highest cleared floor without a
/// fight; and, for the Crucible, which has no floors and costs no ticket, the player's best damage, the next damage
/// milestone and the player's place on the board.
///
/// Tickets are only counted here: the server spends them when it settles a run or a sweep. A run may draw on the
/// dungeon's own tickets or on the universal ones, and a sweep on both together.
namespace ostras {

class Button;
class Image;
class InputField;
class Object;
class RankingPanelUI;
class Text;

class DungeonDetailUI : public Component {
public:
    /// Makes one reward row under the container, with an "Icon" image and an "Amount" text under it, and for the
    /// sweep's result a "Name" text too, each optional.
    using RowTemplate = std::function<Object&(Object& container)>;

    /// The Crucible's board ranks its first thousand; below that a player is unranked.
    static constexpr int32_t RANKED_PLACES = 1000;

    Ref<Object> detailPanel;
    Ref<Button> backButtonLeft;
    Ref<Button> backButtonRight;
    Ref<Text> mainTitle;
    Ref<Text> dungeonNameText;
    Ref<Text> floorText;
    Ref<Image> backgroundImage;
    Ref<Text> bossTitleText;
    Ref<Text> bossDescriptionText;
    Ref<Object> rewardParent;
    RowTemplate rewardRowTemplate;
    Ref<Image> ticketIcon;
    Ref<Text> ticketCountText;
    Ref<Image> universalTicketIcon;
    Ref<Text> universalTicketCountText;
    Ref<Button> sweepButton;
    Ref<Button> enterButton;
    Ref<Object> crucibleRankGroup;
    Ref<Text> crucibleMyRankText;
    Ref<Text> crucibleMyBestText;
    Ref<Object> crucibleMilestoneGroup;
    Ref<Text> crucibleMilestoneText;
    Ref<Text> crucibleMilestoneProgressText;
    /// Opens the full board; hidden while the play scene has no board to open.
    Ref<Button> crucibleLeaderboardButton;
    /// Opened at the Crucible's board by the leaderboard button; without it the button does nothing.
    Ref<RankingPanelUI> rankingPanelUI;
    std::string universalTicketId{UNIVERSAL_DUNGEON_TICKET_ID};
    Ref<Object> sweepPanel;
    Ref<Text> sweepFloorText;
    Ref<Text> sweepTicketText;
    Ref<InputField> sweepQtyInput;
    Ref<Button> sweepMinButton;
    Ref<Button> sweepMaxButton;
    Ref<Button> sweepMinusButton;
    Ref<Button> sweepPlusButton;
    Ref<Button> sweepConfirmButton;
    Ref<Button> sweepCancelButton;
    Ref<Object> sweepResultPanel;
    Ref<Text> sweepResultTitle;
    Ref<Object> sweepRewardParent;
    RowTemplate sweepRewardRowTemplate;
    Ref<Button> sweepResultCloseButton;

    /// Shows the dungeon at the floor after its highest cleared one, never past its last; nothing for none.
    void Open(std::shared_ptr<const DungeonSO> dungeon);
    void ClosePanel();
    /// Draws the dungeon as it stands: its floor, rewards, tickets and buttons.
    void Refresh();
    /// Hands the run over to "DungeonScene"; a dungeon that costs a ticket needs one held.
    void OnEnter();
    void OpenSweepPanel();
    /// At least 1, and at most what the tickets cover (1 when they cover none).
    void SetSweepQty(int32_t value);
    void ConfirmSweep();
    /// The runs both kinds of ticket pay for together.
    int32_t MaxSweepRuns() const;
    /// Whether the dungeon's own or the universal tickets cover one run.
    bool HasTicket() const;
    /// Fills the Crucible's best, next milestone and place from the server.
    void LoadCrucibleRank();

    bool IsOpen() const;
    const DungeonSO* CurrentDungeon() const { return _current.get(); }
    int32_t CurrentFloor() const { return _currentFloor; }
    int32_t HighestFloor() const { return _highestFloor; }
    int32_t SweepQty() const { return _sweepQty; }
    bool SweepInFlight() const { return _sweeping; }
    /// What the last sweep paid, one row an item id in the order the reply named them.
    const std::vector<GrantedReward>& LastSweepRewards() const { return _sweepRewards; }

    /// Adds up the amounts of each item id, in first-seen order, each keeping the icon of its last row.
    static std::vector<GrantedReward> SumByItem(const std::vector<GrantedReward>& rows);
    /// "My Rank: #12", or "My Rank: Unranked" outside the ranked places.
    static std::string RankText(int32_t myRank);
    /// "Next: 1.000M  → 50 Diamond", or "All milestones cleared" without a next one.
    static std::string MilestoneText(const std::optional<CrucibleMilestoneDto>& next);

private:
    void Wire();
    void RedrawSweepPanel();
    void ShowSweepResult(int32_t runs);
    void EndSweep();
    int64_t Held(const std::string& itemId) const;
    /// The ticket counts and the buttons they enable.
    void DrawStock();
    void DrawTicket(const Ref<Image>& icon, const std::string& itemId) const;
    Routine SweepCoroutine(int32_t runs);
    Routine CrucibleRankCoroutine();

    int32_t _sweepQty = 1;
    bool _muteQtyEdit = false;
    std::shared_ptr<const DungeonSO> _current;
    int32_t _currentFloor = 1;
    int32_t _highestFloor = 0;
    /// The highest cleared floor when the sweep panel opened, which its result names.
    int32_t _sweptFloor = 0;
    std::vector<Ref<Object>> _rewardRows;
    std::vector<Ref<Object>> _sweepRows;
    std::vector<GrantedReward> _sweepRewards;
    bool _initialized = false;
    bool _sweeping = false;
};

} // namespace ostras
