/*
 * Checks how many days a mail is kept, and the comma-separated id list used to claim many mails at
 * once. The list is written by one function and read back by a strict parser that rejects the
 * whole text over a single bad entry.
 */
#include <gtest/gtest.h>

#include "rules/liveops/Mail.h"

namespace ostras {
namespace {

TEST(MailRecords, ALifetimeDependsOnTheAttachmentAndWhetherItWasReadOrClaimed) {
    struct Case {
        const char* type;
        bool reward, read, claimed;
        int days;
    };
    // Reading shortens a mail's life only when it carries no reward: the gift that was read but
    // not claimed keeps its 60 days, while the claimed compensation drops from 90 to 7.
    for (auto [type, reward, read, claimed, days] : {Case{"news", false, false, false, 30},
                                                     {"news", false, true, false, 7},
                                                     {"gift", true, true, false, 60},
                                                     {"compensation", true, false, false, 90},
                                                     {"compensation", true, true, true, 7}})
        EXPECT_EQ(MailLifetimeDays(type, reward, read, claimed), days) << type << reward << read << claimed;
}

TEST(MailRecords, TheClaimAllHeaderNamesPositiveIdsOnly) {
    EXPECT_EQ(MailIdsText({3, 5, 9}), "3,5,9");
    // A repeated id is kept once, at its first place.
    EXPECT_EQ(ParseMailIds("3,5,9,5"), (std::vector<int32_t>{3, 5, 9}));
    // Empty text is a valid list with no ids, unlike the malformed texts below.
    EXPECT_EQ(ParseMailIds(""), std::vector<int32_t>{});
    // 2147483648 is one more than a 32-bit signed integer can hold, so it has to be refused and
    // not wrapped.
    for (const char* bad : {"3,", ",3", "3 ,5", "0", "-1", "2147483648", "a", "3;5"})
        EXPECT_FALSE(ParseMailIds(bad)) << bad;
    // Builds a well-formed list one id over the limit, so only its length can cause the refusal.
    std::string many;
    for (int id = 1; id <= MAX_CLAIM_ALL_MAILS + 1; ++id) many += (id > 1 ? "," : "") + std::to_string(id);
    EXPECT_FALSE(ParseMailIds(many));
}

} // namespace
} // namespace ostras
