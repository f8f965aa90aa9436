/*
 * Keeps the shrine's level and experience, and a timed window in which it earns experience and
 * lends bonuses. Activate opens the window by stamping the time; Update then earns while IsActive
 * holds, and AddExp turns the points into levels. Whether the window is open is worked out from
 * the stamp or the lifetime pass on each call, and _wasActive keeps the last answer so that a
 * change can be noticed. FromSaveData restores the times and credits the time away through
 * ClaimOfflineExp.
 */
#include "game/progression/ShrineSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "game/frame/GameTime.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/ServerTimeManager.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "game/liveops/QuestSystem.h"

namespace ostras {
namespace {

constexpr double SHRINE_WINDOW_SECONDS = ShrineSystem::ACTIVE_DURATION_HOURS * 3600.0;
constexpr double SHRINE_WINDOW_MINUTES = ShrineSystem::ACTIVE_DURATION_HOURS * 60.0;
/// The minimum time, which stands for "never".
constexpr DateTime SHRINE_NEVER{};

} // namespace

void ShrineSystem::OnCreate() {
    // A second shrine destroys its own object and leaves the first one in place.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
}

void ShrineSystem::OnDestroy() {
    OnShrineChanged.Clear();
}

DateTime ShrineSystem::ServerTime() {
    const ServerTimeManager* clock = ServerTimeManager::Instance.Get();
    // The device clock stands in until the server's clock is synced.
    return clock && clock->IsSynced() ? clock->UtcNow() : GameTime::DeviceUtcNow();
}

// The square of the level times 0.16, rounded down and at least 100: level 20 gives 64, raised to
// 100, and level 30 gives 144. The −1 at the highest level means there is no next one, so callers
// test for that level first.
int ShrineSystem::GetExpRequired(int level) {
    if (level >= MAX_LEVEL) return -1;
    const float tenths = static_cast<float>(level) / 10.0f;
    const float curve = std::floor(tenths * (tenths * 16.0f));
    return std::max(100, SaturateCast<int>(curve));
}

bool ShrineSystem::HasLifetimePass() const {
    const ItemManager* items = ItemManager::Instance.Get();
    return items && items->GetQuantity(LIFETIME_PASS_ID) > 0;
}

bool ShrineSystem::IsActive() const {
    if (HasLifetimePass()) return true;
    if (_lastActivatedUTC == SHRINE_NEVER) return false;
    return ServerTime().SecondsSince(_lastActivatedUTC) < SHRINE_WINDOW_SECONDS;
}

float ShrineSystem::RemainingSeconds() const {
    if (HasLifetimePass()) return std::numeric_limits<float>::max();
    if (_lastActivatedUTC == SHRINE_NEVER) return 0.0f;
    const double left = SHRINE_WINDOW_SECONDS - ServerTime().SecondsSince(_lastActivatedUTC);
    return static_cast<float>(std::max(left, 0.0));
}

// The four bonuses are fractions that grow with the level and drop to 0 when the window closes: at
// level 100 attack is 0.07 and defense 0.297.
float ShrineSystem::AttackBonus() const {
    return IsActive() ? static_cast<float>(_level) * 0.0007f : 0.0f;
}
float ShrineSystem::HPBonus() const {
    return IsActive() ? static_cast<float>(_level) * 0.00075f : 0.0f;
}
float ShrineSystem::PenetrationBonus() const {
    return IsActive() ? static_cast<float>(_level) * 0.00243f : 0.0f;
}
float ShrineSystem::DefenseBonus() const {
    return IsActive() ? static_cast<float>(_level) * 0.00297f : 0.0f;
}

void ShrineSystem::RefreshHero() {
    // A hero still being restored is composed in full at the end of its restore; one that has no save to restore
    // is composed at once.
    if (PlayerController* hero = PlayerController::Instance.Get(); hero && !PlayerInitHelper::IsRestoring())
        hero->RefreshBonusStats();
}

void ShrineSystem::Activate() {
    // A running window is neither restarted nor extended. With the lifetime pass the call goes
    // through, stamps the times and counts for the quest.
    if (IsActive() && !HasLifetimePass()) return;
    const DateTime now = ServerTime();
    _lastActivatedUTC = now;
    _lastExpClaimUTC = now;
    _expAccumulator = 0.0f;
    // Recorded here so that the next Update sees no change and does not refresh the hero and raise
    // the event a second time.
    _wasActive = true;
    RefreshHero();
    OnShrineChanged.Raise();
    if (auto quests = QuestSystem::Instance) quests->AddProgress("d_shrine", 1);
    if (SaveSystem* saves = SaveSystem::Instance.Get()) {
        PlayerInitHelper::WriteToSave(saves->CurrentData());
        saves->Save();
    }
}

void ShrineSystem::Update() {
    // Comes before the early return, since the end of a window is noticed only once IsActive has
    // turned false.
    CheckActiveChange();
    if (!IsActive()) return;
    // Game time, so that the in-game earnings slow with the game; the window itself follows the clock.
    _expAccumulator += Time::Delta() * static_cast<float>(EXP_PER_MINUTE) / 60.0f;
    if (_expAccumulator < 1.0f) return;
    // Only whole points are paid and the fraction waits for later frames: 1.25 pays 1 and keeps
    // 0.25.
    const float whole = std::floor(_expAccumulator);
    _expAccumulator -= whole;
    _lastExpClaimUTC = ServerTime();
    AddExp(SaturateCast<int>(whole));
}

void ShrineSystem::CheckActiveChange() {
    const bool active = IsActive();
    // _wasActive is empty until it is first set, so the first look only records the state and
    // raises nothing.
    const bool changed = _wasActive && *_wasActive != active;
    _wasActive = active;
    if (!changed) return;
    RefreshHero();
    OnShrineChanged.Raise();
}

void ShrineSystem::AddExp(int amount) {
    if (amount <= 0 || _level >= MAX_LEVEL) return;
    _currentExp = SaturatingAdd(_currentExp, amount);
    bool levelled = false;
    // One amount can cross several levels: from level 0, where each step takes 100, 250 points
    // lead to level 2 with 50 left. The level is tested first because the −1 of the highest level
    // would let the loop run on.
    while (_level < MAX_LEVEL && _currentExp >= GetExpRequired(_level)) {
        _currentExp -= GetExpRequired(_level);
        ++_level;
        levelled = true;
    }
    // There is no next level to save towards, so what is left over is dropped.
    if (_level >= MAX_LEVEL) _currentExp = 0;
    if (levelled) RefreshHero();
    OnShrineChanged.Raise();
}

void ShrineSystem::ClaimOfflineExp() {
    if (_lastActivatedUTC == SHRINE_NEVER || _lastExpClaimUTC == SHRINE_NEVER) return;
    const DateTime now = ServerTime();
    const bool pass = HasLifetimePass();
    double minutes = now.SecondsSince(_lastExpClaimUTC) / 60.0;
    if (!pass) {
        // The part of the window before the last claim has been paid already: a claim made 60
        // minutes after activation leaves the window less 60 minutes as the most that can still be
        // earned.
        const double used = _lastExpClaimUTC.SecondsSince(_lastActivatedUTC) / 60.0;
        minutes = std::min(minutes, SHRINE_WINDOW_MINUTES - used);
    }
    // A clock behind the last claim, or a window already used up, gives no positive time and pays
    // nothing.
    if (minutes > 0.0) {
        const int amount = SaturateCast<int>(minutes * EXP_PER_MINUTE);
        if (amount > 0) {
            AddExp(amount);
            _lastExpClaimUTC = now;
        }
    }
    // Must follow the claim, which needs the activation time; cleared earlier, the last stretch of
    // the window would go unpaid.
    if (!pass && !IsActive()) _lastActivatedUTC = SHRINE_NEVER;
}

// Zero ticks stand for never, and FromSaveData reads them back so. The claim time is saved as the
// present, so that offline earnings count from the save and not from time Update has already paid.
ShrineSaveData ShrineSystem::ToSaveData() const {
    return {.level = _level,
            .currentExp = _currentExp,
            .lastActivatedTicks = _lastActivatedUTC == SHRINE_NEVER ? 0 : _lastActivatedUTC.Ticks(),
            .lastExpClaimTicks = ServerTime().Ticks()};
}

void ShrineSystem::FromSaveData(const std::optional<ShrineSaveData>& data) {
    if (!data) {
        _level = 0;
        _currentExp = 0;
        _wasActive = IsActive();
        return;
    }
    _level = std::clamp(data->level, 0, MAX_LEVEL);
    _currentExp = data->currentExp;
    const auto timeOf = [](int64_t ticks) { return ticks > 0 ? DateTime::FromTicks(ticks) : SHRINE_NEVER; };
    _lastActivatedUTC = timeOf(data->lastActivatedTicks);
    _lastExpClaimUTC = timeOf(data->lastExpClaimTicks);
    // Needs the level, the experience and both times in place, as it adds to them.
    ClaimOfflineExp();
    // The restore composes the hero afterwards; only later changes call for a refresh of their own.
    _wasActive = IsActive();
}

} // namespace ostras
