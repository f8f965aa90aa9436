/*
 * Builds a RenderList from small hand-made scenes and checks which batches, instances, lights and
 * particles come out, and in what order. The tests fill the scene through the engine's components,
 * call Build on the fixture's one list, and read the result straight from its fields. Instances
 * are laid out batch after batch, so a batch's firstInstance and instanceCount are the way to its
 * transforms and colours. The scene is global state, which Engine::Shutdown clears after a test.
 * The last test drives ShaderWarmUp instead, which needs neither scene nor list.
 */
#include "engine/render/RenderList.h"

#include <gtest/gtest.h>

#include "base/Json.h"
#include "engine/animation/Figure.h"
#include "engine/animation/FigureModel.h"
#include "engine/effects/Effect.h"
#include "engine/effects/Effects.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Environment.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/GroundWarning.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderWarmUp.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

constexpr Vec2 VIEWPORT{1280.0f, 720.0f};

// The camera is added at the origin without rotation and looks along +Z, so in tests that leave it
// there an object at z = 10 is ten metres ahead. Shutting the engine down afterwards keeps one
// test's objects out of the next one's counts.
struct RenderListTest : testing::Test {
    void SetUp() override { camera = &Object::Create("Camera").Add<Camera>(); }
    void TearDown() override { Engine::Shutdown(); }

    static MeshRenderer& Put(const char* name, const MeshRef& mesh, const MaterialRef& material, Vec3 at) {
        Object& object = Object::Create(name);
        object.localPosition = at;
        return object.Add<MeshRenderer>(mesh, material);
    }

    // The rows are the top three of the instance's matrix, with the translation in w. That
    // translation is relative to the camera's position but not turned by its rotation, so this is
    // the distance ahead only while the camera is unrotated.
    static float Depth(const DrawInstance& instance) { return instance.rows[2].w; }

    // The same list is filled again by a later call, so anything read from it before, including
    // pointers from Pass, belongs to the earlier frame.
    const RenderList& Build(const QualityPreset& quality = Quality::Current()) {
        list.Build(VIEWPORT, quality);
        return list;
    }

    // Keeps the batches in the order they are drawn. The pointers lead into list.batches and must
    // not be used after another Build.
    std::vector<const DrawBatch*> Pass(DrawPass pass) const {
        std::vector<const DrawBatch*> found;
        for (const DrawBatch& batch : list.batches)
            if (batch.pass == pass) found.push_back(&batch);
        return found;
    }

    Camera* camera = nullptr;
    RenderList list;
};

TEST_F(RenderListTest, BatchesByMeshAndProgramWhateverTheMaterial) {
    // Batches are told apart by mesh handle, so the boxes below all share this one instead of
    // making their own.
    const MeshRef box = Mesh::Box(ONE);
    const MeshRef prism = Mesh::Prism(6, 0.5f, 0.3f, 1.0f);
    MaterialRef red = Material::Create("Lit");
    red->SetColor("color", Color::Hex(0xff0000));
    MaterialRef green = Material::Create("Lit");
    green->SetColor("color", Color::Hex(0x00ff00));
    for (int i = 0; i < 5; ++i) Put("red box", box, red, {static_cast<float>(i), 0, 10});
    for (int i = 0; i < 3; ++i) Put("green box", box, green, {static_cast<float>(i), 2, 10});
    Put("red prism", prism, red, {0, -2, 10});
    Put("red prism", prism, red, {1, -2, 10});
    Put("flat box", box, Material::Create("Unlit"), {-2, 0, 10});
    // Three ways to be left out: the component switched off, its object switched off, and its
    // object destroyed. None of them may show up in the counts below.
    Put("hidden box", box, red, {-3, 0, 10}).SetEnabled(false);
    Put("inactive box", box, red, {-4, 0, 10}).Owner().SetActive(false);
    Destroy(Put("dying box", box, red, {-5, 0, 10}).Owner());
    // The destroyed box is gone once the engine has stepped; a step of zero seconds does that
    // without moving time on.
    Engine::Step(0.0);

    Build();
    struct Expected {
        Program program;
        MeshRef mesh;
        uint32_t count;
    };
    // Five red and three green boxes make the 8: colour lies in the instance, so a different
    // material does not split a batch. The unlit box has the same mesh but another program and
    // stands alone.
    std::vector<Expected> expected{{Program::Lit, box, 8}, {Program::Lit, prism, 2}, {Program::Unlit, box, 1}};
    ASSERT_EQ(list.batches.size(), expected.size());
    for (const Expected& want : expected) {
        // Looked up by program and mesh, since this test makes no demand on the order of the
        // batches.
        auto batch = std::ranges::find_if(list.batches, [&](const DrawBatch& b) {
            return b.program == want.program && list.meshes[static_cast<size_t>(b.mesh)] == want.mesh;
        });
        ASSERT_NE(batch, list.batches.end());
        EXPECT_EQ(batch->instanceCount, want.count);
        EXPECT_EQ(batch->vertexCount, static_cast<uint32_t>(want.mesh->VertexCount()));
        EXPECT_FALSE(batch->twoSided);
    }
    // Each instance carries its own material's colour.
    int reds = 0, greens = 0;
    for (const DrawInstance& instance : list.instances) {
        reds += instance.color == Color::Hex(0xff0000);
        greens += instance.color == Color::Hex(0x00ff00);
    }
    // Five boxes and two prisms are red. The flat box keeps its material's own colour and counts
    // for neither, which is why 7 and 3 fall one short of the 11 instances.
    EXPECT_EQ(reds, 7);
    EXPECT_EQ(greens, 3);
    EXPECT_EQ(list.stats.instances, 11);
}

