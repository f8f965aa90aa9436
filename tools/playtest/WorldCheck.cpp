/*
 * Stages a small endless fight that brings movement, navigation, physics, animation, effects and
 * world-anchored interface together. `BuildWorldCheck` sets up the ground, a block, a knight, four
 * foes and the camera, and the components then run it. `KnightScript` walks a loop and, at the hit
 * frame of a swing, calls `TakeHit` on the foes in reach; `Foe` chases the knight and answers a
 * hit with its bar, sparks and a `DamageNumber`. `FollowKnight` moves the camera after him.
 */
#include "tools/playtest/WorldCheck.h"

#include <array>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "base/Math.h"
#include "bench/render/BattleScene.h"
#include "engine/animation/Animation.h"
#include "engine/effects/Effects.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"

namespace ostras::playtest {
namespace {

/// Where the block lies, and how big it is.
constexpr Vec3 BLOCK_AT{0.0f, 0.0f, 2.0f};
constexpr Vec3 BLOCK_SIZE{2.6f, 1.4f, 2.2f};

/// The number a blow throws up: it rises and fades, then goes.
class DamageNumber : public Component {
public:
    Ref<Text> text;
    float life = 1.6f;

private:
    void Update() override {
        _age += Time::Delta();
        if (auto* anchor = Owner().Get<WorldAnchor>()) anchor->offset.y += Time::Delta() * 0.7f;
        // Fully opaque for the first half of its life, then fading evenly: with a life of 1.6 s,
        // the alpha is 1 up to 0.8 s, 0.5 at 1.2 s and 0 at 1.6 s, when the object goes.
        if (text) text->color = text->color.WithAlpha(Clamp(2.0f * (1.0f - _age / life), 0.0f, 1.0f));
        if (_age >= life) Destroy(Owner());
    }

    float _age = 0.0f;
};

/// An enemy that finds its way to the knight, swings when it stands by him, and shows what it has left.
class Foe : public Component {
public:
    Ref<Object> target;
    Ref<NavAgent> agent;
    Ref<Animator> animator;
    Ref<WorldBar> bar;
    Ref<WorldCanvas> canvas;
    float health = 1.0f;

    void TakeHit(int damage, bool critical) {
        // Never falls below 0.1, so a foe is never beaten and the fight goes on as long as the
        // scene does. The loss depends on `critical` alone; `damage` is only the number shown.
        health = std::max(0.1f, health - (critical ? 0.12f : 0.06f));
        if (bar) bar->SetFill(health);
        if (animator) animator->SetTrigger("GetHit");
        Effects::Spawn("hit_sparks", Owner().Position() + Vec3{0.0f, 1.0f, 0.0f});
        if (!canvas) return;
        Object& shown = canvas->Add("Damage", {200.0f, 48.0f});
        auto* anchor = shown.Get<WorldAnchor>();
        anchor->follow = &Owner();
        anchor->offset = {0.0f, 2.4f, 0.0f};
        anchor->alwaysOnTop = true;
        auto& number = shown.Add<Text>();
        number.style.face = FontFace::Bold;
        number.style.size = critical ? 38.0f : 28.0f;
        number.style.outline = 2.5f;
        number.style.align = TextAlign::Center;
        number.style.verticalAlign = TextVerticalAlign::Bottom;
        number.style.wrap = false;
        number.outlineColor = Color::Hex(0x1a0d05);
        number.color = critical ? Color::Hex(0xff4a3d) : Color::Hex(0xffb347);
        number.touchable = false;
        // The zeros keep the thousands right: 2418 shows as "2,418", and 1006 would show as
        // "1,006" rather than "1,6".
        number.SetText(fmt::format("{},{:03}", damage / 1000, damage % 1000));
        shown.Add<DamageNumber>().text = &number;
    }

private:
    void Update() override {
        if (!target || !agent) return;
        _replan -= Time::Delta();
        if (_replan <= 0.0f) {
            // Four times a second rather than every frame: the knight keeps moving, so the way to
            // him must be found again, but it needn't follow each step.
            agent->SetDestination(target->Position());
            _replan = 0.25f;
        }
        const float speed = Length(agent->Velocity());
        if (animator) animator->SetFloat("Speed", speed > 0.3f ? 1.0f : 0.0f);
        _swing -= Time::Delta();
        // The 0.4 on top of the stopping distance lets a foe swing although it halted slightly
        // short or the knight has moved a little: with 1.3 it strikes from within 1.7. The blow
        // only turns the foe and plays the animation; the knight loses nothing.
        if (Distance(Owner().Position(), target->Position()) < agent->stoppingDistance + 0.4f && _swing <= 0.0f) {
            Vec3 toward = target->Position() - Owner().Position();
            toward.y = 0.0f;
            // Standing almost on the knight leaves no direction to normalize, so within 0.1 on the
            // flat the foe keeps its facing.
            if (SquaredLength(toward) > 0.01f) Owner().localRotation = LookRotation(Normalized(toward));
            if (animator) animator->SetTrigger("Attack");
            _swing = 2.2f;
        }
    }

