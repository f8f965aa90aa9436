/*
 * Holds the SQL that builds the SQLite database and hands it out as an ordered list of steps;
 * nothing here runs it. The game tables hang from players directly or through another table, so
 * deleting a player's row clears theirs too, provided foreign keys are enforced, which SQLite
 * leaves to each connection. Many tables keep one row per paid event instead of a running total,
 * and progress is read as the highest, the sum or the newest of them. Deleting a lost settlement's
 * rows, as settlements::DropLost and DropOpen do, therefore puts progress back without further
 * bookkeeping. A row whose settlement is null is never matched by those deletes.
 */
#include <array>

#include "server/store/Store.h"

// The schema, one numbered step at a time. A step, once released, never changes: a later need is a new step.
// Times are Unix seconds. Texts that identify (e-mails, names) are compared in the key form their column says.
// A table with a `settlement` column holds rows that a settlement owns: dropping a lost settlement deletes them.

namespace ostras::server {
namespace {

// SQLite counts nulls as distinct in a UNIQUE column, so any number of guests and deleted accounts
// can share a null email while a real address stays unique. Setting deleted_at leaves the row in
// place, so the cascades to refresh_tokens and reset_codes do not run then; they run only when the
// users row itself is deleted. sign_in_failures has no reference to users, so a failure can be
// recorded for an address without an account, and its index finds one address's failures since a
// given moment without reading the others.
constexpr const char* SIGN_IN_SERVICE = R"(
CREATE TABLE users (
    id TEXT PRIMARY KEY,
    -- In lower case; null for a guest and for a deleted account, so that the address is free again.
    email TEXT UNIQUE,
    -- Argon2id, in libsodium's string form.
    password_hash TEXT,
    anonymous INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    -- Tokens of a deleted account are refused everywhere but by the game server's own account deletion.
    deleted_at INTEGER
);
CREATE TABLE refresh_tokens (
    -- SHA-256 of the token, in hex: the token itself is kept only by its holder.
    token_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    -- When the credentials behind this token were last checked.
    auth_time INTEGER NOT NULL
);
CREATE INDEX refresh_tokens_by_user ON refresh_tokens (user_id);
CREATE TABLE sign_in_failures (
    email TEXT NOT NULL,
    at INTEGER NOT NULL
);
CREATE INDEX sign_in_failures_by_email ON sign_in_failures (email, at);
CREATE TABLE reset_codes (
    code_hash TEXT PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL,
    used INTEGER NOT NULL DEFAULT 0
);
)";

// With uid as the whole primary key, sessions and saves hold at most one row a player, so a new
// login or upload has to replace the row, not add one. players.user_id has no foreign key, so
// deleting a users row does not delete the player. The index on name_key is not unique: a player
// may take an old name again, and the database will not refuse a name held by somebody else, so
// that check belongs to the code that inserts. SQLite cannot alter a CHECK in place, so a fourth
// settlement state would need a new step that rebuilds the table.
constexpr const char* GAME_SERVER = R"(
CREATE TABLE settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE players (
    -- The player code.
    uid TEXT PRIMARY KEY,
    user_id TEXT NOT NULL UNIQUE,
    created_at INTEGER NOT NULL,
    banned INTEGER NOT NULL DEFAULT 0,
    ban_reason TEXT NOT NULL DEFAULT ''
);
-- The one device that may upload for a player.
CREATE TABLE sessions (
    uid TEXT PRIMARY KEY REFERENCES players (uid) ON DELETE CASCADE,
    device_id TEXT NOT NULL,
    token_hash TEXT NOT NULL,
    -- The version the device logged in with; every upload of the session is judged by it.
    app_version TEXT NOT NULL,
    started_at INTEGER NOT NULL
);
-- The stored save record, as the text of its JSON.
CREATE TABLE saves (
    uid TEXT PRIMARY KEY REFERENCES players (uid) ON DELETE CASCADE,
    record TEXT NOT NULL,
    saved_at INTEGER NOT NULL
);
CREATE TABLE settlements (
    id TEXT PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    -- open: answered, and no upload since; kept: an upload followed; dropped: lost, its rows deleted.
    state TEXT NOT NULL CHECK (state IN ('open', 'kept', 'dropped')),
    at INTEGER NOT NULL
);
CREATE INDEX settlements_by_player ON settlements (uid, state);
-- Every name a player has held; the newest row is the name. A name stays the player's once held, so that nobody
-- else takes up a name that others knew them by.
CREATE TABLE hero_names (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    name TEXT NOT NULL,
    -- HeroNameKey(name).
    name_key TEXT NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE INDEX hero_names_by_key ON hero_names (name_key);
CREATE INDEX hero_names_by_player ON hero_names (uid, id);
)";

// Time on a monthly pass, a row each time one is bought or given. A pass runs out once the time of its rows,
// each counted on from the later of its own moment and the end of the rows before it, has passed.
constexpr const char* MONTHLY_PASSES = R"(
CREATE TABLE monthly_passes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    pass_id TEXT NOT NULL,
    seconds INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE INDEX monthly_passes_by_player ON monthly_passes (uid, pass_id, id);
)";

