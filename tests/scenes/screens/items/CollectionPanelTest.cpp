/*
 * Puts the collection window over a live inventory, a collection system and loaded equipment art,
 * and checks what its rows and cells show as a set goes from missing to complete. The fixture
 * starts the screen and Ui, loads the art, adds the game components and then has the builder fill
 * the panel's fields. Ownership enters through the inventory alone, whose change event leads the
 * open window to draw again. Expected icons and frame colours come from the same visual config
 * that the panel uses.
 */
#include "scenes/screens/items/CollectionPanel.h"

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/items/CollectionPanelUI.h"
#include "game/items/EquipmentCollectionSystem.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentVisualConfig.h"
#include "game/items/InventoryManager.h"

namespace ostras {
namespace {

constexpr double FRAME = 1.0 / 60.0;

/// The window as the play scene holds it, over the real inventory, collection and art.
struct CollectionWindow : testing::Test {
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        ASSERT_TRUE(EquipmentArt::Load(Content::Root()));
        Object& gear = Object::Create("Gear");
        inventory = &gear.Add<InventoryManager>();
        collection = &gear.Add<EquipmentCollectionSystem>();
        visuals = &gear.Add<EquipmentVisualConfig>();
        panel = &Object::Create("Collection panel").Add<CollectionPanelUI>();
        screens::BuildCollectionPanel(*panel);
        Step(3);
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(FRAME);
    }
    // Adds one piece and then finds its stack again by the same slot, grade, affinity and weapon
    // type, since the level is not part of the add. The level is a plain write that announces
    // nothing, so the event has to be raised after it for listeners to see the final value.
    void Own(const EquipmentCollectionSystem::CollectionSet& set, const EquipmentCollectionSystem::Piece& piece,
             int level) {
        inventory->AddItem(set.slot, set.grade, 1, piece.affinity, piece.weaponType);
        inventory->GetStack(set.slot, set.grade, piece.affinity, piece.weaponType)->enhanceLevel = level;
        // As a reforge would, the inventory says it changed.
        inventory->OnInventoryChanged.Raise();
    }

    InventoryManager* inventory = nullptr;
    EquipmentCollectionSystem* collection = nullptr;
    EquipmentVisualConfig* visuals = nullptr;
    CollectionPanelUI* panel = nullptr;
};

TEST_F(CollectionWindow, DrawsEverySetAndRedrawsTheSameRowsWhenOneCompletes) {
    EXPECT_FALSE(panel->IsOpen());
    panel->Redraw();
    EXPECT_TRUE(panel->Rows().empty()) << "a hidden window draws nothing";

    panel->Open();
    ASSERT_EQ(panel->Rows().size(), 48u);
    const auto& helmets = EquipmentCollectionSystem::Sets()[1];
    // Rows follow the order of Sets(), so index 1 is the helmet set in both lists.
    CollectionRowUI& row = *panel->Rows()[1];
    ASSERT_EQ(row.Cells().size(), 2u);
    EXPECT_EQ(row.bonusText->Get(), "HP +4%");
    EXPECT_EQ(row.titleText->Get(), "SSS4 Helmet");
    EXPECT_FALSE(row.activatedBadge->ActiveSelf());
    const CollectionItemCellUI& divine = *row.Cells()[0];
    EXPECT_EQ(divine.iconImage->color, CollectionItemCellUI::DEFAULT_MISSING_TINT);
    EXPECT_EQ(divine.iconImage->IconName(), visuals->divineHelmetVisual->iconSSS);
    EXPECT_EQ(divine.gradeText->Get(), "SSS4");
    EXPECT_EQ(divine.gradeText->color, EquipTierColor::Get(EquipTier::SSS));
    EXPECT_EQ(divine.reforgeText->Get(), "+50");
    EXPECT_EQ(divine.frameImage->borderColor, visuals->GetTierFrame(EquipTier::SSS)->edge);

    // Completing the set redraws the rows it has, lit and badged.
    const Ref<CollectionRowUI> first = panel->Rows()[1];
    // The set has two pieces, so both are owned at level 50, the +50 their cells show, before the
    // badge is checked.
    Own(helmets, helmets.pieces[0], 50);
    Own(helmets, helmets.pieces[1], 50);
    ASSERT_EQ(panel->Rows().size(), 48u);
    EXPECT_EQ(panel->Rows()[1], first) << "rows are reused";
    EXPECT_TRUE(first->activatedBadge->ActiveSelf());
    ASSERT_EQ(first->Cells().size(), 2u);
    for (const Ref<CollectionItemCellUI>& cell : first->Cells()) {
        EXPECT_TRUE(cell->Unlocked());
        EXPECT_EQ(cell->iconImage->color, WHITE);
    }

    // Without frames a cell is tinted in its tier's colour; the close button hides the window.
    visuals->tierFrames = nullptr;
    // Clearing the frames is a plain assignment that tells nobody, so the redraw is asked for by
    // hand.
    panel->Redraw();
    EXPECT_EQ(first->Cells()[0]->frameImage->borderColor, EquipTierColor::Get(EquipTier::SSS));
    panel->closeButton->OnClick.Raise();
    EXPECT_FALSE(panel->IsOpen());
}

} // namespace
} // namespace ostras
