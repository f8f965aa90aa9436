/*
 * Serves the arena's requests: it offers builds to fight, opens and closes battles, moves ratings,
 * pays medals and stores uploaded builds. All state lies in the database, where refreshes and
 * handed-in items are rows that are counted or summed on reading. ArenaStartBattle spends a ticket
 * and leaves an open battle row, which ArenaSubmitResult or ArenaCancelBattle settles through
 * CloseArenaBattle; while it is open, neither another battle nor a quick one can start. An
 * uploaded build carries a copy of its player's rating for matching, so a rating must change
 * through SetArenaRating to keep both in step.
 */
#include "server/arena/ArenaPaths.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/Guid.h"
#include "base/Numbers.h"
#include "rules/arena/ArenaRecords.h"
#include "rules/arena/ArenaTiers.h"
#include "rules/arena/SnapshotPower.h"
#include "rules/frame/Bodies.h"
#include "rules/items/EnumText.h"
#include "rules/items/EquipmentSaveData.h"
#include "rules/items/EquipmentTypes.h"
#include "rules/items/RuneSaveData.h"
#include "rules/progression/AwakeningSaveData.h"
#include "server/frame/FramePaths.h"
#include "server/items/ItemPaths.h"
#include "server/liveops/MailPaths.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

// The item ids by which ArenaSyncItems looks up the stored stock; they must match the ids in the
// save, or the counts compared there are not those of the items handed in.
constexpr const char* HANDED_TICKET_ID = "arena_ticket";
constexpr const char* HANDED_MEDAL_ID = "arena_medal";
/// How many of the nearest builds an offer is drawn from.
constexpr size_t OFFER_POOL_SIZE = 10;
/// How many builds on each side of the player's power are weighed for an offer.
constexpr int OFFER_SEARCH_SIDE = 30;
/// Rating points that weigh as much as twice or half the power.
constexpr double OFFER_RATING_SCALE = 200.0;
// The most rating points one battle can move. Between equal ratings half of it moves: 16 up or 16
// down.
constexpr int32_t RATING_ELO_K = 32;
// Gives the expireAt told to the client at the start of a battle. FindOpenArenaBattle goes by the
// state column, not by this time.
constexpr double OPEN_BATTLE_MINUTES = 10.0;
constexpr int32_t SNAPSHOT_MAX_LEVEL = 9999;
constexpr int32_t SNAPSHOT_MAX_SKILL_LEVEL = 999;
// The length each list of active skill levels is brought to, whatever length was uploaded.
constexpr int32_t SNAPSHOT_SKILL_LEVELS = 7;
constexpr int32_t SNAPSHOT_EQUIP_SLOTS = 4;
// Equipped skill ids run from 0 to one less than this, so 5 is the highest that is kept.
constexpr int32_t SNAPSHOT_SKILL_IDS = 6;
// Passive ranks past this count are dropped, which bounds the size of a stored build; a shorter
// list keeps its own length.
constexpr size_t SNAPSHOT_MAX_PASSIVES = 256;

// The profile

/// The profile's row as stored, its day's counts reset when a new game day began.
struct ArenaProfileRow {
    // The rating a caller gets if no row could be read, the same as a new profile is given.
    int32_t rating = ARENA_START_RATING;
    // Tickets used in the current game day, not simply the column's value: a count left from
    // another day is read as 0.
    int32_t dailyUsed = 0;
};

// Creates the row at the starting rating and leaves an existing one as it is, so it may be called
// before any read or update. An UPDATE of a missing row would change nothing and report no error.
void EnsureArenaProfile(SQLite::Database& db, std::string_view uid, int64_t now) {
    sql::Run(db, "INSERT OR IGNORE INTO arena_profiles (uid, rating, updated_at) VALUES (?, ?, ?)", uid,
             ARENA_START_RATING, now);
}

ArenaProfileRow ReadArenaProfileRow(Call& call) {
    EnsureArenaProfile(call.db, call.uid, call.now.UnixSeconds());
    SQLite::Statement row =
        sql::Query(call.db, "SELECT rating, day_key, daily_used FROM arena_profiles WHERE uid = ?", call.uid);
    ArenaProfileRow profile;
    if (!row.executeStep()) return profile;
    profile.rating = row.getColumn(0).getInt();
    // The count belongs to the day in day_key. If that is another day the count stays 0 here,
    // while the row itself keeps the old values until SpendArenaTicket writes today's.
    if (row.getColumn(1).getString() == MailGameDayOf(call.now)) profile.dailyUsed = row.getColumn(2).getInt();
    return profile;
}

int32_t ArenaDailyLeft(const ArenaProfileRow& profile) {
    // Stops at 0, should more have been used than the day's allowance now gives.
    return std::max(ARENA_DAILY_TICKETS - profile.dailyUsed, 0);
}

int32_t ArenaRefreshesToday(Call& call) {
    // Counted from the refresh rows by their day, so no counter has to be reset: a new day simply
    // has no rows yet.
    const int64_t used = sql::OneInteger(call.db, "SELECT count(*) FROM arena_refreshes WHERE uid = ? AND day_key = ?",
                                         call.uid, MailGameDayOf(call.now))
                             .value_or(0);
    return SaturateCast<int32_t>(used);
}