// Whether an opaque thing is faceted goes by its size in the world, not by its mesh, which is the
// same unit box in all cases. Blended programs stay as they are at any size tried here.
TEST_F(RenderListTest, SmallOpaqueThingsAreDrawnFaceted) {
    struct Case {
        const char* shader;
        float size;
        Program program;
    };
    // A unit box reaches 0.87 m from its middle.
    const Case cases[] = {{"Lit", 0.5f, Program::FacetedLit},   {"Unlit", 0.5f, Program::FacetedUnlit},
                          {"Lit", 0.68f, Program::FacetedLit},  {"Lit", 0.7f, Program::Lit},
                          {"Unlit", 3.0f, Program::Unlit},      {"Transparent", 0.5f, Program::Transparent},
                          {"Additive", 0.5f, Program::Additive}};
    for (const Case& each : cases) {
        Object& thing = Object::Create("Thing");
        thing.localPosition = {0, 0, 10};
        // Only the height is the full size; the other two axes are half of it. A limit that went
        // by the narrow axes would put the 0.7 case on the wrong side.
        thing.localScale = Vec3{each.size * 0.5f, each.size, each.size * 0.5f};
        thing.Add<MeshRenderer>(Mesh::Box(ONE), Material::Create(each.shader));
        Build();
        ASSERT_EQ(list.batches.size(), 1u);
        EXPECT_EQ(list.batches[0].program, each.program) << each.shader << " " << each.size << " m high";
        // Removed before the next case, or that one would find two things and no longer a single
        // batch.
        Destroy(thing);
        Engine::Step(0.0);
    }
}

