/*
 * Checks how a figure is built from JSON and how it is then posed in a scene. The first two tests
 * stop at the model: text goes through Build and comes back as a FigureModel, alone or on a base,
 * or as an error. The others get from their fixture a Figure at x = 10, turned 90 degrees about Y,
 * step the engine by hand while an Animator swings an arm, and compare turns or world positions
 * worked out from the offsets in the JSON. Models and clips are fixture members, so they outlive
 * the objects that were given pointers to them.
 */
#include "engine/animation/Figure.h"

#include <gtest/gtest.h>

#include "base/Json.h"
#include "base/Log.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Clip.h"
#include "engine/animation/FigureModel.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

// The positions expected further down are sums along this chain of parents. At rest the torso's
// joint is at y = 1, the arm's at 1 + 0.55 = 1.55, the hand's at 1.55 - 0.5 = 1.05 and the palm at
// 1.05 - 0.05 = 1.0, so changing an offset here changes the numbers in the Posing tests.
constexpr std::string_view MANNEQUIN = R"({
    "controller": "walker",
    "colors": {"skin": "#c0a080", "cloth": "#802020"},
    "parts": {
        "torso": {"offset": [0, 1, 0], "shape": "Prism", "size": [0.4, 0.6, 0.2], "center": [0, 0.3, 0], "color": "cloth"},
        "arm": {"parent": "torso", "offset": [0.25, 0.55, 0], "shape": "Box", "size": [0.1, 0.5, 0.1],
                "center": [0, -0.25, 0], "color": "skin"},
        "hand": {"parent": "arm", "offset": [0, -0.5, 0]}
    },
    "attachments": {"palm": {"joint": "hand", "offset": [0, -0.05, 0]}}
})";

// The arm gives a size and nothing else, and the skin slot gets a new colour without the arm being
// told, so inheriting a field and recolouring through a slot can be checked apart.
constexpr std::string_view CLUBBER = R"({
    "base": "mannequin",
    "colors": {"skin": "#40a040"},
    "parts": {
        "arm": {"size": [0.15, 0.5, 0.15]},
        "club": {"parent": "hand", "shape": "Cylinder", "size": [0.08, 0.6, 0.08], "center": [0, 0.3, 0], "color": "#553311"}
    },
    "attachments": {"tip": {"joint": "club", "offset": [0, 0.6, 0]}}
})";

// A fault in reading the JSON and a fault in building the model both come back through the same
// Result, so a test can look for an error text without caring which of the two steps refused it.
Result<FigureModel> Build(std::string name, std::string_view text, const FigureModel* base = nullptr) {
    auto written = json::Read<FigureSpec>(text);
    if (!written) return Failure{written.error};
    return FigureModel::Build(std::move(name), *written, base);
}

// The matrices multiply column vectors, so the fourth column is where the local origin lands.
Vec3 Translation(const Mat4& matrix) {
    return Vec3(matrix[3]);
}

struct Figures : testing::Test {
    // googletest calls this before it destroys the fixture, so the scene's objects are shut down
    // while the models, clips and controller they point at still exist.
    void TearDown() override { Engine::Shutdown(); }
};

TEST_F(Figures, AFigureOnABaseChangesOnlyWhatItNames) {
    auto base = Build("mannequin", MANNEQUIN);
    ASSERT_TRUE(base) << base.error;
    auto goblin = Build("clubber", CLUBBER, &*base);
    ASSERT_TRUE(goblin) << goblin.error;

    std::vector<std::string> names;
    for (const FigurePart& part : goblin->parts) names.push_back(part.name);
    EXPECT_EQ(names, (std::vector<std::string>{"torso", "arm", "hand", "club"})) << "parents first";
    const FigurePart& arm = goblin->parts[goblin->PartIndex("arm")];
    EXPECT_EQ(arm.size, Vec3(0.15f, 0.5f, 0.15f));
    EXPECT_EQ(arm.offset, Vec3(0.25f, 0.55f, 0.0f)) << "what it does not name comes from the base";
    EXPECT_EQ(arm.color, *Color::Parse("#40a040")) << "the base's part takes the new colour of its slot";
    // The clubber does not name the cloth slot, so the torso keeps the mannequin's colour. Index 0
    // is the torso because the root comes before the parts that hang from it.
    EXPECT_EQ(goblin->parts[0].color, *Color::Parse("#802020"));
    EXPECT_EQ(goblin->parts[goblin->PartIndex("club")].parent, goblin->PartIndex("hand"));
    // The club writes its colour out as a hex value instead of naming a slot, which leaves it with
    // slot -1.
    EXPECT_EQ(goblin->parts[goblin->PartIndex("club")].colorSlot, -1);
    EXPECT_EQ(goblin->controller, "walker");
    EXPECT_TRUE(goblin->DescendsFrom("mannequin"));
    EXPECT_FALSE(base->DescendsFrom("clubber"));

    ASSERT_NE(goblin->Attachment("palm"), nullptr) << "the base's points stay";
    ASSERT_NE(goblin->Attachment("tip"), nullptr);
    ASSERT_NE(goblin->Attachment("hand"), nullptr) << "every part is a point at its joint";
    EXPECT_EQ(goblin->Attachment("hand")->offset, ZERO);
    EXPECT_EQ(goblin->Attachment("knee"), nullptr);
}

