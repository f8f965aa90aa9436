/*
 * Draws whole 3D scenes through the GL scene renderer and judges the resulting pixels. The context
 * is shared by the suite, while each test gets a new GlScene and the engine is shut down after it.
 * A test builds its objects, has RenderList::Build turn them into batches for a given size and
 * quality, draws that list and reads the frame back. Since a list is a snapshot, it must be built
 * again after the scene or the quality changes. The checks compare brightness and hue at projected
 * world points, or two pictures of the same scene with each other.
 */
#include "host/gl/GlScene.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "bench/render/BattleScene.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Figure.h"
#include "engine/content/Content.h"
#include "engine/effects/Effects.h"
#include "engine/render/Environment.h"
#include "engine/render/Lights.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/ShaderWarmUp.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/paint/TextFonts.h"
#include "host/gl/GlContext.h"
#include "host/gl/GlPainter.h"

namespace ostras {
namespace {

// The context lasts for the suite, the scene for one test, so the programs a test compiles and the
// statistics it reads are its own.
class GlSceneTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        log::Recording quiet;
        context = GlContext::Open().release();
        if (!context) reason = quiet.Lines().empty() ? "no GL" : quiet.Lines()[0].text;
    }

    static void TearDownTestSuite() {
        delete context;
        context = nullptr;
    }

    // Without a context it skips before a scene is created, as there would be nothing to create it
    // on.
    void SetUp() override {
        if (!context) GTEST_SKIP() << "no GL context here: " << reason;
        scene = GlScene::Create();
        ASSERT_NE(scene, nullptr);
    }

    // Runs after a skipped set-up too, when the scene is null and the reset does nothing. The
    // scene is released while the shared context is still open.
    void TearDown() override {
        scene.reset();
        Engine::Shutdown();
    }

    /// Draws the list on a frame of its own and reads it back.
    std::vector<uint8_t> Draw(GlFrame& frame, const RenderList& list) {
        frame.Bind();
        scene->Draw(list, frame.Width(), frame.Height());
        return frame.ReadPixels();
    }

    static inline GlContext* context = nullptr;
    static inline std::string reason;
    std::unique_ptr<GlScene> scene;
};

struct Rgb {
    int r, g, b;
    // The plain sum of the channels, from 0 to 765, used for comparing light and not for hue.
    int Brightness() const { return r + g + b; }
};