// Opaque things go nearest first, so that what lies behind them can be rejected by depth; blended
// ones must go farthest first, because each is mixed with what is already there.
TEST_F(RenderListTest, DrawsOpaqueNearestFirstThenShadowsThenBlendedFarthestFirst) {
    const MeshRef box = Mesh::Box(ONE);
    const MeshRef prism = Mesh::Prism(4, 0.5f, 0.5f, 1.0f);
    // The far box is made before the near one, so creation order alone would fail the depth
    // checks. A null material still gives an opaque batch.
    Put("far box", box, nullptr, {0, 0, 20});
    Put("near box", box, nullptr, {0, 0, 5});
    Put("prism", prism, nullptr, {0, 0, 10});
    MaterialRef glass = Material::Create("Transparent");
    MaterialRef glow = Material::Create("Additive");
    Put("far glass", box, glass, {0, 0, 30});
    // At 20 m the glow stands between the glass at 30 and the two at 10 and 8. It is there to stop
    // all three glasses from merging.
    Put("glow between", box, glow, {0, 0, 20});
    Put("near glass", box, glass, {0, 0, 10});
    Put("nearer glass", box, glass, {0, 0, 8});
    MaterialRef marker = Material::Create("Unlit");
    // The marker is the farthest thing of all, yet onTop takes it out of the opaque pass, which is
    // why only two opaque batches are expected.
    marker->onTop = true;
    Put("marker", box, marker, {0, 0, 50});
    Object& shadowed = Object::Create("Shadowed");
    shadowed.localPosition = {0, 0, 12};
    shadowed.Add<BlobShadow>();

    Build();
    std::vector<DrawPass> passes;
    for (const DrawBatch& batch : list.batches) passes.push_back(batch.pass);
    // Relies on DrawPass listing its values in drawing order; a new pass has to be put at its
    // place in the enum.
    EXPECT_TRUE(std::ranges::is_sorted(passes)) << "opaque, shadows, blended, on top";

    auto opaque = Pass(DrawPass::Opaque);
    ASSERT_EQ(opaque.size(), 2u);
    // The box batch spans 5 to 20 m and the prism stands at 10. The batch goes by its nearest
    // instance, 5 against 10, so the boxes come first even though one of them is behind the prism.
    EXPECT_EQ(list.meshes[static_cast<size_t>(opaque[0]->mesh)], box) << "the batch with the nearest instance first";
    EXPECT_EQ(Depth(list.instances[opaque[0]->firstInstance]), 5.0f);
    EXPECT_EQ(Depth(list.instances[opaque[0]->firstInstance + 1]), 20.0f);
    ASSERT_EQ(Pass(DrawPass::Shadow).size(), 1u);
    EXPECT_EQ(Pass(DrawPass::Shadow)[0]->program, Program::BlobShadow);

    auto blended = Pass(DrawPass::Transparent);
    // Sorted by depth the sequence is glass 30, glow 20, glass 10, glass 8. Only neighbours with
    // the same mesh and program may merge, which gives three batches; joining the first glass with
    // the others would draw it on the wrong side of the glow.
    ASSERT_EQ(blended.size(), 3u) << "the two nearest glasses are neighbours and merge; the glow keeps them apart";
    EXPECT_EQ(blended[0]->program, Program::Transparent);
    EXPECT_EQ(Depth(list.instances[blended[0]->firstInstance]), 30.0f);
    EXPECT_EQ(blended[1]->program, Program::Additive);
    EXPECT_EQ(blended[2]->instanceCount, 2u);
    EXPECT_EQ(Depth(list.instances[blended[2]->firstInstance]), 10.0f);
    EXPECT_EQ(Depth(list.instances[blended[2]->firstInstance + 1]), 8.0f);
    ASSERT_EQ(Pass(DrawPass::OnTop).size(), 1u);
}

TEST_F(RenderListTest, LeavesOutWhatTheCameraCannotSee) {
    const MeshRef box = Mesh::Box(ONE);
    Put("ahead", box, nullptr, {0, 0, 10});
    Put("behind", box, nullptr, {0, 0, -10});
    Put("far aside", box, nullptr, {100, 0, 10});
    Put("past the far plane", box, nullptr, {0, 0, 500});
    // This box reaches from z = -0.3 to 0.7, on both sides of the camera. It must be kept, so
    // culling has to go by a thing's extent and not by its middle alone.
    Put("half in view", box, nullptr, {0, 0, 0.2f});
    Build();
    // Kept are the one ahead and the one half in view; the other three count as culled rather than
    // vanishing silently from the statistics.
    EXPECT_EQ(list.stats.instances, 2);
    EXPECT_EQ(list.stats.culled, 3);

    // With no camera there is only the background, the environment's.
    Destroy(camera->Owner());
    Object::Create("Air").Add<Environment>().background = Color::Hex(0x102030);
    Engine::Step(0.0);
    Build();
    EXPECT_FALSE(list.hasCamera);
    EXPECT_TRUE(list.batches.empty());
    EXPECT_EQ(list.background, Color::Hex(0x102030));
}