/// The board's place of a rating: one more than the players above it.
int32_t ArenaPlaceOf(SQLite::Database& db, int32_t rating) {
    // Equal ratings share a place: with 1500, 1400, 1400 and 1300 the places are 1, 2, 2 and 4.
    return SaturateCast<int32_t>(
        sql::OneInteger(db, "SELECT count(*) FROM arena_profiles WHERE rating > ?", rating).value_or(0) + 1);
}

ArenaProfile ArenaProfileReply(Call& call) {
    // Read first because it creates a missing profile, which the purse below is read from.
    const ArenaProfileRow row = ReadArenaProfileRow(call);
    const ArenaPurse purse = ArenaPurseOf(call.db, call.uid);
    return {.rating = row.rating,
            .rankTier = std::string(TierNameOf(row.rating)),
            .actualRank = ArenaPlaceOf(call.db, row.rating),
            .arenaMedal = purse.medals,
            .arenaTicket = SaturateCast<int32_t>(purse.tickets),
            .dailyTicket = ArenaDailyLeft(row),
            .refreshCount = ArenaRefreshesToday(call),
            .refreshMax = ARENA_REFRESH_MAX};
}

/// Spends one ticket of the day, or else a stored one; the kind spent ("daily", "stored"), none without any.
std::optional<std::string> SpendArenaTicket(Call& call) {
    const ArenaProfileRow row = ReadArenaProfileRow(call);
    const std::string today = MailGameDayOf(call.now);
    // The day's tickets go first, as they are lost when the day ends while stored ones stay.
    if (ArenaDailyLeft(row) > 0) {
        // Writes day and count together. With 3 used yesterday, row.dailyUsed is 0 today, so the
        // row becomes today's key with 1 used.
        sql::Run(call.db, "UPDATE arena_profiles SET day_key = ?, daily_used = ?, updated_at = ? WHERE uid = ?", today,
                 row.dailyUsed + 1, call.now.UnixSeconds(), call.uid);
        return "daily";
    }
    // The purse is asked, not the arena_ticket column, because handed-in tickets are counted in
    // their own table.
    if (ArenaPurseOf(call.db, call.uid).tickets <= 0) return std::nullopt;
    // The column may fall below zero while the purse stays right: with the column at 0 and 5
    // tickets handed in, three spent leave -3 + 5 = 2.
    sql::Run(call.db, "UPDATE arena_profiles SET arena_ticket = arena_ticket - 1, updated_at = ? WHERE uid = ?",
             call.now.UnixSeconds(), call.uid);
    return "stored";
}

// Writes the rating in both places that hold it. A player without an uploaded build has no
// opponent row, and the second update then changes nothing.
void SetArenaRating(Call& call, int32_t rating) {
    sql::Run(call.db, "UPDATE arena_profiles SET rating = ?, updated_at = ? WHERE uid = ?", rating,
             call.now.UnixSeconds(), call.uid);
    // Others are offered this player at the rating they now hold.
    sql::Run(call.db, "UPDATE arena_opponents SET rating = ? WHERE uid = ?", rating, call.uid);
}

// Opponents

struct ArenaCandidate {
    std::string id;
    std::string name;
    int32_t level = 0;
    int32_t rating = 0;
    // SnapshotPower of the build's bounded stats for an uploaded one; it is compared with the
    // player's own when an offer is drawn.
    double power = 0.0;
    std::string weaponType;
    // A build of the house rather than of a player: it is shown without a place on the board, and
    // quick battles are settled against one.
    bool house = false;
};

// ArenaCandidateOf reads these by position, so their order, its indexes and the spelled-out list
// in StoredArenaOffer must change together.
constexpr const char* OFFER_CANDIDATE_COLUMNS = "opponent_id, display_name, level, rating, power, weapon_type, house";

ArenaCandidate ArenaCandidateOf(SQLite::Statement& row) {
    return {.id = row.getColumn(0).getString(),
            .name = row.getColumn(1).getString(),
            .level = row.getColumn(2).getInt(),
            .rating = row.getColumn(3).getInt(),
            .power = row.getColumn(4).getDouble(),
            .weaponType = row.getColumn(5).getString(),
            .house = row.getColumn(6).getInt() != 0};
}

// Runs a query that selects the candidate columns and adds its rows to those already held. The
// values are bound to the question marks in the order given.
template <class... Values>
void CollectArenaCandidates(Call& call, std::vector<ArenaCandidate>& into, const std::string& text,
                            const Values&... values) {
    SQLite::Statement rows = sql::Query(call.db, text.c_str(), values...);
    while (rows.executeStep()) {
        ArenaCandidate candidate = ArenaCandidateOf(rows);
        // An id already held is skipped and the first one kept, so several queries can fill one
        // list without offering a build twice.
        if (std::ranges::none_of(into, [&](const ArenaCandidate& held) { return held.id == candidate.id; }))
            into.push_back(std::move(candidate));
    }
}

// None until the player has uploaded a build; callers then match by rating instead.
std::optional<double> OwnArenaPower(Call& call) {
    SQLite::Statement row = sql::Query(call.db, "SELECT power FROM arena_opponents WHERE uid = ?", call.uid);
    if (!row.executeStep()) return std::nullopt;
    return row.getColumn(0).getDouble();
}