TEST_F(Figures, AFigureThatMakesNoSenseIsRefusedWithTheField) {
    auto base = Build("mannequin", MANNEQUIN);
    ASSERT_TRUE(base) << base.error;
    struct Case {
        const char* text;
        const char* fault;
    };
    // The first entry has to spell out Case, since it fixes the element type of the list; the bare
    // braces after it are then converted to that type.
    for (auto [text, fault] : {
             Case{R"({"parts": {}})", "parts: a figure needs at least one part"},
             {R"({"parts": {"a": {"parent": "b"}}})", "parts.a.parent: no part \"b\""},
             {R"({"parts": {"a": {"parent": "b"}, "b": {"parent": "a"}}})",
              "parts.a.parent: \"b\" leads back to \"a\""},
             {R"({"parts": {"a": {"shape": "Box", "color": "fur"}}})",
              "parts.a.color: no colour slot \"fur\" in colors"},
             {R"({"parts": {"a": {"shape": "Box", "color": "#12345"}}})", "parts.a.color: \"#12345\" is no colour"},
             {R"({"parts": {"a": {"shape": "Box"}}})", "parts.a.color: a part with a shape needs a colour"},
             {R"({"parts": {"a": {"shape": "Box", "color": "#ffffff", "size": [1, 0, 1]}}})",
              "parts.a.size: every extent of a shape must be above 0"},
             {R"({"parts": {"a": {"shape": "Cone", "color": "#ffffff", "sides": 2}}})",
              "parts.a.sides: 2 is not 0 or 3"},
             {R"({"parts": {"a": {}}, "attachments": {"p": {"joint": "z"}}})", "attachments.p.joint: no part \"z\""},
             {R"({"scale": 0, "parts": {"a": {}}})", "scale: 0 is not above 0"},
             {R"({"colors": {"fur": "grey"}, "parts": {"a": {}}})", "colors.fur: \"grey\" is no colour"},
             {R"({"parts": {"a": {"shape": "Pyramid"}}})", "parts.a.shape: expected one of None, Box, Prism"},
         }) {
        auto built = Build("bad", text);
        ASSERT_FALSE(built) << text;
        // The fault is searched for inside the error, so text before or after it does not matter,
        // and the last case can quote just the start of the list of shapes.
        EXPECT_NE(built.error.find(fault), std::string::npos) << built.error;
    }
    // Neither text has a loop by itself: the base hangs the hand from the arm and the arm from the
    // torso, and this one hangs the torso from the hand. The check therefore has to run on the
    // merged parts.
    auto loop = Build("bad", R"({"parts": {"torso": {"parent": "hand"}}})", &*base);
    ASSERT_FALSE(loop);
    EXPECT_NE(loop.error.find("leads back"), std::string::npos) << loop.error;
}

FigureModel Mannequin() {
    auto built = Build("mannequin", MANNEQUIN);
    // ASSERT_TRUE returns without a value, so it does not compile in a function that returns a
    // model. The empty model below stands in after a failure.
    EXPECT_TRUE(built) << built.error;
    return built ? std::move(*built) : FigureModel();
}

struct Posing : Figures {
    Posing() {
        // Each clip has a single key and so holds one constant turn. The arm hangs along (0, -0.5,
        // 0): -90 degrees about X takes that to (0, 0, 0.5), +90 about X to (0, 0, -0.5), and +90
        // about Z to (0.5, 0, 0).
        raise.SetKey("arm", 0.0f, {-90, 0, 0}); // forward
        drop.SetKey("arm", 0.0f, {90, 0, 0});   // backward
        lift.SetKey("arm", 0.0f, {0, 0, 90});   // sideways, up and out
        // The transitions name no state to come from, which lets Drop be triggered out of Raise,
        // and Lift while Drop is still fading in.
        auto written = json::Read<ControllerSpec>(R"({
            "triggers": ["Raise", "Drop", "Lift"],
            "states": [{"name": "Rest"}, {"name": "Raise", "clip": "raise"}, {"name": "Drop", "clip": "drop"},
                       {"name": "Lift", "clip": "lift"}],
            "transitions": [{"to": "Raise", "when": ["Raise"], "fade": 1}, {"to": "Drop", "when": ["Drop"], "fade": 1},
                            {"to": "Lift", "when": ["Lift"], "fade": 1}]
        })");
        EXPECT_TRUE(written) << written.error;
        // The controller gets pointers to the fixture's own clips, which are already built when
        // the constructor body runs. The Rest state names no clip and leaves the arm hanging.
        auto controller = AnimatorController::Build("arms", *written, [this](std::string_view name) -> const Clip* {
            for (const Clip* clip : {&raise, &drop, &lift})
                if (clip->Name() == name) return clip;
            return nullptr;
        });
        EXPECT_TRUE(controller) << controller.error;
        arms = std::move(*controller);
        object.localPosition = {10, 0, 0};
        object.localRotation = Euler(0, 90, 0);
    }
    /// The far end of the arm's shape, in the world.
    Vec3 ArmEnd() {
        // The shape's matrix puts the origin at the box's centre and leaves its size out, so half
        // of the arm's length of 0.5 is given in plain units: 1.3 - 0.25 = 1.05 at rest.
        for (const FigureShape& shape : figure.Shapes())
            if (model.parts[shape.part].name == "arm") return Vec3(shape.world * Vec4(0, -0.25f, 0, 1));
        // With no arm shape the point is so far off that any comparison with an expected position
        // fails.
        return Vec3(-1e9f);
    }

    // The order of the members matters: the model must be built before the figure that takes its
    // address, and the object before the figure added to it.
    FigureModel model = Mannequin();
    FigureModel other;
    Clip raise{"raise", 1.0f, true};
    Clip drop{"drop", 1.0f, true};
    Clip lift{"lift", 1.0f, true};
    AnimatorController arms;
    Object& object = Object::Create("figure");
    Figure& figure = object.Add<Figure>(&model);
};

