#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/arena/ArenaRecords.h"

/// The arena window of the play scene: the player's arena profile, the opponents the server offers and their
/// refresh, a challenge that takes the hero to the arena scene, quick battles the server settles, the battle
/// history, and the way to the leaderboards. Every number comes from the arena service or the quick-battle reply.
namespace ostras {

class ArenaManager;
class Button;
class Image;
class InputField;
class Object;
class RankingPanelUI;
class Text;
class Toggle;

/// The icon of the tiers whose names start with `tierPrefix`.
struct RankTierIconEntry {
    std::string tierPrefix;
    /// A name of content/icons.txt.
    std::string icon;
};

/// One opponent of the list: its tier, rating, name and level, what a challenge costs, and the challenge button.
class ArenaOpponentRowUI : public Component {
public:
    Ref<Image> rankIcon;
    Ref<Text> rankText;
    Ref<Text> ratingText;
    Ref<Text> nameText;
    Ref<Text> levelText;
    /// The weapon the opponent fights with.
    Ref<Text> weaponText;
    Ref<Text> ticketCostText;
    Ref<Button> challengeButton;

    /// Fills the row, another player's name drawn as written, and makes the button challenge this opponent. The row
    /// takes the opponent's id as its name, so that each challenge can be found.
    void Setup(const ArenaOpponent& opponent, const ArenaProfile* profile,
               std::function<void(const ArenaOpponent&)> onChallenge);
    const ArenaOpponent& Opponent() const { return _opponent; }

private:
    ArenaOpponent _opponent;
    std::function<void(const ArenaOpponent&)> _onChallenge;
};

/// The history tab: the player's last battles, newest first, as the server keeps them.
class ArenaHistoryUI : public Component {
public:
    Ref<Object> rowContainer;
    /// Makes one row under the container, carrying texts named "ResultText", "OpponentName", "DamageText",
    /// "RatingText", "RewardText" and "TimeText" at any depth.
    std::function<Object&(Object& container)> historyRowTemplate;
    /// Shows, with its text, while there is no battle to list.
    Ref<Object> emptyNote;
    Ref<Text> emptyText;

    void Load();
    /// Draws the list again from a history reply.
    void ShowEntries(const std::optional<std::vector<ArenaHistoryEntry>>& entries);
    /// Fills the named parts of one row that it has.
    static void FillRow(Object& row, const ArenaHistoryEntry& entry, int offsetMinutes = 0);
    /// "1500 → 1488 (-12)", "1500 → 1500 (+0)".
    static std::string RatingChange(const ArenaHistoryEntry& entry);
    /// "Mar 05 14:30" on the zone `offsetMinutes` from UTC, or the text as it came when it is no date.
    static std::string BattleTime(const std::string& createdAt, int offsetMinutes);

private:
    Ref<ArenaManager> _arena;
};

class ArenaPanelUI : public Component {
public:
    static inline Ref<ArenaPanelUI> Instance;
    /// Set by the arena scene on its way out: the next panel that starts clears it and opens itself.
    static inline bool OpenOnPlaySceneLoad = false;

    /// The diamonds the next refresh costs, by the refreshes already used.
    static constexpr std::array<int32_t, 7> REFRESH_COSTS{0, 0, 0, 50, 100, 200, 400};
    /// What is shown past the end of REFRESH_COSTS.
    static constexpr int32_t REFRESH_COST_BEYOND = 999;
    /// The server's usual limit; the panel shows the one the profile carries.
    static constexpr int32_t REFRESH_MAX = 7;
    static constexpr int32_t DAILY_TICKET_MAX = 5;
    /// The medals a quick battle is worth, for the preview.
    static constexpr int32_t QUICK_BATTLE_MEDALS = 60;
    static constexpr std::string_view SCENE = "ArenaScene";
    static constexpr std::string_view QUICK_BATTLE_PATH = "/arena/quick-battle";
    static constexpr std::string_view WARNING_ABNORMAL_EXIT =
        "After entering, an abnormal termination will be treated as a defeat.";
    static constexpr std::string_view WARNING_NO_OPPONENTS = "No opponents available. Try refreshing.";
    static constexpr std::string_view WARNING_NO_TICKETS = "Not enough Arena Tickets!";
    /// Real seconds the way into the arena waits for the save's upload.
    static constexpr double ENTRY_UPLOAD_WAIT = 12.0;

