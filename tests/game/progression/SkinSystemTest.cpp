/*
 * Runs a real skin system against an item stock and the hero's body swapper, and checks when a
 * skin changes the look and when it lengthens the god form. The fixture assembles the system and
 * its effect under a holder that stays inactive until both are configured. Tests then add or spend
 * the skin item, restore a save, step frames, and read back the worn id, the current body and the
 * static duration bonus. The restore matters to the order: before it, item changes raise no skin
 * change at all.
 */
#include "game/progression/SkinSystem.h"

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/hero/combat/RageSystem.h"
#include "game/hero/view/PlayerModelSwapper.h"
#include "game/items/ItemManager.h"
#include "game/progression/SkinGodForm.h"

namespace ostras {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// Returns the definition as a shared const object, so a test that wants a variant has to copy it,
// as Make does. The effect name is left at its default; the fixture attaches the effect component
// by hand.
SkinDefinitionRef Skin(std::string id, std::string name, int order, bool requiresEquip = true) {
    SkinDefinition skin;
    skin.itemId = std::move(id);
    skin.displayName = std::move(name);
    skin.sortOrder = order;
    skin.passiveRequiresEquip = requiresEquip;
    return std::make_shared<const SkinDefinition>(std::move(skin));
}

/// A stock, the hero's two bodies, and a skin system holding the god-form skin with its effect.
struct Skins : testing::Test {
    ItemManager* items = nullptr;
    PlayerModelSwapper* swapper = nullptr;
    SkinSystem* skins = nullptr;
    SkinGodForm* godForm = nullptr;
    SkinDefinitionRef godSkin = Skin("skin_godform", "God Form", 0);
    int changes = 0;

    void SetUp() override {
        Services::Install({.seed = 2});
        items = &Object::Create("Items").Add<ItemManager>();
        swapper = &Object::Create("Hero").Add<PlayerModelSwapper>();
        Make({godSkin});
        // Subscribed after Make has stepped its frame, so the count leaves out whatever the system
        // raised while starting.
        SkinSystem::OnSkinStateChanged().SubscribeForever([this] { ++changes; });
    }
    void TearDown() override { Engine::Shutdown(); }

