#include "tools/playtest/PlayScreenCheck.h"

#include <array>
#include <string>
#include <vector>

#include "bench/render/BattleScene.h"
#include "engine/animation/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/NumberFormatter.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/SettingsPanelUI.h"
#include "game/hero/PlayerController.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/combat/EnemyBody.h"
#include "game/hero/view/AwakeningRewards.h"
#include "game/stage/BossStageUI.h"
#include "game/stage/DivinePowerFeedback.h"
#include "game/stage/HUDManager.h"
#include "game/stage/HelperPanelUI.h"
#include "scenes/actors/HeroRig.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/frame/SettingsScreen.h"
#include "scenes/screens/hero/NamePlate.h"
#include "scenes/screens/stage/BossResult.h"
#include "scenes/screens/stage/GuideHub.h"
#include "scenes/screens/stage/PlayScreen.h"

namespace ostras::playtest {
namespace {

using namespace kit;

/// A goblin that stands and takes the hero's blows, throwing up their numbers, and gets up again when beaten.
class TrainingGoblin : public EnemyBody {
public:
    Ref<WorldBar> bar;

    EnemyBodyKind BodyKind() const override { return EnemyBodyKind::Stage; }

    void TakeDamage(float damage, bool isCrit, bool silent) override {
        currentHP = std::max(0.0f, currentHP - damage);
        if (bar) bar->SetFill(currentHP / maxHP);
        if (!silent) {
            const DamagePopupConfig* config = DamagePopupConfig::Instance.Get();
            const Color color = config ? (isCrit ? config->critHitColor : config->normalHitColor) : WHITE;
            DamagePopup::Spawn(Owner().Position(), NumberFormatter::Format(static_cast<int64_t>(damage)), color, isCrit,
                               false);
        }
        if (currentHP <= 0.0f)
            CallLater(1.0, [this] {
                currentHP = maxHP;
                if (bar) bar->SetFill(1.0f);
            });
    }
};

/// Keeps the camera where it stood relative to the hero, as the game's rig does on the map.
class Follow : public Component {
public:
    Ref<Object> target;
    Vec3 offset{0.0f, 0.0f, 0.0f};

private:
    void LateUpdate() override {
        if (target) Owner().localPosition = target->Position() + offset;
    }
};

/// Plays the part of what the overlay reads besides the hero: the record that the hero starts from, blows traded
/// between the goblins and the hero now and then, and the boss fight, which the boss button ends at once with a
/// result pop-up.
class ScreenDriver : public Component {
public:
    Ref<HUDManager> hud;
    Ref<BossStageUI> result;
    Ref<PlayerController> hero;
    std::vector<Ref<TrainingGoblin>> goblins;
    Ref<ostras::Button> loseButton;
    Ref<ostras::Button> unsettleButton;

private:
    void OnStart() override {
        if (hero) {
            // As a battle scene does: the hero of the record the script signed in with, restored at once.
            PlayerInitHelper::InitFromSave(SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr);
            hero->FullHeal();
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
        if (hud) hud->ShowStage("Ashen Causeway", "", 11, 4);
    }

    void WinFight() {
        if (!result) return;
        const std::vector<BossStageUI::Drop> drops{{"reforge_stone", 3, "anvil"}, {"skill_book", 1, "spell-book"}};
        result->ShowVictory(result->VictoryRewards(55, 53, 0.5f, drops, 1.3f), 10.0f, false);
    }

    void Update() override {
        _nextHit -= Time::Delta();
        if (_nextHit <= 0.0f && !goblins.empty()) {
            _nextHit = 0.7f;
            const bool critical = _hits % 3 == 2;
            if (TrainingGoblin* struck = goblins[_hits++ % goblins.size()].Get())
                struck->TakeDamage(critical ? 2418.0f : 1206.0f, critical, false);
        }
        _nextHurt -= Time::Delta();
        if (_nextHurt > 0.0f || !hero || hero->IsDead()) return;
        _nextHurt = 1.9f;
        hero->ReceiveDamage({.attack = 90.0f, .trueDamage = true});
        if (hero->stats.currentHP < hero->stats.maxHP * 0.3f) hero->FullHeal();
    }

    float _nextHurt = 1.2f;
    float _nextHit = 0.4f;
    int _hits = 0;
};

} // namespace

void BuildPlayScreenCheck() {
    const AnimationLibrary* cast = Animation::Library();
    if (!cast) return;
    const int enemy = Layers::Define("Enemy");
    Physics::SetGroundLevel(0.0f);

    battle::Scene scene;
    battle::Causeway(scene, ZERO, 7);
    scene.canvas = &WorldCanvas::Create();
    Object::Create("Damage numbers").Add<DamagePopupConfig>();

    // The hero as every scene with one has it.
    const HeroRig rig = BuildHeroRig(ZERO, 20.0f);
    PlayerController& hero = *rig.controller;
    Object& root = *rig.root;
    std::vector<Ref<TrainingGoblin>> goblins;
    for (const Vec3& at : {Vec3{2.0f, 0.0f, 2.4f}, Vec3{-2.2f, 0.0f, 2.8f}, Vec3{0.4f, 0.0f, 3.6f}}) {
        const battle::Fighter goblin = battle::AddFighter(scene, *cast, "goblin", at, 200.0f);
        goblin.root->tag = "Enemy";
        goblin.root->layer = enemy;
        goblin.root->Add<SphereCollider>().radius = 0.6f;
        auto& body = goblin.root->Add<TrainingGoblin>();
        body.maxHP = body.currentHP = 12000.0f;
        goblins.emplace_back(body);
        body.bar = &WorldBar::Create(*scene.canvas, "Bar", goblin.root, {0.0f, 2.1f, 0.0f}, {56.0f, 7.0f},
                                     Color::Hex(0xe5484d));
    }
    Camera& camera = battle::FollowCamera({0.0f, 0.0f, 2.0f});
    auto& follow = camera.Owner().Add<Follow>();
    follow.target = root;
    follow.offset = camera.Owner().localPosition - root.localPosition;

    screens::BuildNamePlate(*scene.canvas);

    // The panels first, inactive, so that each wakes with the references its layout gives it.
    Object& panels = Object::Create("Play screen panels");
    panels.SetActive(false);
    auto& hud = panels.Add<HUDManager>();
    const screens::PlayScreen screen = screens::BuildPlayScreen(hud, panels.Add<DivinePowerFeedback>());
    if (rig.rewards) rig.rewards->godFormButtonObj = screen.godFormButton;
    auto& settings = panels.Add<SettingsPanelUI>();
    screens::BuildSettingsScreen(settings);
    auto& result = panels.Add<BossStageUI>();
    screens::BuildBossResult(result);
    auto& hub = panels.Add<HelperPanelUI>();
    screens::BuildGuideHub(hub);

    auto& driver = panels.Add<ScreenDriver>();
    driver.hud = hud;
    driver.result = result;
    driver.hero = hero;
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
