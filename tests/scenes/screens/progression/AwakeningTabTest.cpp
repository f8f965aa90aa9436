/*
 * Takes the awakening tab through one level, one rank-up and the last rank, over a live item stock
 * and awakening system. State goes in through the save data and the stock, the content is then
 * shown, and each click that pays is followed by a frame before the texts are read. Stat levels
 * and rank depend on each other: a rank caps the stats, and the rank-up opens once they have
 * reached that cap.
 */
#include "scenes/screens/progression/AwakeningTab.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/items/ItemManager.h"
#include "game/progression/AwakeningSystem.h"
#include "game/progression/AwakeningTabUI.h"
#include "game/stage/HoldButton.h"
#include "scenes/kit/Kit.h"

namespace ostras {
namespace {

using namespace kit;

/// The awakening tab as the hero panel holds it, in a hidden content object shown when its tab is chosen.
struct AwakeningTab : testing::Test {
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        items = &Object::Create("Items").Add<ItemManager>();
        awakening = &Object::Create("Awakening").Add<AwakeningSystem>();
        Layer(screen, theme::LAYER_SCREEN,
              Column().Named("Tab").Into(content).Place({0.5f, 0.5f}, {960.0f, 520.0f}).Hidden());
        tab = &screens::BuildAwakeningTab(*content);
        Step();
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Step() { Engine::Step(1.0 / 60); }
    static std::string Words(const Ref<Text>& text) { return text ? text->Get() : std::string("(none)"); }
    // Sets stat levels and rank in one go through the save path, so a test can start at a chosen
    // point without paying its way there.
    void Load(std::vector<int32_t> levels, int rank) {
        const AwakeningSaveData data{.statLevels = std::move(levels), .rankIndex = rank};
        awakening->FromSaveData(&data);
    }
    // A row sits at the position of its stat, so the index is used directly and has to lie within
    // statRows.
    const AwakeningTabUI::StatRowRef& Row(int stat) const { return tab->statRows[static_cast<size_t>(stat)]; }

    Ref<Object> screen;
    Ref<Object> content;
    ItemManager* items = nullptr;
    AwakeningSystem* awakening = nullptr;
    AwakeningTabUI* tab = nullptr;
};

TEST_F(AwakeningTab, ShowsTheWayToTheNextRankAndRedrawsAsStonesArePaid) {
    // Five stats are at the first rank's cap of 20 and the last is one level short.
    Load({20, 20, 20, 20, 20, 19}, 0);
    // This pays for one level at 100 and the rank-up at 10,000, with nothing left over.
    items->AddItem("awakening_stone", 10100);
    content->SetActive(true);
    Step();
    EXPECT_EQ(Words(tab->rankText), "Mortal");
    EXPECT_EQ(Words(tab->nextRankText), "Awakened");
    EXPECT_EQ(Words(tab->nextRankRewardText), "Title: [Awakened]");
    EXPECT_EQ(Words(tab->rankUpCostText), "10,000");
    EXPECT_EQ(Words(tab->stoneCountText), "10,100");
    // The 10,100 stones would cover the cost of 10,000, so it is the stat still at 19 that holds
    // the button back.
    EXPECT_FALSE(tab->rankUpButton->interactable);
    EXPECT_FALSE(tab->toggleWingsButton->interactable) << "nothing to hide below Divine";
    EXPECT_EQ(Words(Row(5).nameText), "Magic Resist");
    EXPECT_EQ(Words(Row(5).levelText), "Lv 19/200");
    EXPECT_EQ(Words(Row(5).currentStatText), "23.2%");
    EXPECT_EQ(Words(Row(5).nextStatText), "24.4%");
    EXPECT_EQ(Row(5).nextStatText->color, (Color{0.3f, 1.0f, 0.3f, 1.0f}));
    EXPECT_EQ(Words(Row(5).costText), "100");
    // Stat 0 already stands at the cap, so its row points to the rank-up and shows a dash in place
    // of a price.
    EXPECT_EQ(Words(Row(0).nextStatText), "Rank Up");
    EXPECT_EQ(Words(Row(0).costText), "—");
    EXPECT_FALSE(Row(0).upgradeButton->interactable);
    EXPECT_NE(Row(5).upgradeButton->Owner().Get<HoldButton>(), nullptr) << "holding buys level after level";

    Row(5).upgradeButton->Click();
    Step();
    EXPECT_EQ(Words(Row(5).levelText), "Lv 20/200");
    EXPECT_EQ(Words(tab->stoneCountText), "10,000");
    EXPECT_TRUE(tab->rankUpButton->interactable);

    tab->rankUpButton->Click();
    Step();
    EXPECT_EQ(Words(tab->rankText), "Awakened");
    EXPECT_EQ(tab->rankText->color, (Color{0.2f, 0.8f, 0.2f, 1.0f}));
    EXPECT_EQ(Words(tab->nextRankRewardText), "Glowing Weapon Effect");
    // The higher rank lifts the cap, so stat 0 has a next value again, now at 500 stones where a
    // level cost 100 before.
    EXPECT_EQ(Words(Row(0).nextStatText), "21.0%");
    EXPECT_EQ(Words(Row(0).costText), "500");
    EXPECT_TRUE(Row(0).upgradeButton->interactable) << "stones are not considered";
}

TEST_F(AwakeningTab, AtTheLastRankItSaysSoAndSwitchesTheCosmetics) {
    // Six stats at 200 and rank index 5 are the end of the road, where no next rank is left to
    // show.
    Load(std::vector<int32_t>(6, 200), 5);
    content->SetActive(true);
    Step();
    EXPECT_FALSE(tab->currentNextGroup->ActiveSelf());
    EXPECT_TRUE(tab->maxRankGroup->ActiveSelf());
    EXPECT_EQ(Words(tab->maxRankText), "Max rank reached");
    EXPECT_EQ(Words(Row(1).nextStatText), "MAX");
    EXPECT_EQ(Words(Row(1).currentStatText), "420.0%");
    EXPECT_EQ(Words(tab->toggleWingsLabel), "ON");
    tab->toggleWingsButton->Click();
    // No frame passes between the click and this check, so the label has to change within the
    // click itself.
    EXPECT_EQ(Words(tab->toggleWingsLabel), "OFF");
    EXPECT_FALSE(awakening->BackSlotVisible());
    EXPECT_TRUE(awakening->ToSaveData().backSlotHidden);
    // The two cosmetic slots are switched separately: hiding the back one leaves the head one
    // showing.
    EXPECT_TRUE(awakening->HeadSlotVisible());
}

} // namespace
} // namespace ostras
