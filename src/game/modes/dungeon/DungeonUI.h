#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/modes/dungeon/DungeonType.h"

/// The two widgets of the dungeon scene, both driven by the run controller (`DungeonGameManager`) and reading its
/// results. `DungeonUI` is the overlay of a run: the dungeon's name and floor, the countdown, the boss's bar, the
/// Vault's kill counter, the Crucible's damage counter, and the retreat button with its confirmation.
/// `DungeonResultUI` ends the run: the outcome, a line of detail, the granted rewards or the Crucible's milestones,
/// and the buttons for the next floor and for leaving. Numbers are written by the game's number formatter.
namespace ostras {

class Button;
class DungeonEnemyBase;
class Image;
class Object;
class Text;

class DungeonUI : public Component {
public:
    /// The name the overlay gives each kind, by kind: the dungeons' own.
    static constexpr const auto& DungeonNames() { return DUNGEON_NAMES; }

    Ref<Text> dungeonNameText;
    Ref<Text> floorText;
    Ref<Text> timerText;
    Ref<Image> timerFill;
    Ref<Object> bossHPGroup;
    Ref<Image> bossHPFill;
    Ref<Text> bossHPText;
    Ref<Text> bossNameText;
    Ref<Object> killCountGroup;
    Ref<Text> killCountText;
    Ref<Object> damageCountGroup;
    Ref<Text> damageCountText;
    Ref<Button> retreatButton;
    Ref<Object> retreatConfirmPanel;
    Ref<Text> retreatConfirmText;
    Ref<Button> retreatConfirmButton;
    Ref<Button> retreatCancelButton;

    /// Prepares the overlay for a run of that kind and floor.
    void Init(DungeonType type, int32_t floor);
    void UpdateTimer(float remaining, float total);
    void UpdateKillCount(int32_t current, int32_t target);
    void UpdateDamageCounter(int64_t totalDamage);
    /// Shows that body's bar under its name ("Boss" for an empty one).
    void SetBossHPTarget(DungeonEnemyBase* boss, std::string_view bossName);
    void OnRetreatPressed();
    void ConfirmRetreat();

    Ref<DungeonEnemyBase> BossTarget() const { return _boss; }

private:
    void OnStart() override;
    void LateUpdate() override;

    int32_t _floor = 1;
    Ref<DungeonEnemyBase> _boss;
};

} // namespace ostras
