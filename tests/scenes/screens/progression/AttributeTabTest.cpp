/*
 * Checks two ways of spending on growth: the attribute tab, which buys levels with points, and a
 * single upgrade row, which is told its price and state by its caller. The tab reads a live
 * attribute system, so its tests load a state, show the hidden content, step a frame and read the
 * texts, then click and step again to see the change. The upgrade row has no system behind it
 * here; its Setup call carries everything it draws, together with the callback its button runs.
 */
#include "scenes/screens/progression/AttributeTab.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/progression/AttributePanelUI.h"
#include "game/progression/AttributeSystem.h"
#include "game/progression/CharacterStatRowUI.h"
#include "game/stage/HoldButton.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/progression/UpgradeRow.h"

namespace ostras {
namespace {

using namespace kit;

/// The attribute tab and a gold-upgrade row as the hero panel holds them: in a hidden content object of the
/// panel's size, shown when its tab is chosen.
struct GrowthTabs : testing::Test {
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        attributes = &Object::Create("Attributes").Add<AttributeSystem>();
        // The tab's content starts hidden, so building it and showing it are separate moments,
        // while the holder for the upgrade row is visible from the start.
        Layer(screen, theme::LAYER_SCREEN,
              Column().Named("Tab").Into(content).Place({0.5f, 0.5f}, {1100.0f, 520.0f}).Hidden(),
              Blank("Rows").Into(rows).Place({0.5f, 0.5f}, {560.0f, 80.0f}));
        tab = &screens::BuildAttributeTab(*content);
        Step();
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60);
    }
    static std::string Words(const Ref<Text>& text) { return text ? text->Get() : std::string("(none)"); }
    // Replaces the whole state through the save path. Levels are positional, one entry per
    // attribute index, and the data is a local that is passed by pointer just for the call.
    void Load(int points, std::vector<int32_t> levels) {
        const AttributeSaveData data{.availablePoints = points, .levels = std::move(levels)};
        attributes->FromSaveData(&data);
    }
    // Finds a row by its attribute index, not by its place in the list. A miss records a failure
    // and returns the first row so the test can go on, which needs the list to hold at least one.
    const AttributePanelUI::AttributeRowRef& Row(int index) const {
        for (const auto& row : tab->Rows())
            if (row.index == index) return row;
        ADD_FAILURE() << "no row " << index;
        return tab->Rows().front();
    }

    Ref<Object> screen;
    Ref<Object> content;
    Ref<Object> rows;
    AttributeSystem* attributes = nullptr;
    AttributePanelUI* tab = nullptr;
};

TEST_F(GrowthTabs, TheAttributeTabListsItsRowsWhenFirstShownAndSpendsPointsFromThem) {
    EXPECT_TRUE(tab->Rows().empty()) << "the rows wait for the tab to open";
    std::vector<int32_t> levels(AttributeSystem::COUNT, 0);
    // One attribute at its limit gives the MAX texts and, at three points a level, 200 x 3 = 600
    // points to refund.
    levels[7] = AttributeSystem::MAX_ATTR_LEVEL;
    Load(1, levels);
    content->SetActive(true);
    Step();

    std::vector<std::string> names;
    for (const auto& row : tab->Rows()) names.push_back(Words(row.nameText));
    EXPECT_EQ(names, (std::vector<std::string>{"Crit Chance", "Attack Speed", "Movement Speed", "Armor Penetration",
                                               "Magic Penetration", "Defense", "Magic Resist", "Crit Damage", "Attack",
                                               "HP"}));
    EXPECT_EQ(Words(tab->availablePointsText), "Available Points: 1");
    EXPECT_EQ(Words(Row(0).currentText), "Lv.0  +0.0%");
    EXPECT_EQ(Words(Row(0).nextText), "→ Lv.1  +0.1%");
    EXPECT_EQ(Words(Row(0).costText), "Cost: 1");
    EXPECT_EQ(Words(Row(7).currentText), "Lv.200  +50.0%");
    EXPECT_EQ(Words(Row(7).nextText), "MAX");
    EXPECT_EQ(Words(Row(7).costText), "MAX");
    // With one point in hand the attributes at index 0 to 2 can be bought; index 7 is off in any
    // case because it is at its limit.
    for (const auto& row : tab->Rows())
        EXPECT_EQ(row.upgradeButton->interactable, row.index <= 2) << Words(row.nameText);
    EXPECT_NE(Row(0).upgradeButton->Owner().Get<HoldButton>(), nullptr) << "holding buys level after level";

    Row(0).upgradeButton->Click();
    Step();
    EXPECT_EQ(attributes->GetLevel(0), 1);
    EXPECT_EQ(Words(tab->availablePointsText), "Available Points: 0");
    EXPECT_EQ(Words(Row(0).currentText), "Lv.1  +0.1%");
    for (const auto& row : tab->Rows()) EXPECT_FALSE(row.upgradeButton->interactable) << Words(row.nameText);

    // The balance is 0 here, so the number shown after the reset is the refund alone.
    tab->resetButton->Click();
    Step();
    EXPECT_EQ(Words(tab->availablePointsText), "Available Points: 601") << "the reset refunds 1 + 200 x 3";
    EXPECT_EQ(Words(Row(7).currentText), "Lv.0  +0.0%");
}

TEST_F(GrowthTabs, AnUpgradeRowShowsItsPriceRedWhileThePurseIsShort) {
    auto& row = *screens::UpgradeRow(*rows).Get<CharacterStatRowUI>();
    int presses = 0;
    // The first flag says whether the price can be paid, the second whether the level is at its
    // maximum.
    row.Setup("Attack", "crossed-swords", 0, 120.0f, 120.5f, 33, false, false, [&presses] { ++presses; });
    Step();
    EXPECT_EQ(row.Owner().name, "UpgradeAttack");
    EXPECT_EQ(Words(row.levelText), "Lv.0");
    EXPECT_EQ(Words(row.currentValueText), "120");
    EXPECT_EQ(Words(row.nextValueText), "→ 120.5");
    EXPECT_EQ(Words(row.costText), "33");
    EXPECT_EQ(row.costText->color, (Color{1.0f, 0.3f, 0.3f, 1.0f}));
    EXPECT_FALSE(row.upgradeButton->interactable);

    // Adding 10 instead of 1 tells the callbacks apart: if both ran, the count would be 11, and if
    // the first had stayed, 1.
    row.Setup("Attack", "crossed-swords", 0, 120.0f, 120.5f, 33, true, false, [&presses] { presses += 10; });
    EXPECT_EQ(row.costText->color, WHITE);
    row.upgradeButton->Click();
    EXPECT_EQ(presses, 10) << "the old press is gone";

    // The maximum wins over the purse: the price counts as payable, yet the button is off and the
    // texts read MAX.
    row.Setup("Attack", "crossed-swords", 10000, 5120.0f, 5120.5f, 0, true, true, [] {});
    EXPECT_EQ(Words(row.nextValueText), "MAX");
    EXPECT_EQ(Words(row.costText), "MAX");
    EXPECT_FALSE(row.upgradeButton->interactable);
}

} // namespace
} // namespace ostras