// Chapter 3, stage 7 is stored as 3 × 10 + 7 = 37. With rows 35, 36 and 37 the pointer is 37; if
// the claim behind 37 is lost, its row goes and the pointer reads 36 again. The primary key
// refuses a second payment for the same boss while the first one stands, and it also serves the
// search for a player's highest index.
constexpr const char* STAGE_BOSSES = R"(
-- Each stage boss the server paid for, by the ladder's linear index (chapter × 10 + stage). The highest index is
-- the player's cleared pointer; a lost claim takes its row with it.
CREATE TABLE boss_clears (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    stage_index INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, stage_index)
);
)";

// The period has to be part of the key beside period_key: on a Monday the game day and the week's
// Monday are the same day, and without it a daily and a weekly claim of the same name would
// collide. A new day or week brings a new period_key, so nothing is reset and old rows simply stop
// counting. Adding up the points of one period works only while milestones are stored with 0: two
// quests of 20 and a milestone give 40.
constexpr const char* QUESTS = R"(
-- Each daily or weekly quest and milestone the server paid, booked under the game day or the Monday that the
-- player's record named; a milestone's row earns no points. A lost claim takes its row with it.
CREATE TABLE quest_claims (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    period TEXT NOT NULL,
    period_key TEXT NOT NULL,
    claim TEXT NOT NULL,
    points INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, period, period_key, claim)
);
)";

// The key has no period, so a quest that is paid stays paid. Only deleting the row, as a lost
// settlement does, lets the same quest_id be inserted for that player again.
constexpr const char* TUTORIAL_CLAIMS = R"(
-- Each quest of the guided tutorial the server paid, once per player; a lost claim takes its row with it.
CREATE TABLE tutorial_claims (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    quest_id INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, quest_id)
);
)";

// The history is kept, not just one moment per player, because a lost claim needs an earlier
// moment to fall back on. With claims at 1000 and 4600, losing the second makes 1000 the last
// claim again, and the 3600 seconds between them count towards the next one. A player without a
// row has no last claim, so a reader has to take the starting moment from elsewhere. The index on
// uid and at finds the newest row without sorting.
constexpr const char* IDLE_CLAIMS = R"(
-- Each idle reward the server paid: the newest row's moment is the player's last claim, so an upload never moves
-- the clock, and a lost claim takes its row with it and leaves the time to be claimed again.
CREATE TABLE idle_claims (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    gold INTEGER NOT NULL,
    exp INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE INDEX idle_claims_by_player ON idle_claims (uid, at);
)";

// The unique pair of uid and gift_key lets a gift be sent again without harm: a second insert with
// the same key is refused, while mails with a null key never clash, since SQLite treats nulls as
// distinct. Marking a mail in deleted_at keeps its row and so its gift_key, which means a gift
// thrown away cannot be sent a second time under that key. mail_claims has mail_id as its primary
// key, so an attachment is claimed once; dropping the claim leaves the mail itself untouched and
// claimable again.
constexpr const char* MAIL = R"(
-- Each player's mail. A mail is never changed but for being read and deleted; what it attached is claimed by a row
-- of mail_claims, which a lost claim takes with it.
CREATE TABLE mails (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    mail_type TEXT NOT NULL,
    title TEXT NOT NULL,
    body TEXT NOT NULL,
    -- Empty: no attachment.
    reward_item_id TEXT NOT NULL DEFAULT '',
    reward_quantity INTEGER NOT NULL DEFAULT 0,
    -- A gift the server sends once a game day, such as "dungeon_refill 2026-03-02"; null for any other mail.
    gift_key TEXT,
    created_at INTEGER NOT NULL,
    read_at INTEGER,
    deleted_at INTEGER,
    UNIQUE (uid, gift_key)
);
CREATE INDEX mails_by_player ON mails (uid, id);
CREATE TABLE mail_claims (
    mail_id INTEGER PRIMARY KEY REFERENCES mails (id) ON DELETE CASCADE,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
)";