    // Needs a catalogue whose first entry is a real definition, because that entry is dereferenced
    // and becomes the god-form skin. The requiresEquip argument overrides what Skin set on it.
    void Make(std::vector<SkinDefinitionRef> catalogue, bool requiresEquip = true) {
        Object& holder = Object::Create("Skins");
        holder.SetActive(false);
        SkinDefinition own = *catalogue.front();
        own.passiveRequiresEquip = requiresEquip;
        catalogue.front() = std::make_shared<const SkinDefinition>(own);
        // The changed definition is a new object, so godSkin is pointed at it; the effect, the
        // catalogue and the tests then share one definition.
        godSkin = catalogue.front();
        godForm = &Object::Create("God form skin", &holder).Add<SkinGodForm>();
        godForm->definition = godSkin;
        skins = &holder.Add<SkinSystem>();
        skins->catalogue = std::move(catalogue);
        // Activation comes last, once the effect has its definition and the system has its
        // catalogue.
        holder.SetActive(true);
        Engine::Step(FRAME);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine::Step(FRAME);
    }
};

TEST_F(Skins, WearingTheGodFormSkinSwapsTheBodyAndLengthensTheGodForm) {
    EXPECT_FALSE(skins->Equip("skin_godform")) << "not owned";
    items->AddItem("skin_godform", 1);
    skins->FromSaveData("");
    Frames(2);
    // Owned but not worn: the passive requires equipping here, so the item alone adds nothing.
    EXPECT_EQ(SkinGodForm::DurationBonus(), 0.0f);
    ASSERT_TRUE(skins->Equip("skin_godform"));
    EXPECT_EQ(skins->EquippedId(), "skin_godform");
    EXPECT_EQ(swapper->CurrentBase(), PlayerModelSwapper::BaseModel::God);
    EXPECT_EQ(SkinGodForm::DurationBonus(), 2.0f);
    auto& rage = Object::Create("Rage").Add<RageSystem>();
    // The bonus is added to the rage system's own base duration, so the check holds whatever that
    // base is.
    EXPECT_EQ(rage.GodFormDuration(), rage.godFormDuration + 2.0f);

    const int before = changes;
    EXPECT_TRUE(skins->Equip("skin_godform")) << "the one worn";
    EXPECT_EQ(changes, before) << "and nothing happens";

    skins->Unequip();
    EXPECT_EQ(skins->EquippedId(), "");
    EXPECT_EQ(swapper->CurrentBase(), PlayerModelSwapper::BaseModel::Default);
    EXPECT_EQ(SkinGodForm::DurationBonus(), 0.0f);
    EXPECT_EQ(skins->ToSaveData(), "");
}

TEST_F(Skins, SpendingTheLastSkinItemTakesTheLookOffButKeepsTheId) {
    items->AddItem("skin_godform", 1);
    skins->FromSaveData("skin_godform");
    Frames(1);
    EXPECT_EQ(SkinGodForm::DurationBonus(), 0.0f) << "applied two frames after the restore";
    Frames(1);
    EXPECT_EQ(swapper->CurrentBase(), PlayerModelSwapper::BaseModel::God);
    EXPECT_EQ(SkinGodForm::DurationBonus(), 2.0f);

    // The stock goes from 1 to 0 and the look and bonus are gone in the same call, with no frame
    // stepped between. The worn id survives, which is why adding the item back restores the look
    // without another Equip.
    ASSERT_TRUE(items->SpendItem("skin_godform", 1));
    EXPECT_EQ(swapper->CurrentBase(), PlayerModelSwapper::BaseModel::Default);
    EXPECT_EQ(SkinGodForm::DurationBonus(), 0.0f);
    EXPECT_EQ(skins->ToSaveData(), "skin_godform");

    items->AddItem("skin_godform", 1);
    EXPECT_EQ(swapper->CurrentBase(), PlayerModelSwapper::BaseModel::God) << "owned again, worn again";
}

TEST_F(Skins, ARestoredSkinNotOwnedIsKeptButDoesNothing) {
    skins->FromSaveData("skin_godform");
    // One frame more than a restore needs to apply, so the missing look is a decision and not a
    // delay.
    Frames(3);
    EXPECT_EQ(skins->EquippedId(), "skin_godform");
    EXPECT_EQ(swapper->CurrentBase(), PlayerModelSwapper::BaseModel::Default);
    EXPECT_EQ(SkinGodForm::DurationBonus(), 0.0f);
    EXPECT_FALSE(skins->IsPassiveActive(godSkin.get()));
}

TEST_F(Skins, ItemChangesApplyNothingBeforeTheRestore) {
    items->AddItem("skin_godform", 1);
    EXPECT_EQ(changes, 0);
    skins->FromSaveData("");
    Frames(2);
    // The add made before the restore raised nothing, and the restore accounts for the single
    // change.
    EXPECT_EQ(changes, 1);
}

TEST_F(Skins, APassiveThatNeedsNoWearingWorksWhileOwned) {
    // The fixture's first holder is destroyed and given a frame to go before Make builds another,
    // so two skin systems do not run side by side.
    Destroy(skins->Owner());
    Frames(1);
    Make({Skin("skin_godform", "God Form", 0)}, false);
    skins->FromSaveData("");
    Frames(2);
    items->AddItem("skin_godform", 1);
    EXPECT_TRUE(skins->IsPassiveActive(godSkin.get()));
    EXPECT_EQ(SkinGodForm::DurationBonus(), 2.0f);
    EXPECT_EQ(swapper->CurrentBase(), PlayerModelSwapper::BaseModel::Default) << "the look still needs wearing";

    // The bonus goes with the effect that gave it.
    Destroy(godForm->Owner());
    // The bonus is static and could outlast the effect object, so it is read a frame after the
    // destroy.
    Frames(1);
    EXPECT_EQ(SkinGodForm::DurationBonus(), 0.0f);
}

TEST_F(Skins, TheListIsBySortOrderThenByNameWithUpperCaseFirst) {
    // Order -1 puts alpha first, then God Form at 0. Zeta and beta tie at 1, and upper-case Z
    // sorts before lower-case b, so id a precedes id b. The null entry is passed over.
    skins->catalogue = {godSkin, Skin("b", "beta", 1), nullptr, Skin("a", "Zeta", 1), Skin("c", "alpha", -1)};
    std::vector<std::string> ids;
    for (const SkinDefinitionRef& skin : skins->GetAll()) ids.push_back(skin->itemId);
    EXPECT_EQ(ids, (std::vector<std::string>{"c", "skin_godform", "a", "b"}));
    EXPECT_EQ(skins->GetDefinition("a")->displayName, "Zeta");
    EXPECT_FALSE(skins->GetDefinition(""));
}

TEST_F(Skins, TheShippedSkinIsTheGodFormWithItsEffect) {
    ASSERT_TRUE(SkinCatalogue::Load(Content::Root()));
    ASSERT_EQ(SkinCatalogue::Shipped().size(), 1u);
    const SkinDefinition& shipped = *SkinCatalogue::Shipped().front();
    EXPECT_EQ(shipped.itemId, "skin_godform");
    EXPECT_EQ(shipped.effect, SkinSystem::GOD_FORM_EFFECT);
    // The fixture's hand-built system goes first, so the assembled one is tested on its own.
    // Assemble has to turn the effect name in the shipped definition into a component, which the
    // class name below confirms.
    Destroy(skins->Owner());
    Frames(1);
    Object& holder = Object::Create("Shipped skins");
    holder.SetActive(false);
    SkinSystem& assembled = SkinSystem::Assemble(holder);
    holder.SetActive(true);
    Engine::Step(FRAME);
    EXPECT_EQ(assembled.Behaviour("skin_godform")->ClassName(), "SkinGodForm");
}

} // namespace
} // namespace ostras