/// The builds nearest the player in power (found through the index) or, before the player uploaded one, in
/// rating; never the player's own.
std::vector<ArenaCandidate> NearArenaCandidates(Call& call, int32_t rating, std::optional<double> power) {
    std::vector<ArenaCandidate> found;
    // The test for NULL is needed for rows without a uid: in SQL, NULL != ? is not true, so such
    // builds would drop out.
    const std::string from =
        fmt::format("SELECT {} FROM arena_opponents WHERE (uid IS NULL OR uid != ?)", OFFER_CANDIDATE_COLUMNS);
    // Two queries walk outward from the player's power, up to 30 builds below or equal and up to
    // 30 above. One holds the equal case and the other does not, so no row comes from both.
    if (power) {
        CollectArenaCandidates(call, found, from + " AND power <= ? ORDER BY power DESC LIMIT ?", call.uid, *power,
                               OFFER_SEARCH_SIDE);
        CollectArenaCandidates(call, found, from + " AND power > ? ORDER BY power ASC LIMIT ?", call.uid, *power,
                               OFFER_SEARCH_SIDE);
    } else {
        // Without a power to search from, as many builds as both sides together are taken, by
        // rating alone.
        CollectArenaCandidates(call, found, from + " ORDER BY abs(rating - ?) LIMIT ?", call.uid, rating,
                               2 * OFFER_SEARCH_SIDE);
    }
    // Adds the gap in rating to the gap in power. A build 100 points away counts 0.5; if its power
    // is 1999 against the player's 999, log2(2000 / 1000) adds 1, making 1.5.
    const auto distance = [&](const ArenaCandidate& candidate) {
        double far = std::abs(candidate.rating - rating) / OFFER_RATING_SCALE;
        // Adding 1 to both powers keeps a power of 0 from dividing by zero or giving an infinite
        // logarithm. The absolute value makes half the power as far as twice.
        if (power) far += std::abs(std::log2((candidate.power + 1.0) / (*power + 1.0)));
        return far;
    };
    // Ties go by id, so that the same rows give the same order.
    std::ranges::sort(found, [&](const ArenaCandidate& a, const ArenaCandidate& b) {
        return std::pair(distance(a), a.id) < std::pair(distance(b), b.id);
    });
    return found;
}

/// About five of the nearest builds, drawn at random from the nearest few, those of `avoid` only when too few
/// others are near; stored as the player's offer.
std::vector<ArenaCandidate> DrawArenaOffer(Call& call, const std::vector<std::string>& avoid) {
    const ArenaProfileRow profile = ReadArenaProfileRow(call);
    // Sorted nearest first, an order the split below keeps within each part and the cut to size
    // relies on.
    std::vector<ArenaCandidate> near = NearArenaCandidates(call, profile.rating, OwnArenaPower(call));
    // Those not shown before first, each side nearest first.
    std::vector<ArenaCandidate> shown;
    std::vector<ArenaCandidate> others;
    for (ArenaCandidate& candidate : near)
        (std::ranges::count(avoid, candidate.id) > 0 ? shown : others).push_back(std::move(candidate));
    // Must be taken before the list is moved from, as it tells below how many unseen builds lead
    // the joined list.
    const size_t freshCount = others.size();
    near = std::move(others);
    std::ranges::move(shown, std::back_inserter(near));
    // Enough others: draw among the nearest of them. Too few: they all come, the nearest shown before make up five.
    const auto offerSize = static_cast<size_t>(ARENA_OFFER_SIZE);
    // With 12 unseen builds the pool is the nearest 10; with 7 it is those 7, and shown ones stay
    // out. With an offer of five, 3 unseen and 4 shown give the 3 and the 2 nearest shown. Fewer
    // builds than an offer needs make a shorter offer.
    near.resize(freshCount >= offerSize ? std::min(freshCount, OFFER_POOL_SIZE) : std::min(near.size(), offerSize));
    // A shuffle in place: each position takes a random build from itself onward, so none is drawn
    // twice. Writing the test as index + 1 keeps an empty list from wrapping below zero.
    for (size_t index = 0; index + 1 < near.size(); ++index) {
        const auto pick = static_cast<size_t>(call.random.Int(static_cast<int>(index), static_cast<int>(near.size())));
        std::swap(near[index], near[pick]);
    }
    // The shuffle came first, so this cut is what makes the choice random.
    if (near.size() > static_cast<size_t>(ARENA_OFFER_SIZE)) near.resize(ARENA_OFFER_SIZE);
    // Highest rating first, and by id at an equal rating: the ratings are swapped between the two
    // pairs, the ids are not.
    std::ranges::sort(near, [](const ArenaCandidate& a, const ArenaCandidate& b) {
        return std::pair(b.rating, a.id) < std::pair(a.rating, b.id);
    });
    // The old offer goes first, so a shorter new one leaves no old slots behind. A caller that
    // needs the old offer must read it before drawing.
    sql::Run(call.db, "DELETE FROM arena_offers WHERE uid = ?", call.uid);
    for (size_t slot = 0; slot < near.size(); ++slot)
        sql::Run(call.db, "INSERT INTO arena_offers (uid, slot, opponent_id) VALUES (?, ?, ?)", call.uid,
                 static_cast<int64_t>(slot), near[slot].id);
    return near;
}

// The offer keeps ids alone, so name, level and rating are those the build has now, not those at
// the time of the draw. An id without an opponent row falls out of the join.
std::vector<ArenaCandidate> StoredArenaOffer(Call& call) {
    std::vector<ArenaCandidate> offer;
    CollectArenaCandidates(call, offer,
                           "SELECT o.opponent_id, o.display_name, o.level, o.rating, o.power, o.weapon_type, o.house"
                           " FROM arena_offers AS f JOIN arena_opponents AS o ON o.opponent_id = f.opponent_id"
                           " WHERE f.uid = ? ORDER BY f.slot",
                           call.uid);
    return offer;
}

