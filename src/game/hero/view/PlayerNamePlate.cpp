#include "game/hero/view/PlayerNamePlate.h"

#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"

namespace ostras {
namespace {

void Literal(const Ref<Text>& text, std::string_view words) {
    if (!text) return;
    text->style.markup = false;
    text->SetText(words);
}

} // namespace

float PlayerNamePlate::Fraction(float current, float max) {
    if (max <= 0.0f) return 0.0f;
    const float share = current / max;
    return share >= 0.0f ? std::min(share, 1.0f) : 0.0f;
}

void PlayerNamePlate::OnCreate() {
    _anchor = Owner().Get<WorldAnchor>();
}

void PlayerNamePlate::ShowIdentity(std::string_view name, std::string_view title, Color titleColor) {
    _name = name;
    _title = title;
    _titleColor = titleColor;
    RefreshName();
}

void PlayerNamePlate::RefreshName() {
    Literal(nameText, _name);
    Literal(titleText, _title);
    if (titleText) titleText->color = _titleColor;
}

void PlayerNamePlate::RefreshHP(float current, float max) {
    if (hpBarFill) hpBarFill->fillAmount = Fraction(current, max);
    if (hpText) hpText->SetText(NumberFormatter::Format(current) + "/" + NumberFormatter::Format(max));
}

void PlayerNamePlate::LateUpdate() {
    // The world canvas places the plate over its point after this, so it follows in the same frame.
    if (_anchor) {
        _anchor->follow = follow;
        _anchor->offset = offset;
    }
}

} // namespace ostras
