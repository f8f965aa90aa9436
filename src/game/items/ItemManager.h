#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"
#include "game/items/ItemDatabase.h"
#include "rules/items/ItemInventorySaveData.h"
#include "rules/items/PassList.h"

/// The one stock of countable items: a quantity for each item id, shared by name with the server and the
/// catalogue. Everything that grants or spends an item goes through here, a server's grant mirrored as much as a
/// reforge's cost. "gold", "diamond" and "crystal" are never stock but the hero's wallet, and a few ids are handed on
/// to the system that uses them: skill fragments and books to the skill system, arena tickets and medals to the arena
/// profile, and the monthly passes, whose state the server keeps, are asked of it again whenever one comes or goes.
///
/// Its record keeps one id and one quantity a stock entry, in the order they came, as two lists; a record whose
/// lists differ in length is read only as far as both go. Without a hero in the scene the wallet's ids are dropped,
/// and so is a currency of the catalogue that is granted.
namespace ostras {

class ItemManager : public Component {
public:
    using PassListResponse = ostras::PassListResponse;

    static inline Ref<ItemManager> Instance;

    /// The passes whose state the server keeps, in the order their state is applied.
    static constexpr std::array<std::string_view, 2> MONTHLY_PASS_IDS = ostras::MONTHLY_PASS_IDS;
    static constexpr std::string_view GACHA_MONTHLY_PASS_ID = ostras::GACHA_MONTHLY_PASS_ID;
    static constexpr std::string_view PASSES_PATH = "/shop/passes";
    static constexpr double PASS_REQUEST_TIMEOUT = 10;
    /// The passes that bring their gifts by mail each game day, for good.
    static constexpr std::array<std::string_view, 3> LIFETIME_MAIL_PASS_IDS{
        "arena_lifetime_pass", "dungeon_lifetime_pass", "soul_lifetime_pass"};
    static constexpr std::string_view DAILY_PASS_PATH = "/mail/grant-daily-pass";
    /// How long the record's upload is given before the server is asked, since it reads the passes from the record.
    static constexpr double DAILY_PASS_DELAY = 3;

    /// The catalogue; none leaves every look-up empty.
    std::shared_ptr<const ItemDatabase> database = ItemDatabase::Shipped();

    /// After the stock may have changed.
    Event<> OnInventoryChanged;

    /// The catalogue's entry, null when the catalogue lacks it (or there is none).
    const ItemSO* GetItem(std::string_view itemId) const;
    std::span<const ItemSO> GetAllItems() const;
    std::vector<const ItemSO*> GetByCategory(ItemCategory category) const;

    /// 0 for an id not held, and for the wallet's ids.
    int64_t GetQuantity(std::string_view itemId) const;
    bool HasEnough(std::string_view itemId, int64_t amount) const { return GetQuantity(itemId) >= amount; }

    /// Adds a positive amount: the wallet's ids to the hero, any other to the stock (saturating), which then hands
    /// the id on to its system. Nothing at all for an amount of 0 or less or an empty id.
    void AddItem(const std::string& itemId, int64_t amount);
    /// Takes from the stock only, never the wallet; false, changing nothing, when too little is held or the amount
    /// is negative. Spending 0 succeeds and changes nothing. An entry that falls to 0 goes.
    bool SpendItem(const std::string& itemId, int64_t amount);
    /// Delivers a catalogue entry by its category: a piece of equipment to the equipment inventory, a currency to
    /// the wallet, anything else to the stock. Null does nothing.
    void GrantItem(const ItemSO* item, int32_t quantity);
    /// Delivers any positive amount of an id: a catalogue entry as GrantItem does, in portions of at most 2^31-1;
    /// an id the catalogue lacks (the wallet's ids among them) by AddItem. The catalogue's entry, null when it lacks
    /// the id (the caller may warn of it). Nothing for an amount of 0 or less or an empty id.
    const ItemSO* GrantById(const std::string& itemId, int64_t amount);

    /// Asks the server which monthly passes run, and applies the answer; only while a player is signed in.
    void RefreshMonthlyPasses();
    /// Uploads the record and then asks the server for today's mail of the lifetime passes in it; the server sends
    /// one a pass and game day however often it is asked. Only while a player is signed in.
    void TriggerDailyPassReward();
    /// Sets each monthly pass held or not, as the reply says, and remembers when each runs out.
    void ApplyPassState(const PassListResponse& reply);
    /// When a running monthly pass runs out, in Unix seconds; 0 when none runs.
    int64_t GetPassExpiryUnix(std::string_view passId) const;
    /// Until it runs out, by the server's clock (the device's without one); never below 0.
    int64_t GetPassSecondsRemaining(std::string_view passId) const;

    ItemInventorySaveData ToSaveData() const;
    /// Replaces the stock from the record, hands every id on to its system and asks for the passes; none only
    /// empties the stock.
    void FromSaveData(const std::optional<ItemInventorySaveData>& data);

    /// "gold", "diamond" and "crystal": the hero's balances, which a settlement's reply brings as balances.
    static bool IsWalletId(std::string_view itemId);

private:
    void OnCreate() override { Instance = this; }

    std::vector<std::pair<std::string, int64_t>>::iterator Find(std::string_view itemId);
    int64_t& Entry(const std::string& itemId);
    void Remove(std::string_view itemId);

    /// Mirrors the held quantity of an id into the system that uses it.
    void SyncToSystem(const std::string& itemId);
    /// Arena tickets and medals belong to the arena profile on the server.
    void SyncArenaCurrency(const std::string& itemId);
    void GrantEquipment(const ItemSO& item, int32_t quantity);
    void GrantCurrency(const ItemSO& item, int32_t quantity);

    Routine RefreshMonthlyPassesRoutine();
    Routine DailyPassRewardRoutine();

    /// In the order the ids came: the record keeps that order.
    std::vector<std::pair<std::string, int64_t>> _stock;
    std::map<std::string, int64_t, std::less<>> _passExpiry;
};

} // namespace ostras
