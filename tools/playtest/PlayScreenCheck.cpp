#include "tools/playtest/PlayScreenCheck.h"

#include <array>
#include <string>
#include <vector>

#include "bench/render/BattleScene.h"
#include "engine/animation/Animation.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/SettingsPanelUI.h"
#include "game/hero/MobileJoystick.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/view/MobileActionButtons.h"
#include "game/hero/view/PlayerNamePlate.h"
#include "game/stage/BossStageUI.h"
#include "game/stage/HUDManager.h"
#include "game/stage/HelperPanelUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/frame/SettingsScreen.h"
#include "scenes/screens/hero/NamePlate.h"
#include "scenes/screens/stage/BossResult.h"
#include "scenes/screens/stage/GuideHub.h"
#include "scenes/screens/stage/PlayScreen.h"

namespace ostras::playtest {
namespace {

using namespace kit;

constexpr float HERO_HP = 5400.0f;
constexpr float SKILL_COOLDOWN = 6.0f;
constexpr float DASH_COOLDOWN = MobileActionButtons::DASH_COOLDOWN;

/// Plays the part of the hero and the boss fight for the overlay: the knight walks where the stick points, the
/// goblins around him take hits that throw up numbers, a press on a skill or the dash starts its cooldown, and the
/// boss button ends a fight at once with a result pop-up.
class ScreenDriver : public Component {
public:
    Ref<HUDManager> hud;
    Ref<MobileJoystick> stick;
    Ref<MobileActionButtons> combat;
    Ref<BossStageUI> result;
    Ref<PlayerNamePlate> plate;
    Ref<CharacterMover> mover;
    Ref<Animator> animator;
    std::vector<Ref<Object>> goblins;
    Ref<ostras::Button> loseButton;
    Ref<ostras::Button> unsettleButton;

private:
    void OnStart() override {
        if (combat) {
            for (int slot = 0; slot < MobileActionButtons::SLOT_COUNT; ++slot)
                if (auto button = combat->skillButtons[slot])
                    button->OnClick.Subscribe(this, [this, slot] { _skills[slot] = SKILL_COOLDOWN; });
            if (combat->dashButton) combat->dashButton->OnClick.Subscribe(this, [this] { _dash = DASH_COOLDOWN; });
            if (combat->attackButton) combat->attackButton->OnClick.Subscribe(this, [this] { Strike(true); });
        }
        if (hud && hud->bossButton) hud->bossButton->OnClick.Subscribe(this, [this] { WinFight(); });
        if (loseButton)
            loseButton->OnClick.Subscribe(this, [this] {
                if (result) result->ShowDefeat(10.0f);
            });
        if (unsettleButton)
            unsettleButton->OnClick.Subscribe(this, [this] {
                WinFight();
                if (result) result->SetRewardUnsettled();
            });
        if (hud) {
            hud->ShowStage("Ashen Causeway", "", 11, 4);
            hud->ShowExperience(421, 1000);
        }
        Refresh();
    }

    void WinFight() {
        if (!result) return;
        const std::vector<BossStageUI::Drop> drops{{"reforge_stone", 3, "anvil"}, {"skill_book", 1, "spell-book"}};
        result->ShowVictory(result->VictoryRewards(55, 53, 0.5f, drops, 1.3), 10.0f, false);
    }

    /// The hero's figures, from the record the script signed in with.
    void Refresh() {
        const PlayerSaveData* record = SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr;
        const std::string name = record ? record->heroName : "Zorvane#1";
        if (hud) {
            hud->SetHeroName(name);
            if (hud->levelText) hud->levelText->SetText("Lv." + std::to_string(record ? record->level : 1));
            if (hud->goldText) hud->goldText->SetText(NumberFormatter::Format(record ? record->gold : 0));
            if (hud->diamondText) hud->diamondText->SetText(NumberFormatter::Format(record ? record->diamond : 0));
            if (hud->combatPowerText) hud->combatPowerText->SetText(NumberFormatter::Format(int64_t{18420}));
            hud->ShowHealth(_hp, HERO_HP);
        }
        if (plate && name != _shownName) {
            _shownName = name;
            plate->ShowIdentity(name, PlayerNamePlate::NO_TITLE);
        }
        if (plate) plate->RefreshHP(_hp, HERO_HP);
    }

    void Strike(bool critical) {
        if (goblins.empty()) return;
        const Ref<Object>& struck = goblins[_hits++ % goblins.size()];
        if (!struck) return;
        const DamagePopupConfig* config = DamagePopupConfig::Instance.Get();
        const Color color = critical ? config->critHitColor : config->normalHitColor;
        DamagePopup::Spawn(struck->Position(), NumberFormatter::Format(critical ? int64_t{2418} : int64_t{1206}), color,
                           critical, false);
    }