    float _replan = 0.0f;
    float _swing = 1.0f;
};

/// Drives the knight: along a path round the block, swinging once a second; a swing strikes what is in front of
/// him on the "Enemy" layer at its hit frame.
class KnightScript : public Component {
public:
    Ref<CharacterMover> mover;
    Ref<Animator> animator;
    std::array<Vec3, 4> path{Vec3{-3.4f, 0.0f, -1.0f}, Vec3{3.4f, 0.0f, -1.0f}, Vec3{3.4f, 0.0f, 5.2f},
                             Vec3{-3.4f, 0.0f, 5.2f}};
    float speed = 2.4f;

private:
    void Update() override {
        if (!mover) return;
        Vec3 toward = path[_next] - Owner().Position();
        toward.y = 0.0f;
        // Near enough counts as there, since a step seldom ends exactly on a corner. The knight
        // starts on the first corner, so his first update only picks the second.
        if (Length(toward) < 0.2f) {
            _next = (_next + 1) % path.size();
            return;
        }
        const Vec3 way = Normalized(toward);
        // Slower in the middle of a swing, as a body is that puts its weight into it.
        const bool swinging = animator && animator->CurrentStateInfo().name == "Attack1";
        mover->Move(way * (speed * (swinging ? 0.35f : 1.0f) * Time::Delta()));
        Owner().localRotation =
            Slerp(Owner().localRotation, LookRotation(way), Clamp(8.0f * Time::Delta(), 0.0f, 1.0f));
        if (animator) animator->SetFloat("Speed", swinging ? 0.0f : 1.0f);
        _swing -= Time::Delta();
        if (_swing <= 0.0f && animator) {
            animator->SetTrigger("Attack1");
            // Added rather than set, so that the time a frame ran over comes off the next wait and
            // the swings keep to one a second on average.
            _swing += 1.0f;
        }
    }

    bool OnMessage(std::string_view name, const MessageArgument&) override {
        if (name != "OnAttackHitFrame") return false;
        const Vec3 reach = Owner().Position() + Owner().Forward() * 1.1f + Vec3{0.0f, 0.9f, 0.0f};
        // The sphere's centre is 1.1 ahead of him and 0.9 up, so it reaches 2.4 ahead at that
        // height. One swing can strike several foes, and each counts as a hit of its own: every
        // third hit is critical, whichever foe takes it.
        for (Collider* struck : Physics::OverlapSphere(reach, 1.3f, Layers::Mask({"Enemy"}))) {
            if (Foe* foe = struck->Owner().Get<Foe>()) {
                ++_hits;
                foe->TakeHit(_hits % 3 == 0 ? 2418 : 1206, _hits % 3 == 0);
            }
        }
        return true;
    }

    size_t _next = 0;
    float _swing = 0.6f;
    int _hits = 0;
};

/// Keeps the camera on the knight as a play camera would: at the same height and angle above and behind him,
/// following his place smoothly and looking a little ahead of where he is heading.
class FollowKnight : public Component {
public:
    Ref<Object> target;
    Vec3 offset{0.0f, 10.5f, -8.6f};
    float lead = 1.2f;
    /// How quickly the camera catches up: the share of the way left that it closes in a second, as a rate.
    float sharpness = 4.0f;

private:
    // Starts at the wanted place, so that the camera doesn't glide in from the origin.
    void OnStart() override { _focus = Wanted(); }

    void LateUpdate() override {
        if (!target) return;
        // The exponential makes the pace independent of the frame rate: at 60 frames a second each
        // closes about 6.4% of the way, and a second closes about 98% at any rate.
        _focus = Lerp(_focus, Wanted(), 1.0f - std::exp(-sharpness * Time::Delta()));
        Owner().localPosition = _focus + offset;
    }

    Vec3 Wanted() const {
        if (!target) return _focus;
        return target->Position() + Flat(target->Forward()) * lead;
    }

