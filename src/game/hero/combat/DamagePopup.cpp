/*
 * Builds one text object per number on a world canvas and animates it until it destroys itself.
 * Spawn sets up the anchor and the label, Setup then copies look and timings out of the scene's
 * configuration, and Update runs slam, drop and fade off one elapsed time. Because the values are
 * copied, a later change to the configuration reaches only numbers spawned after it.
 */
#include "game/hero/combat/DamagePopup.h"

#include <algorithm>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"

namespace ostras {
namespace {

/// Room for the widest number or word (a verdict's "JUDGMENT x2") at its largest; the text itself is never clipped.
constexpr Vec2 NUMBER_BOX{1280.0f, 320.0f};
constexpr Color NUMBER_OUTLINE = Color::Hex(0x140a04);

/// The numbers stand on the scene's world canvas, with the bars and name plates, or on one of their own.
WorldCanvas& NumbersCanvas() {
    if (WorldCanvas* canvas = World::FindFirst<WorldCanvas>()) return *canvas;
    return WorldCanvas::Create("Damage numbers");
}

FontFace NumberFace(const DamagePopupConfig* config) {
    // Only the lowest bit of the style counts: 3 is bold, 2 is regular. Without a configuration
    // the style is 1, so bold.
    if (config && config->fontAsset) return *config->fontAsset;
    const int style = config ? config->fontStyle : 1;
    return (style & 1) != 0 ? FontFace::Bold : FontFace::Regular;
}

} // namespace

void DamagePopupConfig::OnCreate() {
    Instance = this;
}

// Leaves the override empty, so a second call gets nothing. Spawn does not look at it: the caller
// takes it here and passes it on as the colour.
std::optional<Color> DamagePopupConfig::ConsumeColorOverride() {
    return std::exchange(popupColorOverride, std::nullopt);
}

DamagePopup& DamagePopup::Spawn(Vec3 worldPos, std::string_view text, Color color, bool isCrit, bool isPlayerDamage) {
    if (const DamagePopupConfig* config = DamagePopupConfig::Instance.Get())
        worldPos += isPlayerDamage ? config->playerSpawnOffset : config->spawnOffset;
    Object& shown = NumbersCanvas().Add("DamagePopup", NUMBER_BOX, {0.5f, 0.5f});
    auto* anchor = shown.Get<WorldAnchor>();
    anchor->position = worldPos;
    anchor->alwaysOnTop = true;
    auto& label = shown.Add<Text>();
    label.style.align = TextAlign::Center;
    label.style.verticalAlign = TextVerticalAlign::Middle;
    label.style.wrap = false;
    label.style.outline = OUTLINE;
    label.outlineColor = NUMBER_OUTLINE;
    auto& popup = shown.Add<DamagePopup>();
    // Both references must be in place before Setup, which writes the text through one and takes
    // the point the drop starts from through the other.
    popup._tmp = label;
    popup._anchor = anchor;
    popup.Setup(text, color, isCrit, isPlayerDamage);
    return popup;
}

void DamagePopup::Setup(std::string_view text, Color color, bool isCrit, bool isPlayerDamage) {
    const DamagePopupConfig* config = DamagePopupConfig::Instance.Get();
    const bool overHero = isPlayerDamage && config;
    _color = color;
    _fontSize = overHero ? config->playerFontSize : config ? config->fontSize : 10.0f;
    if (Text* label = _tmp.Get()) {
        // Whatever a number says, a damage figure or a word, it is printed as it is.
        label->style.markup = false;
        label->style.face = NumberFace(config);
        label->SetText(text);
        label->color = color;
    }
    // Without a configuration a hero number falls to the other branch and its enemy defaults,
    // which repeat the initial values in DamagePopupConfig.
    if (overHero) {
        const float crit = isCrit ? config->playerCritScaleMultiplier : 1.0f;
        _startScale = config->playerStartScale * crit;
        _endScale = config->playerEndScale * crit;
        _slamDuration = config->playerSlamDuration;
    } else {
        const float crit = isCrit ? (config ? config->critScaleMultiplier : 2.0f) : 1.0f;
        _startScale = (config ? config->startScale : 2.5f) * crit;
        _endScale = (config ? config->endScale : 1.0f) * crit;
        _slamDuration = config ? config->slamDuration : 0.1f;
    }
    _dropDuration = config ? config->dropDuration : 0.25f;
    _dropDistance = config ? config->dropDistance : 0.5f;
    _fadeDuration = config ? config->fadeDuration : 0.15f;
    _elapsed = 0.0f;
    _totalLife = _slamDuration + _dropDuration + _fadeDuration;
    _slamPos = Position();
    ApplyScale(_startScale);
}

Vec3 DamagePopup::Position() const {
    return _anchor ? _anchor->WorldPoint() : Owner().Position();
}

void DamagePopup::ApplyScale(float scale) {
    _scale = scale;
    if (Text* label = _tmp.Get()) {
        // By default an enemy crit starts at 10 * 5 * 2.2 = 110 units and settles at 10 * 2 * 2.2
        // = 44.
        label->style.size = _fontSize * scale * CANVAS_UNITS_PER_SIZE;
        // Set large, a number never shrinks to the interface's smallest print.
        label->style.minSize = label->style.size;
    }
}

void DamagePopup::Update() {
    _elapsed += Time::Delta();
    const float slam = _slamDuration;
    const float drop = _dropDuration;
    if (_elapsed <= slam && slam > 0.0f) {
        const float t = _elapsed / slam;
        // Fast at first, slow at the end: t = 0.5 gives 0.75, so a scale going from 2.5 to 1 is
        // already at 1.375.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        ApplyScale(_startScale + Clamp01(eased) * (_endScale - _startScale));
    } else if (_elapsed <= slam + drop) {
        ApplyScale(_endScale);
        const float u = drop > 0.0f ? (_elapsed - slam) / drop : 1.0f;
        // Set from the starting point, not added up per frame, so the frame rate does not change
        // the path. Halfway in time, a drop of 0.5 has covered 0.125.
        if (_anchor) _anchor->position = _slamPos - UP * (_dropDistance * u * u);
    } else if (_elapsed <= _totalLife) {
        ApplyScale(_endScale);
        const float f = _fadeDuration > 0.0f ? (_elapsed - slam - drop) / _fadeDuration : 1.0f;
        // The fade replaces the alpha the number was spawned with.
        _color.a = f < 0.0f ? 1.0f : 1.0f - std::min(f, 1.0f);
        if (Text* label = _tmp.Get()) label->color = _color;
    } else {
        Owner().SetActive(false);
        Destroy(Owner());
    }
}

void HitVFXOverlay::OnStart() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Vec3 toCamera = camera->Owner().Position() - Owner().Position();
    const float distance = Length(toCamera);
    // Keeps the division below away from zero when the camera stands on the effect. From 10 away,
    // an offset of 0.5 leaves the effect at 9.5.
    if (distance < 0.00001f) return;
    Owner().SetPosition(Owner().Position() + toCamera / distance * cameraOffset);
}

} // namespace ostras