// One row a day index and player: a second insert for the same day fails on the primary key, and
// the day opens again only when its row is deleted with a lost settlement.
constexpr const char* CHECKIN_CLAIMS = R"(
-- Each newcomer check-in day the server paid, once a player; a lost claim takes its row with it.
CREATE TABLE checkin_claims (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    day_index INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, day_index)
);
)";

// The roll counter is not stored anywhere in this table: feeds of 10 and 5 rolls make 15, and
// losing the second makes it 10 again. SUM over no rows gives null, not 0, so a player who has
// never fed the stone needs that case handled. Feeds have no natural key, so the table itself does
// not refuse a repeated one. Without AUTOINCREMENT the id of a deleted last row may be used again,
// so ids should not be kept elsewhere as lasting references.
constexpr const char* SOUL_CONVERTS = R"(
-- Each feed of the soul stone: the souls it consumed and the rune rolls it made. The rolls add up to the player's
-- roll counter; a lost feed takes its row with it.
CREATE TABLE soul_converts (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    souls INTEGER NOT NULL,
    rolls INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE INDEX soul_converts_by_player ON soul_converts (uid);
)";

// There is no settlement column, so a lost reply never takes a title away. The season is part of
// the key: the same title won in two seasons makes two rows, while awarding it twice for one
// season is refused, which lets an award be repeated without doubling it.
constexpr const char* HELD_TITLES = R"(
-- The server's titles a player holds, each for the season it was won in.
CREATE TABLE held_titles (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    title_id TEXT NOT NULL,
    season_key TEXT NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, title_id, season_key)
);
)";

// Progress is the highest floor left, so with floors 1 to 8 paid, losing the claim of floor 8 puts
// the player back at 7. The moment in `at` matters beyond record keeping: the index that the arena
// step adds to this table orders equal floors by the earlier clear and then by uid, so rewriting
// it would move players on the board.
constexpr const char* PANTHEON_CLEARS = R"(
-- Each pantheon floor the server paid for, once a player. The highest floor is the player's progress in the tower;
-- a lost claim takes its row with it.
CREATE TABLE pantheon_clears (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    floor INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, floor)
);
)";

// paid_floor and cleared_floor are kept apart because a sweep pays without clearing anything. A
// won run of floor 12 stores cleared_floor 12; a later sweep of that floor stores paid_floor 12
// and leaves cleared_floor at 0, so the highest cleared floor stays 12 whatever is swept. Crucible
// scores are all kept, not only the best, so that losing the best one brings back the next
// highest. Milestones, by contrast, have a key of uid and idx and are paid once, not once a week.
constexpr const char* DUNGEONS = R"(
-- Each dungeon run and sweep the server settled: the floor it paid (0 for none) and, for a won run, the floor it
-- cleared, whose highest is the player's cleared floor of that dungeon; a lost settlement takes its row with it.
CREATE TABLE dungeon_runs (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    dungeon_id TEXT NOT NULL,
    mode TEXT NOT NULL,
    runs INTEGER NOT NULL,
    paid_floor INTEGER NOT NULL,
    cleared_floor INTEGER NOT NULL DEFAULT 0,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE INDEX dungeon_runs_by_player ON dungeon_runs (uid, dungeon_id);
-- Each Crucible score, with the game week it was made in; the highest is the player's best.
CREATE TABLE crucible_scores (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    damage INTEGER NOT NULL,
    week_key TEXT NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE INDEX crucible_scores_by_player ON crucible_scores (uid);
CREATE INDEX crucible_scores_by_damage ON crucible_scores (damage);
-- Each Crucible milestone paid, once a player.
CREATE TABLE crucible_milestones (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    idx INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, idx)
);
)";

