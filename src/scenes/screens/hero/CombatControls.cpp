/*
 * Builds two groups of touch controls, each placed in a bottom corner of whatever parent the
 * caller adds it to. Each function returns the widget and hands its component out through `out`.
 * The button component is added first, because the kit's builders write the buttons, icons and
 * cooldown parts straight into its fields. It also receives the picture names of all three
 * weapons, so one set of buttons can serve them all; the sword's are the ones drawn at first.
 */
#include "scenes/screens/hero/CombatControls.h"

#include <array>
#include <string>
#include <vector>

#include "game/hero/MobileJoystick.h"
#include "game/hero/view/MobileActionButtons.h"
#include "game/skills/SkillSlotData.h"
#include "game/skills/SkillSystem.h"
#include "rules/items/EquipmentTypes.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

/// The cluster's size, and where the attack sits in it, from its bottom-right corner.
constexpr Vec2 CLUSTER{46 * theme::GRID, 33 * theme::GRID};
// Offsets run left and up as they grow more negative. The skills' centres all lie about 125 from
// this point (the first is 117 left and 43 below), so moving the attack means moving them too.
constexpr Vec2 ATTACK_AT{-100.0f, -100.0f};
/// The skills in an arc round the attack, from its lower left up over its top; the dash beyond the arc's foot.
constexpr std::array<Vec2, MobileActionButtons::SLOT_COUNT> SKILL_AT{Vec2{-217.0f, -57.0f}, Vec2{-217.0f, -143.0f},
                                                                     Vec2{-162.0f, -208.0f}, Vec2{-78.0f, -223.0f}};
constexpr Vec2 DASH_AT{-316.0f, -52.0f};
// Keys and positions share the slot's index: slot 0 is "Skill1", on Digit1, at the foot of the
// arc.
constexpr std::array<Key, MobileActionButtons::SLOT_COUNT> SKILL_KEYS{Key::Digit1, Key::Digit2, Key::Digit3,
                                                                      Key::Digit4};

/// A weapon's skill pictures by skill id, as the skill catalogue names them (its row 0 is the basic attack).
std::array<std::string, MobileActionButtons::SKILL_COUNT> SkillIcons(const std::vector<WeaponSkillSet>& catalogue,
                                                                     int weapon) {
    std::array<std::string, MobileActionButtons::SKILL_COUNT> icons;
    if (weapon >= static_cast<int>(catalogue.size())) return icons;
    const std::vector<SkillSlotData>& rows = catalogue[static_cast<size_t>(weapon)].skills;
    // Skill id 0 takes row 1. With three rows, ids 0 and 1 are filled and the rest keep empty
    // names; adding to id, rather than subtracting from the size, keeps an empty list from
    // wrapping round.
    for (size_t id = 0; id < icons.size() && id + 1 < rows.size(); ++id) icons[id] = rows[id + 1].icon;
    return icons;
}

// The pivot is the button's middle, so `centre` is where its centre lands and a new diameter does
// not shift it.
Widget At(Widget button, Vec2 centre, float diameter) {
    return button.Place({1.0f, 1.0f}, {diameter, diameter}, {0.5f, 0.5f}, centre);
}

} // namespace

Widget CombatButtons(Ref<MobileActionButtons>& out) {
    Widget cluster = Blank("Combat");
    auto& buttons = cluster.Get().Add<MobileActionButtons>();
    out = buttons;
    buttons.swordAttackSprite = "broadsword";
    buttons.staffAttackSprite = "wizard-staff";
    buttons.scytheAttackSprite = "scythe";
    buttons.swordDashSprite = "sprint";
    buttons.staffDashSprite = "portal";
    buttons.scytheDashSprite = "wind-slap";
    // The skill system's rows name the skills' pictures; its built-in catalogue stands in until it exists.
    const std::vector<WeaponSkillSet> catalogue = SkillSystem::BuiltInWeaponSets();
    // These must be set before the loop below, which reads the sword's names for the buttons'
    // first pictures.
    buttons.swordSkillSprites = SkillIcons(catalogue, static_cast<int>(WeaponType::Sword));
    buttons.staffSkillSprites = SkillIcons(catalogue, static_cast<int>(WeaponType::Staff));
    buttons.scytheSkillSprites = SkillIcons(catalogue, static_cast<int>(WeaponType::Scythe));

    AddTo(cluster.Get(), At(RoundButton(buttons.attackButton, buttons.attackIcon, "broadsword", theme::ATTACK_BUTTON)
                                .Named("Attack")
                                .BindKey(Key::Space),
                            ATTACK_AT, theme::ATTACK_BUTTON));
    for (int slot = 0; slot < MobileActionButtons::SLOT_COUNT; ++slot)
        AddTo(cluster.Get(),
              At(CooldownButton(buttons.skillButtons[slot], buttons.skillIcons[slot], buttons.skillCooldownFills[slot],
                                buttons.skillCooldownTexts[slot], buttons.swordSkillSprites[slot], theme::SKILL_BUTTON)
                     .Named("Skill" + std::to_string(slot + 1))
                     .BindKey(SKILL_KEYS[slot])
                     .Sound(UISoundType::Skill),
                 SKILL_AT[slot], theme::SKILL_BUTTON));
    AddTo(cluster.Get(), At(CooldownButton(buttons.dashButton, buttons.dashIcon, buttons.dashCooldownFill,
                                           buttons.dashCooldownText, "sprint", theme::DASH_BUTTON)
                                .Named("Dash")
                                .BindKey(Key::LeftShift)
                                .BindKey(Key::RightShift),
                            DASH_AT, theme::DASH_BUTTON));
    return cluster.Place({1.0f, 1.0f}, CLUSTER, {1.0f, 1.0f}, {-theme::GAP_WIDE, -theme::GAP_WIDE});
}

Widget MovementStick(Ref<MobileJoystick>& out) {
    Ref<UiRect> knob;
    Widget pad = StickPad(knob);
    auto& stick = pad.Get().Add<MobileJoystick>();
    stick.knob = knob;
    out = stick;
    // The pad is held by its bottom-left corner, so a positive x and a negative y both move it
    // inward from the edges.
    return pad.Place({0.0f, 1.0f}, {theme::STICK, theme::STICK}, {0.0f, 1.0f}, {6 * theme::GRID, -4 * theme::GRID});
}

} // namespace ostras::screens
