/*
 * Fetches the standings of five leaderboards and draws them as rows made from templates. A tab's
 * toggle, or Open, leads to SwitchTab, which starts that board's load; the reply reaches a Show
 * method, which writes the player's own standing and hands the rows to the drawing helpers. Arena
 * data comes through ArenaManager, the other boards through two request routines that differ in
 * who clears the old list. Each fill keeps one order: clear the list, draw the rows, then decide
 * on the empty note. Rows stay transparent until a frame has passed.
 */
#include "game/arena/RankingPanelUI.h"

#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/arena/ArenaManager.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/items/ItemDatabase.h"
#include "game/modes/dungeon/DungeonDetailUI.h"
#include "game/progression/TitleSystem.h"

namespace ostras {

namespace {

/// The faint wash of a podium row's background.
constexpr float PODIUM_TINT = 0.1f;

// Gives null when the row has no such part, so callers test the result before using it.
template <class T>
T* BoardPart(Object& row, std::string_view name) {
    return row.FindChild<T>(name);
}

void PutBoardText(Object& row, std::string_view name, std::string_view words) {
    if (Text* text = BoardPart<Text>(row, name)) text->SetText(words);
}

void PutBoardIcon(Object& row, std::string_view name, std::string_view icon) {
    Image* image = BoardPart<Image>(row, name);
    // With no icon name the image keeps whatever the template gave it, including its enabled
    // state; only a real icon switches it on.
    if (!image || icon.empty()) return;
    image->SetIcon(icon);
    image->SetEnabled(true);
}

/// A title's colour as the board sends it: hex digits after any number of "#"; none when it is no colour. Unlike
/// `TitleSystem::ColorOfServerText` it also reads a text that brings its own "#", and a miss is no colour rather
/// than white, since the row then falls back to the title's catalogue entry.
std::optional<Color> BoardTitleColor(std::string_view text) {
    while (text.starts_with('#')) text.remove_prefix(1);
    // A text of nothing but "#" ends here: "##" loses both signs and yields no colour, while
    // "#FFD700" goes on to the parser as "FFD700".
    if (text.empty()) return std::nullopt;
    return Color::Parse(text);
}

} // namespace

std::string RankingPanelUI::RankText(int32_t myRank) {
    return DungeonDetailUI::RankText(myRank);
}

std::string RankingPanelUI::DamageText(std::string_view decimal) {
    // The number arrives as text, so it is parsed first: "1500" is formatted as 1500, and "abc"
    // gives no value and is formatted as 0.
    return NumberFormatter::Format(ParseInteger<int64_t>(decimal).value_or(0));
}

std::vector<RankingPanelUI::RewardTier> RankingPanelUI::RewardTiersOf(const std::vector<WeeklyRewardTier>& rows) {
    const auto items = ItemDatabase::Shipped();
    std::vector<RewardTier> tiers;
    tiers.reserve(rows.size());
    for (const WeeklyRewardTier& row : rows) {
        // Both the catalogue and the item may be absent. The tier is still listed with its label
        // and quantity, so the result has one entry for each input row, in the same order.
        const ItemSO* item = items ? items->Get(row.rewardId) : nullptr;
        tiers.push_back({.rankLabel = row.rankLabel, .rewardIcon = item ? item->icon : "", .quantity = row.quantity});
    }
    return tiers;
}

void RankingPanelUI::OnStart() {
    // By the first frame the layout has handed over every reference, however it was added.
    Wire();
}

void RankingPanelUI::Wire() {
    // OnStart and Open both call this, in whichever order they come. Without the flag the second
    // call would subscribe every handler again, and one click would act twice. It also means that
    // a button or toggle must have its reference set before the first call, as later calls add
    // nothing.
    if (_wired) return;
    _wired = true;
    auto tab = [this](const Ref<Toggle>& toggle, RankTab shown) {
        if (toggle)
            toggle->OnValueChanged.Subscribe(this, [this, shown](bool on) {
                // A toggle that turns off reports a change too. Ignoring it means that moving
                // between tabs loads only the board being turned on.
                if (on) SwitchTab(shown);
            });
    };
    tab(arenaTabButton, RankTab::Arena);
    tab(crucibleTabButton, RankTab::Crucible);
    tab(stageTabButton, RankTab::Stage);
    tab(pantheonTabButton, RankTab::Pantheon);
    tab(guildRaidTabButton, RankTab::GuildRaid);
    auto on = [this](const Ref<Button>& button, auto action) {
        if (button) button->OnClick.Subscribe(this, action);
    };
    on(closeButton1, [this] { Close(); });
    on(closeButton2, [this] { Close(); });
    // The handler reads the popup, container and tiers through `this` at the moment of the click,
    // so tiers assigned after wiring are still the ones shown.
    on(arenaWeeklyRewardButton, [this] { ShowRewards(arenaRewardPopup, arenaRewardListContainer, arenaRewardTiers); });
    on(crucibleWeeklyRewardButton,
       [this] { ShowRewards(crucibleRewardPopup, crucibleRewardListContainer, crucibleRewardTiers); });
    on(closeArenaRewardButton, [this] { SetShown(arenaRewardPopup, false); });
    on(closeCrucibleRewardButton, [this] { SetShown(crucibleRewardPopup, false); });
}

bool RankingPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

void RankingPanelUI::Open() {
    // The window may be opened before its first frame, when OnStart has not yet wired it.
    Wire();
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
    // Called directly rather than through the toggle: if the arena tab is already on, the toggle
    // would have no change to report and the board would not reload.
    SwitchTab(RankTab::Arena);
}

void RankingPanelUI::SwitchToCrucible() {
    SwitchTab(RankTab::Crucible);
}

void RankingPanelUI::Close() {
    // The current tab and the filled lists are left alone; the next Open goes back to the arena
    // tab in any case.
    SetShown(panel, false);
    SetShown(arenaRewardPopup, false);
    SetShown(crucibleRewardPopup, false);
}

void RankingPanelUI::SwitchTab(RankTab tab) {
    _tab = tab;
    const std::pair<RankTab, Ref<Object>> contents[] = {
        {RankTab::Arena, arenaTabContent},         {RankTab::Crucible, crucibleTabContent},
        {RankTab::Stage, stageTabContent},         {RankTab::Pantheon, pantheonTabContent},
        {RankTab::GuildRaid, guildRaidTabContent},
    };
    // Exactly one content matches, so the other four are hidden in the same pass.
    for (const auto& [which, content] : contents) SetShown(content, which == tab);
    const std::pair<RankTab, Ref<Toggle>> tabs[] = {
        {RankTab::Arena, arenaTabButton},         {RankTab::Crucible, crucibleTabButton},
        {RankTab::Stage, stageTabButton},         {RankTab::Pantheon, pantheonTabButton},
        {RankTab::GuildRaid, guildRaidTabButton},
    };
    // The toggles are set silently because their handlers, subscribed in Wire, call this method; a
    // notifying change would enter it again and load the board twice.
    for (const auto& [which, toggle] : tabs)
        if (toggle) toggle->SetIsOnWithoutNotify(which == tab);
    switch (tab) {
        case RankTab::Arena: LoadArenaRanking(); break;
        case RankTab::Crucible: LoadCrucibleRanking(); break;
        case RankTab::Stage: LoadStageRanking(); break;
        case RankTab::Pantheon: LoadPantheonRanking(); break;
        case RankTab::GuildRaid: LoadGuildRaidRanking(); break;
    }
}

void RankingPanelUI::LoadArenaRanking() {
    ArenaManager* arena = ArenaManager::Instance.Get();
    // With no arena service nothing is requested, and the list and its note stay as they were.
    if (!arena) return;
    // The arena service outlives this window; its answer finds the window only while it is there.
    arena->LoadLeaderboard([self = Ref<RankingPanelUI>(this)](const auto& entries) {
        if (self) self->ShowArenaBoard(entries);
    });
}

void RankingPanelUI::LoadCrucibleRanking() {
    // The path is copied into a string the routine owns, since the routine goes on after this call
    // has returned.
    StartRoutine(BoardRoutine<CrucibleLeaderboardResponse>(
        std::string(CRUCIBLE_PATH), "[Ranking] Crucible load failed: ", &RankingPanelUI::ShowCrucibleBoard));
}

void RankingPanelUI::LoadStageRanking() {
    StartRoutine(BoardRoutine<StageLeaderboardResponse>(
        std::string(STAGE_PATH), "[Ranking] Stage load failed: ", &RankingPanelUI::ShowStageBoard));
}

void RankingPanelUI::LoadPantheonRanking() {
    StartRoutine(CheckedBoardRoutine<PantheonLeaderboardResponse>(
        std::string(PANTHEON_PATH), pantheonListContainer, pantheonEmptyNote, &RankingPanelUI::ShowPantheonBoard));
}

void RankingPanelUI::LoadGuildRaidRanking() {
    StartRoutine(CheckedBoardRoutine<GuildRaidLeaderboardResponse>(
        std::string(GUILD_RAID_PATH), guildRaidListContainer, guildRaidEmptyNote, &RankingPanelUI::ShowGuildRaidBoard));
}

template <class Board>
Routine RankingPanelUI::BoardRoutine(std::string path, std::string failed, BoardShow<Board> show) {
    // With no account manager the routine ends before any request, without a warning. The list is
    // not cleared here on any path: the Show method passed in must do it, which is why a failed
    // request leaves the previous rows standing.
    if (!CirrelAuthManager::Instance) co_return;
    auto board = co_await ServerManager::Fetch<Board>(
        {.method = HttpMethod::Get, .path = std::move(path), .token = TokenUse::Current});
    if (!board) {
        log::Warning("{}{}", failed, board.error);
        co_return;
    }
    (this->*show)(*board);
}

template <class Board>
Routine RankingPanelUI::CheckedBoardRoutine(std::string path, Ref<Object> container, Ref<Object> note,
                                            BoardShow<Board> show) {
    // GetJson has already logged its failure, so the routine just stops, and the old rows and note
    // remain.
    std::optional<std::string> text = co_await GetJson(std::move(path));
    if (!text) co_return;
    Result<Board> board = json::Read<Board>(*text);
    // Clearing here, and not in the Show method, covers a reply that arrived but could not be
    // read: the old rows go, no new ones come, and the note check below finds the list empty. The
    // Show methods used with this routine therefore don't clear, and calling one directly would
    // append its rows to those already there.
    ClearList(container);
    if (board) (this->*show)(*board);
    NoteEmpty(container, note);
}

Task<std::optional<std::string>> RankingPanelUI::GetJson(std::string path) {
    if (!CirrelAuthManager::Instance) co_return std::nullopt;
    // The path is copied into the request, not moved, because the warning below still needs it.
    HttpReply reply = co_await ServerManager::Send(
        {.method = HttpMethod::Get, .path = path, .token = TokenUse::Fresh, .timeoutSeconds = BOARD_TIMEOUT});
    if (!reply.Succeeded()) {
        log::Warning("[Ranking] {} failed: {}", path, reply.Error());
        co_return std::nullopt;
    }
    co_return reply.Text();
}

void RankingPanelUI::ShowArenaBoard(const std::optional<std::vector<ArenaLeaderboardEntry>>& entries) {
    // Clearing comes before the check on `entries`, so an answer without entries ends with an
    // empty list and its note. Two loads of the same board cannot double the rows either: the
    // later answer replaces the earlier one.
    ClearList(arenaListContainer);
    const ArenaManager* arena = ArenaManager::Instance.Get();
    // The entries don't carry the player's own place, so it is asked of the arena service; 0
    // stands in when there is none.
    WriteText(arenaMyRankText, RankText(arena ? arena->MyLeaderboardRank() : 0));
    if (entries) {
        std::vector<PlayerRow> rows;
        // Values are given by position and must follow PlayerRow's field order: name, level,
        // place, score, title, title colour. The score is already text here, which lets one
        // drawing method serve boards with different units.
        for (const ArenaLeaderboardEntry& entry : *entries)
            rows.push_back({entry.displayName, entry.level, entry.actualRank, fmt::format("{}", entry.rating),
                            entry.title, entry.titleColor});
        FillPlayers(arenaListContainer, arenaScrollRect, arenaScoreIcon, rows);
    }
    NoteEmpty(arenaListContainer, arenaEmptyNote);
}

void RankingPanelUI::ShowCrucibleBoard(const CrucibleLeaderboardResponse& board) {
    // BoardRoutine leaves the old rows in place, so they are cleared here before the new ones are
    // drawn.
    ClearList(crucibleListContainer);
    WriteText(crucibleMyRankText, RankText(board.myRank));
    WriteText(crucibleMyBestText, "Best Damage: " + NumberFormatter::Format(board.myBest));
    std::vector<PlayerRow> rows;
    for (const CrucibleLeaderboardEntry& entry : board.leaderboard)
        rows.push_back({entry.displayName, entry.level, entry.actualRank, NumberFormatter::Format(entry.bestDamage),
                        entry.title, ""});
    FillPlayers(crucibleListContainer, crucibleScrollRect, crucibleScoreIcon, rows);
    NoteEmpty(crucibleListContainer, crucibleEmptyNote);
}

void RankingPanelUI::ShowStageBoard(const StageLeaderboardResponse& board) {
    ClearList(stageListContainer);
    WriteText(stageMyRankText, RankText(board.myRank));
    // The stage is written as a plain number, here and in the rows, without the formatter the
    // Crucible's damage goes through.
    WriteText(stageMyBestText, fmt::format("My Stage: {}", board.myStage));
    std::vector<PlayerRow> rows;
    for (const StageLeaderboardEntry& entry : board.leaderboard)
        rows.push_back(
            {entry.displayName, entry.level, entry.actualRank, fmt::format("{}", entry.stage), entry.title, ""});
    FillPlayers(stageListContainer, stageScrollRect, stageScoreIcon, rows);
    NoteEmpty(stageListContainer, stageEmptyNote);
}

void RankingPanelUI::ShowPantheonBoard(const PantheonLeaderboardResponse& board) {
    // The pantheon ranks every climber, so any place above 0 is shown.
    WriteText(pantheonMyRankText,
              board.myRank > 0 ? fmt::format("My Rank: #{}", board.myRank) : std::string("My Rank: Unranked"));
    WriteText(pantheonMyBestText,
              board.myFloor > 0 ? fmt::format("My Floor: {}", board.myFloor) : std::string("My Floor: —"));
    // Neither clearing nor the empty note is handled here; CheckedBoardRoutine does the one before
    // this call and the other after it.
    std::vector<PlayerRow> rows;
    for (const PantheonLeaderboardEntry& entry : board.leaderboard)
        rows.push_back({entry.displayName, entry.level, entry.actualRank, fmt::format("Floor {}", entry.floor),
                        entry.title, entry.titleColor});
    FillPlayers(pantheonListContainer, pantheonScrollRect, pantheonScoreIcon, rows);
}

void RankingPanelUI::ShowGuildRaidBoard(const GuildRaidLeaderboardResponse& board) {
    // Three outcomes: place 4 gives "My Guild: #4"; place 0 with a guild id gives "My Guild:
    // Unranked"; place 0 without an id gives "No Guild".
    std::string rank;
    if (board.myRank > 0)
        rank = fmt::format("My Guild: #{}", board.myRank);
    else
        rank = board.myGuildId.empty() ? "No Guild" : "My Guild: Unranked";
    WriteText(guildRaidMyRankText, rank);
    WriteText(guildRaidMyBestText, "My Guild Damage: " + DamageText(board.myDamage));
    Object* container = guildRaidListContainer.Get();
    if (!container) return;
    // A pointer picks between the two templates without copying a std::function. The fallback
    // works because the drawing helpers pass over parts a player row lacks, such as "MembersText".
    const RowTemplate* make = &guildRowTemplate;
    if (!guildRowTemplate) {
        log::Warning("[Ranking] The guild row template is missing; guilds take the player row template");
        make = &playerRowTemplate;
    }
    // With neither template set no row can be built; calling an empty std::function would throw.
    if (!*make) return;
    for (const GuildRaidLeaderboardEntry& entry : board.leaderboard) DrawGuildRow((*make)(*container), entry);
    Reveal(guildRaidListContainer, guildRaidScrollRect);
}

void RankingPanelUI::FillPlayers(const Ref<Object>& container, const Ref<ScrollView>& scroll,
                                 const std::string& scoreIcon, const std::vector<PlayerRow>& rows) {
    Object* list = container.Get();
    // Without the container or the template no rows appear, and the caller's note check then
    // judges the list as it stands. Rows are appended in the order given, so the list must already
    // be cleared.
    if (!list || !playerRowTemplate) return;
    for (const PlayerRow& entry : rows) DrawPlayerRow(playerRowTemplate(*list), entry, scoreIcon);
    Reveal(container, scroll);
}

Color RankingPanelUI::PlaceColor(int32_t place) const {
    switch (place) {
        case 1: return rank1Color;
        case 2: return rank2Color;
        case 3: return rank3Color;
        default: return normalColor;
    }
}

void RankingPanelUI::DrawPlace(Object& row, int32_t place) const {
    if (Text* rank = BoardPart<Text>(row, "RankText")) {
        rank->SetText(fmt::format("#{}", place));
        rank->color = PlaceColor(place);
    }
    // The podium's rows are washed in their medal's colour; a place the server left at 0 or below takes bronze's.
    if (place > 3) return;
    // The wash keeps the medal's colour and replaces only its alpha: gold at 1.0 becomes gold at
    // 0.1. Rows from place 4 on have returned above and keep the template's background.
    if (Image* background = row.Get<Image>()) {
        const Color medal = place == 1 ? rank1Color : place == 2 ? rank2Color : rank3Color;
        background->color = medal.WithAlpha(PODIUM_TINT);
    }
}

void RankingPanelUI::DrawPlayerRow(Object& row, const PlayerRow& entry, const std::string& scoreIcon) const {
    DrawPlace(row, entry.place);
    PutBoardText(row, "HeroName", entry.displayName);
    PutBoardText(row, "LevelText", fmt::format("Lv.{}", entry.level));
    PutBoardText(row, "ScoreText", entry.score);
    PutBoardIcon(row, "ScoreIcon", scoreIcon);
    if (Text* title = BoardPart<Text>(row, "TitleText")) {
        // One arm builds a new string, so the whole expression yields a temporary; binding it to a
        // const reference keeps it alive to the end of this block.
        const std::string& shown = entry.title.empty() ? std::string("Mortal") : entry.title;
        // The colour is settled in three steps. A readable colour sent with the entry wins, and
        // the title is written as sent. Otherwise the title is looked up, and a known one takes
        // both its display name and its colour from the title system. A title unknown there is
        // written as sent, in white.
        if (std::optional<Color> color = BoardTitleColor(entry.titleColor)) {
            title->SetText(shown);
            title->color = *color;
        } else if (std::optional<TitleEntry> known =
                       TitleSystem::GetEntry(entry.title.empty() ? TitleSystem::MORTAL : entry.title)) {
            title->SetText(known->displayName);
            title->color = known->color;
        } else {
            title->SetText(shown);
            title->color = WHITE;
        }
    }
}

void RankingPanelUI::DrawGuildRow(Object& row, const GuildRaidLeaderboardEntry& entry) const {
    DrawPlace(row, entry.actualRank);
    PutBoardText(row, "HeroName", entry.name);
    PutBoardText(row, "LevelText", fmt::format("Lv.{}", entry.level));
    PutBoardText(row, "ScoreText", DamageText(entry.totalDamage));
    PutBoardIcon(row, "ScoreIcon", guildRaidScoreIcon);
    PutBoardText(row, "MembersText", fmt::format("{}/{}", entry.members, entry.memberCap));
    // Set either way, so the badge's state in the template doesn't matter.
    if (Object* badge = row.FindDeep("ClearedBadge")) badge->SetActive(entry.killed);
    // The window's own set comes first, then the shared one. When neither exists the avatar stays
    // as the template made it.
    const GuildIconSet* icons = guildIconSet ? &*guildIconSet : GuildIconSet::Current();
    if (icons) PutBoardIcon(row, "Avatar", icons->GetIcon(entry.iconId));
}

void RankingPanelUI::ShowRewards(const Ref<Object>& popup, const Ref<Object>& container,
                                 const std::vector<RewardTier>& tiers) {
    SetShown(popup, true);
    if (popup) popup->BringToFront();
    Object* list = container.Get();
    if (!list || !rewardRowTemplate) return;
    // The popup refills on every click, so without this a second opening would list each tier
    // twice.
    ClearList(container);
    for (const RewardTier& tier : tiers) {
        Object& row = rewardRowTemplate(*list);
        PutBoardText(row, "RankText", tier.rankLabel);
        PutBoardIcon(row, "RewardIcon", tier.rewardIcon);
        PutBoardText(row, "QuantityText", "x" + format::Number(static_cast<int64_t>(tier.quantity), "N0"));
    }
    // No scroll view is passed, so the rows are revealed without any scrolling.
    Reveal(container, {});
}

void RankingPanelUI::ClearList(const Ref<Object>& container) {
    Object* list = container.Get();
    if (!list) return;
    // Walking by index relies on Destroy leaving the row among the children for now; NoteEmpty's
    // test for doomed children rests on the same thing. Deactivating first takes the old rows out
    // of sight at once, as new ones may join them in the same frame.
    for (int i = 0; i < list->ChildCount(); ++i) {
        Object& row = list->Child(i);
        row.SetActive(false);
        Destroy(row);
    }
}

void RankingPanelUI::NoteEmpty(const Ref<Object>& container, const Ref<Object>& note) {
    const Object* list = container.Get();
    if (!list) return;
    bool empty = true;
    // Rows that ClearList has just condemned still count as children, so the child count alone
    // can't tell. Five doomed rows mean empty; the first live row ends the search. This has to run
    // after the new rows are drawn.
    for (int i = 0; i < list->ChildCount() && empty; ++i) empty = list->Child(i).IsDoomed();
    SetShown(note, empty);
}

void RankingPanelUI::Reveal(const Ref<Object>& container, const Ref<ScrollView>& scroll) {
    Object* list = container.Get();
    if (!list) return;
    // The group is added on the first fill and reused afterwards. Opacity hides the rows while
    // leaving them active, so they can still be laid out.
    OpacityGroup* group = list->Get<OpacityGroup>();
    if (!group) group = &list->Add<OpacityGroup>();
    group->opacity = 0.0f;
    StartRoutine(RevealRoutine(container, scroll));
}

Routine RankingPanelUI::RevealRoutine(Ref<Object> container, Ref<ScrollView> scroll) {
    // The frame's end lays the new rows out; until then they would show piled at the top.
    co_await WaitFrame();
    // The list may have been destroyed during the wait, so the reference is tested again before
    // use.
    if (!container) co_return;
    if (auto* group = container->Get<OpacityGroup>()) group->opacity = 1.0f;
    // Scrolling waits until after the layout, when the new rows have their places.
    if (scroll) scroll->ScrollToStart();
}

} // namespace ostras