/// The pixel at a point of a frame `width` pixels wide; points off it read as the nearest edge.
Rgb RgbAt(const std::vector<uint8_t>& pixels, int width, Vec2 point) {
    // The height follows from the buffer: 3,686,400 bytes are 921,600 pixels, and at a width of
    // 1280 that makes 720 rows.
    const int height = static_cast<int>(pixels.size() / 4) / width;
    const int x = std::clamp(static_cast<int>(point.x), 0, width - 1);
    const int y = std::clamp(static_cast<int>(point.y), 0, height - 1);
    size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

std::ostream& operator<<(std::ostream& out, const Rgb& pixel) {
    return out << "(" << pixel.r << ", " << pixel.g << ", " << pixel.b << ")";
}

TEST_F(GlSceneTest, WarmsUpOneProgramAtATime) {
    log::Recording log;
    int steps = 0;
    while (!ShaderWarmUp::Step()) ++steps;
    // The loop counts the steps that still left work to do. The call that ends it compiled a
    // program as well, hence the one added.
    EXPECT_EQ(steps + 1, PROGRAM_COUNT);
    EXPECT_TRUE(scene->WarmedUp()) << "the warm-up compiled through the scene";
    EXPECT_EQ(log.Count(log::Level::Error), 0) << "every program builds";
}

TEST_F(GlSceneTest, DrawsTheBattleWithShadowsWarningFogAndGlow) {
    constexpr int WIDTH = 1280, HEIGHT = 720;
    Input::SetScreenSize({WIDTH, HEIGHT});
    Ui::Launch({});
    // Static, so the library is still there when the fixture shuts the engine down, which happens
    // after this function and its locals are gone.
    static const Result<AnimationLibrary> cast = AnimationLibrary::Load(Content::Root());
    ASSERT_TRUE(cast) << cast.error;
    battle::Scene battle = battle::Battle(*cast, 6);
    // A number thrown up by a blow, over everything.
    Object& hit = battle.canvas->Add("Hit", {160.0f, 48.0f}, {0.5f, 0.5f});
    hit.Get<WorldAnchor>()->follow = battle.fighters[1].root;
    hit.Get<WorldAnchor>()->offset = {0.3f, 2.9f, 0.0f};
    hit.Get<WorldAnchor>()->alwaysOnTop = true;
    auto& number = hit.Add<Text>();
    number.SetText("2,418");
    number.style = {.face = FontFace::Bold, .size = 34, .outline = 2.0f, .align = TextAlign::Center};
    number.color = Color::Hex(0xff5a4a);
    // A moment into the knight's swing, the others running, swinging and standing.
    for (int frame = 0; frame < 12; ++frame) Engine::Step(1.0 / 60);
    battle::AddSparks(battle, battle.fighters[1].root->Position() + Vec3{0.0f, 1.0f, -0.4f}, 36);
    // And the game's own burst of a critical hit, a few frames after the blow.
    const auto content = std::filesystem::canonical("/proc/self/exe").parent_path() / "../share/content";
    // Effects are spawned by name, so they have to be loaded first.
    ASSERT_TRUE(Effects::Load(content));
    ASSERT_NE(Effects::Spawn("crit_burst", battle.fighters[3].root->Position() + Vec3{0.0f, 1.1f, 0.0f}), nullptr);
    for (int frame = 0; frame < 4; ++frame) Engine::Step(1.0 / 60);
    battle::DrawTrail(battle.hero->Position(), -20.0f, 75.0f);

    // Drawn with one sample, so that the window's picture and the frame's can be held side by side.
    QualityPreset quality = Quality::Current();
    quality.msaaSamples = 0;
    RenderList list;
    list.Build({WIDTH, HEIGHT}, quality);
    // Only 36 sparks were added, so passing 60 needs the particles of the burst too.
    EXPECT_GT(list.stats.particles, 60) << "the sparks and the burst";
    EXPECT_FALSE(list.pointLights.empty());

    auto frame = GlFrame::Create(WIDTH, HEIGHT);
    ASSERT_TRUE(frame);
    frame->Bind();
    // Drawn by hand and not through Draw, because the picture is needed twice: `world` is read
    // before the interface goes on top, for comparison with the window, and `pixels` after it, for
    // the checks further down.
    scene->Draw(list, WIDTH, HEIGHT);
    const std::vector<uint8_t> world = frame->ReadPixels();
    EXPECT_TRUE(scene->LastFrame().copied) << "an off-screen picture has no depth of its own";
    auto painter = GlPainter::Create(Ui::ContentRoot());
    ASSERT_NE(painter, nullptr);
    ASSERT_NE(Ui::Fonts(), nullptr);
    // The frame is still bound and is not cleared, so the interface lands on top of the world.
    painter->Draw(Ui::Drawn(), Ui::Fonts()->Atlas(), WIDTH, HEIGHT);
    std::vector<uint8_t> pixels = frame->ReadPixels();
    auto file = std::filesystem::path(testing::TempDir()) / "ostras-battle.png";
    ASSERT_TRUE(frame->SavePng(file));
    std::cout << "the battle is drawn in " << file.string() << "\n";
    EXPECT_LE(scene->LastFrame().drawCalls, list.stats.batches + 3)
        << "instanced: a batch a call, and the particles' few";

    // Straight into the window's own framebuffer, the same picture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, WIDTH, HEIGHT);
    scene->Draw(list, WIDTH, HEIGHT);
    EXPECT_FALSE(scene->LastFrame().copied);
    std::vector<uint8_t> window(pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    int differ = 0;
    // Every seventh pixel both ways, 103 rows of 183, is enough to notice a shift or a missing
    // pass.
    for (int y = 0; y < HEIGHT; y += 7)
        for (int x = 0; x < WIDTH; x += 7) {
            // GL's rows start at the bottom; the interface painted over the frame's picture only.
            const size_t at = (static_cast<size_t>(HEIGHT - 1 - y) * WIDTH + static_cast<size_t>(x)) * 4;
            // Compares the red byte alone and lets it be off by 2 for rounding. Row 0 of the
            // picture is matched with row 719 of the window.
            differ += std::abs(window[at] - world[(static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4]) > 2;
        }
    EXPECT_EQ(differ, 0) << "pixels that differ between the window and the picture";

    // A reference into the list, so the second Build below refreshes it. No engine step runs in
    // between, so a world point keeps its place in both pictures.
    const CameraView& view = list.view;
    // Reads the copy taken earlier, so later draws into the same frame do not disturb these
    // checks.
    auto pixelOf = [&](Vec3 world) { return RgbAt(pixels, WIDTH, view.ToScreen(world).position); };
    const Vec3 hero = battle.hero->Position();

    // The ground is lit slate; far off, the fog has swallowed it.
    const Rgb ground = pixelOf(hero + Vec3{0.0f, 0.02f, -2.0f * battle::TILE});
    EXPECT_GT(ground.Brightness(), 90) << ground;
    EXPECT_GE(ground.b, ground.r) << "slate is bluish: " << ground;
    const Vec3 distant = hero + Vec3{0.0f, 0.02f, 4.0f * battle::TILE};
    // RgbAt moves a point outside the picture to the nearest edge, so without this check a tile
    // beyond the top would silently be judged by some other pixel.
    ASSERT_GT(view.ToScreen(distant).position.y, 0.0f) << "the distant tile is in the picture";
    const Rgb far = pixelOf(distant);
    // Less than 70% as bright, written in integers: against a ground of 200 the distance must stay
    // under 140.
    EXPECT_LT(far.Brightness() * 10, ground.Brightness() * 7) << far << " against " << ground;

    // A blob shadow darkens the ground beside a fighter's feet.
    const Vec3 goblin = battle.fighters[1].root->Position();
    // Sideways as the camera sees it, flattened onto the ground, so that the point is next to the
    // figure on screen and not hidden behind it.
    const Vec3 besideFeet = goblin + Normalized(Flat(view.right)) * 0.32f;
    const Rgb shadow = pixelOf(besideFeet);
    // The same spot is measured again with the shadow off, so the ground's own shade and lighting
    // cancel out. The list has to be rebuilt for the change to show.
    battle.fighters[1].root->Get<BlobShadow>()->SetEnabled(false);
    list.Build({WIDTH, HEIGHT}, quality);
    const Rgb open = RgbAt(Draw(*frame, list), WIDTH, view.ToScreen(besideFeet).position);
    EXPECT_LT(shadow.Brightness() * 10, open.Brightness() * 8) << shadow << " against " << open;

    // The warning is red on the ground, its rim redder than its inside.
    const Vec3 warning = battle.warning->Owner().Position();
    const Rgb inside = pixelOf(warning + Vec3{-1.7f, 0.02f, 0.0f});
    // Just within the edge: 0.04 short of the radius, where the rim is drawn.
    const Rgb rim = pixelOf(warning + Vec3{-(battle.warning->radius - 0.04f), 0.02f, 0.0f});
    EXPECT_GT(inside.r, inside.b + 20) << inside;
    EXPECT_GT(rim.r, inside.r) << rim << " against " << inside;

    // A goblin's head is green, the knight's helmet pale.
    auto headOf = [&](const battle::Fighter& fighter) {
        // A little below the top point, so that the pixel falls on the head and not on the air
        // above it.
        return pixelOf(fighter.root->Get<Figure>()->PointPose("head_top")->position + Vec3{0.0f, -0.12f, 0.0f});
    };
    const Rgb goblinHead = headOf(battle.fighters[1]);
    EXPECT_GT(goblinHead.g, goblinHead.r + 15) << goblinHead;
    EXPECT_GT(goblinHead.g, goblinHead.b + 15) << goblinHead;
    const Rgb helmet = headOf(battle.fighters[0]);
    EXPECT_GT(helmet.Brightness(), 300) << helmet;

    // A torch's glow adds light above its pillar.
    ASSERT_FALSE(battle.flames.empty());
    for (const Object* flame : battle.flames) {
        const ScreenPoint point = view.ToScreen(flame->Position());
        // Torches outside the picture are passed over, since RgbAt would return an edge pixel that
        // has nothing to do with them.
        if (point.position.x < 0 || point.position.x >= WIDTH || point.position.y < 0 || point.position.y >= HEIGHT)
            continue;
        const Rgb glow = RgbAt(pixels, WIDTH, point.position);
        EXPECT_GT(glow.r, 150) << glow;
        EXPECT_GT(glow.r, glow.b + 60) << glow;
    }
}

// Draws the same batches twice, first with the faceted program that Build picked, then with the
// ordinary lit one set by hand, and expects the same picture.
TEST_F(GlSceneTest, AFacetedPartLooksAsItDoesShadedCornerByCorner) {
    // Under the sun alone, without fog, light is the same all over a flat face, so each face of each solid must show
    // the one colour that its corners all have when shaded one by one.
    constexpr int WIDTH = 320, HEIGHT = 160;
    Input::SetScreenSize({WIDTH, HEIGHT});
    Object& eye = Object::Create("Camera");
    eye.localPosition = {0.0f, 1.4f, -3.0f};
    eye.localRotation = Euler(25.0f, 0.0f, 0.0f);
    eye.Add<Camera>();
    Object& sun = Object::Create("Sun");
    sun.localRotation = Euler(40.0f, 30.0f, 0.0f);
    sun.Add<Light>().intensity = 1.0f;
    const Solid solids[] = {{SolidKind::Box},      {SolidKind::Prism, 0, 0.6f}, {SolidKind::Cone},
                            {SolidKind::Cylinder}, {SolidKind::Sphere},         {SolidKind::Capsule, 6}};
    for (size_t index = 0; index < std::size(solids); ++index) {
        Object& part = Object::Create("Part");
        // Six solids 0.76 apart run from -1.9 to 1.9, centred before the camera. The growing turn
        // shows other faces of each to the sun.
        part.localPosition = {-1.9f + 0.76f * static_cast<float>(index), 0.0f, 0.0f};
        part.localRotation = Euler(20.0f, 35.0f + 10.0f * static_cast<float>(index), 15.0f);
        part.localScale = Vec3{0.4f, 0.6f, 0.35f};
        part.Add<MeshRenderer>(Mesh::ForSolid(solids[index], part.localScale), Material::Create("Lit"))
            .SetColor("color", Color::Hex(0xc08850));
    }
    Object& environment = Object::Create("Environment");
    auto& air = environment.Add<Environment>();
    // The fog starts far behind the solids, which stand about 3 from the camera, so it cannot tint
    // them.
    air.fogStart = 100.0f;
    air.fogEnd = 200.0f;

    RenderList list;
    list.Build({WIDTH, HEIGHT}, Quality::Presets()[0]);
    ASSERT_EQ(list.batches.size(), std::size(solids));
    // Without this the second drawing could compare the lit program with itself and pass for
    // nothing.
    for (const DrawBatch& batch : list.batches) EXPECT_EQ(batch.program, Program::FacetedLit);
    auto frame = GlFrame::Create(WIDTH, HEIGHT);
    ASSERT_TRUE(frame);
    const std::vector<uint8_t> faceted = Draw(*frame, list);
    for (DrawBatch& batch : list.batches) batch.program = Program::Lit;
    const std::vector<uint8_t> smooth = Draw(*frame, list);

    int drawn = 0, differ = 0;
    for (size_t at = 0; at < smooth.size(); at += 4) {
        drawn += smooth[at] + smooth[at + 1] + smooth[at + 2] > 60;
        // A pixel counts once, however many of its channels differ.
        for (size_t channel = 0; channel < 3; ++channel)
            if (std::abs(faceted[at + channel] - smooth[at + channel]) > 2) {
                ++differ;
                break;
            }
    }
    // Guards against two empty pictures, which would agree perfectly.
    EXPECT_GT(drawn, 3000) << "the six solids are in the picture";
    EXPECT_EQ(differ, 0) << "every face has its own colour, and none is missing";
}

TEST_F(GlSceneTest, MultisamplingSoftensEdgesAndTheLowPresetDoesNot) {
    constexpr int SIDE = 96;
    Input::SetScreenSize({SIDE, SIDE});
    Object& eye = Object::Create("Camera");
    eye.localPosition = {0.0f, 0.0f, -5.0f};
    eye.Add<Camera>();
    Object& box = Object::Create("Box");
    // Tilted so that its edges cut across the pixel grid; edges along the rows and columns might
    // show no partly covered pixels even when smoothed.
    box.localRotation = AngleAxis(30.0f, FORWARD);
    box.Add<MeshRenderer>(Mesh::Box({2.0f, 2.0f, 2.0f}), Material::Create("Unlit"));
    auto frame = GlFrame::Create(SIDE, SIDE);
    ASSERT_TRUE(frame);

    auto partlyCovered = [](const std::vector<uint8_t>& pixels) {
        int count = 0;
        // The box is unlit and of one colour, so a red value strictly between 20 and 235 can come
        // only from an edge blended with the background.
        for (size_t at = 0; at < pixels.size(); at += 4) count += pixels[at] > 20 && pixels[at] < 235;
        return count;
    };
    RenderList list;
    list.Build({SIDE, SIDE}, Quality::Presets()[0]);
    const int hard = partlyCovered(Draw(*frame, list));
    list.Build({SIDE, SIDE}, Quality::Presets()[2]);
    const int soft = partlyCovered(Draw(*frame, list));
    EXPECT_EQ(hard, 0);
    // The renderer uses at most 4 samples here: a preset asking for 8 would give 4, and one asking
    // for 2 keeps 2. The figure belongs to the second drawing, the last one made.
    EXPECT_EQ(scene->LastFrame().samples, std::min(4, Quality::Presets()[2].msaaSamples));
    EXPECT_GT(soft, 40) << "the box's tilted edges are smoothed";
}

} // namespace
} // namespace ostras
