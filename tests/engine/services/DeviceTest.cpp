#include "engine/services/Device.h"

#include <regex>

#include <gtest/gtest.h>

#include "base/Log.h"

namespace ostras {
namespace {

TEST(Device, OpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The first row has to name Case, because the type of the list is deduced from it. The scheme
    // may be in any case, but "//" and a host are required: a user name or a port alone is not
    // enough, and blanks or control characters anywhere refuse the address.
    for (auto [url, opens] : {Case{"https://play.example.com/store?id=ostras&hl=en", true},
                              {"http://127.0.0.1:8080/", true},
                              {"HTTPS://EXAMPLE.COM", true},
                              {"https://user@example.com:443/path#part", true},
                              {"https://[::1]:9000/", true},
                              {"https://example.com/caf%C3%A9", true},
                              {"javascript:alert(1)", false},
                              {"file:///etc/passwd", false},
                              {"httpx://example.com", false},
                              {" https://example.com", false},
                              {"https://example.com/a b", false},
                              {"https://example.com/\n--new-window", false},
                              {"https://example.com\t", false},
                              {"https:example.com", false},
                              {"https://", false},
                              {"https:///path", false},
                              {"https://user@/path", false},
                              {"https://:443/", false},
                              {"https", false},
                              {"", false}})
        EXPECT_EQ(IsWebAddress(url), opens) << url;
    EXPECT_FALSE(IsWebAddress(std::string_view("https://example.com/\0x", 22))) << "a NUL inside the text";
}

TEST(Device, TheStandInRecordsWhatItWouldOpen) {
    FixedDevice device;
    log::Recording log;
    EXPECT_TRUE(device.OpenUrl("https://example.com/update"));
    EXPECT_FALSE(device.OpenUrl("steam://run/1"));
    EXPECT_EQ(device.Opened(), (std::vector<std::string>{"https://example.com/update"}));
    ASSERT_EQ(log.Count(log::Level::Warning), 1);
    EXPECT_TRUE(log.Contains("\"steam://run/1\""));

    device.SetClipboard("PLAYER-42");
    EXPECT_EQ(device.Clipboard(), "PLAYER-42");
    EXPECT_EQ(FixedDevice("id", "0.9.1").Version(), "0.9.1");
}

TEST(Device, TheVersionIsTheProjectsDottedNumbers) {
    // regex_match has to cover the whole text, so a suffix after the third number would fail.
    EXPECT_TRUE(std::regex_match(std::string(BuildVersion()), std::regex(R"(\d+\.\d+\.\d+)"))) << BuildVersion();
    EXPECT_EQ(FixedDevice().Version(), BuildVersion());
}

} // namespace
} // namespace ostras
