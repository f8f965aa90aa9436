/*
 * Puts the machine's real services in place over a temporary folder, uses several of them once,
 * then shuts the engine down and looks at what stayed on disk and which clock is left.
 */
#include "host/services/MachineServices.h"

#include <ctime>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "tests/host/services/TemporaryFolder.h"

namespace ostras {
namespace {

TEST(MachineServices, PutTheGamesFilesInItsDataFolderAndReadTheRealClock) {
    TemporaryFolder folder;
    uint64_t otherDraw = Random(ServiceSet::DEFAULT_SEED).NextUInt64();
    Services::Install(MachineServices(folder / "data"));
    EXPECT_NEAR(Services::Clock().UtcNow(), static_cast<double>(std::time(nullptr)), 5.0);
    EXPECT_NE(Services::Random().NextUInt64(), otherDraw) << "a seed nobody chose";
    Services::Preferences().SetInt("TargetFPS", 30);
    EXPECT_TRUE(Services::Preferences().Save());
    EXPECT_EQ(Services::Device().Id().size(), 36u);
    HttpReply refused = Services::Http().Send({.url = "http://game.example.com/config"});
    EXPECT_EQ(refused.Result(), HttpResult::NoStatus);
    // The last two checks need this first: once the engine is down, the clock reads
    // SteppedClock::START again instead of real time.
    Engine::Shutdown();

    EXPECT_NE(ReadFile(folder / "data" / "preferences.json").find("\"TargetFPS\":30"), std::string::npos);
    EXPECT_EQ(Services::Clock().UtcNow(), SteppedClock::START);
}

} // namespace
} // namespace ostras
