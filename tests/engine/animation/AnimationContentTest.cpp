/*
 * Checks the figures, clips and controllers of the content folder, and the loader that ties them
 * together. Some tests read one shared library and compare names and event order; another puts
 * each figure that has a controller on an object, samples its states and measures how low its
 * shapes reach. The loader's errors are provoked in a scratch folder with one file spoiled at a
 * time. The last test goes through Animation and Engine::Step, from a figure's name to a playing
 * state.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

// The content is loaded once per process, at the first call, and shared by the tests that ask for
// it. After a failed load each call reports the error and hands out the empty library, so callers
// still get a valid reference.
const AnimationLibrary& Library() {
    static const Result<AnimationLibrary> library = AnimationLibrary::Load(Content::Root());
    EXPECT_TRUE(library) << library.error;
    static const AnimationLibrary empty;
    return library ? *library : empty;
}

// Names keep the clip's order and its duplicates, which the position and count checks below rely
// on.
std::vector<std::string> EventsOf(const Clip& clip) {
    std::vector<std::string> names;
    for (const ClipEvent& event : clip.Events()) names.push_back(event.name);
    return names;
}

struct AnimationContent : testing::Test {
    void TearDown() override { Engine::Shutdown(); }
};

TEST_F(AnimationContent, EveryFileLoadsAndEveryNameItGivesAnotherResolves) {
    ASSERT_TRUE(std::filesystem::is_directory(Content::Root() / "figures")) << Content::Root();
    const AnimationLibrary& library = Library();
    for (const char* name : {"knight", "goblin", "skeleton_archer", "wolf"}) {
        const FigureModel* figure = library.FindFigure(name);
        ASSERT_NE(figure, nullptr) << name;
        const AnimatorController* controller = library.FindController(figure->controller);
        ASSERT_NE(controller, nullptr) << name;
        // Every clip the figure can be made to play moves joints it has.
        for (const AnimatorState& state : controller->States()) {
            ASSERT_NE(state.clip, nullptr) << name << " " << state.name;
            for (int track = 0; track < state.clip->TrackCount(); ++track)
                EXPECT_GE(figure->PartIndex(state.clip->TrackJoint(track)), 0)
                    << name << " lacks " << state.clip->TrackJoint(track) << " of " << state.clip->Name();
        }
    }
    for (const char* name : {"knight", "goblin", "skeleton_archer"})
        EXPECT_TRUE(library.FindFigure(name)->DescendsFrom("humanoid")) << name << " shares the humanoid skeleton";
    EXPECT_FALSE(library.FindFigure("wolf")->DescendsFrom("humanoid"));
    EXPECT_NE(library.FindFigure("knight")->Attachment("weapon_tip"), nullptr);
    EXPECT_NE(library.FindFigure("knight")->Attachment("head_top"), nullptr);
    EXPECT_NE(library.FindFigure("skeleton_archer")->Attachment("hand_r"), nullptr);
    EXPECT_NE(library.FindFigure("wolf")->Attachment("mouth"), nullptr);
}

TEST_F(AnimationContent, ControllersSpeakTheGamesNamesAndClipsCallItsEvents) {
    const AnimationLibrary& library = Library();
    const AnimatorController* hero = library.FindController("humanoid");
    ASSERT_NE(hero, nullptr);
    // An unknown name gives an empty optional, which equals no kind, so the check fails instead of
    // reading the parameters at a negative index.
    auto kindOf = [](const AnimatorController& controller, std::string_view name) {
        const int index = controller.ParameterIndex(name);
        return index < 0 ? std::optional<ParameterKind>() : controller.Parameters()[index].kind;
    };
    EXPECT_EQ(kindOf(*hero, "Speed"), ParameterKind::Float);
    EXPECT_EQ(kindOf(*hero, "IsAttacking"), ParameterKind::Bool);
    for (const char* trigger : {"Attack1", "Attack2", "Attack3", "GetHit", "Die", "Dash", "Skill1", "Skill6"})
        EXPECT_EQ(kindOf(*hero, trigger), ParameterKind::Trigger) << trigger;

    for (int step = 1; step <= 3; ++step) {
        const AnimatorState& state = hero->States()[hero->StateIndex(fmt::format("Attack{}", step))];
        EXPECT_TRUE(state.HasTag("Attack"));
        const auto events = EventsOf(*state.clip);
        // A missing event gets the position events.size(), past all real ones. With StopTrail left
        // out of the five, the others stand at 0 to 3 and StopTrail at 4, so its comparison with
        // OnAttackEnd at 2 fails. The last check, against the size itself, catches a missing
        // OnAttackFullEnd, which the chain alone would let through.
        auto at = [&](std::string_view name) { return std::ranges::find(events, name) - events.begin(); };
        EXPECT_LT(at("StartTrail"), at("OnAttackHitFrame")) << state.clip->Name();
        EXPECT_LT(at("OnAttackHitFrame"), at("StopTrail")) << state.clip->Name();
        EXPECT_LT(at("StopTrail"), at("OnAttackEnd")) << state.clip->Name();
        EXPECT_LT(at("OnAttackEnd"), at("OnAttackFullEnd")) << state.clip->Name();
        EXPECT_LT(at("OnAttackFullEnd"), static_cast<std::ptrdiff_t>(events.size())) << state.clip->Name();
    }
    // The sword's clips call just the events its skills listen to, in order, with the end inside the 3 s cast
    // guard: the dash of skill 1 and the buff of skill 5 end themselves, and the star of skill 4 ends after its
    // routine has landed.
    struct SkillClip {
        int skill;
        std::vector<std::string> events;
        // The last event must come at endFrom or later and before endBy, in seconds; an endBy of 0
        // leaves the time unchecked, as for skills 1 and 5.
        float endFrom, endBy;
    };
    for (const auto& [skill, expected, endFrom, endBy] :
         {SkillClip{1, {"OnSkill1VFX"}, 0, 0},
          {2, {"OnSkill2VFX", "OnSkill2Hit", "OnSkill2End"}, 0, 3},
          {3, {"OnSkill3VFX", "OnSkill3Hit", "OnSkill3End"}, 0, 3},
          {4, {"OnSkill4VFX", "OnSkill4SlamHit", "OnSkill4End"}, 2.2f, 2.9f},
          {5, {}, 0, 0},
          {6, {"OnSkill6VFX", "OnSkill6End"}, 0, 3}}) {
        const Clip& clip = *hero->States()[hero->StateIndex(fmt::format("Skill{}", skill))].clip;
        EXPECT_EQ(EventsOf(clip), expected) << clip.Name();
        // The comparison above does not stop the test when it fails, so an empty list can reach
        // this line, and back() must not be called on one.
        if (endBy > 0 && !clip.Events().empty()) {
            EXPECT_GE(clip.Events().back().time, endFrom) << clip.Name();
            EXPECT_LT(clip.Events().back().time, endBy) << clip.Name();
        }
    }

    for (const char* name : {"goblin", "skeleton_archer", "wolf"}) {
        const AnimatorController& enemy = *library.FindController(library.FindFigure(name)->controller);
        EXPECT_EQ(kindOf(enemy, "Speed"), ParameterKind::Float) << name;
        EXPECT_EQ(kindOf(enemy, "Attack"), ParameterKind::Trigger) << name;
        EXPECT_EQ(kindOf(enemy, "GetHit"), ParameterKind::Trigger) << name;
        const AnimatorState& attack = enemy.States()[enemy.StateIndex("Attack")];
        EXPECT_TRUE(attack.HasTag("Attack")) << name;
        const auto events = EventsOf(*attack.clip);
        EXPECT_EQ(std::ranges::count(events, "OnEnemyAttackHit"), 1) << name;
    }
    // The two clips are taken by position, not by name, so reordering the states in either
    // controller changes what is compared.
    EXPECT_NE(library.FindController("goblin")->States()[2].clip, library.FindController("enemy")->States()[2].clip)
        << "the goblin swings its own way";
}

/// The lowest point of a part: an ellipsoid for round shapes, the corners of its (tapered) box for the rest.
float Lowest(const FigureShape& shape) {
    // Half the size turns a shape spanning -1 to 1 on each axis into its real extent: a size of
    // 0.4 reaches 0.2 either way from the centre.
    const Mat4 model = glm::scale(shape.world, shape.size * 0.5f);
    if (shape.primitive == Primitive::Sphere || shape.primitive == Primitive::Capsule) {
        // glm stores columns first, so these three make up the matrix's y row, whose length is how
        // far a unit sphere reaches down once scaled and rotated. A centre at 0.5 with the row (0,
        // 0.1, 0) has its lowest point at 0.4.
        const Vec3 row{model[0][1], model[1][1], model[2][1]};
        return model[3][1] - Length(row);
    }
    float lowest = 1e9f;
    // The factor widens x at both ends of the box: a taper of 1.5 moves all eight corners
    // outwards, while a taper of 0.5 leaves them at full width.
    const float top = std::max(shape.taper, 1.0f);
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) lowest = std::min(lowest, (model * Vec4(x * top, y, z * top, 1.0f)).y);
    return lowest;
}

TEST_F(AnimationContent, BodiesKeepTheirFeetOnTheGroundAndNothingSinksThroughIt) {
    const AnimationLibrary& library = Library();
    for (const auto& [name, written] : library.Figures()) {
        const FigureModel& model = *written;
        // A weapon or a cosmetic has no clips: it is worn at a point of a body that has.
        if (model.controller.empty()) continue;
        Object& object = Object::Create(name);
        Figure& figure = object.Add<Figure>(&model);
        Animator& animator = object.Add<Animator>(library.FindController(model.controller));
        for (const AnimatorState& state : animator.Controller()->States()) {
            // Speed has to suit the state about to play, since a value at odds with it could make
            // a transition leave the state before it is sampled.
            animator.SetFloat("Speed", state.name == "Run" ? 1.0f : 0.0f);
            if (animator.HasParameter("isKnockedDown")) animator.SetBool("isKnockedDown", state.name == "KnockedDown");
            animator.Play(state.name);
            const float length = state.clip->Length();
            float standing = 1e9f;
            // Twenty-five poses are looked at, the first before any time passes and the last after
            // a whole clip length; a clip of 1.2 s is sampled every 0.05 s.
            for (int step = 0; step <= 24; ++step) {
                float lowest = 1e9f;
                std::string_view part;
                for (const FigureShape& shape : figure.Shapes())
                    if (const float low = Lowest(shape); low < lowest) {
                        lowest = low;
                        part = model.parts[shape.part].name;
                    }
                // A body drawn larger may sink as much more, since its clips are the same.
                const float give = 0.06f * std::max(model.scale, 1.0f);
                // The allowance is 0.06 m up to scale 1 and grows beyond it: a scale of 1.5 gives
                // 0.09 m, a scale of 0.5 still 0.06 m.
                EXPECT_GE(lowest, -give) << name << "'s " << part << " sinks " << -lowest << " m into the ground in "
                                         << state.name << " at " << animator.CurrentStateInfo().time;
                if (lowest < -give) break;
                // Keeps the lowest point over the poses, so a run passes if it comes near the
                // ground at some moment, not at every one.
                standing = std::min(standing, lowest);
                animator.Evaluate(length / 24.0f);
                // Once the animator has moved on by itself, further poses would belong to another
                // state and be blamed on this one.
                if (animator.CurrentStateInfo().name != state.name) break;
            }
            if (state.name == "Idle" || state.name == "Run")
                EXPECT_LE(standing, 0.05f) << name << " floats in " << state.name;
        }
    }
}

/// A content folder of its own, with a small valid set of files that each case then spoils.
class ScratchContent {
public:
    // The process id keeps test programs running side by side apart, but two instances in one
    // process share the folder, and the second would wipe the first. Only one may be alive at a
    // time, which the scopes in the test below ensure. Removing the folder first clears leftovers
    // under the same name.
    ScratchContent() : _root(std::filesystem::temp_directory_path() / fmt::format("ostras-figures-{}", getpid())) {
        std::filesystem::remove_all(_root);
        Write("figures/body.json", R"({"controller": "body", "colors": {"skin": "#c0a080"},
            "parts": {"torso": {"shape": "Box", "color": "skin"}, "arm": {"parent": "torso"}}})");
        Write("clips/body/stand.json",
              R"({"length": 1, "loop": true, "poses": [{"time": 0, "joints": {"arm": [0, 0, 0]}}]})");
        Write("clips/controllers/body.json", R"({"states": [{"name": "Stand", "clip": "body/stand"}]})");
    }
    ~ScratchContent() { std::filesystem::remove_all(_root); }

    // Replaces a file that exists and adds one that does not, making its folders as needed. The
    // stream is a temporary, so it is flushed and closed before a load can read the file.
    void Write(const std::string& file, std::string_view text) const {
        std::filesystem::create_directories((_root / file).parent_path());
        std::ofstream(_root / file) << text;
    }
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

TEST_F(AnimationContent, ABadFileStopsTheLoadWithItsNameAndTheFault) {
    {
        // The untouched set has to load, otherwise the failures below would prove nothing about
        // the spoiled file.
        ScratchContent content;
        auto library = AnimationLibrary::Load(content.Root());
        ASSERT_TRUE(library) << library.error;
        EXPECT_NE(library->FindClip("body/stand"), nullptr);
    }
    struct Case {
        const char* file;
        const char* text;
        const char* fault;
    };
    for (
        auto [file, text, fault] : {
            Case{"figures/body.json", "{\"parts\": ", "figures/body.json: "},
            {"figures/body.json", R"({"parts": {"torso": {"size": "big"}}})",
             "figures/body.json: parts.torso.size: expected a list of 3 numbers, got a string"},
            {"figures/body.json", R"({"parts": {"torso": {"rotaton": [0, 90, 0]}}})",
             "figures/body.json: parts.torso.rotaton: no such key here"},
            {"figures/imp.json", R"({"base": "ghost"})", "figures/imp.json: base: no figure \"ghost\""},
            {"figures/imp.json", R"({"base": "imp"})", "figures/imp.json: base: \"imp\" leads back to \"imp\""},
            {"figures/imp.json", R"({"base": "body", "parts": {"tail": {"parent": "rump"}}})",
             "figures/imp.json: parts.tail.parent: no part \"rump\""},
            {"figures/body.json", R"({"controller": "brain", "parts": {"torso": {}, "arm": {}}})",
             "figures/body.json: controller: no controller \"brain\""},
            {"clips/body/stand.json", R"({"length": 1, "poses": [{"time": 0, "joints": {"tail": [0, 0, 0]}}]})",
             "clips/body/stand.json: poses[0].joints.tail: figure \"body\" has no joint \"tail\""},
            {"clips/nobody/wave.json", R"({"length": 1})",
             "clips/nobody/wave.json: a clip lies in clips/FIGURE/, and there is no figure \"nobody\""},
            {"clips/controllers/body.json", R"({"states": [{"name": "Stand", "clip": "body/sit"}]})",
             "clips/controllers/body.json: states[0].clip: no clip \"body/sit\""},
            {"clips/controllers/body.json",
             R"({"triggers": ["Go"], "states": [{"name": "Stand"}], "transitions": [{"to": "Stand", "when": ["Goo"]}]})",
             "clips/controllers/body.json: transitions[0].when[0]: no trigger, bool or float \"Goo\""},
            {"clips/controllers/pet.json", R"({"base": "body", "clips": {"Sit": "body/stand"}})",
             "clips/controllers/pet.json: clips.Sit: \"body\" has no state \"Sit\""},
            {"figures/beast.json", R"({"controller": "body", "parts": {"torso": {}}})",
             "figures/beast.json: controller: \"body\" plays clip \"body/stand\" in state \"Stand\", which moves "
             "\"body\", and \"beast\" is not built on it"},
        }) {
        ScratchContent content;
        // For figures/body.json this overwrites a valid file, for figures/imp.json it adds one
        // beside the valid set; either way the error can be traced to this one text.
        content.Write(file, text);
        auto library = AnimationLibrary::Load(content.Root());
        ASSERT_FALSE(library) << file << " " << text;
        EXPECT_TRUE(library.error.starts_with(fault)) << library.error;
    }

    // The same kind of fault goes through Animation::Load, which has a shared library that must
    // stay unset.
    ScratchContent content;
    content.Write("figures/body.json", "[");
    auto failed = Animation::Load(content.Root());
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error.starts_with("figures/body.json: ")) << failed.error;
    EXPECT_EQ(Animation::Library(), nullptr) << "nothing half-read is kept";
}

TEST_F(AnimationContent, TheLibraryPutsFiguresWithTheirAnimatorsOnObjects) {
    ASSERT_TRUE(Animation::Load(Content::Root()));
    Object& goblin = Object::Create("goblin");
    Figure* figure = Animation::AddFigure(goblin, "goblin");
    ASSERT_NE(figure, nullptr);
    Animator* animator = goblin.Get<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Controller()->Name(), "goblin");
    animator->SetFloat("Speed", 1.0f);
    // Thirty frames of 1/60 s make half a second, by the end of which the animator has to be in
    // Run. Engine::Step alone advances it here, with no call to Evaluate.
    for (int frame = 0; frame < 30; ++frame) Engine::Step(1.0 / 60.0);
    EXPECT_EQ(animator->CurrentStateInfo().name, "Run");
    EXPECT_FALSE(figure->Shapes().empty());

    log::Recording log;
    EXPECT_EQ(Animation::AddFigure(goblin, "dragon"), nullptr);
    EXPECT_EQ(log.Count("\"dragon\""), 1);
}

} // namespace
} // namespace ostras