TEST_F(Posing, ShapesStandInTheWorldWithTheirColourAndFollowTheAnimatorsPose) {
    auto shapes = figure.Shapes();
    ASSERT_EQ(shapes.size(), 2u) << "the hand has no shape";
    EXPECT_EQ(shapes[0].primitive, Primitive::Prism);
    EXPECT_EQ(shapes[0].size, Vec3(0.4f, 0.6f, 0.2f));
    // The figure stands at x = 10 turned to face +X, so its own +X (the arm's side) is world -Z.
    const Vec3 torso = Translation(shapes[0].world);
    // The torso's joint is at y = 1 and its shape's centre 0.3 above that.
    EXPECT_NEAR(Distance(torso, {10, 1.3f, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(Distance(ArmEnd(), {10, 1.05f, -0.25f}), 0.0f, 1e-4f);
    figure.SetSlotColor("skin", Color::Hex(0x112233));
    // The shapes are asked for again, with no step in between, so a slot's colour has to show at
    // once and must leave the torso's other slot alone.
    EXPECT_EQ(figure.Shapes()[1].color, Color::Hex(0x112233));
    EXPECT_EQ(figure.Shapes()[0].color, *Color::Parse("#802020"));

    Animator& animator = object.Add<Animator>(&arms);
    animator.Play("Raise");
    Engine::Step(0.02);
    // The arm's joint stays at y = 1.55 and its whole length of 0.5 now points along world +X,
    // hence 10.5. The palm is 0.05 beyond the hand, hence 10.55.
    EXPECT_NEAR(Distance(ArmEnd(), {10.5f, 1.55f, -0.25f}), 0.0f, 1e-3f) << "held forward, along the object's +Z";
    auto palm = figure.PointPose("palm");
    ASSERT_TRUE(palm);
    EXPECT_NEAR(Distance(palm->position, {10.55f, 1.55f, -0.25f}), 0.0f, 1e-3f);
    EXPECT_FALSE(figure.PointPose("knee"));
}

TEST_F(Posing, AFadeBlendsThePosesAndAnInterruptedFadeGoesOnFromWhereItWas) {
    Animator& animator = object.Add<Animator>(&arms);
    animator.Play("Raise");
    Engine::Step(0.02);
    animator.SetTrigger("Drop");
    // The fade lasts 1 second, so these two steps stop it half-way between -90 and +90 degrees,
    // where the turn is about zero.
    Engine::Step(0.25);
    Engine::Step(0.25);
    const Vec3 between = ArmEnd();
    EXPECT_NEAR(between.y, 1.05f, 0.05f) << "halfway from forward to backward the arm hangs, near enough";
    EXPECT_NEAR(between.x, 10.0f, 0.05f);

    animator.SetTrigger("Lift");
    Engine::Step(0.001);
    EXPECT_NEAR(Distance(ArmEnd(), between), 0.0f, 0.01f) << "no jump when another fade takes over";
    // Four steps of 0.3 make 1.2 seconds, longer than the fade of 1 second, so nothing of the
    // earlier poses may be left.
    for (int frame = 0; frame < 4; ++frame) Engine::Step(0.3);
    EXPECT_NEAR(Distance(ArmEnd(), {10, 1.55f, -0.75f}), 0.0f, 1e-3f) << "out to the side at the end";
}

TEST_F(Posing, RebindFindsTheFigureAgainAndPosesItAtTheEntryStateAtOnce) {
    Object& later = Object::Create("later");
    // The animator comes before the figure on purpose: it plays with nothing to pose, and must
    // pick the figure up when that is added.
    Animator& animator = later.Add<Animator>(&arms);
    animator.Play("Raise");
    animator.SetTrigger("Drop");
    Engine::Step(0.02);
    Figure& added = later.Add<Figure>(&model);
    EXPECT_NEAR(Angle(added.Turns()[model.PartIndex("arm")], NO_ROTATION), 90.0f, 0.5f) << "bound when it came";

    // No step follows, so state, triggers and pose must all be reset inside Rebind itself.
    animator.Rebind();
    EXPECT_EQ(animator.CurrentStateInfo().name, "Rest");
    EXPECT_FALSE(animator.IsTriggerSet("Drop"));
    EXPECT_EQ(added.Turns()[model.PartIndex("arm")], NO_ROTATION) << "at rest before any frame passes";
}

TEST_F(Posing, AnAttachedObjectFollowsItsPointAndABodySwapKeepsItByName) {
    Object& spark = Object::Create("spark");
    EXPECT_TRUE(figure.Attach(spark, "palm"));
    EXPECT_EQ(spark.Parent(), &object);
    EXPECT_NEAR(Distance(spark.Position(), {10, 1.0f, -0.25f}), 0.0f, 1e-4f) << "at rest the arm hangs";
    Animator& animator = object.Add<Animator>(&arms);
    animator.Play("Lift");
    Engine::Step(0.02);
    // Along the figure's side the offsets add up to 0.25 + 0.5 + 0.05 = 0.8, which the object's
    // turn makes world -Z.
    EXPECT_NEAR(Distance(spark.Position(), {10, 1.55f, -0.8f}), 0.0f, 1e-3f);

    log::Recording log;
    Object& stray = Object::Create("stray");
    EXPECT_FALSE(figure.Attach(stray, "elbow"));
    EXPECT_EQ(log.Count("elbow"), 1);

    // This body has no arm, and its palm sits right on the hand's joint at the torso's joint, so
    // the point with the same name is now at y = 2.
    auto taller = Build("tall", R"({"parts": {"torso": {"offset": [0, 2, 0]}, "hand": {"parent": "torso"}},
                                     "attachments": {"palm": {"joint": "hand"}}})");
    ASSERT_TRUE(taller) << taller.error;
    other = std::move(*taller);
    figure.SetModel(&other);
    EXPECT_NEAR(Distance(spark.Position(), {10, 2, 0}), 0.0f, 1e-3f) << "the new body's palm";
    // Leaving the parent keeps the world position, and the step after it would show the figure
    // still pulling the object along.
    spark.SetParent(nullptr);
    Engine::Step(0.02);
    EXPECT_NEAR(Distance(spark.Position(), {10, 2, 0}), 0.0f, 1e-3f) << "moved away, it is left alone";
}

} // namespace
} // namespace ostras
