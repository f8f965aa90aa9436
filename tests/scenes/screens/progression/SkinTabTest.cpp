/*
 * Covers the skins tab from picking a cell to wearing and taking off a skin, over a live stock and
 * skin system. A click on a cell fills the preview, and the preview's button then acts on the skin
 * shown there. Whether that button can be used depends on the stock, where one of the two skins is
 * owned. Wearing a skin makes the cells again, so the badges are read from freshly gathered cells.
 */
#include "scenes/screens/progression/SkinTab.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/items/ItemManager.h"
#include "game/progression/SkinGodForm.h"
#include "game/progression/SkinTabUI.h"
#include "scenes/kit/Kit.h"

namespace ostras {
namespace {

using namespace kit;

// Fills a plain definition and then moves it into a shared const one, so several holders can refer
// to the same skin and none can change it.
SkinDefinitionRef TabSkin(std::string id, std::string name, std::string effect) {
    SkinDefinition skin;
    skin.itemId = std::move(id);
    skin.displayName = std::move(name);
    skin.specialEffect = std::move(effect);
    return std::make_shared<const SkinDefinition>(std::move(skin));
}

/// The skins tab in a hidden content object, over a stock and a skin system with an owned god-form skin and a
/// second skin that nobody owns.
struct SkinTab : testing::Test {
    void SetUp() override {
        Services::Install({.seed = 4});
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        items = &Object::Create("Items").Add<ItemManager>();
        Object& holder = Object::Create("Skins");
        // Kept inactive until the effect has its definition and the system its catalogue, so
        // neither becomes active half set up.
        holder.SetActive(false);
        auto& effect = Object::Create("God form", &holder).Add<SkinGodForm>();
        effect.definition = god;
        skins = &holder.Add<SkinSystem>();
        skins->catalogue = {god, TabSkin("skin_shadow", "Shadow", "  ")};
        holder.SetActive(true);
        Layer(screen, theme::LAYER_SCREEN, Blank("Tab").Into(content).Place({0.5f, 0.5f}, {1000.0f, 520.0f}).Hidden());
        tab = &screens::BuildSkinTab(*content);
        items->AddItem("skin_godform", 1);
        skins->FromSaveData("");
        Step(3);
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60);
    }
    // Gathers the cells anew on every call, because a pointer kept from before an equip may belong
    // to a cell that has since been replaced.
    std::vector<SkinSlotUI*> Cells() const { return tab->slotContainer->GetAllInChildren<SkinSlotUI>(); }

    // Made along with the fixture, before SetUp hands this same definition to both the effect and
    // the catalogue.
    SkinDefinitionRef god = TabSkin("skin_godform", "God Form", "Lasts longer.");
    Ref<Object> screen;
    Ref<Object> content;
    ItemManager* items = nullptr;
    SkinSystem* skins = nullptr;
    SkinTabUI* tab = nullptr;
};

TEST_F(SkinTab, ACellPerSkinAndAPreviewThatWearsAnOwnedOne) {
    content->SetActive(true);
    Step();
    ASSERT_EQ(Cells().size(), 2u);
    EXPECT_FALSE(tab->previewRoot->ActiveSelf());
    // Cells follow the catalogue, so index 1 is Shadow, which is not in stock: it can be previewed
    // but not worn.
    Cells()[1]->button->Click();
    Step();
    EXPECT_TRUE(tab->previewRoot->ActiveSelf());
    EXPECT_EQ(tab->skinNameText->Get(), "Shadow");
    EXPECT_EQ(tab->specialEffectText->Get(), "No special effect") << "a blank effect";
    EXPECT_EQ(tab->equipButtonLabel->Get(), "Not Owned");
    EXPECT_FALSE(tab->equipButton->interactable);

    Cells()[0]->button->Click();
    EXPECT_EQ(tab->specialEffectText->Get(), "Lasts longer.");
    EXPECT_EQ(tab->equipButtonLabel->Get(), "Equip");
    tab->equipButton->Click();
    Step();
    EXPECT_EQ(skins->EquippedId(), "skin_godform");
    EXPECT_EQ(tab->equipButtonLabel->Get(), "Unequip");
    ASSERT_EQ(Cells().size(), 2u) << "the cells are made again, not added to";
    EXPECT_TRUE(Cells()[0]->equippedBadge->ActiveSelf());
    EXPECT_FALSE(Cells()[1]->equippedBadge->ActiveSelf());

    // The same button now takes the skin off, since the previewed skin is the one being worn.
    tab->equipButton->Click();
    Step();
    EXPECT_EQ(skins->EquippedId(), "");
    EXPECT_FALSE(Cells()[0]->equippedBadge->ActiveSelf());
    // Cancelling hides the preview and also lets go of the skin it held.
    tab->cancelButton->Click();
    EXPECT_FALSE(tab->previewRoot->ActiveSelf());
    EXPECT_FALSE(tab->PreviewSkin());
}

} // namespace
} // namespace ostras
