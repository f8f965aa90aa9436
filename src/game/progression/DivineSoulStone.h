#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"
#include "rules/items/RuneTypes.h"
#include "rules/progression/SoulConvert.h"
#include "rules/progression/SoulStoneSaveData.h"

/// The soul stone: a stone from level 1 to 500 that grows as the player feeds it divine souls. The server converts
/// each soul into stone experience and rune shards and returns the stone's new level and experience, which are taken
/// as they are: the client never rolls a rune nor works out a level from souls. The stone's level gives the hero an
/// attack and an HP bonus that the hero's stat composition reads. After a feed the rewards of each soul show as
/// reward toasts, one soul every 0.25 s.
namespace ostras {

class PlayerStats;

/// One roll of one soul.
struct ConsumeResult {
    RuneType runeType = RuneType::CritDamage;
    RuneRarity runeRarity = RuneRarity::Common;
    int32_t amount = 1;

    std::string DisplayName() const;
    bool operator==(const ConsumeResult&) const = default;
};

/// The rolls of one soul, in order.
using SoulResult = std::vector<ConsumeResult>;

class DivineSoulStone : public Component {
public:
    static inline Ref<DivineSoulStone> Instance;

    static constexpr int MAX_LEVEL = 500;
    static constexpr std::string_view DIVINE_SOUL_ITEM_ID = "divine_soul";
    /// The most souls one feed may ask for.
    static constexpr int MAX_CONVERT = 50000;
    /// Seconds between two souls of the feed display.
    static constexpr double FEED_INTERVAL = 0.25;
    static constexpr std::string_view CONVERT_PATH = "/rune/convert";
    static constexpr float ATTACK_PER_LEVEL = 0.007352f;
    static constexpr float HP_PER_LEVEL = 0.011062f;

    /// (success, the souls' rolls); on failure the list is empty.
    using ConsumeCallback = std::function<void(bool success, const std::vector<SoulResult>& souls)>;

    /// The one empty list of souls that a failed feed calls back with.
    static const std::vector<SoulResult>& EmptySouls();

    /// After each successful feed.
    Event<> OnSoulStoneChanged;

    /// Experience from `level` to the next: max(1, floor(level^0.523 × 9.4)); −1 at 500 and above.
    static int GetExpRequired(int level);
    /// From level 1 to `targetLevel`.
    static int GetTotalExpToLevel(int targetLevel);
    /// The toasts' and the panel's colour of a rune rarity; white for Common and anything else.
    static Color GetRarityColor(int rarity);

    int Level() const { return _level; }
    int CurrentExp() const { return _currentExp; }
    int64_t TotalRolls() const { return _totalRolls; }
    int ExpToNextLevel() const { return GetExpRequired(_level); }
    bool IsMaxLevel() const { return _level >= MAX_LEVEL; }
    bool IsFeedPlaying() const { return !_feedQueue.empty(); }

    float AttackBonus() const { return static_cast<float>(_level) * ATTACK_PER_LEVEL; }
    float HPBonus() const { return static_cast<float>(_level) * HP_PER_LEVEL; }
    /// Records the bonus the composition just used; writes nothing into the stats.
    void ApplyBonusesToStats(PlayerStats& stats);
    void ResetTracking();

    /// The stock of divine souls; 0 without an item stock.
    int GetSoulCount() const;
    /// Experience still missing to level 500, not below 0.
    int SoulsToMaxLevel() const;

    /// Feeds max(1, count) souls.
    void Consume(int count, ConsumeCallback onResult);
    /// Asks the server to convert `count` souls; calls back at once, with failure, when count is not positive or
    /// there are no souls.
    void ConsumeBatch(int count, ConsumeCallback onResult);
    /// Replaces the feed display's queue and shows the souls one after another.
    void PlayFeed(const std::vector<SoulResult>& souls);

    /// The hero recomposes its stats, when there is one.
    static void RefreshStats();

    SoulStoneSaveData ToSaveData() const;
    /// The level clamped to 1..500; none is a new stone. No event, no refresh.
    void FromSaveData(const std::optional<SoulStoneSaveData>& data);
    /// Writes the current record and saves it.
    void SaveNow();

    /// Takes a convert reply: credits the shards, spends the souls and takes the stone's state. The souls to show,
    /// or none when the reply is unreadable.
    std::optional<std::vector<SoulResult>> ApplyReply(const ConvertResponse& reply);

private:
    void OnCreate() override;
    void OnDestroy() override;

    Routine ConvertRoutine(int count, ConsumeCallback onResult);
    Routine FeedRoutine();
    void ShowSoul(const SoulResult& soul);

    int _level = 1;
    int _currentExp = 0;
    int64_t _totalRolls = 0;
    float _appliedAtk = 0.0f;
    float _appliedHP = 0.0f;
    std::deque<SoulResult> _feedQueue;
    RoutineHandle _feed;
};

} // namespace ostras