    void Update() override {
        const float frame = Time::Delta();
        const Vec2 direction = stick ? stick->Direction() : Vec2(0.0f, 0.0f);
        const bool walking = glm::length(direction) > 0.1f;
        if (mover && walking) {
            // Up the screen is away from the camera, which looks along +Z.
            const Vec3 way{direction.x, 0.0f, direction.y};
            mover->Move(way * (5.0f * frame));
            mover->Owner().localRotation = LookRotation(Normalized(way));
        }
        if (animator) animator->SetFloat("Speed", walking ? 1.0f : 0.0f);
        _nextHit -= frame;
        if (_nextHit <= 0.0f) {
            _nextHit = 0.7f;
            Strike(_hits % 3 == 2);
        }
        _nextHurt -= frame;
        if (_nextHurt <= 0.0f && mover) {
            _nextHurt = 1.9f;
            _hp = std::max(1.0f, _hp - 312.0f);
            const DamagePopupConfig* config = DamagePopupConfig::Instance.Get();
            DamagePopup::Spawn(mover->Owner().Position(), "312", config->playerHitColor, false, true);
        }
        for (int slot = 0; slot < MobileActionButtons::SLOT_COUNT; ++slot) {
            _skills[slot] = std::max(0.0f, _skills[slot] - frame);
            if (combat)
                MobileActionButtons::ShowCooldown(combat->skillCooldownFills[slot], combat->skillCooldownTexts[slot],
                                                  _skills[slot], SKILL_COOLDOWN);
        }
        _dash = std::max(0.0f, _dash - frame);
        if (combat)
            MobileActionButtons::ShowCooldown(combat->dashCooldownFill, combat->dashCooldownText, _dash, DASH_COOLDOWN);
        Refresh();
    }

    float _hp = 4212.0f;
    std::array<float, MobileActionButtons::SLOT_COUNT> _skills{0.0f, 0.0f, 0.0f, 0.0f};
    float _dash = 0.0f;
    float _nextHit = 0.4f;
    float _nextHurt = 1.2f;
    int _hits = 0;
    std::string _shownName;
};

} // namespace

void BuildPlayScreenCheck() {
    const AnimationLibrary* cast = Animation::Library();
    if (!cast) return;
    const int player = Layers::Define("Player");
    Physics::SetGroundLevel(0.0f);

    battle::Scene scene;
    battle::Causeway(scene, ZERO, 7);
    scene.canvas = &WorldCanvas::Create();
    Object::Create("Damage numbers").Add<DamagePopupConfig>();

    const battle::Fighter knight = battle::AddFighter(scene, *cast, "knight", {0.0f, 0.0f, 0.0f}, 20.0f);
    knight.root->layer = player;
    auto& mover = knight.root->Add<CharacterMover>();
    mover.radius = 0.4f;
    mover.height = 1.8f;
    mover.center = {0.0f, 0.9f, 0.0f};
    std::vector<Ref<Object>> goblins;
    for (const Vec3& at : {Vec3{2.4f, 0.0f, 2.6f}, Vec3{-2.6f, 0.0f, 3.0f}, Vec3{0.6f, 0.0f, 4.4f}}) {
        const battle::Fighter goblin = battle::AddFighter(scene, *cast, "goblin", at, 200.0f);
        goblins.emplace_back(goblin.root);
        WorldBar::Create(*scene.canvas, "Bar", goblin.root, {0.0f, 2.1f, 0.0f}, {56.0f, 7.0f}, Color::Hex(0xe5484d))
            .SetFill(0.7f);
    }
    battle::FollowCamera({0.0f, 0.0f, 2.0f});

    PlayerNamePlate& plate = screens::BuildNamePlate(*scene.canvas);
    plate.follow = knight.root;

    // The panels first, inactive, so that each wakes with the references its layout gives it.
    Object& panels = Object::Create("Play screen panels");
    panels.SetActive(false);
    auto& hud = panels.Add<HUDManager>();
    const screens::PlayScreen screen = screens::BuildPlayScreen(hud);
    auto& settings = panels.Add<SettingsPanelUI>();
    screens::BuildSettingsScreen(settings);
    auto& result = panels.Add<BossStageUI>();
    screens::BuildBossResult(result);
    auto& hub = panels.Add<HelperPanelUI>();
    screens::BuildGuideHub(hub);

    auto& driver = panels.Add<ScreenDriver>();
    driver.hud = hud;
    driver.stick = screen.stick;
    driver.combat = screen.combat;
    driver.result = result;
    driver.plate = plate;
    driver.mover = mover;
    driver.animator = knight.animator;
    driver.goblins = goblins;
    // What only this scene has: a fight lost, and one won with the network gone.
    Ref<Object> checks;
    Layer(checks, theme::LAYER_SCREEN,
          Column(SecondaryButton(driver.loseButton, "Lose the fight").Named("Lose"),
                 SecondaryButton(driver.unsettleButton, "Win offline").Named("Win offline"))
              .Named("Checks")
              .Fit({0.0f, 1.0f}, {0.0f, 1.0f}, {theme::GAP_WIDE, -30 * theme::GRID}))
        .Named("Checks");
    panels.SetActive(true);
    // Arriving from the map or straight from a login, the scene takes the loading overlay down as the map does.
    if (auto overlay = LoadingPanel::Instance) overlay->Hide();
}

} // namespace ostras::playtest