// Limits are counted, never reset: purchases of 2 and 3 units under one purchase_key make 5 used,
// and the next period starts at 0 because its key has no rows yet. The key must therefore be
// formed the same way at each purchase, or the count splits. Battle pass and membership rows lean
// on their primary keys to refuse a second claim, but the order of membership tiers is not
// enforced by the table and has to be checked before the insert. crystal_packs has no settlement,
// so a lost reply never removes a recorded pack.
constexpr const char* SHOP = R"(
-- Each purchase the server settled: the entry, the key of the period it counts in (the entry's id, "_" and the game
-- day, ISO week or month, as the client forms it) and the units.
CREATE TABLE shop_purchases (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    entry_id TEXT NOT NULL,
    purchase_key TEXT NOT NULL,
    units INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE INDEX shop_purchases_by_key ON shop_purchases (uid, purchase_key);
-- Each equipment summon: its kind ("All".."Boots" by type, "Free", "Targeted", "Bulk"), the summon type, the pulls
-- made and the game day it was made on. The summon experience and the free summons of a day are counted from here.
CREATE TABLE gacha_summons (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    kind TEXT NOT NULL,
    summon_type INTEGER NOT NULL,
    pulls INTEGER NOT NULL,
    day_key TEXT NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE INDEX gacha_summons_by_day ON gacha_summons (uid, kind, day_key);
-- Each rune-shard summon, with the tickets it spent.
CREATE TABLE sigil_pulls (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    pulls INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
-- The game days a player checked in to the attendance pass, once a day.
CREATE TABLE battlepass_checkins (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    day_key TEXT NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, day_key)
);
-- The premium tracks bought, once a pass.
CREATE TABLE battlepass_premium (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    pass_id TEXT NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, pass_id)
);
-- The nodes claimed, once a pass, track and node.
CREATE TABLE battlepass_claims (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    pass_id TEXT NOT NULL,
    track TEXT NOT NULL,
    node INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, pass_id, track, node)
);
-- The membership tiers claimed, once each, in order.
CREATE TABLE divine_claims (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    tier INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, tier)
);
-- The crystal packs the operator recorded for a player, with the crystals mailed and the Divine Points earned.
CREATE TABLE crystal_packs (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    pack TEXT NOT NULL,
    crystals INTEGER NOT NULL,
    points INTEGER NOT NULL,
    at INTEGER NOT NULL
);
CREATE INDEX crystal_packs_by_player ON crystal_packs (uid);
)";

