/*
 * Builds the whole hero panel together with its title list and checks that the parts are wired to
 * each other. The base fixture supplies the hero, and the upgrade and title systems are added
 * before the panels that show them. The test opens the panel, looks at the content of each tab,
 * wears a title through the title system and finally switches tabs with a toggle.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "game/progression/AwakeningTabUI.h"
#include "game/progression/CharacterPanelUI.h"
#include "game/progression/CharacterUpgradeManager.h"
#include "game/progression/SkinTabUI.h"
#include "game/progression/TitlePanelUI.h"
#include "game/progression/TitleSystem.h"
#include "scenes/screens/progression/CharacterPanel.h"
#include "tests/game/progression/GrowthFixture.h"

namespace ostras {
namespace {

/// The hero panel as the play scene lays it out, over a hero with its upgrades and titles.
struct HeroPanelLayout : test::GrowthFixture {
    void SetUp() override {
        GrowthFixture::SetUp();
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        Object::Create("Upgrades").Add<CharacterUpgradeManager>();
        titles = &Object::Create("Titles").Add<TitleSystem>();
        Object& holder = Object::Create("Panels");
        // The holder stays inactive while both panels are added and the builder fills their
        // fields, so they become active with their parts already in place.
        holder.SetActive(false);
        panel = &holder.Add<CharacterPanelUI>();
        list = &holder.Add<TitlePanelUI>();
        screens::BuildCharacterPanel(*panel, *list);
        holder.SetActive(true);
        Engine::Step(1.0 / 60);
    }

    CharacterPanelUI* panel = nullptr;
    TitlePanelUI* list = nullptr;
    TitleSystem* titles = nullptr;
};

TEST_F(HeroPanelLayout, EveryTabHostsItsContentAndOnlyTheChosenOneShows) {
    panel->OpenPanel();
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(panel->UpgradeRows().size(), 6u);
    ASSERT_TRUE(panel->awakeningTab && panel->skinTab);
    for (int tab = 0; tab < CharacterPanelUI::TAB_COUNT; ++tab) {
        ASSERT_TRUE(panel->tabButtons[tab] && panel->tabContents[tab]) << tab;
        EXPECT_GT(panel->tabContents[tab]->ChildCount(), 0) << "tab " << tab << " is empty";
        // A tab has a lock overlay exactly when a feature is tied to it, so an overlay on an
        // ungated tab fails here as well as a missing one.
        EXPECT_EQ(static_cast<bool>(panel->tabLockedOverlays[tab]), CharacterPanelUI::TabFeature(tab).has_value());
    }
    // The tab component may sit on the content object itself or somewhere below it; both count as
    // hosted.
    EXPECT_TRUE(panel->awakeningTab->Owner().IsChildOf(*panel->tabContents[CharacterPanelUI::TAB_AWAKENING]) ||
                &panel->awakeningTab->Owner() == panel->tabContents[CharacterPanelUI::TAB_AWAKENING].Get());

    // The title list opens over the panel, and the title worn there shows on the panel.
    panel->titleButton->Click();
    EXPECT_TRUE(list->IsOpen());
    EXPECT_EQ(list->rowContainer->ChildCount(), static_cast<int>(TitleSystem::DisplayTitles().size()));
    // The title is unlocked first so that it can be worn; the panel's text then has to follow
    // without a redraw being asked for.
    titles->UnlockTitle("awakened");
    ASSERT_TRUE(titles->EquipTitle("awakened"));
    EXPECT_EQ(panel->characterTitleText->Get(), titles->ActiveTitleMarkup());

    panel->tabButtons[CharacterPanelUI::TAB_SKINS]->SetIsOn(true);
    EXPECT_EQ(panel->SelectedTab(), CharacterPanelUI::TAB_SKINS);
    // Checks both directions, that the skins content is on and that the content of every other tab
    // is off.
    for (int tab = 0; tab < CharacterPanelUI::TAB_COUNT; ++tab)
        EXPECT_EQ(panel->tabContents[tab]->ActiveSelf(), tab == CharacterPanelUI::TAB_SKINS) << tab;
}

} // namespace
} // namespace ostras
