#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/items/EquipmentTypes.h"

/// The right-hand panel of the battle screen: the attack button, four skill buttons and the dash, each with its
/// icon, and on the skills and the dash a cooldown wipe with the seconds left. The skill buttons show the skills
/// equipped for the active weapon, and each stays hidden until the tutorial has unlocked its skill. A press only
/// hands the action to the hero, who decides whether it may run; the panel works alike in every scene with a hero.
/// On a desktop Space attacks, Shift dashes and 1 to 4 cast the skills (the layout binds the keys).
namespace ostras {

class Button;
class Image;
class Object;
class Text;

class MobileActionButtons : public Component {
public:
    static constexpr int SKILL_COUNT = 6;
    static constexpr int SLOT_COUNT = 4;
    /// The dash's cooldown as the panel shows it for the sword and the scythe.
    static constexpr float DASH_COOLDOWN = 3.0f;

    Ref<Button> attackButton;
    Ref<Image> attackIcon;
    std::string swordAttackSprite, staffAttackSprite, scytheAttackSprite;
    /// Slots 0..3 are used; a fifth or sixth never maps to a skill.
    std::array<Ref<Button>, SKILL_COUNT> skillButtons;
    Ref<Button> dashButton;
    Ref<Image> dashIcon;
    std::string swordDashSprite, staffDashSprite, scytheDashSprite;
    std::array<Ref<Image>, SKILL_COUNT> skillIcons;
    /// Per weapon, by skill id 0..5.
    std::array<std::string, SKILL_COUNT> swordSkillSprites, staffSkillSprites, scytheSkillSprites;
    std::array<Ref<Image>, SKILL_COUNT> skillCooldownFills;
    std::array<Ref<Text>, SKILL_COUNT> skillCooldownTexts;
    Ref<Image> dashCooldownFill;
    Ref<Text> dashCooldownText;

    void OnAttackPressed();
    void OnSkillPressed(int slot);
    void OnDashPressed();
    /// The skill id a slot casts: -1 outside 0..3, else the equipped skill of the active weapon.
    int SkillIdForSlot(int slot) const;
    /// Redraws the attack, dash and skill icons for a weapon; nothing for the type already drawn.
    void OnWeaponTypeChanged(WeaponType type);
    void RefreshSlotVisuals();
    /// Shows each skill button whose slot maps to a skill that the tutorial has unlocked.
    void ApplyTutorialLocks();

    /// A cooldown wipe and its counter: the wipe shows while time is left (or all of it while silenced, with the
    /// silence's time), the counter with one decimal above 0.1 s.
    static void ShowCooldown(const Ref<Image>& fill, const Ref<Text>& counter, float remaining, float full,
                             bool silenced = false, float silenceLeft = 0.0f);

    WeaponType LastType() const { return _lastType; }

private:
    void OnStart() override;
    void Update() override;

    const std::array<std::string, SKILL_COUNT>& SkillSprites() const;

    WeaponType _lastType = WeaponType::Sword;
    bool _typeInitialized = false;
};

} // namespace ostras
