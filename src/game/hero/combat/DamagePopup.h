#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/paint/TextFonts.h"

/// The numbers a hit throws up in the world: a number (or a word, "MISS") that slams in large, settles, drops a
/// little faster and faster, and fades, drawn over everything else in the world and always facing the player.
/// Every hit of the game shows one through `DamagePopup::Spawn`, over an enemy or over the hero.
///
/// `DamagePopupConfig` is the scene's one look of them: sizes, colours for each kind of hit, where they appear and
/// how long each phase lasts, and a one-shot colour that a weapon's special damage sets right before it hurts an
/// enemy, for that one number. Without a configuration the numbers still show, in the defaults below.
namespace ostras {

class Text;
class WorldAnchor;

class DamagePopupConfig : public Component {
public:
    /// The last one created.
    static inline Ref<DamagePopupConfig> Instance;

    /// The face of every number, when set; otherwise bold, or regular for a `fontStyle` without its bold bit.
    std::optional<FontFace> fontAsset;
    /// Numbers over enemies.
    float fontSize = 10.0f;
    /// 1: bold.
    int fontStyle = 1;

    Color normalHitColor{0.9f, 0.35f, 0.1f, 1.0f};
    Color critHitColor{1.0f, 0.1f, 0.1f, 1.0f};
    Color missColor{0.5f, 0.5f, 0.5f, 1.0f};
    Color dodgeColor{0.0f, 1.0f, 1.0f, 1.0f};
    Color playerHitColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color playerCritColor{1.0f, 0.3f, 0.3f, 1.0f};
    Color shieldAbsorbColor{0.35f, 0.75f, 1.0f, 1.0f};
    /// The text of an absorbed amount; "{0}" is the amount.
    std::string shieldAbsorbFormat = "({0})";
    Vec3 shieldAbsorbOffset{0.0f, 0.5f, 0.0f};
    Color enemyShieldAbsorbColor{0.55f, 0.8f, 0.95f, 1.0f};
    Color bleedColor{0.8f, 0.1f, 0.1f, 1.0f};
    Color judgmentColor{1.0f, 0.85f, 0.2f, 1.0f};
    Color curseColor{0.6f, 0.1f, 0.9f, 1.0f};
    /// The colour of the next enemy number, once.
    std::optional<Color> popupColorOverride;

    // Numbers over enemies.
    float startScale = 2.5f;
    float endScale = 1.0f;
    float critScaleMultiplier = 2.0f;
    float slamDuration = 0.1f;
    // Numbers over the hero.
    float playerStartScale = 1.5f;
    float playerEndScale = 0.8f;
    float playerCritScaleMultiplier = 1.5f;
    float playerSlamDuration = 0.08f;
    float playerFontSize = 8.0f;

    Vec3 spawnOffset{0.0f, 1.0f, 0.0f};
    Vec3 playerSpawnOffset{0.0f, 2.2f, 0.0f};
    float dropDuration = 0.25f;
    float dropDistance = 0.5f;
    float fadeDuration = 0.15f;

    /// The pending one-shot colour, which it clears.
    std::optional<Color> ConsumeColorOverride();

private:
    void OnCreate() override;
};

class DamagePopup : public Component {
public:
    /// A font size of the configuration in canvas units: a 10 is 22 units high at scale 1.
    static constexpr float CANVAS_UNITS_PER_SIZE = 2.2f;
    /// The text's outline, in canvas units, so that a number reads over any ground.
    static constexpr float OUTLINE = 2.0f;

    /// Shows `text` at `worldPos` plus the configuration's offset for a number over the hero (`isPlayerDamage`)
    /// or over an enemy. Callers write amounts with the shared number formatter.
    static DamagePopup& Spawn(Vec3 worldPos, std::string_view text, Color color, bool isCrit, bool isPlayerDamage);

    void Setup(std::string_view text, Color color, bool isCrit, bool isPlayerDamage);

    float StartScale() const { return _startScale; }
    float EndScale() const { return _endScale; }
    /// The scale it shows now, its text size over the configured font size.
    float CurrentScale() const { return _scale; }
    float TotalLife() const { return _totalLife; }
    float Alpha() const { return _color.a; }
    /// Where it stands in the world now.
    Vec3 Position() const;
    const Ref<Text>& Label() const { return _tmp; }

private:
    void Update() override;
    void ApplyScale(float scale);

    Ref<Text> _tmp;
    Ref<WorldAnchor> _anchor;
    float _fontSize = 10.0f;
    float _elapsed = 0.0f;
    float _totalLife = 0.0f;
    Color _color = WHITE;
    Vec3 _slamPos = ZERO;
    float _scale = 1.0f;
    float _startScale = 2.5f;
    float _endScale = 1.0f;
    float _slamDuration = 0.1f;
    float _dropDuration = 0.25f;
    float _dropDistance = 0.5f;
    float _fadeDuration = 0.15f;
};

/// On a hit effect: brings the effect a little toward the camera when it appears, so that it shows in front of the
/// enemy it lands on rather than inside it.
class HitVFXOverlay : public Component {
public:
    float cameraOffset = 0.5f;

private:
    void OnStart() override;
};

} // namespace ostras