TEST_F(RenderListTest, DrawsAFiguresPartsSizedInItsSpaceAndSharesTheirMeshes) {
    Object& figure = Object::Create("Figure");
    figure.localPosition = {1.0f, 0.0f, 8.0f};
    figure.localRotation = AngleAxis(90.0f, UP);
    auto& shapes = figure.Add<ShapeRenderer>();
    // The two legs differ only in where they stand. Their shape descriptions are equal, so they
    // get the same mesh and can share a batch.
    for (int leg = 0; leg < 2; ++leg)
        shapes.parts.push_back({.shape = {SolidKind::Prism, 4, 0.8f},
                                .size = {0.2f, 0.4f, 0.2f},
                                .matrix = glm::translate(Mat4(1.0f), Vec3{leg ? 0.15f : -0.15f, 0.4f, 0.0f}),
                                .color = Color::Hex(0x5e2a24)});
    shapes.parts.push_back({.shape = {SolidKind::Sphere},
                            .size = Vec3(0.3f),
                            .matrix = glm::translate(Mat4(1.0f), Vec3{0.0f, 1.6f, 0.0f}),
                            .color = Color::Hex(0xa34836),
                            .glow = 2.0f});
    shapes.parts.push_back({.shape = {SolidKind::Box}, .visible = false});

    Build();
    ASSERT_EQ(list.batches.size(), 2u) << "two legs, one mesh; the hidden part is not drawn";
    // The counts tell the batches apart: two instances for the legs, one for the head. A further
    // visible part would have to keep these counts distinct.
    const DrawBatch& legs = *std::ranges::find(list.batches, 2u, &DrawBatch::instanceCount);
    EXPECT_EQ(list.meshes[static_cast<size_t>(legs.mesh)], Mesh::ForSolid({SolidKind::Prism, 4, 0.8f}));
    const DrawInstance& leg = list.instances[legs.firstInstance];
    // The figure is turned a quarter: its +X is the world's -Z. Its axes are scaled by the part's size.
    const Mat4 matrix = glm::transpose(Mat4(leg.rows[0], leg.rows[1], leg.rows[2], Vec4(0, 0, 0, 1)));
    // The length of an axis is the part's size along it, whatever the rotation, so the quarter
    // turn does not disturb this check.
    EXPECT_NEAR(Length(Vec3(matrix[0])), 0.2f, 1e-5f);
    EXPECT_NEAR(Length(Vec3(matrix[1])), 0.4f, 1e-5f);
    const Vec3 at{matrix[3]};
    EXPECT_NEAR(at.x, 1.0f, 1e-5f);
    EXPECT_NEAR(at.y, 0.4f, 1e-5f);
    // A leg's offset of 0.15 along the figure's X ends up along the world's Z, at 7.85 or 8.15,
    // while x stays at 1. Which leg comes first is left open, hence the absolute value.
    EXPECT_NEAR(std::abs(at.z - 8.0f), 0.15f, 1e-5f);
    const DrawInstance& head =
        list.instances[std::ranges::find(list.batches, 1u, &DrawBatch::instanceCount)->firstInstance];
    EXPECT_EQ(head.color, Color::Hex(0xa34836));
    EXPECT_EQ(head.values.x, 2.0f) << "its glow";
}

TEST_F(RenderListTest, DrawsAnimatedFiguresPartByPart) {
    // The hand has a joint but no shape, and the arms hang from the torso, so the spec covers both
    // a part without a solid and positions that pass through a parent.
    auto written = json::Read<FigureSpec>(R"({
        "colors": {"skin": "#c0a080", "cloth": "#802020"},
        "parts": {
            "torso": {"offset": [0, 1, 0], "shape": "Prism", "taper": 1.3, "size": [0.4, 0.6, 0.2],
                      "center": [0, 0.3, 0], "color": "cloth"},
            "arm": {"parent": "torso", "offset": [0.25, 0.55, 0], "shape": "Box", "size": [0.1, 0.5, 0.1],
                    "center": [0, -0.25, 0], "color": "skin", "glow": 1.5},
            "other arm": {"parent": "torso", "offset": [-0.25, 0.55, 0], "shape": "Box", "size": [0.1, 0.5, 0.1],
                          "center": [0, -0.25, 0], "color": "skin"},
            "hand": {"parent": "arm", "offset": [0, -0.5, 0]}
        }
    })");
    ASSERT_TRUE(written) << written.error;
    auto model = FigureModel::Build("mannequin", *written, nullptr);
    ASSERT_TRUE(model) << model.error;
    Object& body = Object::Create("Mannequin");
    body.localPosition = {0.0f, 0.0f, 8.0f};
    body.Add<Figure>(&*model);
    auto& renderer = body.Add<FigureRenderer>();

    Build();
    ASSERT_EQ(list.batches.size(), 2u) << "the torso, and both arms in one batch; the hand has no solid";
    const DrawBatch& arms = *std::ranges::find(list.batches, 2u, &DrawBatch::instanceCount);
    const DrawBatch& torso = *std::ranges::find(list.batches, 1u, &DrawBatch::instanceCount);
    // The spec names a shape and a taper but nothing for the middle value, which therefore stays
    // 0. The batch must use the very mesh that ForSolid hands out for this description.
    EXPECT_EQ(list.meshes[static_cast<size_t>(torso.mesh)], Mesh::ForSolid({SolidKind::Prism, 0, 1.3f}));
    const DrawInstance& chest = list.instances[torso.firstInstance];
    // The joint is at height 1 and the solid's centre 0.3 above it, which makes 1.3. The camera is
    // at the origin, so nothing is subtracted.
    EXPECT_NEAR(chest.rows[1].w, 1.3f, 1e-5f) << "its joint, then its centre";
    EXPECT_NEAR(chest.rows[2].w, 8.0f, 1e-5f);
    EXPECT_NEAR(chest.rows[0].x, 0.4f, 1e-5f) << "scaled by its size";
    EXPECT_EQ(chest.color, *Color::Parse("#802020"));
    // Both arms share one mesh, and their order within the batch is not fixed. It is enough that
    // exactly one of the two carries the glow of 1.5.
    const bool glowing[] = {list.instances[arms.firstInstance].values.x == 1.5f,
                            list.instances[arms.firstInstance + 1].values.x == 1.5f};
    EXPECT_NE(glowing[0], glowing[1]) << "one arm glows";

    renderer.SetEnabled(false);
    Build();
    EXPECT_TRUE(list.batches.empty());
}