// The partial index arena_battles_one_open covers only open rows, so a player can have any number
// of closed battles but a second open one is refused until the first is closed. Balances need both
// sources: 2 tickets in the profile and sync rows of 3 and 1 make 6, and dropping the last sync
// makes 5. The trigger on arena_medal_spends fires on every delete, not just for lost purchases,
// so clearing out old rows would pay their medals back. Battles and offers name opponents without
// a foreign key, so they outlive the opponent's row, and the battle keeps the name itself.
constexpr const char* ARENA = R"(
-- Each player's arena standing. Daily tickets count per game day: `day_key` names the day `daily_used` belongs
-- to, and a new day starts it at 0.
CREATE TABLE arena_profiles (
    uid TEXT PRIMARY KEY REFERENCES players (uid) ON DELETE CASCADE,
    rating INTEGER NOT NULL,
    arena_medal INTEGER NOT NULL DEFAULT 0,
    arena_ticket INTEGER NOT NULL DEFAULT 0,
    day_key TEXT NOT NULL DEFAULT '',
    daily_used INTEGER NOT NULL DEFAULT 0,
    updated_at INTEGER NOT NULL
);
-- The builds offered as opponents: each player's last uploaded snapshot (`uid` set, `opponent_id` the uid) and the
-- house opponents the server seeds (`uid` null, `house` 1, with a rating of their own). `snapshot` is the
-- GhostSnapshot as the server hands it out; `power` orders builds by strength.
CREATE TABLE arena_opponents (
    opponent_id TEXT PRIMARY KEY,
    uid TEXT UNIQUE REFERENCES players (uid) ON DELETE CASCADE,
    house INTEGER NOT NULL DEFAULT 0,
    display_name TEXT NOT NULL,
    level INTEGER NOT NULL,
    rating INTEGER NOT NULL,
    power REAL NOT NULL,
    weapon_type TEXT NOT NULL,
    snapshot TEXT NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE INDEX arena_opponents_by_power ON arena_opponents (power);
-- Every battle: opened by start-battle with the ticket it spent, closed once by its result, a cancellation
-- (a defeat) or as a quick battle. The history and the daily cap on rated wins read the closed ones.
CREATE TABLE arena_battles (
    battle_id TEXT PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    opponent_id TEXT NOT NULL,
    opponent_name TEXT NOT NULL,
    -- 'daily' or 'stored'.
    ticket TEXT NOT NULL,
    -- 'open', 'win' or 'lose'.
    state TEXT NOT NULL,
    quick INTEGER NOT NULL DEFAULT 0,
    day_key TEXT NOT NULL,
    player_damage INTEGER NOT NULL DEFAULT 0,
    opponent_damage INTEGER NOT NULL DEFAULT 0,
    rating_before INTEGER NOT NULL DEFAULT 0,
    rating_after INTEGER NOT NULL DEFAULT 0,
    rating_delta INTEGER NOT NULL DEFAULT 0,
    reward_medals INTEGER NOT NULL DEFAULT 0,
    rated INTEGER NOT NULL DEFAULT 0,
    started_at INTEGER NOT NULL,
    closed_at INTEGER
);
CREATE INDEX arena_battles_by_player ON arena_battles (uid, started_at DESC);
CREATE UNIQUE INDEX arena_battles_one_open ON arena_battles (uid) WHERE state = 'open';
-- The weekly places paid, once a board, week and player.
CREATE TABLE arena_weekly_payouts (
    week_key TEXT NOT NULL,
    board TEXT NOT NULL,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    place INTEGER NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY (week_key, board, uid)
);
-- Each opponent refresh, a settlement that may cost diamonds: the day's refreshes are counted from these rows, so
-- that a refresh whose reply was lost is dropped with its settlement and neither counts nor charges.
CREATE TABLE arena_refreshes (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    day_key TEXT NOT NULL,
    diamonds INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE INDEX arena_refreshes_by_day ON arena_refreshes (uid, day_key);
-- The tickets and medals the item stock handed over. A profile's balances are its own columns plus these rows, so
-- that a hand-over whose reply was lost is dropped with its settlement while the stock still holds the items.
CREATE TABLE arena_item_syncs (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    tickets INTEGER NOT NULL,
    medals INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE INDEX arena_item_syncs_by_player ON arena_item_syncs (uid);
-- The opponents a player is offered, in their order, until a refresh replaces them.
CREATE TABLE arena_offers (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    slot INTEGER NOT NULL,
    opponent_id TEXT NOT NULL,
    PRIMARY KEY (uid, slot)
);
-- Each medal price the shop took from an arena profile's balance. The row belongs to its purchase: when a lost
-- purchase is dropped the row goes and the medals return to the profile.
CREATE TABLE arena_medal_spends (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    medals INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE TRIGGER arena_medal_spends_returned AFTER DELETE ON arena_medal_spends
BEGIN
    UPDATE arena_profiles SET arena_medal = arena_medal + OLD.medals WHERE uid = OLD.uid;
END;
-- The rating board in its own order, so that placing a player reads the index instead of sorting every profile.
CREATE INDEX arena_profiles_by_place ON arena_profiles (rating DESC, uid);
-- The pantheon board's order, for the same reason.
CREATE INDEX pantheon_clears_by_place ON pantheon_clears (floor DESC, at, uid);
)";

// Triggers chain here: deleting a founding deletes the founder's membership, which then promotes a
// successor or deletes the empty guild. If a master leaves a member who joined at 100 and elders
// from 200 and 300, the elder from 200 becomes master, since rank is compared before time. The
// trigger must run after the delete, or guild_masters would refuse a second rank 2. Deleting
// contribution spends refunds them, so old rows cannot be cleared out freely. guild_checkins has
// no foreign key to guilds, so a disbanded guild does not free the day for another check-in.
constexpr const char* GUILDS = R"(
-- Every guild. `name_key` is the name folded for comparison, so that no two guilds differ only in case. A house
-- guild is the server's own: it has no player master and is never disbanded; one that always has room raises its
-- limit as players join.
CREATE TABLE guilds (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    name_key TEXT NOT NULL UNIQUE,
    icon_id INTEGER NOT NULL,
    level INTEGER NOT NULL DEFAULT 1,
    exp INTEGER NOT NULL DEFAULT 0,
    notice_title TEXT NOT NULL DEFAULT '',
    notice_body TEXT NOT NULL DEFAULT '',
    auto_approve INTEGER NOT NULL DEFAULT 0,
    house INTEGER NOT NULL DEFAULT 0,
    always_room INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);
CREATE INDEX guilds_by_level ON guilds (level DESC, created_at, id);
-- A player's one membership: the primary key keeps a player in one guild at a time. Rank 0 member, 1 elder,
-- 2 master. Contribution is the member's in this guild, lost on leaving.
CREATE TABLE guild_members (
    uid TEXT PRIMARY KEY REFERENCES players (uid) ON DELETE CASCADE,
    guild_id TEXT NOT NULL REFERENCES guilds (id) ON DELETE CASCADE,
    rank INTEGER NOT NULL DEFAULT 0 CHECK (rank BETWEEN 0 AND 2),
    contribution INTEGER NOT NULL DEFAULT 0,
    joined_at INTEGER NOT NULL
);
CREATE INDEX guild_members_by_guild ON guild_members (guild_id, rank DESC, joined_at, uid);
-- At most one master in a guild.
CREATE UNIQUE INDEX guild_masters ON guild_members (guild_id) WHERE rank = 2;
-- Whoever leaves a guild, by choice, removal, a deleted account or a founding undone: a master's place passes to
-- the longest-standing of the highest rank left, and a player guild nobody is left in is disbanded.
CREATE TRIGGER guild_members_left AFTER DELETE ON guild_members
BEGIN
    UPDATE guild_members SET rank = 2
    WHERE OLD.rank = 2 AND uid = (
        SELECT uid FROM guild_members WHERE guild_id = OLD.guild_id ORDER BY rank DESC, joined_at, uid LIMIT 1);
    DELETE FROM guilds
    WHERE id = OLD.guild_id AND house = 0 AND NOT EXISTS (SELECT 1 FROM guild_members WHERE guild_id = OLD.guild_id);
END;
-- The founding of a guild, which the diamonds paid for: a founding whose reply was lost is undone, and the founder
-- leaves the guild (which is then disbanded unless others have joined).
CREATE TABLE guild_foundings (
    guild_id TEXT PRIMARY KEY REFERENCES guilds (id) ON DELETE CASCADE,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    diamonds INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE TRIGGER guild_foundings_undone AFTER DELETE ON guild_foundings
BEGIN
    DELETE FROM guild_members WHERE uid = OLD.uid AND guild_id = OLD.guild_id;
END;
-- The last time each player left a guild, which starts the wait before joining or founding again.
CREATE TABLE guild_leaves (
    uid TEXT PRIMARY KEY REFERENCES players (uid) ON DELETE CASCADE,
    guild_id TEXT NOT NULL,
    at INTEGER NOT NULL
);
-- Pending join requests.
CREATE TABLE guild_requests (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    guild_id TEXT NOT NULL REFERENCES guilds (id) ON DELETE CASCADE,
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, guild_id)
);
CREATE INDEX guild_requests_by_guild ON guild_requests (guild_id, at);
-- The daily check-in, once a game day whatever the guild.
CREATE TABLE guild_checkins (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    day_key TEXT NOT NULL,
    guild_id TEXT NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, day_key)
);
-- Contribution a guild shop purchase took. The row belongs to its purchase: when a lost purchase is dropped the
-- row goes and the points return to the member, if still in that guild.
CREATE TABLE guild_contribution_spends (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    guild_id TEXT NOT NULL,
    points INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL
);
CREATE TRIGGER guild_contribution_spends_returned AFTER DELETE ON guild_contribution_spends
BEGIN
    UPDATE guild_members SET contribution = contribution + OLD.points WHERE uid = OLD.uid AND guild_id = OLD.guild_id;
END;
-- Each guild's boss of a game week: its pool, fixed when the week's boss is first asked for, and what was dealt.
CREATE TABLE guild_boss_weeks (
    guild_id TEXT NOT NULL REFERENCES guilds (id) ON DELETE CASCADE,
    week_key TEXT NOT NULL,
    max_hp INTEGER NOT NULL,
    dealt INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (guild_id, week_key)
);
-- Every attempt: a timed run, or a sweep repeating the damage of the player's last run. Attempts count per player
-- and game day, whatever the guild.
CREATE TABLE guild_boss_attempts (
    id INTEGER PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    guild_id TEXT NOT NULL REFERENCES guilds (id) ON DELETE CASCADE,
    week_key TEXT NOT NULL,
    day_key TEXT NOT NULL,
    damage INTEGER NOT NULL,
    sweep INTEGER NOT NULL,
    at INTEGER NOT NULL
);
CREATE INDEX guild_boss_attempts_by_day ON guild_boss_attempts (uid, day_key);
CREATE INDEX guild_boss_attempts_by_week ON guild_boss_attempts (guild_id, week_key, uid);
-- The boss milestones each member has claimed.
CREATE TABLE guild_boss_claims (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    guild_id TEXT NOT NULL REFERENCES guilds (id) ON DELETE CASCADE,
    week_key TEXT NOT NULL,
    milestone INTEGER NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, guild_id, week_key, milestone)
);
-- Each crystal pack a member bought, counted into the guild's treasury of its game week. The buyer's name is
-- kept as it was, so the feed reads the same after they leave.
CREATE TABLE guild_treasury_events (
    id INTEGER PRIMARY KEY,
    guild_id TEXT NOT NULL REFERENCES guilds (id) ON DELETE CASCADE,
    week_key TEXT NOT NULL,
    uid TEXT NOT NULL,
    player_name TEXT NOT NULL,
    pack TEXT NOT NULL,
    points INTEGER NOT NULL,
    at INTEGER NOT NULL
);
CREATE INDEX guild_treasury_events_by_week ON guild_treasury_events (guild_id, week_key, at);
-- The treasury nodes each member has claimed. A claim's currencies reach the stored wallet through the reply, so
-- the row belongs to its settlement.
CREATE TABLE guild_treasury_claims (
    uid TEXT NOT NULL REFERENCES players (uid) ON DELETE CASCADE,
    guild_id TEXT NOT NULL REFERENCES guilds (id) ON DELETE CASCADE,
    week_key TEXT NOT NULL,
    node INTEGER NOT NULL,
    settlement TEXT REFERENCES settlements (id),
    at INTEGER NOT NULL,
    PRIMARY KEY (uid, guild_id, week_key, node)
);
)";

