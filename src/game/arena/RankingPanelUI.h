#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/guild/GuildIconSet.h"
#include "rules/arena/ArenaRecords.h"
#include "rules/arena/Leaderboards.h"
#include "rules/arena/WeeklyRewards.h"

/// The leaderboard window: five tabs, each one board the server ranks (the arena's rating, the Crucible's damage,
/// the main stages, the pantheon's floors and the guild raid), the player's own place above each list, and the
/// weekly rewards of the arena and Crucible boards. It ranks nothing itself and loads a board each time its tab
/// shows; a load in flight is never cancelled, so a slow reply still fills its own, hidden, list.
///
/// Rows are made from templates, and their parts found by name among the row's descendants: a player row's
/// "RankText", "HeroName", "LevelText", "ScoreText", "ScoreIcon", "TitleText" and "Avatar", a guild row's the same
/// (less the title) with "MembersText" and "ClearedBadge", its "Avatar" showing the guild's icon from the window's
/// guild icon set, a reward row's "RankText", "RewardIcon" and "QuantityText". A missing part is passed over. Names and
/// titles of other players are drawn literally.
namespace ostras {

class Button;
class Image;
class Object;
class ScrollView;
class Text;
class Toggle;

class RankingPanelUI : public Component {
public:
    enum class RankTab { Arena = 0, Crucible = 1, Stage = 2, Pantheon = 3, GuildRaid = 4 };

    /// Builds one row under the container it is given, and hands it back.
    using RowTemplate = std::function<Object&(Object& container)>;

    /// One row of a weekly reward popup.
    struct RewardTier {
        /// The places it covers, shown as written.
        std::string rankLabel;
        /// A name of the icon set; empty for none.
        std::string rewardIcon;
        int32_t quantity = 0;
    };

    static constexpr std::string_view CRUCIBLE_PATH = "/dungeon/leaderboard";
    static constexpr std::string_view STAGE_PATH = "/player/stage-leaderboard";
    static constexpr std::string_view PANTHEON_PATH = "/pantheon/leaderboard";
    static constexpr std::string_view GUILD_RAID_PATH = "/guild/boss/leaderboard";
    /// The limit of the pantheon's and guild raid's requests, in seconds.
    static constexpr double BOARD_TIMEOUT = 10.0;

    Ref<Object> panel;
    /// The five tabs, of one group.
    Ref<Toggle> arenaTabButton;
    Ref<Toggle> crucibleTabButton;
    Ref<Toggle> stageTabButton;
    Ref<Toggle> pantheonTabButton;
    Ref<Toggle> guildRaidTabButton;
    Ref<Object> arenaTabContent;
    Ref<Object> crucibleTabContent;
    Ref<Object> stageTabContent;
    Ref<Object> pantheonTabContent;
    Ref<Object> guildRaidTabContent;
    Ref<Button> closeButton1;
    Ref<Button> closeButton2;

    Ref<Text> arenaMyRankText;
    Ref<Object> arenaListContainer;
    Ref<ScrollView> arenaScrollRect;
    std::string arenaScoreIcon;
    Ref<Text> crucibleMyRankText;
    Ref<Text> crucibleMyBestText;
    Ref<Object> crucibleListContainer;
    Ref<ScrollView> crucibleScrollRect;
    std::string crucibleScoreIcon;
    Ref<Text> stageMyRankText;
    Ref<Text> stageMyBestText;
    Ref<Object> stageListContainer;
    Ref<ScrollView> stageScrollRect;
    std::string stageScoreIcon;
    Ref<Text> pantheonMyRankText;
    Ref<Text> pantheonMyBestText;
    Ref<Object> pantheonListContainer;
    Ref<ScrollView> pantheonScrollRect;
    std::string pantheonScoreIcon;
    Ref<Text> guildRaidMyRankText;
    Ref<Text> guildRaidMyBestText;
    Ref<Object> guildRaidListContainer;
    Ref<ScrollView> guildRaidScrollRect;
    std::string guildRaidScoreIcon;

    /// Each board's word that it ranks no one yet, shown while a reply has left its list empty.
    Ref<Object> arenaEmptyNote;
    Ref<Object> crucibleEmptyNote;
    Ref<Object> stageEmptyNote;
    Ref<Object> pantheonEmptyNote;
    Ref<Object> guildRaidEmptyNote;

    RowTemplate playerRowTemplate;
    RowTemplate guildRowTemplate;
    RowTemplate rewardRowTemplate;
    /// The icons the guild rows' "Avatar" shows by each guild's icon id; none takes the set loaded at start-up.
    std::optional<GuildIconSet> guildIconSet;