TEST_F(RenderListTest, PutsShadowsAndWarningsOnTheGroundAtTheirSize) {
    // Raised and pitched down so that the ground is in view. Being away from the origin, it also
    // shows in the expected values below, from which its position is subtracted.
    camera->Owner().localPosition = {0.0f, 10.0f, -6.0f};
    camera->Owner().localRotation = Euler(55.0f, 0.0f, 0.0f);
    // A ground that is not at zero tells apart marks laid on the ground from marks laid at a
    // height of zero.
    Object::Create("Air").Add<Environment>().groundHeight = 0.5f;
    Object& standing = Object::Create("Standing");
    standing.localPosition = {1.0f, 0.5f, 2.0f};
    standing.Add<BlobShadow>().radius = 0.8f;
    Object& leaping = Object::Create("Leaping");
    leaping.localPosition = {-1.0f, 20.0f, 2.0f};
    leaping.Add<BlobShadow>();

    Object& boss = Object::Create("Boss");
    boss.localPosition = {0.0f, 3.0f, 4.0f};
    // The pitch of 30 degrees must be dropped and only the turn of 90 degrees kept, since a
    // warning lies flat.
    boss.localRotation = Euler(30.0f, 90.0f, 0.0f);
    auto& cone = boss.Add<GroundWarning>();
    cone.shape = WarningShape::Cone;
    cone.radius = 5.0f;
    cone.angle = 60.0f;
    cone.fill = 0.5f;
    cone.color = Color::Hex(0xe5484d, 0.3f);

    Build();
    auto shadows = Pass(DrawPass::Shadow);
    ASSERT_EQ(shadows.size(), 1u);
    ASSERT_EQ(shadows[0]->instanceCount, 1u) << "high above the ground it has faded out";
    const DrawInstance& shadow = list.instances[shadows[0]->firstInstance];
    // The width is the full diameter, 2 * 0.8 = 1.6, which means that the shadow's mesh is one
    // unit wide.
    EXPECT_NEAR(shadow.rows[0].x, 1.6f, 1e-5f) << "as wide as it reaches";
    // Ground at 0.5, lifted by 0.01 so that it does not fight with the ground for depth, less the
    // camera's height of 10.
    EXPECT_NEAR(shadow.rows[1].w, 0.5f + 0.01f - 10.0f, 1e-5f) << "just above the ground";
    EXPECT_NEAR(shadow.color.a, 0.6f, 1e-5f);

    // Area, then the fill at half its size (one mesh, so one batch), then the rim, at the boss's feet and facing its
    // way along the ground.
    auto marks = Pass(DrawPass::Transparent);
    ASSERT_EQ(marks.size(), 2u);
    ASSERT_EQ(marks[0]->instanceCount, 2u);
    const DrawInstance& area = list.instances[marks[0]->firstInstance];
    const DrawInstance& fill = list.instances[marks[0]->firstInstance + 1];
    const DrawInstance& rim = list.instances[marks[1]->firstInstance];
    // Warnings are lifted by 0.02, one centimetre higher than shadows. The boss's own height of 3
    // plays no part.
    EXPECT_NEAR(area.rows[1].w, 0.52f - 10.0f, 1e-5f);
    // The boss is at z = 4 and the camera at z = -6, so the mark lies 10 m away along Z.
    EXPECT_NEAR(area.rows[2].w, 4.0f + 6.0f, 1e-5f);
    EXPECT_NEAR(area.rows[0].z, 1.0f, 1e-5f) << "its +Z is the world's +X";
    EXPECT_NEAR(area.rows[1].y, 1.0f, 1e-5f) << "lying flat whatever the boss's pitch";
    // The fill is the area's matrix scaled by 0.5. Both use one mesh, so the amount filled can
    // change without building another.
    EXPECT_NEAR(fill.rows[0].z, 0.5f, 1e-5f);
    // The rim is more solid than the area, whose alpha stays at the 0.3 given with the colour.
    EXPECT_NEAR(rim.color.a, 0.75f, 1e-5f);
    EXPECT_EQ(area.color.a, 0.3f);
    const MeshRef& coneMesh = list.meshes[static_cast<size_t>(marks[0]->mesh)];
    // The cone's mesh is made at its real radius of 5 m, which is why the area's matrix above has
    // a scale of 1. The tolerance is for rounding.
    for (const Vec3& p : coneMesh->Positions()) EXPECT_LE(Length(p), 5.0f + 1e-4f);
}

