/*
 * Checks that a tutorial reward table is parsed from JSON and can be searched by quest id, and
 * that a faulty table is refused as a whole. The error gives the path to the bad entry, with list
 * positions counted from zero.
 */
#include "rules/liveops/TutorialRewards.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(TutorialRewards, ATableThatCannotBePaidFromIsRefusedWithItsPlace) {
    // A quest with an empty reward list is accepted; only listed rewards have to be payable.
    Result<TutorialRewardTable> sound = ParseTutorialRewards(
        R"({"quests": [{"id": 1, "rewards": [{"itemId": "gold", "amount": 5}]}, {"id": 2, "rewards": []}]})");
    ASSERT_TRUE(sound) << sound.error;
    ASSERT_TRUE(sound->Find(1));
    EXPECT_EQ(sound->Find(1)->rewards, (std::vector<TutorialRewardEntry>{{"gold", 5}}));
    EXPECT_FALSE(sound->Find(3));

    // The error field holds just a fragment of the expected message, which is searched for as a
    // substring, so the wording around it may change.
    struct Case {
        const char* text;
        const char* error;
    };
    for (
        const Case& bad : {
            // Path quests.0 is the first quest in the list, whatever its id. In the next case the
            // second entry, quests.1, is blamed for the repeated id.
            Case{R"({"quests": [{"id": 0}]})", "quests.0.id: 0 is not a quest id"},
            {R"({"quests": [{"id": 1}, {"id": 1}]})", "quests.1.id: quest 1 is given twice"},
            {R"({"quests": [{"id": 1, "rewards": [{"itemId": "", "amount": 1}]}]})", "quests.0.rewards.0.itemId"},
            {R"({"quests": [{"id": 1, "rewards": [{"itemId": "gold", "amount": 0}]}]})", "not a positive amount"},
            {R"({"quests": [{"id": 1, "rewards": [{"itemId": "gold", "amount": 1}, {"itemId": "gold", "amount": 2}]}]})",
             "\"gold\" is paid twice by quest 1"},
            {R"({"quests": [{"id": 1, "reward": []}]})", "no such key"},
        }) {
        Result<TutorialRewardTable> read = ParseTutorialRewards(bad.text);
        ASSERT_FALSE(read) << bad.text;
        EXPECT_NE(read.error.find(bad.error), std::string::npos) << read.error;
    }
}

} // namespace
} // namespace ostras
