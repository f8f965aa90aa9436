/*
 * Checks that the dungeon catalogue loads the shipped files in the order of their kinds and
 * refuses a faulty one with a message naming file and key. The fixture loads the whole content
 * first, then the failing cases load a second catalogue from a temporary folder with one file
 * changed. That folder holds dungeons alone, so the item and enemy ids they mention are checked
 * against the content already loaded.
 */
#include "game/modes/dungeon/DungeonCatalogue.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "scenes/Game.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

class DungeonCatalogueLoad : public testing::Test {
protected:
    // An empty optional means success; otherwise it carries the error. A failure here stops the
    // test before it runs, since the cases below depend on the loaded items and bodies.
    void SetUp() override { ASSERT_EQ(LoadContent(Content::Root()), std::nullopt); }
    void TearDown() override { Engine::Shutdown(); }

    /// The shipped dungeons in a folder of their own, with `file` written as `text`, or left out for none.
    static Result<const DungeonCatalogue*> LoadWith(const TemporaryFolder& folder, const std::string& file,
                                                    std::optional<std::string> text) {
        // Starts from the complete shipped set, so the changed or missing file is the one
        // difference and a refusal can be put down to it. Shipped files are overwritten, but
        // additional ones left in the folder by an earlier call would stay.
        std::filesystem::create_directories(folder / "dungeons");
        for (const std::filesystem::path& shipped : Content::JsonFiles(Content::Root(), "dungeons"))
            std::filesystem::copy_file(Content::Root() / shipped, folder / shipped,
                                       std::filesystem::copy_options::overwrite_existing);
        const std::filesystem::path target = folder / "dungeons" / file;
        if (text)
            WriteFile(target, *text);
        else
            std::filesystem::remove(target);
        return DungeonCatalogue::Load(folder.Path());
    }
};

TEST_F(DungeonCatalogueLoad, TheShippedDungeonsAreTheFiveKindsInTheirOrder) {
    const DungeonCatalogue* catalogue = DungeonCatalogue::Current();
    ASSERT_TRUE(catalogue);
    // Stops the test on a wrong count, because the loop indexes one dungeon per kind.
    ASSERT_EQ(catalogue->dungeons.size(), DUNGEON_TYPE_COUNT);
    for (size_t kind = 0; kind < DUNGEON_TYPE_COUNT; ++kind) {
        // The position in the list equals the number of the kind, and DUNGEON_IDS follows the same
        // order. Adding or reordering a kind means changing both together.
        EXPECT_EQ(catalogue->dungeons[kind]->dungeonType, static_cast<DungeonType>(kind));
        EXPECT_EQ(catalogue->dungeons[kind]->dungeonId, DUNGEON_IDS[kind]);
        EXPECT_EQ(catalogue->Find(DUNGEON_IDS[kind]), catalogue->dungeons[kind]);
    }
    // Find wants the whole id: "gold" is the start of "gold_vault" and still finds nothing.
    EXPECT_EQ(catalogue->Find("gold"), nullptr);
}