TEST_F(RenderListTest, PicksThePointLightsNearestWhereTheCameraLooks) {
    camera->Owner().localPosition = {0.0f, 10.0f, -10.0f};
    camera->Owner().localRotation = Euler(45.0f, 0.0f, 0.0f);
    // The camera looks at the ground's origin; lights stand ever farther from it.
    for (int index = 0; index < 6; ++index) {
        Object& torch = Object::Create("Torch");
        // Made farthest first, at x = 7.5, 6, 4.5 and so on down to 0, so a list in creation order
        // would come out exactly the wrong way round.
        torch.localPosition = {static_cast<float>(5 - index) * 1.5f, 1.0f, 0.0f};
        auto& light = torch.Add<PointLight>();
        light.range = 1.0f;
        light.intensity = 2.0f;
        light.color = Color{1.0f, 0.5f, 0.25f, 1.0f};
    }
    // It stands at the origin, right where the camera looks. If a light without intensity were
    // taken, it would come first and push the torches one place back.
    Object::Create("Dark").Add<PointLight>().intensity = 0.0f;
    Object& hidden = Object::Create("Behind the camera");
    // It lies out of view. Where a preset has room for more than six lights, the count would go to
    // seven if this one were let in.
    hidden.localPosition = {0.0f, 10.0f, -30.0f};
    hidden.Add<PointLight>();

    for (const QualityPreset& quality : Quality::Presets()) {
        Build(quality);
        ASSERT_EQ(static_cast<int>(list.pointLights.size()), std::min(6, quality.pointLights)) << quality.name;
        for (size_t index = 0; index < list.pointLights.size(); ++index) {
            // Light positions are kept relative to the view's origin, as instances are, so the
            // origin is added back to compare in world space.
            const Vec3 world = list.pointLights[index].position + Vec3(list.view.origin);
            EXPECT_NEAR(world.x, static_cast<float>(index) * 1.5f, 1e-4f) << quality.name << ": nearest first";
        }
    }
    // The list still holds the last preset's frame. Intensity 2 doubles red, green and blue to 2,
    // 1 and 0.5, while alpha stays 1.
    EXPECT_EQ(list.pointLights[0].color, (Color{2.0f, 1.0f, 0.5f, 1.0f})) << "its colour times its intensity";
}

/// Particles by the dozen: a line of alpha dots going away from the camera, and glowing ones.
class Dots : public Component, public ParticleSource {
public:
    // Counts the calls, so that a test can tell a source that was not asked from one that gave
    // nothing.
    int asked = 0;
    void CollectParticles(const CameraView&, ParticleBatch& batch) override {
        ++asked;
        // Multiplying by 7 modulo 10 visits 0, 7, 4, 1, 8, 5, 2, 9, 6, 3: ten different depths
        // from 5 to 14 m, out of order, so the list has sorting to do.
        for (int index = 0; index < 10; ++index)
            batch.Add({{0.0f, 0.0f, 5.0f + static_cast<float>((index * 7) % 10)}, 0.2f, WHITE}, ParticleBlend::Alpha);
        // Given without a blend, these count as glowing rather than alpha. Their x of 1 marks
        // them, as the alpha dots are all at 0.
        for (int index = 0; index < 5; ++index) batch.Add({{1.0f, 0.0f, 6.0f}, 0.2f, WHITE});
    }
    // Registration follows the enabled state, so a disabled source is no longer asked for
    // particles.
    void OnEnable() override { Renderer::AddParticleSource(this); }
    void OnDisable() override { Renderer::RemoveParticleSource(*this); }
};

