#include "engine/content/Content.h"

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/FigureModel.h"
#include "engine/audio/Sounds.h"
#include "engine/effects/Effects.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "scenes/Game.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

class ContentTest : public testing::Test {
protected:
    void TearDown() override { Engine::Shutdown(); }
};

// Everything the game ships, read as start-up reads it, from the folder found beside the program: each loader checks
// the references within its own kind; the rest are checked here.
TEST_F(ContentTest, EverythingShippedLoadsAndEveryNameItUsesIsThere) {
    log::Recording log;
    ASSERT_EQ(LoadContent(Content::Root()), std::nullopt);
    const AnimationLibrary* library = Animation::Library();
    ASSERT_TRUE(library);
    EXPECT_GE(library->Figures().size(), 5u);
    EXPECT_FALSE(Effects::Names().empty());
    EXPECT_FALSE(Sounds::Names().empty());

    // Every figure comes to life with its controller, which may only play clips made for it.
    for (const auto& [name, model] : library->Figures()) {
        if (!model->controller.empty()) {
            const AnimatorController* controller = library->FindController(model->controller);
            EXPECT_TRUE(controller) << name << " names the controller " << model->controller;
        }
        Object& body = Object::Create(name);
        EXPECT_TRUE(Animation::AddFigure(body, name)) << name;
    }
    // The game asks for its music and control sounds by name.
    for (std::string_view sound : SoundsTheGameNames()) EXPECT_TRUE(Sounds::Find(sound)) << sound;
    // The fight's sparks are asked for by name too.
    EXPECT_TRUE(Effects::Find("hit_sparks"));
    EXPECT_EQ(log.Count(log::Level::Error), 0);
    EXPECT_EQ(log.Count(log::Level::Warning), 0);
}

// A bad file of any kind stops the load with its name under content/ and the fault; a good kind before it does not
// hide it, and one after it is not reached.
TEST_F(ContentTest, ABadFileOfAnyKindStopsTheLoadWithItsNameAndTheFault) {
    struct Case {
        const char* file;
        const char* text;
        const char* said;
    };
    const Case cases[] = {
        {"figures/broken.json", R"({"parts": {"head": {"size": "big"}}})", "figures/broken.json: parts.head.size"},
        {"figures/typo.json", R"({"prats": {}})", "figures/typo.json: prats"},
        {"clips/controllers/broken.json", R"({"states": [{"name": "Idle", "clip": "nobody/idle"}]})",
         "clips/controllers/broken.json"},
        {"effects/broken.json", R"({"puff": {"particles": [{"lifetime": [-1, -1]}]}})", "effects/broken.json"},
        {"effects/bad.json", "{not json", "effects/bad.json"},
        {"sounds/broken.json", R"({"music": {"dirge": {"tempo": 0, "tracks": []}}})",
         "sounds/broken.json: music.dirge.tempo"},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.file);
        TemporaryFolder content;
        for (const char* kind : {"figures", "clips", "effects", "sounds"})
            std::filesystem::create_directories(content / kind);
        std::filesystem::create_directories((content / bad.file).parent_path());
        WriteFile(content / bad.file, bad.text);
        const std::optional<std::string> failure = LoadContent(content.Path());
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find(bad.said), std::string::npos) << *failure;
        Engine::Shutdown();
    }
}

} // namespace
} // namespace ostras