TEST_F(DungeonCatalogueLoad, RefusesADungeonThatWouldFailInPlayNamingItsFile) {
    // An unfinished JSON object with its kind and ticket in place. It ends in a comma, so each
    // case that uses it must add at least one more key and the closing brace.
    constexpr const char* VAULT = R"({"dungeonType": "GoldVault", "ticketItemId": "gold_ticket", )";
    struct Case {
        const char* file;
        std::optional<std::string> text;
        const char* fault;
    };
    // Each row names the file, its new text and a piece of the expected message. The file name
    // decides the id, so a HollowArchives dungeon in gold_vault.json is refused, and so is a
    // second GoldVault under another name. List positions in messages count from 0: with rewards
    // gold and gems, the faulty one is rewards[1].
    for (const auto& [file, text, fault] : {
             Case{"gold_vault.json", std::string(VAULT) + R"("enemyTemplate": "crypt_goblin", "ticketCots": 1})",
                  "dungeons/gold_vault.json: ticketCots: no such key here"},
             {"gold_vault.json", R"({"dungeonType": "Vault"})", "dungeons/gold_vault.json: dungeonType:"},
             {"gold_vault.json", R"({"dungeonType": "HollowArchives", "ticketItemId": "skill_ticket",
                                    "enemyTemplate": "crypt_warlord"})",
              R"(dungeons/gold_vault.json: dungeonType: HollowArchives is the kind of "hollow_archives")"},
             {"gold_vault_two.json", std::string(VAULT) + R"("enemyTemplate": "crypt_goblin"})",
              R"(dungeons/gold_vault_two.json: dungeonType: GoldVault is the kind of "gold_vault", not of)"},
             {"ostra_sanctum.json", std::nullopt, "dungeons: no ostra_sanctum.json"},
             {"gold_vault.json", R"({"dungeonType": "GoldVault", "enemyTemplate": "crypt_goblin"})",
              "dungeons/gold_vault.json: ticketItemId: a GoldVault dungeon costs a ticket"},
             {"gold_vault.json",
              R"({"dungeonType": "GoldVault", "ticketItemId": "golden_ticket", "enemyTemplate": "crypt_goblin"})",
              R"(dungeons/gold_vault.json: ticketItemId: no item "golden_ticket")"},
             {"gold_vault.json", std::string(VAULT) + R"("enemyTemplate": "crypt_goblin", "ticketCost": 0})",
              "dungeons/gold_vault.json: ticketCost: must be above 0"},
             {"gold_vault.json",
              std::string(VAULT) +
                  R"("enemyTemplate": "crypt_goblin", "rewards": [{"itemId": "gold"}, {"itemId": "gems"}]})",
              R"(dungeons/gold_vault.json: rewards[1].itemId: no item "gems")"},
             {"gold_vault.json", std::string(VAULT) + R"("enemyTemplate": "crypt_goblin", "killTarget": 0})",
              "dungeons/gold_vault.json: killTarget: must be above 0"},
             {"gold_vault.json", std::string(VAULT) + R"("enemyTemplate": "crypt_goblin", "timeLimit": 0})",
              "dungeons/gold_vault.json: timeLimit: must be above 0"},
             {"gold_vault.json", std::string(VAULT) + R"("enemyTemplate": "crypt_goblin", "baseEnemyHP": 0})",
              "dungeons/gold_vault.json: baseEnemyHP: must be above 0"},
             {"gold_vault.json", std::string(VAULT) + R"("enemyTemplate": "crypt_goblin", "lateFloorDEFScale": -1.07})",
              "dungeons/gold_vault.json: lateFloorDEFScale: must be above 0"},
             {"gold_vault.json", std::string(VAULT) + R"("enemyTemplate": "crypt_ghoul"})",
              R"(dungeons/gold_vault.json: enemyTemplate: no body "crypt_ghoul")"},
             {"gold_vault.json",
              std::string(VAULT) + R"("enemyTemplate": "crypt_goblin", "enemyTemplates": ["crypt_archer", ""]})",
              R"(dungeons/gold_vault.json: enemyTemplates[1]: no body "")"},
             // Neither a target that heals itself nor one that stands still may be a boss brain.
             {"abyssal_forge.json",
              R"({"dungeonType": "AbyssalForge", "ticketItemId": "reforge_ticket", "enemyTemplate": "crypt_warlord"})",
              R"(dungeons/abyssal_forge.json: enemyTemplate: "crypt_warlord" is a boss brain)"},
             {"crucible.json", R"({"dungeonType": "Crucible", "enemyTemplate": "crypt_warlord"})",
              R"(dungeons/crucible.json: enemyTemplate: "crypt_warlord" is a boss brain)"},
         }) {
        // A fresh folder for each row. The row that writes gold_vault_two.json adds a file the
        // copying step would not remove, and a shared folder would make later rows fail on it
        // instead of on their own fault.
        TemporaryFolder folder;
        Result<const DungeonCatalogue*> loaded = LoadWith(folder, file, text);
        // The text of the fault goes into the failure message, because it tells which row of the
        // table loaded when it should not.
        ASSERT_FALSE(loaded) << fault;
        // Looks for the piece anywhere in the error, so a row can leave off the end of a longer
        // message, as the one ending in "dungeonType:" does.
        EXPECT_NE(loaded.error.find(fault), std::string::npos) << loaded.error;
    }

    // The same shape is sound where the kind allows it: the Crucible costs no ticket.
    TemporaryFolder folder;
    // Two keys are enough for this kind. The numbers left out pass the checks that refuse an
    // explicit 0, and the missing ticket that is a fault for GoldVault above is accepted here.
    Result<const DungeonCatalogue*> loaded =
        LoadWith(folder, "crucible.json", R"({"dungeonType": "Crucible", "enemyTemplate": "crucible_effigy"})");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ((*loaded)->Find("crucible")->ticketItemId, "");
}

} // namespace
} // namespace ostras
