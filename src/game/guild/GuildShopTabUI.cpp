/*
 * Draws the guild's goods on shop tiles and carries one purchase at a time from the press to the
 * settled reply. Enabling the tab subscribes it to the guild's state and asks the shop panel for
 * purchase counts; both lead to a redraw, which reads the balance from the guild manager and the
 * counts from the panel. A press goes through Buy, which checks it and raises the busy flag, to a
 * coroutine that lowers the flag again before each of its exits. What the server granted is
 * applied while the reply is being settled.
 */
#include "game/guild/GuildShopTabUI.h"

#include <optional>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Json.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/guild/GuildContent.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildPanelUI.h"
#include "game/guild/GuildRows.h"
#include "game/items/ItemManager.h"
#include "game/shop/ShopPanelUI.h"
#include "game/shop/ShopSlotUI.h"

namespace ostras {

namespace {

// Entries answers with a reference, so the case without tables needs a list that outlives the
// call.
const std::vector<ShopItemSO> NO_GUILD_ENTRIES;

} // namespace

void GuildShopTabUI::OnEnable() {
    if (Ref<GuildManager> guild = GuildManager::Instance) {
        // Dropping an earlier subscription first keeps one handler per tab, and so one redraw per
        // change, even if enabling comes twice in a row.
        guild->OnStateChanged.UnsubscribeAll(*this);
        guild->OnStateChanged.Subscribe(this, [this] { Redraw(); });
    }
    if (!shopPanel) shopPanel = World::FindFirst<ShopPanelUI>(true);
    if (!shopPanel)
        log::Warning("[GuildShop] no ShopPanelUI in the scene — purchase limits will read as zero until one exists.");
    if (Ref<ShopPanelUI> shop = shopPanel) {
        // The counts may arrive after the tab went away, or after it did.
        shop->FetchPurchaseCounts([self = Ref<GuildShopTabUI>(this)] {
            if (self) self->Redraw();
        });
    }
    Redraw();
}

void GuildShopTabUI::OnDisable() {
    if (Ref<GuildManager> guild = GuildManager::Instance) guild->OnStateChanged.UnsubscribeAll(*this);
}

const std::vector<ShopItemSO>& GuildShopTabUI::Entries() const {
    if (!items.empty()) return items;
    const GuildContent* content = GuildContent::Current();
    return content ? content->tables.shop : NO_GUILD_ENTRIES;
}

int32_t GuildShopTabUI::Balance() const {
    const Ref<GuildManager> guild = GuildManager::Instance;
    return guild ? guild->Contribution() : 0;
}

void GuildShopTabUI::Redraw() {
    // With no manager the tab keeps what it last drew instead of writing a balance of 0.
    if (!GuildManager::Instance) return;
    const int32_t balance = Balance();
    if (balanceText) balanceText->SetText(format::Number(balance, "N0"));
    const std::vector<ShopItemSO>& entries = Entries();
    if (!slotTemplate || !slotContent || entries.empty()) return;

    const size_t shown = ShowGuildRows(_slots, entries.size(), slotContent.Get(), slotTemplate);
    const Ref<ShopPanelUI> shop = shopPanel;
    for (size_t i = 0; i < shown; ++i) {
        ShopSlotUI* slot = _slots[i].Get();
        const ShopItemSO& entry = entries[i];
        const int32_t bought = shop ? shop->GetPurchaseCountForEntry(&entry) : 0;
        // The press carries the entry's index, which Buy looks up again in the list. An exact
        // balance is enough: 500 covers a price of 500, 499 does not.
        slot->Setup(entry, bought, balance >= entry.price,
                    [this, index = static_cast<int32_t>(i)](int32_t /*units*/) { Buy(index); }, {});
    }
}

void GuildShopTabUI::Buy(int32_t index) {
    const std::vector<ShopItemSO>& entries = Entries();
    // A press during a purchase is dropped without a message. The index is checked against the
    // list as it is now, which may be shorter than when the tile was drawn.
    if (_buying || index < 0 || static_cast<size_t>(index) >= entries.size() || !GuildManager::Instance) return;
    const ShopItemSO& entry = entries[static_cast<size_t>(index)];
    if (Balance() < entry.price) {
        Inform(format::Fill("You need {0:N0} contribution points.", {entry.price}));
        return;
    }
    // Raised before the routine starts, since its early exits lower the flag: raised afterwards,
    // it would stay up for good if the routine had already ended.
    _buying = true;
    StartRoutine(PurchaseRoutine(entry));
}

// Takes the entry by value so that the coroutine keeps its own copy across the wait; a reference
// into the list would dangle if the list were replaced meanwhile.
Routine GuildShopTabUI::PurchaseRoutine(ShopItemSO entry) {
    const Ref<CirrelAuthManager> auth = CirrelAuthManager::Instance;
    if (!auth || !auth->IsLoggedIn()) {
        log::Warning("[GuildShop] not logged in — purchase aborted.");
        Inform("Connection failed. Check your network.");
        _buying = false;
        co_return;
    }
    Result<std::string> body = json::Write(BuyBody{.shopEntryId = entry.name, .units = 1});
    if (!body) {
        log::Warning("[GuildShop] buy {} failed: {}", entry.name, body.error);
        Inform("Purchase failed.");
        _buying = false;
        co_return;
    }
    // The reply changes the stock, so it is settled: the server sells against the record just uploaded.
    bool readable = false;
    const HttpReply reply = co_await Settlement::Run(
        {.method = HttpMethod::Post,
         .path = std::string(BUY_PATH),
         .body = *std::move(body),
         .timeoutSeconds = REQUEST_TIMEOUT,
         .label = "Guild shop " + entry.name},
        [this, &entry, &readable](const std::string& text) {
            // An empty optional is refused just like text that does not parse, before anything is
            // changed.
            Result<std::optional<BuyResponse>> read = json::Read<std::optional<BuyResponse>>(text);
            if (!read || !*read) return false;
            // Tells the code after the wait that the reply was applied, so that it ends without a
            // message.
            readable = true;
            const BuyResponse& bought = **read;
            log::Info("[GuildShop] bought {} — {}", entry.name,
                      format::Fill("contribution now {0}", {bought.contribution}));
            // Only the item depends on an id and a positive quantity; the purchase count and the
            // contribution are updated either way.
            if (Ref<ItemManager> stock = ItemManager::Instance; stock && !bought.itemId.empty() && bought.quantity > 0)
                stock->AddItem(bought.itemId, bought.quantity);
            if (Ref<ShopPanelUI> shop = shopPanel) shop->RecordExternalPurchase(&entry, 1);
            if (Ref<GuildManager> guild = GuildManager::Instance) guild->ApplyContribution(bought.contribution);
            return true;
        });
    _buying = false;
    if (readable) co_return;
    // The request succeeded but its text could not be read, so no item, count or contribution was
    // applied above.
    if (reply.Succeeded()) {
        Inform("Purchase failed.");
        co_return;
    }
    log::Warning("[GuildShop] buy {} failed {}", entry.name,
                 format::Fill("({0}): {1}", {reply.Status(), reply.Status() == 0 ? reply.Error() : reply.Text()}));
    // Status 0 is treated as no answer from the server, so there is no refusal to look for and the
    // general message is shown.
    const std::optional<std::string> refusal =
        reply.Status() == 0 ? std::nullopt : ServerManager::RefusalError(reply.Text());
    Inform(refusal.value_or("Purchase failed."));
}

void GuildShopTabUI::Inform(const std::string& message) const {
    GuildPanelUI::Inform(root.Get(), message, "[GuildShop]");
}

} // namespace ostras
