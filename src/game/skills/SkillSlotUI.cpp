/*
 * Shows one skill row in the widgets it was given and passes its taps on. `Setup` stores a copy of
 * the data and draws it, so a later change to the source row shows only after another `Setup`.
 * Locking and dimming share one opacity on the owner, and the later call decides it.
 */
#include "game/skills/SkillSlotUI.h"

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ostras {

void SkillSlotUI::Setup(const SkillSlotData& data, std::function<void()> onClick) {
    _data = data;
    _onClick = std::move(onClick);
    // Named after what it shows, so that a script finds the row of a skill.
    if (!data.skillName.empty()) Owner().name = data.skillName;
    // Subscribes once however often the row is set up. The handler looks up `_onClick` at the tap,
    // so a later `Setup` swaps the action without a second one firing.
    if (slotButton && !_listening) {
        _listening = true;
        slotButton->OnClick.Subscribe(this, [this] {
            if (_onClick) _onClick();
        });
    }
    Refresh();
}

void SkillSlotUI::Refresh() {
    if (!_data) return;
    const SkillSlotData& data = *_data;
    if (iconImage) {
        if (!data.icon.empty()) {
            iconImage->SetIcon(data.icon);
            iconImage->color = data.isPassive ? passiveIconColor : iconColor;
        } else {
            iconImage->SetIcon("");
            iconImage->color = data.isBasicAttack ? BASIC_WITHOUT_ICON : SKILL_WITHOUT_ICON;
        }
    }
    if (nameText) nameText->SetText(data.skillName);
    if (levelText) levelText->SetText(LevelLine(data.currentLevel, data.maxLevel));
    if (typeText) typeText->SetText(data.isPassive ? "Passive" : data.isBasicAttack ? "Basic" : "Active");
}

std::string SkillSlotUI::LevelLine(int level, int maxLevel) {
    return level <= 0 ? format::Fill("0/{0}", {maxLevel}) : format::Fill("Lv.{0}/{1}", {level, maxLevel});
}

void SkillSlotUI::SetLocked(bool locked) {
    if (slotButton) slotButton->interactable = !locked;
    // Unlocking also lifts a dimming, and `SetDimmed(false)` brings a locked row back to full
    // opacity while its button stays off.
    SetAlpha(locked ? LOCKED_ALPHA : 1.0f, locked);
}

void SkillSlotUI::SetDimmed(bool dimmed) {
    SetAlpha(dimmed ? DIMMED_ALPHA : 1.0f, dimmed);
}

void SkillSlotUI::SetAlpha(float alpha, bool addWhenMissing) {
    auto* group = Owner().Get<OpacityGroup>();
    // A row that was never faded needs no group to be shown in full, and `Alpha` reads 1 without
    // one.
    if (!group && !addWhenMissing) return;
    if (!group) group = &Owner().Add<OpacityGroup>();
    // Faded, but still there to be tapped.
    group->opacity = alpha;
    group->interactable = true;
    group->blocksTouches = true;
}

void SkillSlotUI::SetSelected(bool selected) {
    if (selectedHighlight && selectedHighlight->ActiveSelf() != selected) selectedHighlight->SetActive(selected);
}

float SkillSlotUI::Alpha() const {
    const auto* group = Owner().Get<OpacityGroup>();
    return group ? group->opacity : 1.0f;
}

bool SkillSlotUI::IsSelected() const {
    return selectedHighlight && selectedHighlight->ActiveSelf();
}

} // namespace ostras