// The order matters: step 2 creates the players and settlements that the later tables refer to,
// and step 15 puts an index on pantheon_clears, which exists only from step 12 on. A new step goes
// at the end with the next number, 17 after these, and the array takes its length from the list,
// so no count needs changing. A string above that is not listed here never reaches the caller of
// Migrations.
constexpr std::array MIGRATIONS{
    Migration{.version = 1, .name = "sign-in service", .sql = SIGN_IN_SERVICE},
    Migration{.version = 2, .name = "players, sessions, saves and settlements", .sql = GAME_SERVER},
    Migration{.version = 3, .name = "monthly passes", .sql = MONTHLY_PASSES},
    Migration{.version = 4, .name = "stage boss clears", .sql = STAGE_BOSSES},
    Migration{.version = 5, .name = "quest claims", .sql = QUESTS},
    Migration{.version = 6, .name = "tutorial claims", .sql = TUTORIAL_CLAIMS},
    Migration{.version = 7, .name = "idle reward claims", .sql = IDLE_CLAIMS},
    Migration{.version = 8, .name = "mail", .sql = MAIL},
    Migration{.version = 9, .name = "newcomer check-in claims", .sql = CHECKIN_CLAIMS},
    Migration{.version = 10, .name = "soul stone feeds", .sql = SOUL_CONVERTS},
    Migration{.version = 11, .name = "held titles", .sql = HELD_TITLES},
    Migration{.version = 12, .name = "pantheon floor clears", .sql = PANTHEON_CLEARS},
    Migration{.version = 13, .name = "dungeon runs and Crucible scores", .sql = DUNGEONS},
    Migration{.version = 14, .name = "shop, summons, battle passes and membership", .sql = SHOP},
    Migration{.version = 15, .name = "arena", .sql = ARENA},
    Migration{.version = 16, .name = "guilds", .sql = GUILDS},
};

} // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it
// and nobody has to free it. It runs from the lowest version to the highest, the order in which
// the steps build on each other.
std::span<const Migration> Migrations() {
    return MIGRATIONS;
}

} // namespace ostras::server