std::vector<ArenaOpponent> ArenaOpponentsOf(Call& call, const std::vector<ArenaCandidate>& offer) {
    std::vector<ArenaOpponent> opponents;
    // A player's place is counted by a query for each build, which is affordable because an offer
    // is short. House builds get 0, as they hold no place on the board.
    for (const ArenaCandidate& candidate : offer)
        opponents.push_back({.playerId = candidate.id,
                             .displayName = candidate.name,
                             .level = candidate.level,
                             .rating = candidate.rating,
                             .rankTier = std::string(TierNameOf(candidate.rating)),
                             .actualRank = candidate.house ? 0 : ArenaPlaceOf(call.db, candidate.rating),
                             .weaponType = candidate.weaponType});
    return opponents;
}

// Battles

struct ArenaOpenBattle {
    std::string battleId;
    std::string opponentId;
};

// The code expects at most one open battle for a player and reads a single row. ArenaStartBattle
// keeps to that by asking here before it opens one.
std::optional<ArenaOpenBattle> FindOpenArenaBattle(Call& call) {
    SQLite::Statement row = sql::Query(
        call.db, "SELECT battle_id, opponent_id FROM arena_battles WHERE uid = ? AND state = 'open'", call.uid);
    if (!row.executeStep()) return std::nullopt;
    return ArenaOpenBattle{row.getColumn(0).getString(), row.getColumn(1).getString()};
}

// The rating as it stands now, at the close of the battle, not as it was when the battle began.
std::optional<int32_t> ArenaOpponentRating(Call& call, const std::string& opponentId) {
    const std::optional<int64_t> rating =
        sql::OneInteger(call.db, "SELECT rating FROM arena_opponents WHERE opponent_id = ?", opponentId);
    if (!rating) return std::nullopt;
    return SaturateCast<int32_t>(*rating);
}

struct ArenaOutcome {
    bool won = false;
    int64_t playerDamage = 0;
    int64_t opponentDamage = 0;
};

/// Closes the open battle with its outcome: the rating moves unless the day's rated wins against that opponent
/// are used up, and the medals are paid.
ArenaBattleResult CloseArenaBattle(Call& call, const ArenaOpenBattle& battle, const ArenaOutcome& outcome) {
    const int32_t before = ReadArenaProfileRow(call).rating;
    // The battle being closed is still open at this point and so is not in the count; it must be
    // read before the update below.
    const int64_t ratedWins =
        sql::OneInteger(call.db,
                        "SELECT count(*) FROM arena_battles WHERE uid = ? AND opponent_id = ? AND day_key = ?"
                        " AND state = 'win' AND rated = 1",
                        call.uid, battle.opponentId, MailGameDayOf(call.now))
            .value_or(0);
    // Only a win can be capped: a defeat is rated however many wins came before.
    const bool capped = outcome.won && ratedWins >= ARENA_RATED_WIN_CAP;
    const int32_t delta =
        capped ? 0
               : ArenaRatingDelta(before, ArenaOpponentRating(call, battle.opponentId).value_or(before), outcome.won);
    // A rating does not fall below 0. From 5, a loss of 16 ends at 0, and the change stored and
    // replied is then -5, which is why after - before is used there and not delta.
    const int32_t after = std::max(SaturatingAdd(before, delta), 0);
    const int32_t medals = outcome.won ? ARENA_WIN_MEDALS : ARENA_LOSS_MEDALS;
    // The day is written again, so a battle begun before the game day changed counts for the day
    // it closed, the same day the rated wins are counted by.
    sql::Run(call.db,
             "UPDATE arena_battles SET state = ?, day_key = ?, player_damage = ?, opponent_damage = ?,"
             " rating_before = ?, rating_after = ?, rating_delta = ?, reward_medals = ?, rated = ?, closed_at = ?"
             " WHERE battle_id = ?",
             outcome.won ? "win" : "lose", MailGameDayOf(call.now), outcome.playerDamage, outcome.opponentDamage,
             before, after, after - before, medals, !capped, call.now.UnixSeconds(), battle.battleId);
    SetArenaRating(call, after);
    AddArenaMedals(call.db, call.uid, medals, call.now.UnixSeconds());
    return {.result = outcome.won ? "win" : "lose",
            .ratingBefore = before,
            .ratingAfter = after,
            .ratingDelta = after - before,
            .rewardMedals = medals,
            .ticketSpent = true,
            .ratingCapped = capped,
            .ratedWinCap = ARENA_RATED_WIN_CAP};
}

std::string NewArenaBattleId(Call& call) {
    return Guid::NewV4(call.random).ToString();
}

// Snapshots

float ArenaBounded(float value, float most) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, most) : 0.0f;
}