    Ref<Object> panel;
    Ref<Toggle> arenaTabButton;
    Ref<Toggle> historyTabButton;
    Ref<Object> arenaTabContent;
    Ref<Object> historyTabContent;

    Ref<Text> medalText;
    Ref<Text> arenaTicketText;
    Ref<Text> dailyTicketText;
    Ref<Text> rankTierText;
    Ref<Text> actualRankText;
    Ref<Text> ratingText;
    Ref<Image> rankTierIcon;
    /// Its fill, 0..1.
    Ref<Image> rankProgressBar;
    Ref<Text> rankProgressText;

    Ref<Object> opponentContainer;
    /// Makes one row under the container, carrying an ArenaOpponentRowUI.
    std::function<Object&(Object& container)> opponentRowTemplate;
    Ref<Text> warningText;
    Ref<Button> refreshButton;
    Ref<Text> refreshCostText;
    Ref<Text> refreshCountText;
    Ref<Button> closeButton;
    Ref<Button> closeButton2;
    Ref<Button> leaderboardButton;
    Ref<RankingPanelUI> rankingPanelUI;
    Ref<Button> openArenaButton;

    Ref<Button> quickBattleButton;
    Ref<Object> quickBattlePanel;
    Ref<InputField> quickBattleCountInput;
    Ref<Button> quickBattleMinButton;
    Ref<Button> quickBattleMaxButton;
    Ref<Button> quickBattlePlusButton;
    Ref<Button> quickBattleMinusButton;
    Ref<Button> quickBattleStartButton;
    Ref<Button> quickBattleCloseButton;
    Ref<Button> quickBattleCancelButton;
    Ref<Text> quickBattleRewardPreview;
    Ref<Object> quickBattleResultPanel;
    Ref<Text> quickBattleResultText;
    Ref<Button> quickBattleConfirmButton;

    /// Covers the window while it waits on the server.
    Ref<Object> loadingOverlay;
    std::vector<RankTierIconEntry> tierIconEntries;

    void OpenPanel();
    void ClosePanel();
    bool IsOpen() const;
    void SwitchTab(bool showArena);
    /// The icon of the first entry whose prefix starts the tier's name; empty when none does.
    std::string_view GetTierIcon(std::string_view tier) const;

    /// Draws the profile card and the refresh button from a profile.
    void ShowProfile(const ArenaProfile& profile);
    /// Draws the opponent rows again, each with what a challenge costs under `profile` when one is loaded.
    void ShowOpponents(const std::vector<ArenaOpponent>& opponents, const ArenaProfile* profile);

    void Challenge(const ArenaOpponent& opponent);
    /// Hands the started battle to the arena scene and goes there, once the record is saved and its upload ended.
    void EnterArena(const ArenaBattleStart& start);
    bool ChallengeInFlight() const { return _challengeInFlight; }
    void OpenQuickBattle();
    /// Opens the dialog with as many battles to choose as `profile` holds tickets; nothing without a ticket.
    void OpenQuickBattle(const ArenaProfile& profile);
    void SetQuickBattleCount(int32_t count);
    int32_t QuickBattleCount() const { return _quickBattleCount; }
    int32_t QuickBattleMax() const { return _quickBattleMax; }
    void StartQuickBattle();

    /// "Free", "50 Diamond", "999 Diamond", or "Max" once `count` reaches `max`.
    static std::string RefreshCostLabel(int32_t count, int32_t max);
    /// "#12", or "No Rank" for a place of 0 or less.
    static std::string PlaceLabel(int32_t actualRank);
    /// A typed count: 1 for a text that is no whole number, else clamped to 1..max.
    static int32_t ReadQuickBattleCount(std::string_view text, int32_t max);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void Initialise();
    void DrawProfile();
    void DrawOpponents();
    void OnServiceError(const std::string& message);
    void RefreshFlow();
    void StartChallenge(std::string opponentId, bool retryAllowed);
    void EndChallenge();
    void DrawQuickBattle();
    Routine ReopenRoutine();
    Routine EnterArenaRoutine();
    /// Whether the way into the arena still waits for the record to reach the server.
    static bool SaveStillUploading();
    Routine QuickBattleRoutine(int32_t count);

    Ref<ArenaManager> _arena;
    bool _initialised = false;
    bool _challengeInFlight = false;
    /// A stale battle is being cancelled so that the challenge can be tried again.
    bool _cancellingForRetry = false;
    int32_t _quickBattleCount = 1;
    int32_t _quickBattleMax = 1;
};

} // namespace ostras
