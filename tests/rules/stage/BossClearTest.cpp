/*
 * Checks what a boss clear pays, from the rounding of single amounts through the choice of the one
 * item paid to the lookup by chapter and stage. The amounts expected of BossPayFor follow the same
 * rounding as the single functions tested before it.
 */
#include "rules/stage/BossClear.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(BossPay, RoundsHalfToEvenAsThePopupShowsIt) {
    struct Case {
        int32_t base;
        float mult;
        int64_t paid;
    };
    // Ties go to the even neighbour: 27.5 gives 28 but 26.5 gives 26, and 7.5 gives 8 but 12.5
    // gives 12. Rounding halves up would fail the second and fourth rows.
    for (auto [base, mult, paid] : {Case{55, 0.5f, 28}, {53, 0.5f, 26}, {5, 1.5f, 8}, {5, 2.5f, 12}, {0, 9.0f, 0}})
        EXPECT_EQ(BossRewardAmount(base, mult), paid) << base << " × " << mult;
    // Drops round the same way, 2.5 to 2 and 4.5 to 4, but 0.3 pays 1 where rounding alone would
    // give 0.
    EXPECT_EQ(BossDropAmount(1, 0.3f), 1) << "a drop is never rounded away";
    EXPECT_EQ(BossDropAmount(5, 0.5f), 2);
    EXPECT_EQ(BossDropAmount(3, 1.5f), 4);
}

TEST(BossPay, PaysTheFirstDropThatHasAnIdAndAnAmount) {
    BossPayBasis basis{.baseGold = 40,
                       .baseExp = 30,
                       .rewardMult = 1.5f,
                       .dropMult = 0.8f,
                       .drops = {{"", 3}, {"skill_book", 0}, {"skill_fragment", 5}, {"gold_key", 2}}};
    // Gold is 40 × 1.5 and experience 30 × 1.5. The first two drops are passed over for an empty
    // id and a zero amount, so the fragments pay 5 × 0.8 = 4 and the key after them is not paid.
    BossPay pay = BossPayFor(basis);
    EXPECT_EQ(pay.gold, 60);
    EXPECT_EQ(pay.exp, 45);
    EXPECT_EQ(pay.itemId, "skill_fragment");
    EXPECT_EQ(pay.amount, 4);

    basis.drops = {{"", 3}, {"skill_book", 0}};
    pay = BossPayFor(basis);
    EXPECT_EQ(pay.itemId, "");
    EXPECT_EQ(pay.amount, 0);
    EXPECT_EQ(pay.gold, 60) << "gold and experience come without an item too";
}

TEST(BossPay, TheTableAnswersOnlyForPointersItHas) {
    // Chapter 0 has two stages and chapter 1 has none, so {1, 0} asks an empty chapter and {2, 0}
    // one past the end.
    BossPayTable table{.chapters = {{BossPayBasis{.baseGold = 1}, BossPayBasis{.baseGold = 2}}, {}}};
    ASSERT_NE(table.Find(0, 1), nullptr);
    EXPECT_EQ(table.Find(0, 1)->baseGold, 2);
    for (auto [chapter, stage] : {std::pair{0, 2}, {-1, 0}, {0, -1}, {1, 0}, {2, 0}})
        EXPECT_EQ(table.Find(chapter, stage), nullptr) << chapter << "-" << stage;
    // Ten stages make a chapter: 1 × 10 + 2 = 12.
    EXPECT_EQ(BossClearIndex(1, 2), 12);
    EXPECT_EQ(BossClearIndex(0, 0), 0);
}

} // namespace
} // namespace ostras
