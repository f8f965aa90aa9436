#pragma once

#include "rules/arena/WeeklyRewards.h"
#include "rules/guild/GuildTables.h"
#include "rules/liveops/Checkin.h"
#include "rules/liveops/IdleReward.h"
#include "rules/liveops/Mail.h"
#include "rules/liveops/TutorialRewards.h"
#include "rules/modes/dungeon/DungeonPay.h"
#include "rules/modes/pantheon/PantheonData.h"
#include "rules/shop/ShopTable.h"
#include "rules/stage/BossClear.h"

/// What the game server pays and sells by: the tables of the game's own content, read once where the server is
/// opened, so that the server settles by exactly what the player is shown. A table left empty pays nothing.
namespace ostras {

struct ServerTables {
    /// What each stage boss pays, from the chapter tables the game plays with.
    BossPayTable bossPay;
    /// What each tutorial quest pays.
    TutorialRewardTable tutorialRewards;
    /// What each stage earns a minute of idle time; empty pays the fallback rates.
    IdlePayTable idlePay;
    /// What the server mails by itself each game day.
    MailGifts mailGifts;
    /// The newcomer check-in's calendar the game shows.
    CheckinCalendar checkin;
    /// What each pantheon floor pays, from the game's tower.
    PantheonPayTable pantheonPay;
    /// What each ticketed dungeon pays a floor; a dungeon missing from it is refused.
    DungeonPayTable dungeonPay;
    /// Every shop entry and membership package, by id.
    ShopTable shop;
    /// What the weekly arena and Crucible boards mail their places.
    WeeklyRewardTable weeklyRewards;
    /// The guilds' rules, boss, treasury, shop and house guilds.
    GuildTables guild;
};

} // namespace ostras