/// Every stat within what a build can hold: an uploaded build is another player's input to its ghost.
GhostHeroStats BoundedArenaStats(GhostHeroStats stats) {
    stats.maxHP = ArenaBounded(stats.maxHP, 1.0e9f);
    stats.attack = ArenaBounded(stats.attack, 1.0e8f);
    stats.defense = ArenaBounded(stats.defense, 1.0e7f);
    stats.magicResist = ArenaBounded(stats.magicResist, 1.0e7f);
    stats.critChance = ArenaBounded(stats.critChance, 1.0f);
    stats.critDamage = ArenaBounded(stats.critDamage, 100.0f);
    stats.attackSpeed = ArenaBounded(stats.attackSpeed, 10.0f);
    stats.moveSpeed = ArenaBounded(stats.moveSpeed, 50.0f);
    stats.hpRegen = ArenaBounded(stats.hpRegen, 1.0f);
    // Rage is set to none whatever was uploaded.
    stats.rage = 0.0f;
    stats.damageReduction = ArenaBounded(stats.damageReduction, 0.9f);
    stats.lifesteal = ArenaBounded(stats.lifesteal, 1.0f);
    stats.cooldownReduction = ArenaBounded(stats.cooldownReduction, 0.9f);
    return stats;
}

void BoundArenaArray(std::vector<int32_t>& values, size_t length, int32_t most, int32_t fill) {
    // A longer list is cut and a shorter one filled. At length 7 and most 999, {3, -1, 2000}
    // becomes {3, 0, 999, 0, 0, 0, 0}.
    values.resize(length, fill);
    for (int32_t& value : values) value = std::clamp(value, 0, most);
}

void BoundArenaEquipped(std::vector<int32_t>& equipped) {
    // The skill each slot falls back to; it needs an entry for each of the SNAPSHOT_EQUIP_SLOTS
    // slots, since it is indexed by slot.
    const std::vector<int32_t> fresh{0, 1, 2, 3};
    // Slots missing from the upload become 0, which is a valid id and so stays. {5, 6, -1} grows
    // to {5, 6, -1, 0} and ends as {5, 1, 2, 0}.
    equipped.resize(SNAPSHOT_EQUIP_SLOTS, 0);
    for (size_t slot = 0; slot < equipped.size(); ++slot)
        if (equipped[slot] < 0 || equipped[slot] >= SNAPSHOT_SKILL_IDS) equipped[slot] = fresh[slot];
}

SkillSnapshotData BoundedArenaSkills(SkillSnapshotData skills) {
    skills.skillSystemLevel = std::clamp(skills.skillSystemLevel, 0, SNAPSHOT_MAX_SKILL_LEVEL);
    // The lists are reached by pointer so that the function's own copy is changed in place.
    for (std::vector<int32_t>* levels :
         {&skills.activeSkillLevels, &skills.staffSkillLevels, &skills.scytheSkillLevels})
        BoundArenaArray(*levels, SNAPSHOT_SKILL_LEVELS, SNAPSHOT_MAX_SKILL_LEVEL, 0);
    if (skills.passiveRanks.size() > SNAPSHOT_MAX_PASSIVES) skills.passiveRanks.resize(SNAPSHOT_MAX_PASSIVES);
    for (int32_t& rank : skills.passiveRanks) rank = std::clamp(rank, 0, SNAPSHOT_MAX_SKILL_LEVEL);
    for (std::vector<int32_t>* equipped :
         {&skills.swordEquippedSkills, &skills.staffEquippedSkills, &skills.scytheEquippedSkills})
        BoundArenaEquipped(*equipped);
    return skills;
}

/// The member read as its record and written again, so that what is stored holds only what the record knows.
template <class Record>
Result<std::string> RereadArenaMember(std::string_view text, const char* member) {
    // An empty text stands for an empty object, so a member that was not sent still gives a
    // record.
    Result<Record> read = json::Read<Record>(text.empty() ? std::string_view("{}") : text);
    if (!read) return Failure{fmt::format("{} does not read: {}", member, read.error)};
    return json::Write(*read);
}

// As above, but the record passes through bound before it is written, for members whose numbers
// need limits.
template <class Record, class Bound>
Result<std::string> RereadArenaMember(std::string_view text, const char* member, Bound bound) {
    Result<Record> read = json::Read<Record>(text.empty() ? std::string_view("{}") : text);
    if (!read) return Failure{fmt::format("{} does not read: {}", member, read.error)};
    return json::Write(bound(*std::move(read)));
}

// The paths

Refusal ArenaNoPlayer() {
    return Refusal::Error(403, "this account has no player yet: log in first");
}

Answer<ArenaProfile> ArenaGetProfile(Call& call) {
    if (call.uid.empty()) return ArenaNoPlayer();
    return ArenaProfileReply(call);
}

Answer<ArenaOpponentList> ArenaGetOpponents(Call& call) {
    if (call.uid.empty()) return ArenaNoPlayer();
    // The stored offer is shown again on each call, so asking twice does not change the opponents;
    // a draw happens only when none is left to show.
    std::vector<ArenaCandidate> offer = StoredArenaOffer(call);
    if (offer.empty()) offer = DrawArenaOffer(call, {});
    return ArenaOpponentList{ArenaOpponentsOf(call, offer)};
}

