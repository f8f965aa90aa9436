/*
 * Checks which effect names the hero's attacks and skills carry for each weapon and affinity, and
 * how the shipped effect sets are loaded and validated. Hold changes the equipment, a few frames
 * pass, and WeaponVFXSwapper copies names from the matching profile into the controller and the
 * skill components; Seen then gathers a sample of those names for comparison. Equipping a weapon
 * also empties the skills of other weapons, whereas a forced profile only fills. The last two
 * tests turn to the sets themselves, first the shipped ones and then broken ones written to a
 * temporary folder.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/hero/view/WeaponVFXSwapper.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentManager.h"
#include "game/skills/WeaponSkillManager.h"
#include "game/skills/scythe/ScytheReapingCharge.h"
#include "game/skills/scythe/ScytheSoulHarvest.h"
#include "game/skills/staff/ManaLance.h"
#include "game/skills/staff/RiftBlink.h"
#include "game/skills/sword/BladeFervor.h"
#include "game/skills/sword/MyriadBladesConvergence.h"
#include "game/skills/sword/PhantomSlash.h"
#include "scenes/Game.h"
#include "scenes/actors/HeroRig.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

/// The hero as every scene has it, with all eighteen skills and the shipped effect sets.
class WeaponEffectSetsTest : public testing::Test {
protected:
    // `root` and `swapper` point into the loaded scene, so they are taken after the load. The
    // check against Instance makes sure that the swapper on the rig is the one reached globally.
    void SetUp() override {
        Services::Install({.seed = 5});
        ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
        World::RegisterScene("Battle", [this] { rig = BuildHeroRig({0.0f, 0.0f, 0.0f}, 0.0f); });
        World::LoadScene("Battle");
        Step(5);
        root = rig.root.Get();
        swapper = root->Get<WeaponVFXSwapper>();
        ASSERT_TRUE(swapper);
        ASSERT_EQ(WeaponVFXSwapper::Instance.Get(), swapper);
    }
    void TearDown() override { Engine::Shutdown(); }

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(1.0 / 60.0);
    }
    // The affinity is written onto the item after Create and before Equip, so the hand receives
    // exactly the one asked for, None included. Without a type the slot is emptied and the
    // affinity has no effect.
    void Hold(std::optional<WeaponType> type, WeaponAffinity affinity) {
        EquipmentManager& equipment = *EquipmentManager::Instance;
        if (!type) {
            equipment.Unequip(EquipSlot::Weapon);
        } else {
            auto weapon = EquipmentItem::Create(EquipSlot::Weapon, EquipGrade{}, WeaponAffinity::Divine, *type);
            weapon->affinity = affinity;
            equipment.Equip(weapon);
        }
        Step(5);
    }
    /// The effects of one skill of each weapon, the basic hit, the first swing and the staff's bolt and dash.
    struct Looks {
        std::string hit, swing, phantom, lance, charge, bolt, blink;
    };
    // An unset first attack step reads as an empty name, which fails a comparison instead of
    // crashing on a null config.
    Looks Seen() const {
        const PlayerController& hero = *rig.controller;
        return {hero.hitVFXTemplate,
                hero.attackConfigs[0] ? hero.attackConfigs[0]->slashVFXTemplate : "",
                root->Get<PhantomSlash>()->slashVFX,
                root->Get<ManaLance>()->beamVFX,
                root->Get<ScytheReapingCharge>()->slashVFX,
                root->Get<WeaponSkillManager>()->arcaneVFX,
                root->Get<RiftBlink>()->explosionVFX};
    }

    HeroRig rig;
    Object* root = nullptr;
    WeaponVFXSwapper* swapper = nullptr;
};

TEST_F(WeaponEffectSetsTest, TheWeaponInHandDressesItsAttacksAndEmptiesTheOtherWeaponsSkills) {
    struct Case {
        std::optional<WeaponType> type;
        WeaponAffinity affinity;
        Looks looks;
    };
    // The staff's bolt and dash keep what they had (the rig's own, at first) when another weapon comes into the hand.
    const Case cases[] = {
        {std::nullopt,
         WeaponAffinity::Divine,
         {"hit_divine", "slash_divine", "phantom_slash", "", "", "", "rift_blink_explosion"}},
        {WeaponType::Sword,
         WeaponAffinity::Godslayer,
         {"hit_godslayer", "slash_godslayer", "phantom_slash_godslayer", "", "", "", "rift_blink_explosion"}},
        {WeaponType::Staff,
         WeaponAffinity::Divine,
         {"staff_bolt_hit_divine", "staff_cast_divine", "", "mana_lance_beam", "", "staff_bolt_divine",
          "rift_blink_explosion"}},
        {WeaponType::Scythe,
         WeaponAffinity::Divine,
         {"hit_reaper", "slash_reaper", "", "", "reaping_slash", "staff_bolt_divine", "rift_blink_explosion"}},
        {WeaponType::Staff,
         WeaponAffinity::Godslayer,
         {"staff_bolt_hit_godslayer", "staff_cast_godslayer", "", "mana_lance_beam_godslayer", "",
          "staff_bolt_godslayer", "rift_blink_explosion_godslayer"}},
        {WeaponType::Sword,
         WeaponAffinity::None,
         {"hit_divine", "slash_divine", "phantom_slash", "", "", "staff_bolt_godslayer",
          "rift_blink_explosion_godslayer"}},
    };
    for (const Case& c : cases) {
        Hold(c.type, c.affinity);
        const Looks seen = Seen();
        // Names the weapon in a failure message by using the enum value as an index into its table
        // of texts.
        const std::string what =
            c.type ? std::string(EnumTexts<WeaponType>::NAMES[static_cast<size_t>(*c.type)]) : "none";
        EXPECT_EQ(seen.hit, c.looks.hit) << what;
        EXPECT_EQ(seen.swing, c.looks.swing) << what;
        EXPECT_EQ(seen.phantom, c.looks.phantom) << what;
        EXPECT_EQ(seen.lance, c.looks.lance) << what;
        EXPECT_EQ(seen.charge, c.looks.charge) << what;
        EXPECT_EQ(seen.bolt, c.looks.bolt) << what;
        EXPECT_EQ(seen.blink, c.looks.blink) << what;
    }
    // Emptied blades lose their dash offsets and the buff its aura too.
    EXPECT_EQ(root->Get<MyriadBladesConvergence>()->dashPositionOffset, Vec3(0.0f, -0.1f, 0.0f));
    Hold(WeaponType::Staff, WeaponAffinity::Divine);
    EXPECT_EQ(root->Get<MyriadBladesConvergence>()->dashPositionOffset, ZERO);
    EXPECT_EQ(root->Get<BladeFervor>()->buffVFX, "");
}

TEST_F(WeaponEffectSetsTest, AWeaponWithoutItsProfileKeepsTheEffectsItHad) {
    Hold(WeaponType::Sword, WeaponAffinity::Divine);
    // Takes the profile from this hero's swapper only. The next Hold then finds nothing to apply,
    // and both the hit and the skill keep their divine names.
    swapper->godslayerSwordProfile = nullptr;
    Hold(WeaponType::Sword, WeaponAffinity::Godslayer);
    EXPECT_EQ(Seen().hit, "hit_divine");
    EXPECT_EQ(Seen().phantom, "phantom_slash");
    // The affinity follows the weapon in hand even when no effects were changed for it.
    EXPECT_EQ(swapper->CurrentAffinity(), WeaponAffinity::Godslayer);
}

TEST_F(WeaponEffectSetsTest, AForcedProfileFillsEverySkillAndClearsNothing) {
    Hold(WeaponType::Sword, WeaponAffinity::Divine);
    swapper->ForceApply(nullptr);
    EXPECT_EQ(Seen().phantom, "phantom_slash") << "no profile, no change";
    // Equipping a scythe would empty the phantom slash and the lance and leave the bolt alone.
    // Forcing the same profile writes all of them, so one weapon's profile must also carry names
    // for the other weapons' skills.
    swapper->ForceApply(swapper->godslayerScytheProfile.get());
    const Looks seen = Seen();
    EXPECT_EQ(seen.hit, "hit_reaper");
    EXPECT_EQ(seen.phantom, "phantom_slash_godslayer");
    EXPECT_EQ(seen.lance, "mana_lance_beam_godslayer");
    EXPECT_EQ(seen.charge, "reaping_slash");
    EXPECT_EQ(seen.bolt, "staff_bolt_godslayer");
    EXPECT_EQ(root->Get<ScytheSoulHarvest>()->soulOrbVFX, "soul_orb");
}

TEST_F(WeaponEffectSetsTest, TheShippedSetsNameEveryEffectOfEveryWeapon) {
    // Every field of every set is filled, and each names an effect that exists (the load checks the second).
    const std::shared_ptr<const WeaponVFXSets> sets = WeaponVFXSets::Shipped();
    ASSERT_TRUE(sets);
    // Each profile is asked for fields of all three weapons, even a sword's for the soul harvest,
    // because a forced profile hands its names to every skill.
    for (const WeaponVFXProfile* profile : {&sets->divineSword, &sets->godslayerSword, &sets->divineStaff,
                                            &sets->godslayerStaff, &sets->godslayerScythe}) {
        // Fatal on purpose: with no steps at all, the loop below would pass without checking
        // anything.
        ASSERT_EQ(profile->attackSteps.size(), 3u);
        for (const NormalAttackVFX& step : profile->attackSteps) EXPECT_FALSE(step.slashVFX.empty());
        for (const std::string* name :
             {&profile->normalHitVFX, &profile->staffBasicVFX, &profile->gravityRiftVFX, &profile->bladeFervorBuffVFX,
              &profile->manaBulwarkBurstVFX, &profile->soulHarvestProjectile, &profile->bloodReckoningDetonateVFX})
            EXPECT_FALSE(name->empty());
    }
    EXPECT_NE(sets->divineSword.phantomSlashVFX, sets->godslayerSword.phantomSlashVFX) << "the two swords differ";
    EXPECT_NE(sets->divineStaff.arcaneNovaVFX, sets->godslayerStaff.arcaneNovaVFX) << "the two staves differ";
}

// Each case pairs a broken file with the start or whole of the message it must give: file, set
// and, where it applies, field. One step where three are needed, for example, must report
// \"expected 3 steps, got 1\".
TEST_F(WeaponEffectSetsTest, ASetThatNamesAMissingEffectOrStepsAmissStopsTheLoadWithItsPlace) {
    struct Case {
        const char* text;
        const char* said;
    };
    const Case cases[] = {
        {R"({"godslayerStaff": {"arcaneNovaVFX": "nova_that_never_was"}})",
         "weapons/effect_sets.json: godslayerStaff: no effect \"nova_that_never_was\""},
        {R"({"divineSword": {"attackSteps": [{"slashVFX": "slash_divine"}]}})",
         "weapons/effect_sets.json: divineSword.attackSteps: expected 3 steps, got 1"},
        {R"({"divineSword": {"glowVFX": "slash_divine"}})", "weapons/effect_sets.json: divineSword.glowVFX"},
    };
    for (const Case& bad : cases) {
        TemporaryFolder content;
        // The folder has to exist first, as an ofstream creates files but no directories.
        std::filesystem::create_directories(content / "weapons");
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and closed before Load reads it.
        std::ofstream(content / WeaponVFXSets::FILE) << bad.text;
        const Result<int> loaded = WeaponVFXSets::Load(content.Path());
        ASSERT_FALSE(loaded) << bad.text;
        // Searches for a part of the message, so the loader may add detail around it.
        EXPECT_NE(loaded.error.find(bad.said), std::string::npos) << loaded.error;
    }
    // A failed load must leave the sets that were loaded earlier in place.
    EXPECT_TRUE(WeaponVFXSets::Shipped()) << "the shipped sets stay";
}

} // namespace
} // namespace ostras