    Ref<Button> arenaWeeklyRewardButton;
    Ref<Object> arenaRewardPopup;
    Ref<Object> arenaRewardListContainer;
    Ref<Button> closeArenaRewardButton;
    std::vector<RewardTier> arenaRewardTiers;
    Ref<Button> crucibleWeeklyRewardButton;
    Ref<Object> crucibleRewardPopup;
    Ref<Object> crucibleRewardListContainer;
    Ref<Button> closeCrucibleRewardButton;
    std::vector<RewardTier> crucibleRewardTiers;

    /// The colours of places 1, 2 and 3 and of the rest, on the place and, faintly, on the row.
    Color rank1Color{1.0f, 0.84f, 0.0f, 1.0f};
    Color rank2Color{0.75f, 0.75f, 0.75f, 1.0f};
    Color rank3Color{0.8f, 0.5f, 0.2f, 1.0f};
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// Shows the window on top, at the arena tab.
    void Open();
    void SwitchToCrucible();
    /// Hides the window and both reward popups.
    void Close();
    bool IsOpen() const;
    RankTab CurrentTab() const { return _tab; }
    /// Shows only that tab's content, and loads its board afresh.
    void SwitchTab(RankTab tab);

    void LoadArenaRanking();
    void LoadCrucibleRanking();
    void LoadStageRanking();
    void LoadPantheonRanking();
    void LoadGuildRaidRanking();

    /// The rows of a weekly reward table as the popups list them, each with its reward's icon from the catalogue.
    static std::vector<RewardTier> RewardTiersOf(const std::vector<WeeklyRewardTier>& rows);
    /// "My Rank: #12" for places 1..1000 of the arena, Crucible and stage boards, else "My Rank: Unranked".
    static std::string RankText(int32_t myRank);
    /// A 64-bit decimal text as the formatter writes it; a text that is no whole number shows as 0.
    static std::string DamageText(std::string_view decimal);

private:
    /// One row of a player board, whatever the board.
    struct PlayerRow {
        std::string displayName;
        int32_t level = 0;
        int32_t place = 0;
        std::string score;
        std::string title;
        std::string titleColor;
    };

    void OnStart() override;
    void Wire();
    void ShowRewards(const Ref<Object>& popup, const Ref<Object>& container, const std::vector<RewardTier>& tiers);

    void ShowArenaBoard(const std::optional<std::vector<ArenaLeaderboardEntry>>& entries);
    void ShowCrucibleBoard(const CrucibleLeaderboardResponse& board);
    void ShowStageBoard(const StageLeaderboardResponse& board);
    void ShowPantheonBoard(const PantheonLeaderboardResponse& board);
    void ShowGuildRaidBoard(const GuildRaidLeaderboardResponse& board);

    void FillPlayers(const Ref<Object>& container, const Ref<ScrollView>& scroll, const std::string& scoreIcon,
                     const std::vector<PlayerRow>& rows);
    /// Shows the note exactly when the list holds no row.
    static void NoteEmpty(const Ref<Object>& container, const Ref<Object>& note);
    void DrawPlayerRow(Object& row, const PlayerRow& entry, const std::string& scoreIcon) const;
    void DrawGuildRow(Object& row, const GuildRaidLeaderboardEntry& entry) const;
    void DrawPlace(Object& row, int32_t place) const;
    Color PlaceColor(int32_t place) const;
    /// Hides the container's new rows for the frame in which they are first laid out, then shows them scrolled to
    /// the top.
    void Reveal(const Ref<Object>& container, const Ref<ScrollView>& scroll);

    template <class Board>
    using BoardShow = void (RankingPanelUI::*)(const Board&);
    /// A board read with the token as it is, and no limit; a failure is logged after `failed` and leaves the list
    /// as it was.
    template <class Board>
    Routine BoardRoutine(std::string path, std::string failed, BoardShow<Board> show);
    /// A board read with a token made valid first; a reply that cannot be read clears the list and shows nothing.
    template <class Board>
    Routine CheckedBoardRoutine(std::string path, Ref<Object> container, Ref<Object> note, BoardShow<Board> show);
    Routine RevealRoutine(Ref<Object> container, Ref<ScrollView> scroll);
    /// The reply text of a GET with a freshly checked token, or none (after a warning) when it failed or there is
    /// no account.
    static Task<std::optional<std::string>> GetJson(std::string path);

    /// Deactivates and destroys every row under a list's container.
    static void ClearList(const Ref<Object>& container);

    RankTab _tab = RankTab::Arena;
    bool _wired = false;
};

} // namespace ostras
