#include "server/shop/ShopPaths.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "base/Format.h"
#include "base/JsonValue.h"
#include "base/Numbers.h"
#include "rules/guild/GuildRecords.h"
#include "rules/items/PassList.h"
#include "rules/shop/DivineLadder.h"
#include "rules/shop/ShopSale.h"
#include "server/arena/ArenaPaths.h"
#include "server/frame/FramePaths.h"
#include "server/guild/GuildMembership.h"
#include "server/items/ItemPaths.h"
#include "server/shop/Membership.h"
#include "server/store/Sql.h"

namespace ostras::server {
namespace {

/// The tier whose one-time package this entry is; 0 for any other entry.
int32_t PackageTier(const ShopItemSO& entry) {
    for (int32_t tier = 1; tier <= DIVINE_TIER_COUNT; ++tier)
        if (entry.name == DivinePackageId(tier)) return tier;
    return 0;
}

/// Why `units` more of the entry cannot be had under its purchase key now, membership's extra purchases counted;
/// none when they can.
std::optional<Refusal> LimitProblem(Call& call, const ShopItemSO& entry, int32_t units, std::string_view key) {
    const int32_t tier = PackageTier(entry);
    const int32_t claimed = ClaimedTier(call.db, call.uid);
    if (tier > claimed) return Refusal::Error(403, "Claim that Divine tier first");
    // A tier's package is sold once, whatever its table says.
    const int32_t limit = tier > 0 ? 1 : EffectiveLimit(entry, BenefitsOfTier(claimed));
    if (limit > 0 && SaturatingAdd(UnitsBought(call.db, call.uid, key), units) > limit)
        return Refusal::Error(409, "Purchase limit reached");
    return std::nullopt;
}

/// Why the player cannot buy `units` of the entry now; none when they can.
std::optional<Refusal> SaleProblem(Call& call, const ShopItemSO& entry, int32_t units, std::string_view key) {
    if (entry.currency == CurrencyType::Ad || entry.currency == CurrencyType::Contribution)
        return Refusal::Error(400, "That entry is not sold here");
    return LimitProblem(call, entry, units, key);
}

void RecordPurchase(Call& call, const ShopItemSO& entry, std::string_view key, int32_t units) {
    sql::Run(
        call.db,
        "INSERT INTO shop_purchases (uid, entry_id, purchase_key, units, settlement, at) VALUES (?, ?, ?, ?, ?, ?)",
        call.uid, entry.name, key, units, call.settlement, call.now.UnixSeconds());
}

Answer<ShopBuyResponse> ShopBuy(Call& call, const ShopBuyRequest& request) {
    const ShopItemSO* entry = call.server.tables.shop.Find(request.shopEntryId);
    if (!entry) return Refusal::Error(404, "No such shop entry");
    if (request.units < 1 || request.units > SHOP_UNIT_CAP) return Refusal::Error(400, "Buy 1 to 999 units");
    const std::string key = PurchaseKey(*entry, GameTimeOf(call.now));
    if (std::optional<Refusal> problem = SaleProblem(call, *entry, request.units, key)) return *std::move(problem);

    const json::Value record = StoredSaveValue(call.db, call.uid);
    const StoredWallet wallet = StoredWalletOf(record);
    ShopBuyResponse reply{.gold = wallet.gold, .diamond = wallet.diamond, .crystal = wallet.crystal};
    const int64_t price = TotalPrice(*entry, request.units);
    if (price > 0) {
        auto pay = [price](std::optional<int64_t>& balance, std::string_view shortText) -> std::optional<Refusal> {
            if (*balance < price) return Refusal::Error(400, shortText);
            *balance -= price;
            return std::nullopt;
        };
        std::optional<Refusal> problem;
        switch (entry->currency) {
            case CurrencyType::Gold: problem = pay(reply.gold, "Not enough gold"); break;
            case CurrencyType::Diamond: problem = pay(reply.diamond, "Not enough diamonds"); break;
            case CurrencyType::Crystal: problem = pay(reply.crystal, "Not enough crystals"); break;
            case CurrencyType::Item:
                // The client spends the item itself and uploads; the record only has to hold it.
                if (std::max<int64_t>(StoredItemCount(record, entry->costItemId), 0) < price)
                    problem = Refusal::Error(400, "Not enough " + entry->costItemId);
                break;
            default: {
                // Medals are the arena profile's. The spend is a row of this purchase as well: should the
                // purchase be lost, dropping the row gives the medals back.
                if (ArenaPurseOf(call.db, call.uid).medals < price) {
                    problem = Refusal::Error(400, "Not enough medals");
                    break;
                }
                AddArenaMedals(call.db, call.uid, -price, call.now.UnixSeconds());
                sql::Run(call.db, "INSERT INTO arena_medal_spends (uid, medals, settlement, at) VALUES (?, ?, ?, ?)",
                         call.uid, price, call.settlement, call.now.UnixSeconds());
                break;
            }
        }
        if (problem) return *std::move(problem);
    }

    RecordPurchase(call, *entry, key, request.units);
    reply.packageItems = PackageTotals(*entry, request.units);
    reply.arenaMedal = ArenaPurseOf(call.db, call.uid).medals;

    // Monthly passes bought start to run now: the client asks after its passes as soon as it holds one.
    auto addPasses = [&call](std::string_view itemId, int64_t count) {
        if (count > 0 && std::ranges::find(MONTHLY_PASS_IDS, itemId) != MONTHLY_PASS_IDS.end())
            AddPassTime(call.db, call.uid, itemId, SaturatingMul(MONTHLY_PASS_SECONDS, count), call.settlement,
                        call.now);
    };
    if (IsPackageEntry(*entry)) {
        for (const ShopBuyPackageItem& line : reply.packageItems) addPasses(line.itemId, line.quantity);
    } else {
        addPasses(entry->itemId, SaturatingMul(int64_t{entry->quantityPerPurchase}, request.units));
    }
    return reply;
}

/// A guild shop entry, paid from the member's contribution in this guild. The points taken are a row of the
/// purchase, so that a purchase lost gives them back.
Answer<GuildShopBuyResponse> GuildShopBuy(Call& call, const ShopItemSO& entry, int32_t units) {
    if (units < 1 || units > SHOP_UNIT_CAP) return Refusal::Error(400, "Buy 1 to 999 units");
    const std::optional<GuildMembership> member = MembershipOf(call.db, call.uid);
    if (!member) return Refusal::Error(403, "Join a guild to buy in the guild shop.");
    const std::string key = PurchaseKey(entry, GameTimeOf(call.now));
    if (std::optional<Refusal> problem = LimitProblem(call, entry, units, key)) return *std::move(problem);
    const int64_t price = TotalPrice(entry, units);
    if (member->contribution < price)
        return Refusal::Error(400, fmt::format("You need {} contribution points.", format::Number(price, "N0")));
    if (price > 0) {
        sql::Run(call.db, "UPDATE guild_members SET contribution = contribution - ? WHERE uid = ?", price, call.uid);
        sql::Run(call.db,
                 "INSERT INTO guild_contribution_spends (uid, guild_id, points, settlement, at) VALUES (?, ?, ?, ?, ?)",
                 call.uid, member->guildId, price, call.settlement, call.now.UnixSeconds());
    }
    RecordPurchase(call, entry, key, units);
    return GuildShopBuyResponse{
        .itemId = entry.itemId,
        .quantity = SaturateCast<int32_t>(SaturatingMul(int64_t{entry.quantityPerPurchase}, units)),
        .contribution = SaturateCast<int32_t>(member->contribution - price)};
}

/// What "/shop/buy" answers: the shop's record, or the guild shop's for one of its entries.
using BuyReply = std::variant<ShopBuyResponse, GuildShopBuyResponse>;

template <class Reply>
Answer<BuyReply> AsBuyReply(const Answer<Reply>& answer) {
    if (const Refusal* refusal = answer.Refused()) return *refusal;
    return BuyReply(*answer.Ok());
}

Answer<BuyReply> Buy(Call& call, const ShopBuyRequest& request) {
    if (!call.server.tables.shop.Find(request.shopEntryId))
        if (const ShopItemSO* entry = call.server.tables.guild.FindShopEntry(request.shopEntryId))
            return AsBuyReply(GuildShopBuy(call, *entry, request.units));
    return AsBuyReply(ShopBuy(call, request));
}

/// The units under the current key of every entry of the table that has been bought.
Answer<PurchaseCountsResponse> ShopCounts(Call& call) {
    PurchaseCountsResponse reply;
    if (call.uid.empty()) return reply;
    const DateTime gameTime = GameTimeOf(call.now);
    std::set<std::string, std::less<>> keys;
    auto add = [&](const ShopItemSO& entry) {
        std::string key = PurchaseKey(entry, gameTime);
        if (!keys.insert(key).second) return;
        const int64_t units = UnitsBought(call.db, call.uid, key);
        if (units <= 0) return;
        reply.keys.push_back(std::move(key));
        reply.units.push_back(SaturateCast<int32_t>(units));
    };
    for (const ShopTabSO& tab : call.server.tables.shop.tabs)
        for (const ShopItemSO& entry : tab.items) add(entry);
    for (const ShopItemSO& entry : call.server.tables.shop.packages) add(entry);
    for (const ShopItemSO& entry : call.server.tables.guild.shop) add(entry);
    return reply;
}

} // namespace

int64_t UnitsBought(SQLite::Database& db, std::string_view uid, std::string_view purchaseKey) {
    return sql::OneInteger(db, "SELECT COALESCE(SUM(units), 0) FROM shop_purchases WHERE uid = ? AND purchase_key = ?",
                           uid, purchaseKey)
        .value_or(0);
}

void AddShopPaths(PathTable& paths) {
    paths.Post("/shop/buy", Access::Settlement, Buy);
    paths.Get("/shop/purchase-counts", Access::Player, ShopCounts);
}

} // namespace ostras::server
