/*
 * Checks which new hero names are refused and with what message, and how a name is folded into its
 * key.
 */
#include "rules/frame/HeroName.h"

#include <gtest/gtest.h>

namespace ostras {
namespace {

TEST(HeroName, TheRulesOfARename) {
    struct Case {
        const char* name;
        const char* problem;
    };
    // A null problem means the name is allowed. Length counts characters, not bytes: sixteen Æ
    // take 32 bytes and pass. A no-break space is still a space, banned words are found inside a
    // name in any case, and control characters or broken UTF-8 are refused.
    for (auto [name, problem] : {
             Case{"Aster", nullptr},
             {"Ærin\"the\\Bold", nullptr},
             {"ÆÆÆÆÆÆÆÆÆÆÆÆÆÆÆÆ", nullptr},
             {"", "Name cannot be empty"},
             {"ÆÆÆÆÆÆÆÆÆÆÆÆÆÆÆÆÆ", "Max 16 characters"},
             {"Two words", "No spaces allowed"},
             {" Aster", "No spaces allowed"},
             {"Tab\tby", "No spaces allowed"},
             {"No\u00A0break", "No spaces allowed"},
             {"BigGMx", "This name is not allowed"},
             {"xAdMiNx", "This name is not allowed"},
             {"Bell\x07", "This name is not allowed"},
             {"Bad\xFF", "This name is not allowed"},
         }) {
        std::optional<std::string> found = HeroNameProblem(name);
        if (problem) {
            EXPECT_EQ(found.value_or("no problem"), problem) << name;
        } else {
            EXPECT_FALSE(found) << name << ": " << *found;
        }
    }
    EXPECT_EQ(HeroNameKey("ÆrIN#12"), "Ærin#12") << "only ASCII letters fold";
}

} // namespace
} // namespace ostras