/// A settlement: the day's fourth refresh on costs diamonds of the stored wallet, which the client takes off its
/// own once the reply is applied.
Answer<ArenaRefreshResponse> ArenaRefresh(Call& call, const EmptyBody& /*body*/) {
    const int32_t used = ArenaRefreshesToday(call);
    // This limit also keeps the index below in range: ARENA_REFRESH_COSTS needs an entry for each
    // refresh between the free ones and the limit.
    if (used >= ARENA_REFRESH_MAX) return Refusal::Error(400, "No refreshes left today");
    const int32_t cost =
        used < ARENA_FREE_REFRESHES ? 0 : ARENA_REFRESH_COSTS[static_cast<size_t>(used - ARENA_FREE_REFRESHES)];
    // The wallet is checked here but not written; the cost is recorded with the refresh. A free
    // refresh does not read the save.
    if (cost > 0 && StoredWalletOf(StoredSaveValue(call.db, call.uid)).diamond < cost)
        return Refusal::Error(400, "Not enough Diamond");
    sql::Run(call.db, "INSERT INTO arena_refreshes (uid, day_key, diamonds, settlement, at) VALUES (?, ?, ?, ?, ?)",
             call.uid, MailGameDayOf(call.now), cost, call.settlement, call.now.UnixSeconds());
    // Gathered before DrawArenaOffer, which deletes the stored offer, so that the builds just
    // shown come back only when too few others are near.
    std::vector<std::string> shown;
    for (const ArenaCandidate& candidate : StoredArenaOffer(call)) shown.push_back(candidate.id);
    return ArenaRefreshResponse{.opponents = ArenaOpponentsOf(call, DrawArenaOffer(call, shown)),
                                .refreshCount = used + 1,
                                .diamondSpent = cost};
}

Answer<ArenaBattleStart> ArenaStartBattle(Call& call, const ArenaStartBattleRequest& request) {
    if (call.uid.empty()) return ArenaNoPlayer();
    if (FindOpenArenaBattle(call)) return Refusal::Error(409, "You already have an active battle");
    SQLite::Statement row = sql::Query(
        call.db, "SELECT uid, display_name, snapshot FROM arena_opponents WHERE opponent_id = ?", request.opponentId);
    if (!row.executeStep()) return Refusal::Error(404, "No such opponent");
    // The uid is NULL for a build that belongs to no player, and such a build can be fought by
    // anyone.
    if (!row.getColumn(0).isNull() && row.getColumn(0).getString() == call.uid)
        return Refusal::Error(400, "You cannot fight your own build");
    const std::string name = row.getColumn(1).getString();
    Result<GhostSnapshot> snapshot = json::Read<GhostSnapshot>(row.getColumn(2).getString());
    if (!snapshot) return Refusal::Error(500, "The opponent's build does not read");
    // The reply names the opponent by the id asked for, whatever id its stored text holds.
    snapshot->playerId = request.opponentId;
    // Spent after the other checks, so that an open battle, an unknown opponent or an unreadable
    // build costs no ticket.
    const std::optional<std::string> ticket = SpendArenaTicket(call);
    if (!ticket) return Refusal::Error(400, "Not enough Arena Tickets");
    const std::string battleId = NewArenaBattleId(call);
    sql::Run(
        call.db,
        "INSERT INTO arena_battles (battle_id, uid, opponent_id, opponent_name, ticket, state, day_key, started_at)"
        " VALUES (?, ?, ?, ?, ?, 'open', ?, ?)",
        battleId, call.uid, request.opponentId, name, *ticket, MailGameDayOf(call.now), call.now.UnixSeconds());
    return ArenaBattleStart{.battleId = battleId,
                            .opponent = *std::move(snapshot),
                            .ticketSpent = true,
                            .expireAt = call.now.AddSeconds(OPEN_BATTLE_MINUTES * 60.0).ToIso8601()};
}

Answer<ArenaBattleResult> ArenaSubmitResult(Call& call, const ArenaSubmitRequest& request) {
    if (call.uid.empty()) return ArenaNoPlayer();
    if (request.result != "win" && request.result != "lose") return Refusal::Error(400, "The result is win or lose");
    const std::optional<ArenaOpenBattle> open = FindOpenArenaBattle(call);
    // Once closed, a battle is no longer found, so sending the same result again gets this 404
    // instead of a second reward.
    if (!open || open->battleId != request.battleId) return Refusal::Error(404, "No open battle of that id");
    // The damages are kept for the record and do not affect rating or medals; negative ones become
    // 0.
    return CloseArenaBattle(call, *open,
                            {.won = request.result == "win",
                             .playerDamage = std::max<int64_t>(request.playerDamage, 0),
                             .opponentDamage = std::max<int64_t>(request.opponentDamage, 0)});
}

/// An open battle left behind counts as a defeat; without one there is nothing to do, and that is no failure.
Answer<EmptyBody> ArenaCancelBattle(Call& call, const EmptyBody& /*body*/) {
    if (call.uid.empty()) return EmptyBody{};
    if (const std::optional<ArenaOpenBattle> open = FindOpenArenaBattle(call))
        CloseArenaBattle(call, *open, {.won = false});
    return EmptyBody{};
}

/// The house opponent nearest the player's strength, which a quick battle is settled against.
std::optional<ArenaCandidate> QuickArenaOpponent(Call& call) {
    std::vector<ArenaCandidate> house;
    const std::optional<double> power = OwnArenaPower(call);
    const std::string from = fmt::format("SELECT {} FROM arena_opponents WHERE house = 1", OFFER_CANDIDATE_COLUMNS);
    // By power if the player has uploaded a build, else by rating; one row is enough.
    if (power)
        CollectArenaCandidates(call, house, from + " ORDER BY abs(power - ?) LIMIT 1", *power);
    else
        CollectArenaCandidates(call, house, from + " ORDER BY abs(rating - ?) LIMIT 1",
                               ReadArenaProfileRow(call).rating);
    if (house.empty()) return std::nullopt;
    return house.front();
}

