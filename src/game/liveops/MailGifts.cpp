/*
 * Reads the automatic mail gifts from JSON and stops at the first entry that breaks a rule,
 * returning a Failure in place of the gifts. Each entry passes the checks on its own fields before
 * its name is compared with those seen so far.
 */
#include "game/liveops/MailGifts.h"

#include <set>
#include <string>

#include "base/Format.h"
#include "engine/content/Content.h"

namespace ostras {
namespace {

std::optional<std::string> MailGiftProblem(const MailGift& gift, bool needsPass) {
    if (gift.name.empty()) return std::string("has no name");
    if (gift.title.empty()) return std::string("has no title");
    if (needsPass && gift.passId.empty()) return std::string("names no pass");
    if (gift.itemId.empty()) return std::string("attaches no item");
    if (gift.itemId == "exp") return std::string("attaches experience, which mail cannot deliver");
    if (gift.quantity <= 0) return fmt::format("attaches {} of {}", gift.quantity, gift.itemId);
    return std::nullopt;
}

} // namespace

Result<MailGifts> LoadMailGifts(const std::filesystem::path& content) {
    Result<MailGifts> gifts = Content::ReadJson<MailGifts>(content, MAIL_GIFTS_FILE);
    if (!gifts) return gifts;
    std::set<std::string, std::less<>> names;
    struct List {
        const char* key;
        const std::vector<MailGift>& gifts;
        bool needsPass;
    };
    for (const List& list :
         {List{"lifetimePasses", gifts->lifetimePasses, true}, List{"monthlyPasses", gifts->monthlyPasses, true},
          List{"everyone", gifts->everyone, false}}) {
        for (size_t i = 0; i < list.gifts.size(); ++i) {
            const MailGift& gift = list.gifts[i];
            std::optional<std::string> problem = MailGiftProblem(gift, list.needsPass);
            // One set serves the three lists, so a name used under monthlyPasses cannot come back
            // under everyone.
            if (!problem && !names.insert(gift.name).second) problem = fmt::format("shares the name {}", gift.name);
            // The index counts from 0: a third gift of everyone with 0 gold reads
            // "liveops/mail.json: everyone[2] attaches 0 of gold".
            if (problem) return Failure{fmt::format("{}: {}[{}] {}", MAIL_GIFTS_FILE, list.key, i, *problem)};
        }
    }
    return gifts;
}

} // namespace ostras
