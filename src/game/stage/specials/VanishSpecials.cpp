/*
 * Both tricks follow one path: wait for the clip's cue, hide the body, wait out the vanish, then
 * teleport and show it again. The body can die or go away during any of these waits, so the
 * callers test it again after each one. The trickster step then hands its follow-up to a routine
 * of its own, which starts once the current cast is over. The mirror image shares out evenly
 * spaced points between the boss and its clones, and arms each clone with its burst.
 */
#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "game/hero/PlayerController.h"
#include "game/stage/BossSpecialAttackSystem.h"
#include "game/stage/DungeonEnemyBase.h"
#include "game/stage/specials/MirrorImageClone.h"

/// The boss's vanishing tricks: it fades on its clip's cue and comes back elsewhere, either just behind the hero with
/// a follow-up special (the trickster step) or on a circle around the hero among decoys that burst when killed (the
/// mirror image). Only a dungeon body can vanish; a main-map boss does neither.
namespace ostras {
namespace {

constexpr double VANISH_VFX_SECONDS = 3.0;
// A timeout of 0 or less still leaves the cue a tenth of a second to arrive.
constexpr float SHORTEST_CUE_WAIT = 0.1f;
/// How long a follow-up waits for another cast to end.
constexpr float FOLLOW_UP_GUARD = 2.0f;

} // namespace

// Returns no result, and leaves a dead body visible, so the caller has to check the body itself
// before it goes on.
Routine BossSpecialAttackSystem::VanishOnCue(int index) {
    const float configured = Record(index).vanishWindupTimeout;
    // False means the time ran out without this index's cue; the vanish then goes ahead
    // regardless, so a clip without the event does not stall the cast.
    const bool cued =
        co_await WaitForEvent(&BossSpecialAttackSystem::_pendingVanish, index, std::max(SHORTEST_CUE_WAIT, configured));
    if (!cued) {
        log::Warning(
            "[BossSpecial] {}: OnVanishHit did not fire within {}s on the '{}' clip. Either the event is "
            "missing or the clip is longer than the timeout. Vanishing anyway.",
            Owner().name, configured, Record(index).animTrigger);
    }
    // A body that died while it wound up stays where it fell.
    if (!_dungeonBase || _dungeonBase->IsDead()) co_return;
    ShowEffect(Record(index).vanishVFX, BossPosition(), NO_ROTATION, VANISH_VFX_SECONDS);
    _dungeonBase->SetVanished(true);
}

void BossSpecialAttackSystem::Reappear(int index, Vec3 position) {
    if (!_dungeonBase) return;
    // The move comes before the body is shown, so it is not seen sliding or jumping across the
    // floor. Facing and effect come after it, as both depend on where the body now stands.
    _dungeonBase->TeleportTo(position);
    _dungeonBase->SetVanished(false);
    Object& body = _dungeonBase->Owner();
    if (PlayerController* hero = Hero()) FaceOnGround(body, hero->Owner().Position(), FACING_REACH);
    ShowEffect(Record(index).reappearVFX, body.Position(), NO_ROTATION, VANISH_VFX_SECONDS);
}

Routine BossSpecialAttackSystem::DoTricksterStep(int index) {
    if (!Hero() || !_dungeonBase) co_return;
    co_await VanishOnCue(index);
    if (!_dungeonBase || _dungeonBase->IsDead()) co_return;
    co_await WaitSeconds(Record(index).vanishDuration);
    if (!_dungeonBase || _dungeonBase->IsDead()) co_return;
    Vec3 target = BossPosition();
    // Behind is against the hero's forward: a hero at the origin facing +Z, with a distance of 2,
    // puts the boss at (0, 0, -2). If the hero is gone, the boss returns where it vanished.
    if (PlayerController* hero = Hero())
        target = hero->Owner().Position() - hero->Owner().Forward() * Record(index).tricksterAppearDistance;
    Reappear(index, target);
    PlaySound(Record(index).hitSFX);
    const SpecialAttackType followUp = Record(index).tricksterFollowUp;
    // A step that follows itself would chain for good and never let the rotation pick again.
    if (followUp == SpecialAttackType::TricksterStep) {
        log::Warning("[BossSpecial] {}: Trickster Step cannot follow up with itself; no follow-up is cast.",
                     Owner().name);
        co_return;
    }
    // Started, not awaited: the follow-up waits for the casting flag to clear, so it must not hold
    // up the cast that launches it.
    StartRoutine(FollowUpAfterCast(followUp));
}

Routine BossSpecialAttackSystem::FollowUpAfterCast(SpecialAttackType type) {
    co_await WaitFrame();
    // Counts down in game time, about 120 frames at 60 frames a second. The loop ends either with
    // the cast over or with the guard spent, and the flag tested below tells which.
    float guard = FOLLOW_UP_GUARD;
    while (_isCasting && guard > 0.0f) {
        guard -= Time::Delta();
        co_await WaitFrame();
    }
    if (_isCasting) {
        log::Warning("[BossSpecial] {}: follow-up {} skipped — still casting 2s after Trickster Step landed.",
                     Owner().name, SpecialAttackTypeName(type));
        co_return;
    }
    if (EnemyBody* host = Host(); !host || host->IsDead()) co_return;
    ForceCast(type);
}

Routine BossSpecialAttackSystem::DoMirrorImage(int index) {
    if (!Hero() || !_dungeonBase) co_return;
    const BossSpecialAttackConfig cfg = Record(index);
    if (cfg.clonePrefab.empty())
        log::Warning("[BossSpecial] {}: MirrorImage has no Clone Prefab. The boss will vanish and come back alone.",
                     Owner().name);
    co_await VanishOnCue(index);
    if (!_dungeonBase || _dungeonBase->IsDead()) co_return;
    co_await WaitSeconds(cfg.vanishDuration);
    if (!_dungeonBase || _dungeonBase->IsDead()) co_return;
    // The previous set stands through the wind-up and the vanish, and goes only now, just before
    // the new one is placed.
    DestroyClones();
    PlayerController* hero = Hero();
    // There is no centre for a circle, so the boss is simply shown again without moving.
    if (!hero) {
        _dungeonBase->SetVanished(false);
        co_return;
    }

    // One slot more than the clones, for the boss: 3 clones make 4 slots, 90 degrees apart, so a
    // start of 20 gives 20, 110, 200 and 290. A negative count leaves one slot and the boss alone.
    const int slots = std::max(1, cfg.cloneCount + 1);
    const Vec3 centre = hero->Owner().Position();
    const float startAngle = RandomStartAngle();
    std::vector<Vec3> points;
    points.reserve(static_cast<size_t>(slots));
    for (int k = 0; k < slots; ++k) {
        const float angle = startAngle + static_cast<float>(k) * 360.0f / static_cast<float>(slots);
        points.push_back(CirclePoint(centre, angle, cfg.cloneSpawnRadius));
    }
    // Drawn separately from the start angle, so the boss's place in the spawn order varies as
    // well.
    const int bossSlot = Services::Random().Int(0, slots);
    Reappear(index, points[static_cast<size_t>(bossSlot)]);
    if (cfg.clonePrefab.empty()) co_return;

    const float bossMaxHP = _dungeonBase->maxHP;
    const float bossAttack = _dungeonBase->attack;
    // Read after Reappear has turned the boss, so the decoys share its new facing. Read earlier,
    // it would give them the old one and mark out the boss.
    const Quat facing = Owner().Rotation();
    // There is no wait in this loop: the decoys arrive in the same frame as the boss, and timing
    // does not tell them apart.
    for (int k = 0; k < slots; ++k) {
        if (k == bossSlot) continue;
        const Vec3 point = points[static_cast<size_t>(k)];
        DungeonEnemyBase* clone = SpawnMinion(cfg.clonePrefab, point, facing, bossMaxHP * cfg.cloneHPPercent,
                                              bossAttack * cfg.cloneAttackPercent);
        if (!clone) {
            log::Error(
                "[BossSpecial] {}: Clone Prefab has no DungeonEnemyBase. It cannot take damage and will stand "
                "there forever.",
                Owner().name);
            continue;
        }
        Object& object = clone->Owner();
        _clones.emplace_back(&object);
        MirrorImageClone* decoy = object.Get<MirrorImageClone>();
        if (!decoy) decoy = &object.Add<MirrorImageClone>();
        // The damage share is of the clone's own max HP, not the boss's, so lowering the clone's
        // HP also weakens its burst.
        decoy->Init(cfg.cloneDeathDamagePercent, cfg.cloneDeathRadius, cfg.cloneDeathVFX, cfg.damageTag);
        ShowEffect(cfg.reappearVFX, point, NO_ROTATION, VANISH_VFX_SECONDS);
        // The burst's reach rides with the clone for as long as it stands.
        if (cfg.cloneDeathRadius > 0.0f && cfg.cloneDeathDamagePercent > 0.0f)
            if (Object* mark = ShowWarning(WarningShape::Disc, point, cfg.cloneDeathRadius, 0.0))
                mark->SetParent(&object);
        // The handler keeps only the index and reads the record when the clone dies; the list may
        // be shorter by then, hence the bound.
        clone->OnDied.Subscribe(this, [this, index](DungeonEnemyBase&) {
            if (index < static_cast<int>(specialAttacks.size())) PlaySound(Record(index).hitSFX);
        });
        if (object.Get<BossSpecialAttackSystem>())
            log::Warning(
                "[BossSpecial] {}: Clone Prefab carries a BossSpecialAttackSystem. Decoys are supposed to "
                "basic-attack only — remove that component from the prefab.",
                Owner().name);
    }
}

void BossSpecialAttackSystem::DestroyClones() {
    for (const Ref<Object>& clone : _clones) DestroyIfLive(clone);
    _clones.clear();
}

} // namespace ostras