    Vec3 _focus = ZERO;
};

} // namespace

void BuildWorldCheck() {
    const AnimationLibrary* cast = Animation::Library();
    // Without the animation library there are no figures to place, so the scene stays empty.
    if (!cast) return;
    const int enemy = Layers::Define("Enemy");
    const int player = Layers::Define("Player");
    // Knight and foes don't push each other; his swings still find them, as `OverlapSphere` asks
    // for the "Enemy" layer by name.
    Layers::SetCollision(enemy, player, false);
    Physics::SetGroundLevel(0.0f);

    battle::Scene scene;
    battle::Causeway(scene, ZERO, 7);
    scene.canvas = &WorldCanvas::Create();

    // The fallen block, which the knight walks round and the enemies find their way round.
    Object& block = Object::Create("Fallen block");
    // Raised by half its height, 0.7, so that it stands on the ground at 0.
    block.localPosition = BLOCK_AT + Vec3{0.0f, BLOCK_SIZE.y * 0.5f, 0.0f};
    block.localRotation = AngleAxis(8.0f, UP);
    auto stone = Material::Create("Lit");
    block.Add<MeshRenderer>(Mesh::Box(BLOCK_SIZE), stone).SetColor("color", Color::Hex(0x575c6e));
    block.Add<BoxCollider>().size = BLOCK_SIZE;
    Object& cap = Object::Create("Capstone", &block);
    cap.localPosition = {0.3f, BLOCK_SIZE.y * 0.5f + 0.2f, -0.2f};
    cap.localRotation = AngleAxis(-17.0f, UP);
    cap.Add<MeshRenderer>(Mesh::Box({1.6f, 0.4f, 1.3f}), stone).SetColor("color", Color::Hex(0x4a4f60));
    Object& rubble = Object::Create("Rubble");
    rubble.localPosition = BLOCK_AT + Vec3{-1.8f, 0.15f, -1.3f};
    rubble.localRotation = AngleAxis(30.0f, UP);
    rubble.Add<MeshRenderer>(Mesh::Box({0.5f, 0.3f, 0.45f}), stone).SetColor("color", Color::Hex(0x50556a));

    Object& ground = Object::Create("Walkable ground");
    auto& surface = ground.Add<NavMeshSurface>();
    surface.agentRadius = 0.4f;
    surface.AddWalkable({0.0f, -0.05f, 0.0f}, {26.0f, 0.1f, 26.0f});
    // The same place, size and turn as the block's collider, so that the foes' paths and the
    // knight's mover agree on where it is. It must be added before `Build`. The capstone and the
    // rubble are only drawn.
    surface.AddObstacle(block.localPosition, BLOCK_SIZE, block.localRotation);
    surface.Build();

    const battle::Fighter knight = battle::AddFighter(scene, *cast, "knight", {-3.4f, 0.0f, -1.0f}, 90.0f);
    knight.root->layer = player;
    auto& mover = knight.root->Add<CharacterMover>();
    mover.radius = 0.4f;
    mover.height = 1.8f;
    mover.center = {0.0f, 0.9f, 0.0f};
    auto& script = knight.root->Add<KnightScript>();
    script.mover = &mover;
    script.animator = knight.animator;
    Object& aura = Object::Create("Aura", knight.root);
    aura.localPosition = {0.0f, 1.4f, 0.0f};
    auto& warm = aura.Add<PointLight>();
    warm.color = Color{0.9f, 0.75f, 0.5f, 1.0f};
    warm.intensity = 0.9f;
    warm.range = 8.0f;

    struct Start {
        const char* figure;
        Vec3 at;
    };
    const std::array starts{Start{"goblin", {3.5f, 0.0f, 6.0f}}, Start{"goblin", {-4.0f, 0.0f, 6.5f}},
                            Start{"wolf", {5.0f, 0.0f, 1.5f}}, Start{"goblin", {1.0f, 0.0f, 7.5f}}};
    for (const Start& start : starts) {
        const battle::Fighter fighter = battle::AddFighter(scene, *cast, start.figure, start.at, 180.0f);
        fighter.root->layer = enemy;
        // On the same object as `Foe`, because `KnightScript` looks for the `Foe` on the struck
        // collider's owner.
        auto& body = fighter.root->Add<CapsuleCollider>();
        body.radius = 0.45f;
        body.height = 1.6f;
        body.center = {0.0f, 0.8f, 0.0f};
        auto& agent = fighter.root->Add<NavAgent>();
        agent.radius = 0.4f;
        // By the figure's first letter: the wolf, at 2.6, outruns the knight's 2.4, while the
        // goblins, at 1.9, gain on him only when a swing slows him to 0.84 or his loop brings him
        // back.
        agent.speed = start.figure[0] == 'w' ? 2.6f : 1.9f;
        agent.stoppingDistance = 1.3f;
        agent.angularSpeed = 360.0f;
        auto& foe = fighter.root->Add<Foe>();
        foe.target = knight.root;
        foe.agent = &agent;
        foe.animator = fighter.animator;
        foe.canvas = scene.canvas;
        foe.bar = &WorldBar::Create(*scene.canvas, "Bar", fighter.root, {0.0f, 2.1f, 0.0f}, {56.0f, 7.0f},
                                    Color::Hex(0xe5484d));
    }

    // The game's follow camera, a little nearer, kept on the knight as he goes round the block.
    Camera& camera = battle::FollowCamera(knight.root->Position());
    camera.Owner().Add<FollowKnight>().target = knight.root;
}

} // namespace ostras::playtest