/// Battles settled without a fight, the day's tickets spent first: each a win worth its medals and no rating.
Answer<QuickBattleResponse> ArenaQuickBattle(Call& call, const QuickBattleRequest& request) {
    if (call.uid.empty()) return ArenaNoPlayer();
    const ArenaProfileRow profile = ReadArenaProfileRow(call);
    // The same two stocks that SpendArenaTicket draws on. With 2 left today and 3 stored, a count
    // of 5 passes, and the loop spends two daily ones and then three stored.
    const int64_t held = ArenaDailyLeft(profile) + ArenaPurseOf(call.db, call.uid).tickets;
    if (request.count < 1) return Refusal::Error(400, "Fight at least one battle");
    if (request.count > held) return Refusal::Error(400, "Not enough Arena Tickets");
    if (FindOpenArenaBattle(call)) return Refusal::Error(409, "You already have an active battle");
    const std::optional<ArenaCandidate> opponent = QuickArenaOpponent(call);
    if (!opponent) return Refusal::Error(503, "No opponents to fight yet");
    const std::string today = MailGameDayOf(call.now);
    for (int32_t battle = 0; battle < request.count; ++battle) {
        const std::optional<std::string> ticket = SpendArenaTicket(call);
        if (!ticket) return Refusal::Error(400, "Not enough Arena Tickets");
        // Each battle gets its own closed row and ticket kind. The rating before and after are the
        // same, as a quick win does not move it.
        sql::Run(call.db,
                 "INSERT INTO arena_battles (battle_id, uid, opponent_id, opponent_name, ticket, state, quick, day_key,"
                 " rating_before, rating_after, reward_medals, started_at, closed_at)"
                 " VALUES (?, ?, ?, ?, ?, 'win', 1, ?, ?, ?, ?, ?, ?)",
                 NewArenaBattleId(call), call.uid, opponent->id, opponent->name, *ticket, today, profile.rating,
                 profile.rating, ARENA_QUICK_MEDALS, call.now.UnixSeconds(), call.now.UnixSeconds());
    }
    // Multiplied in 64 bits so that a large count cannot overflow. The purse gets the full sum,
    // while the reply's total stops at the 32-bit limit.
    const int64_t medals = static_cast<int64_t>(request.count) * ARENA_QUICK_MEDALS;
    AddArenaMedals(call.db, call.uid, medals, call.now.UnixSeconds());
    return QuickBattleResponse{.count = request.count, .totalMedals = SaturateCast<int32_t>(medals)};
}

/// A settlement: the tickets and medals must be in the stored stock, which its upload has just brought up to date;
/// the client takes them out of its stock once the reply is applied.
Answer<ArenaProfile> ArenaSyncItems(Call& call, const ArenaSyncItemsRequest& request) {
    if (request.tickets < 0 || request.tickets > ARENA_SYNC_TICKET_CAP || request.medals < 0 ||
        request.medals > ARENA_SYNC_MEDAL_CAP)
        return Refusal::Error(400, "The counts are out of range");
    const json::Value record = StoredSaveValue(call.db, call.uid);
    if (request.tickets > StoredItemCount(record, HANDED_TICKET_ID) ||
        request.medals > StoredItemCount(record, HANDED_MEDAL_ID))
        return Refusal::Error(400, "The stock holds fewer than that");
    // ArenaPurseOf starts from the profile row, so without one the items handed in would not show
    // in the purse.
    EnsureArenaProfile(call.db, call.uid, call.now.UnixSeconds());
    // Handing in nothing leaves no row and simply returns the profile.
    if (request.tickets > 0 || request.medals > 0)
        sql::Run(call.db, "INSERT INTO arena_item_syncs (uid, tickets, medals, settlement, at) VALUES (?, ?, ?, ?, ?)",
                 call.uid, request.tickets, request.medals, call.settlement, call.now.UnixSeconds());
    return ArenaProfileReply(call);
}

