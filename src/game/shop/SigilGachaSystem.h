#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/items/RuneTypes.h"
#include "rules/shop/SigilGachaSaveData.h"
#include "rules/shop/SigilPulls.h"

/// The rune-shard summon: "sigil_ticket" items spent on pulls that the game server rolls into rune shards. The
/// player pins six rune types, one of them locked, and a pity counter runs across pulls; all three go with every
/// request and through the save record, and the reply's shards go to the rune stock.
namespace ostras {

class SigilGachaSystem : public Component {
public:
    using SigilPullRequest = ostras::SigilPullRequest;
    using SigilPullResponse = ostras::SigilPullResponse;

    /// What one summon gave.
    struct SigilPullResult {
        std::map<RuneType, int32_t> gains;
        int32_t totalShards = 0;
        int32_t jackpotCount = 0;
        int32_t bestPull = 0;
        int32_t ticketsSpent = 0;
    };
    using PullDone = std::function<void(std::optional<SigilPullResult>)>;

    static constexpr int32_t PIN_COUNT = SIGIL_PIN_COUNT;
    static constexpr int32_t PITY_INTERVAL = SIGIL_PITY_INTERVAL;
    static constexpr int32_t MAX_BATCH = SIGIL_MAX_BATCH;
    static constexpr std::string_view TICKET_ITEM_ID = SIGIL_TICKET_ID;
    static constexpr std::string_view PULL_PATH = "/gacha/sigil";
    static constexpr double PULL_TIMEOUT = 20.0;
    /// The pins a player starts with, in order.
    static constexpr std::array<RuneType, PIN_COUNT> DEFAULT_PINS{
        RuneType::AttackPower,       RuneType::Vital,           RuneType::Defense, RuneType::MagicResistance,
        RuneType::WeaponPenetration, RuneType::MagicPenetration};

    static inline Ref<SigilGachaSystem> Instance;

    /// The published odds, the table the server rolls by unless the scene sets another before the system is created.
    std::vector<SigilPullTier> tiers{DEFAULT_SIGIL_TIERS.begin(), DEFAULT_SIGIL_TIERS.end()};

    /// After the pins, the locked type or the pity counter changed.
    Event<> OnSigilStateChanged;

    const std::vector<RuneType>& Pinned() const { return _pinned; }
    RuneType LockedType() const { return _lockedType; }
    int32_t PityCounter() const { return _pityCounter; }
    int32_t PullsUntilPity() const { return PITY_INTERVAL - _pityCounter % PITY_INTERVAL; }
    /// The stock of tickets; 0 without the item manager.
    int64_t TicketCount() const;
    bool IsPulling() const { return _pulling; }

    /// False for a slot outside 0..5 or a type another slot holds.
    bool SetPin(int32_t slot, RuneType type);
    /// False for a type that is not pinned.
    bool SetLockedType(RuneType type);
    /// Summons `count` pulls (1..100); `onDone` gets the result, or nothing on any refusal or failure.
    void Pull(int32_t count, PullDone onDone);

    void LoadState(const std::vector<int32_t>& pinnedTypes, int32_t lockedType, int32_t pityCounter);
    std::vector<int32_t> GetPinnedForSave() const;
    SigilGachaSaveData ToSaveData() const;
    /// None restores the default pins.
    void FromSaveData(const std::optional<SigilGachaSaveData>& data);

    /// Applies a reply's text: the tickets spent, the shards to the rune stock, the new pity counter. None, changing
    /// nothing, for a reply that cannot be read or spent no ticket.
    std::optional<SigilPullResult> ApplyResponse(const std::string& text);

private:
    void OnCreate() override;

    void EnsureDefaultPins();
    bool IsPinned(RuneType type) const;
    void KeepLockPinned();
    void ValidateTiers() const;
    Routine PullRoutine(int32_t count, PullDone onDone);

    std::vector<RuneType> _pinned;
    RuneType _lockedType = RuneType::AttackPower;
    int32_t _pityCounter = 0;
    bool _pulling = false;
};

} // namespace ostras
