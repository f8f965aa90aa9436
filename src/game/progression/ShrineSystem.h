#pragma once

#include <optional>

#include "base/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "rules/progression/ShrineSaveData.h"

/// The shrine: a four-hour blessing with a level of its own. While it is active it earns 100 experience a minute,
/// also while the game is closed within its window, and lends the hero attack, HP, penetration and defence that grow
/// with its level. The shrine's lifetime pass keeps it active for good. The hero's stat composition reads the four
/// bonuses; the daily quests and the tutorial ask whether it is active.
///
/// Whenever the shrine turns active or inactive, by activation, by its window running out or by the pass arriving
/// or going, the hero's stats are composed again and `OnShrineChanged` is raised. One lives in the play scene; a
/// second destroys its own object.
namespace ostras {

class ShrineSystem : public Component {
public:
    static constexpr int MAX_LEVEL = 1000;
    static constexpr int ACTIVE_DURATION_HOURS = 4;
    static constexpr int EXP_PER_MINUTE = 100;
    static constexpr const char* LIFETIME_PASS_ID = "shrine_lifetimepass";

    static inline Ref<ShrineSystem> Instance;

    /// Raised after an activation, after experience is credited and when the shrine turns active or inactive.
    Event<> OnShrineChanged;

    int Level() const { return _level; }
    int CurrentExp() const { return _currentExp; }
    int ExpToNextLevel() const { return GetExpRequired(_level); }
    bool IsMaxLevel() const { return _level >= MAX_LEVEL; }
    bool IsActive() const;
    /// Seconds left in the window: 0 when never activated, the largest float with the lifetime pass.
    float RemainingSeconds() const;
    bool HasLifetimePass() const;

    /// Fractions while the shrine is active, else 0.
    float AttackBonus() const;
    float HPBonus() const;
    float PenetrationBonus() const;
    float DefenseBonus() const;

    /// Starts a four-hour window from now; refused while active without the pass. Re-activating restarts the
    /// window, it never extends it.
    void Activate();

    /// Experience to leave `level`: −1 at the top, else max(100, ⌊16 × (level / 10)²⌋).
    static int GetExpRequired(int level);

    ShrineSaveData ToSaveData() const;
    /// Restores level, experience and times, then credits what was earned while the game was closed. None resets
    /// level and experience.
    void FromSaveData(const std::optional<ShrineSaveData>& data);

    /// UTC now: the server's clock once it has synced, else the device's.
    static DateTime ServerTime();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;

private:
    void AddExp(int amount);
    void ClaimOfflineExp();
    /// Composes the hero's stats and raises the change event when the shrine turned active or inactive.
    void CheckActiveChange();
    static void RefreshHero();

    int _level = 0;
    int _currentExp = 0;
    DateTime _lastActivatedUTC;
    DateTime _lastExpClaimUTC;
    float _expAccumulator = 0.0f;
    std::optional<bool> _wasActive;
};

} // namespace ostras