/// Stores the build as the player's opponent row. Every member must read as its record; numbers out of range are
/// brought within it, so that whoever fights the build gets a fight.
Answer<EmptyBody> ArenaUpdateSnapshot(Call& call, const SnapshotUpload& upload) {
    if (call.uid.empty()) return ArenaNoPlayer();
    if (!EnumFromName<WeaponType>(upload.weaponType)) return Refusal::Error(400, "Unknown weapon type");
    if (!EnumFromName<WeaponAffinity>(upload.weaponAffinity)) return Refusal::Error(400, "Unknown weapon affinity");
    // Read here rather than through RereadArenaMember because the bounded stats are also needed
    // for the power; an empty text is not replaced by an empty object.
    Result<GhostHeroStats> stats = json::Read<GhostHeroStats>(upload.heroStats);
    if (!stats) return Refusal::Error(400, fmt::format("heroStats does not read: {}", stats.error));
    const GhostHeroStats bounded = BoundedArenaStats(*stats);
    Result<std::string> heroStats = json::Write(bounded);
    Result<std::string> skills =
        RereadArenaMember<SkillSnapshotData>(upload.skillSnapshot, "skillSnapshot", BoundedArenaSkills);
    Result<std::string> equipment = RereadArenaMember<EquipmentSaveData>(upload.equipmentSnapshot, "equipmentSnapshot");
    Result<std::string> awakening = RereadArenaMember<AwakeningSaveData>(upload.awakeningSnapshot, "awakeningSnapshot");
    Result<std::string> sigils = RereadArenaMember<RuneSaveData>(upload.sigilSnapshot, "sigilSnapshot");
    // The first member that failed, in this order, gives the refusal. All are checked before any
    // is used below.
    for (const Result<std::string>* member : {&heroStats, &skills, &equipment, &awakening, &sigils})
        if (!*member) return Refusal::Error(400, member->error);
    const int32_t level = std::clamp(upload.level, 1, SNAPSHOT_MAX_LEVEL);
    const GhostSnapshot snapshot{.playerId = call.uid,
                                 .displayName = upload.displayName,
                                 .level = level,
                                 .heroStats = *heroStats,
                                 .equipmentSnapshot = *equipment,
                                 .skillSnapshot = *skills,
                                 .awakeningSnapshot = *awakening,
                                 .sigilSnapshot = *sigils,
                                 .weaponType = upload.weaponType,
                                 .weaponAffinity = upload.weaponAffinity,
                                 .snapshotVersion = 1};
    Result<std::string> text = json::Write(snapshot);
    if (!text) return Refusal::Error(500, "The build could not be written");
    // Reading the rating also creates a missing profile, so a player who uploads before anything
    // else still gets a rating to be matched by.
    const int32_t rating = ReadArenaProfileRow(call).rating;
    // The player's uid is also the opponent id, so a new upload replaces the last one and a player
    // has a single build. Power comes from the bounded stats, so it agrees with the build that is
    // fought.
    sql::Run(call.db,
             "INSERT INTO arena_opponents (opponent_id, uid, house, display_name, level, rating, power, weapon_type,"
             " snapshot, updated_at) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"
             " ON CONFLICT (opponent_id) DO UPDATE SET display_name = excluded.display_name, level = excluded.level,"
             " rating = excluded.rating, power = excluded.power, weapon_type = excluded.weapon_type,"
             " snapshot = excluded.snapshot, updated_at = excluded.updated_at",
             call.uid, call.uid, upload.displayName, level, rating, SnapshotPower(bounded), upload.weaponType, *text,
             call.now.UnixSeconds());
    return EmptyBody{};
}

} // namespace

ArenaPurse ArenaPurseOf(SQLite::Database& db, std::string_view uid) {
    // The sum has no GROUP BY, so it gives one row even without any handed-in items; its uid is
    // then NULL, the join finds no match, and COALESCE turns the missing sums into 0. Both uses of
    // ?1 take the one bound value.
    SQLite::Statement row =
        sql::Query(db,
                   "SELECT p.arena_ticket + COALESCE(s.tickets, 0), p.arena_medal + COALESCE(s.medals, 0)"
                   " FROM arena_profiles AS p LEFT JOIN (SELECT uid, SUM(tickets) AS tickets,"
                   " SUM(medals) AS medals FROM arena_item_syncs WHERE uid = ?1) AS s ON s.uid = p.uid"
                   " WHERE p.uid = ?1",
                   uid);
    // Without a profile the purse is empty, even if items were handed in.
    if (!row.executeStep()) return {};
    return {.tickets = std::max<int64_t>(row.getColumn(0).getInt64(), 0),
            .medals = std::max<int64_t>(row.getColumn(1).getInt64(), 0)};
}

void AddArenaMedals(SQLite::Database& db, std::string_view uid, int64_t medals, int64_t now) {
    // Makes sure there is a row to add to, so that medals paid to a player new to the arena are
    // not lost.
    EnsureArenaProfile(db, uid, now);
    sql::Run(db, "UPDATE arena_profiles SET arena_medal = arena_medal + ?, updated_at = ? WHERE uid = ?", medals, now,
             uid);
}

int32_t ArenaRatingDelta(int32_t rating, int32_t opponentRating, bool won) {
    // The share of wins expected from the gap in rating: 0.5 between equals, about 0.91 for a
    // player 400 points ahead. That player gains 3 by winning and drops 29 by losing.
    const double expected = 1.0 / (1.0 + std::pow(10.0, (opponentRating - rating) / 400.0));
    const int32_t delta = RoundToInt(RATING_ELO_K * ((won ? 1.0 : 0.0) - expected));
    // A win is worth at least 1 even where rounding gives 0, as it does for a player 800 points
    // ahead. A defeat may cost 0 but cannot add points.
    return won ? std::max(delta, 1) : std::min(delta, 0);
}

void AddArenaPaths(PathTable& paths) {
    paths.Get("/arena/profile", Access::Player, ArenaGetProfile);
    paths.Get("/arena/opponents", Access::Player, ArenaGetOpponents);
    // The two Settlement handlers judge the stored save and write call.settlement into their rows,
    // so they depend on this kind of access; the others here need neither.
    paths.Post("/arena/refresh", Access::Settlement, ArenaRefresh);
    paths.Post("/arena/start-battle", Access::Player, ArenaStartBattle);
    paths.Post("/arena/submit-result", Access::Player, ArenaSubmitResult);
    paths.Post("/arena/cancel-battle", Access::Player, ArenaCancelBattle);
    paths.Post("/arena/quick-battle", Access::Player, ArenaQuickBattle);
    paths.Post("/arena/sync-items", Access::Settlement, ArenaSyncItems);
    paths.Post("/arena/update-snapshot", Access::Player, ArenaUpdateSnapshot);
}

} // namespace ostras::server