TEST_F(RenderListTest, TakesParticlesOnlyWhenAFrameIsBuiltAndUpToTheBudget) {
    auto& dots = Object::Create("Dots").Add<Dots>();
    for (int frame = 0; frame < 5; ++frame) Engine::Step(1.0 / 60);
    EXPECT_EQ(dots.asked, 0) << "undrawn, particles cost nothing";

    // The presets' particle scales take their shares of the budget.
    const auto presets = Quality::Presets();
    EXPECT_LT(RenderList::ParticleBudget(presets[0]), RenderList::ParticleBudget(presets[1]));
    EXPECT_LT(RenderList::ParticleBudget(presets[1]), RenderList::ParticleBudget(presets[2]));
    QualityPreset small = Quality::Current();
    // Chosen so that scale times budget comes to 12, fewer than the 15 particles that Dots offers.
    small.particleScale = 12.0f / static_cast<float>(RenderList::PARTICLE_BUDGET);
    ASSERT_EQ(RenderList::ParticleBudget(small), 12);
    Build(small);
    EXPECT_EQ(dots.asked, 1);
    EXPECT_EQ(list.stats.particles, 12);
    // All ten alpha dots are added first and fit; of the five glowing ones two fit and three are
    // dropped.
    EXPECT_EQ(list.stats.particlesDropped, 3);
    EXPECT_EQ(list.alphaParticles, 10);
    for (int index = 1; index < list.alphaParticles; ++index)
        EXPECT_GE(list.particles[index - 1].centerAndSize.z, list.particles[index].centerAndSize.z) << "farthest first";
    // The glowing ones follow the sorted alpha ones, so alphaParticles is also the index at which
    // they begin.
    EXPECT_EQ(list.particles.back().centerAndSize.x, 1.0f);

    dots.SetEnabled(false);
    Build();
    EXPECT_EQ(dots.asked, 1);
    EXPECT_TRUE(list.particles.empty());
}

TEST_F(RenderListTest, DrawsTheEffectsInViewWithTheirShapesLightsAndParticles) {
    EffectTemplate look;
    ParticleSettings sparks;
    // Ten sparks at once, without speed and gone after half a second, so their number depends only
    // on time.
    sparks.bursts = {{.count = 10}};
    sparks.lifetime = 0.5f;
    sparks.speed = 0.0f;
    look.particles = {sparks};
    look.shapes = {{.kind = EffectShapeKind::Disc,
                    .blend = EffectBlend::Transparent,
                    .radius = 2.0f,
                    .duration = 1.0f,
                    .loop = true,
                    .color = ColorGradient::Line(WHITE.WithAlpha(0.5f), WHITE.WithAlpha(0.5f))},
                   {.kind = EffectShapeKind::Ring, .radius = 1.0f, .width = 0.25f, .duration = 1.0f, .loop = true}};
    look.light = EffectLight{.duration = 1.0f, .loop = true, .intensity = Curve::Constant(2.0f)};
    auto shared = std::make_shared<const EffectTemplate>(look);
    Object& blast = Effects::Spawn(shared, "blast", {0.0f, 0.0f, 8.0f});
    // Shares the template but is behind the camera. It must add nothing to the shapes, lights and
    // particles counted below.
    Object& unseen = Effects::Spawn(shared, "behind", {0.0f, 0.0f, -40.0f});

    Build();
    auto shapes = Pass(DrawPass::Transparent);
    ASSERT_EQ(shapes.size(), 2u);
    std::vector<Program> programs{shapes[0]->program, shapes[1]->program};
    // Disc and ring stand at the same spot, so their order is not fixed; sorting by the enum makes
    // the comparison independent of it.
    std::ranges::sort(programs);
    EXPECT_EQ(programs, (std::vector<Program>{Program::Transparent, Program::Additive}));
    for (const DrawBatch* shape : shapes) {
        const DrawInstance& drawn = list.instances[shape->firstInstance];
        const MeshRef& mesh = list.meshes[static_cast<size_t>(shape->mesh)];
        float inner = 1e9f;
        // Finds the ring's inner edge as the vertex closest to the middle. With radius 1 and width
        // 0.25 it must be at 0.75 once scaled, however the radius is shared between mesh and
        // matrix.
        for (const Vec3& p : mesh->Positions()) inner = std::min(inner, Length(p));
        if (shape->program == Program::Transparent) {
            EXPECT_NEAR(drawn.rows[0].x, 2.0f, 1e-5f) << "the disc at its radius";
            EXPECT_EQ(drawn.color.a, 0.5f);
        } else {
            EXPECT_NEAR(inner * drawn.rows[0].x, 0.75f, 1e-4f) << "the ring as wide as it is";
        }
    }
    ASSERT_EQ(list.pointLights.size(), 1u);
    EXPECT_NEAR(list.pointLights[0].position.z, 8.0f, 1e-5f);
    EXPECT_EQ(list.stats.particles, 10);

    // A system is brought to the present only when a frame is built with it in view.
    ParticleSystem& burst = *blast.Get<Effect>()->Systems()[0];
    // A whole second passes, twice the sparks' lifetime, but no frame is built, so the system
    // still holds its ten.
    for (int frame = 0; frame < 60; ++frame) Engine::Step(1.0 / 60);
    EXPECT_EQ(burst.Particles().size(), 10u) << "as of the last frame built";
    EXPECT_TRUE(unseen.Get<Effect>()->Systems()[0]->Particles().empty()) << "never looked at";
    Build();
    EXPECT_TRUE(burst.Particles().empty()) << "their half second is over";
    EXPECT_EQ(list.stats.particles, 0);
}

