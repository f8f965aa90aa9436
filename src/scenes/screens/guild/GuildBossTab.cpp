/*
 * Builds the boss tab of the guild window: the boss card first, and beside it the milestones above
 * the damage board. GuildBossTab puts the tab's component on the row first, then the card and the
 * milestone row are built into that component's fields. Each milestone node carries a component of
 * its own, and the tab keeps them in a list in table order. The board starts without rows; the tab
 * gets a function that builds one.
 */
#include <cstddef>
#include <string>

#include "game/guild/GuildBossMilestoneUI.h"
#include "game/guild/GuildBossTabUI.h"
#include "game/guild/GuildContent.h"
#include "game/guild/GuildPanelUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/guild/GuildScreens.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float BOSS_TAB_CARD_WIDTH = 40 * theme::GRID;
constexpr float BOSS_TAB_ICON = 8 * theme::GRID;

/// The week's boss: its name, what is left of the guild's pool, the player's share, and the day's attempts with
/// the fight and the sweep.
Widget BossTabCard(GuildBossTabUI& tab) {
    Widget title =
        Row(Icon("dragon-head", BOSS_TAB_ICON, theme::BAD),
            Column(Label(tab.bossNameText, tab.bossDisplayName, theme::HEADING).Named("BossName"),
                   Label("The whole guild shares its HP", theme::SMALL))
                .Gap(2.0f)
                .Grow(),
            Row(Icon("check-mark", theme::ICON, theme::GOOD), Label("Defeated", theme::STRONG).Tint(theme::GOOD))
                .Gap(theme::GAP / 2)
                .Named("Defeated")
                .Hidden()
                .Into(tab.defeatedMarker))
            .Gap(theme::GAP_WIDE);
    // The bar starts full over the text "0 / 0"; both are starting values, reached later through
    // the tab's two references.
    Widget hp = Column(Label("Boss HP", theme::SMALL),
                       Bar(tab.bossHpFill, tab.bossHpText, 1.0f, "0 / 0", theme::BAD).Named("BossHp"))
                    .Gap(theme::GAP / 2);
    return Card(title, hp, Divider(), StatRow("My damage this week", tab.myDamageText, "0").Named("MyDamage"),
                Label(tab.attemptsText, "Attempts today: 0/3", theme::BODY).Named("Attempts"), Spacer(),
                Label(tab.sweepHintText, "Fight once to unlock", theme::SMALL).Named("SweepHint"),
                Row(SecondaryButton(tab.sweepButton, "Sweep", "lightning-helix").Named("Sweep").Grow(),
                    PrimaryButton(tab.fightButton, "Fight", "crossed-swords").Named("Fight").Grow())
                    .Gap(theme::GAP))
        .Gap(theme::GAP)
        .Width(BOSS_TAB_CARD_WIDTH)
        .Named("Boss");
}

/// One milestone: the share of the pool, its contribution, its state and its claim.
Widget BossTabMilestone(size_t index, Ref<GuildBossMilestoneUI>& out) {
    // The node's component can be added only once the node exists, so the controls are caught in
    // local references first and copied over below.
    Ref<Text> percent;
    Ref<Text> reward;
    Ref<ostras::Button> claim;
    Ref<Object> locked;
    Ref<Object> claimed;
    Ref<Object> ready;
    Widget node = Card(Row(Label(percent, "0%", theme::STRONG).Named("Percent").Grow(),
                           Icon("padlock", theme::ICON, theme::MUTED).Named("Locked").Into(locked),
                           Icon("check-mark", theme::ICON, theme::GOOD).Named("Claimed").Hidden().Into(claimed)),
                       Row(Icon(GUILD_CONTRIBUTION_ICON, theme::ICON, theme::GOLD),
                           Label(reward, "0", theme::NUMBER).Named("Reward"))
                           .Gap(theme::GAP / 2),
                       SecondaryButton(claim, "Claim").Named("Claim"), SelectedEdge(ready).Named("Ready"))
                      .Gap(theme::GAP)
                      .Grow()
                      .Named("Milestone " + std::to_string(index + 1));
    auto& ui = node.Get().Add<GuildBossMilestoneUI>();
    ui.percentText = percent;
    ui.rewardText = reward;
    ui.claimButton = claim;
    ui.lockedMarker = locked;
    ui.claimedMarker = claimed;
    ui.readyMarker = ready;
    // Fills the caller's slot in milestoneNodes with the component, not the widget.
    out = ui;
    return node;
}

/// The guild's milestones side by side, as many nodes as the boss table has milestones (read at start-up), sharing
/// the column's width so that every one of them stays inside the window.
Widget BossTabMilestones(GuildBossTabUI& tab) {
    // Without guild content the count is zero, which leaves an empty row and no nodes rather than
    // a failure.
    const GuildContent* content = GuildContent::Current();
    const size_t count = content ? content->tables.boss.milestones.size() : 0;
    // The list gets its full size before the loop, since each pass writes into an existing slot.
    // With three milestones, slots 0 to 2 are filled and the nodes are named "Milestone 1" to
    // "Milestone 3".
    tab.milestoneNodes.resize(count);
    Widget row = Row().Gap(theme::GAP).Named("Milestones");
    for (size_t i = 0; i < count; ++i) AddTo(row.Get(), BossTabMilestone(i, tab.milestoneNodes[i]));
    return row;
}

} // namespace

Widget GuildBossTab(GuildPanelUI& window) {
    Ref<Object> veil;
    Widget body = Row().Named("BossTab");
    auto& tab = body.Get().Add<GuildBossTabUI>();
    tab.root = window;
    // The same row builder as the roster's, so a change to GuildMemberRow shows in both lists.
    tab.memberRowTemplate = GuildMemberRow;
    Ref<Object> board;
    // The card writes its controls into the tab's fields, so the component must already be on the
    // row.
    AddTo(body.Get(), BossTabCard(tab));
    AddTo(body.Get(), Column(Label("Guild milestones", theme::LABEL), BossTabMilestones(tab),
                             Label("Damage this week", theme::LABEL), Scroll(board).Grow().Named("DamageBoard"))
                          .Gap(theme::GAP)
                          .Grow());
    AddTo(body.Get(), Busy(veil));
    tab.memberContent = board;
    tab.loadingOverlay = veil;
    return body.Gap(theme::GAP_WIDE).AlignItems(Align::Stretch).Grow();
}

} // namespace ostras::screens