TEST_F(RenderListTest, DrawsAMeshGivenOnceInOneFrameWithBothFaces) {
    MaterialRef trail = Material::Create("Additive");
    trail->SetColor("color", Color{0.5f, 0.8f, 1.5f, 0.7f});
    const Mesh ribbon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Renderer::DrawOnce(ribbon, glm::translate(Mat4(1.0f), Vec3{0, 0, 6}), *trail);
    Build();
    ASSERT_EQ(list.batches.size(), 1u);
    const DrawBatch& drawn = list.batches[0];
    EXPECT_TRUE(drawn.twoSided);
    // There is no entry in list.meshes for such a mesh, so the index is -1 and the vertices are in
    // oncePositions. Code that looks up a batch's mesh has to check for this first.
    EXPECT_EQ(drawn.mesh, -1);
    EXPECT_EQ(drawn.vertexCount, 6u);
    EXPECT_EQ(drawn.pass, DrawPass::Transparent);
    EXPECT_EQ(list.oncePositions.size(), 6u);
    EXPECT_EQ(list.instances[drawn.firstInstance].color, (Color{0.5f, 0.8f, 1.5f, 0.7f}));
    EXPECT_EQ(Depth(list.instances[drawn.firstInstance]), 6.0f);

    // No step lies between the two builds, so it is the first Build itself that used the mesh up.
    Build();
    EXPECT_TRUE(list.batches.empty()) << "the next frame no longer has it";

    // One given in a frame that was never drawn is gone by the next.
    Renderer::DrawOnce(ribbon, Mat4(1.0f), *trail);
    Engine::Step(1.0 / 60);
    Build();
    EXPECT_TRUE(list.batches.empty());
}

// Runs once without a compiler and once with one; the progress must be the same, so that code
// waiting for it also finishes where nothing is drawn. There is no fixture here, so the test shuts
// the engine down itself.
TEST(ShaderWarmUp, CompilesAFewProgramsAStepAndCountsTheSameWithoutADisplay) {
    for (bool withCompiler : {false, true}) {
        std::vector<Program> compiled;
        // The lambda holds a reference to this round's vector, so the compiler must be taken away
        // again before the vector goes out of scope.
        if (withCompiler) ShaderWarmUp::SetCompiler([&compiled](Program program) { compiled.push_back(program); });
        EXPECT_FALSE(ShaderWarmUp::Step(4));
        EXPECT_EQ(ShaderWarmUp::Compiled(), 4);
        EXPECT_TRUE(ShaderWarmUp::Step(4)) << "the last step compiles what is left";
        EXPECT_EQ(ShaderWarmUp::Compiled(), ShaderWarmUp::Count());
        EXPECT_EQ(ShaderWarmUp::Progress(), 1.0f);
        // Once all is compiled, a step reports completion even when it is allowed no programs.
        EXPECT_TRUE(ShaderWarmUp::Step(0));
        if (withCompiler) {
            ASSERT_EQ(compiled.size(), static_cast<size_t>(PROGRAM_COUNT)) << "each once";
            for (int index = 0; index < PROGRAM_COUNT; ++index) EXPECT_EQ(compiled[index], static_cast<Program>(index));
        }
        ShaderWarmUp::SetCompiler({});
        // Shutdown sets the count back to zero, without which the second round would begin with
        // everything already compiled.
        Engine::Shutdown();
        EXPECT_EQ(ShaderWarmUp::Compiled(), 0);
    }
}

} // namespace
} // namespace ostras
