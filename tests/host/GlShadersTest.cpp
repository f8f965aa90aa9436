/*
 * Builds real GL programs through `BuildProgram` and checks both outcomes: a usable program, or an
 * error text that fits on one line. A `GlContext` has to be open before any shader is compiled, so
 * the test skips where none can be had. The failures then cover the compile of either shader and
 * the link of the two.
 */
#include "host/gl/GlShaders.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "base/Log.h"
#include "host/gl/GlContext.h"

namespace ostras {
namespace {

constexpr const char* VERTEX = R"(#version 300 es
void main() { gl_Position = vec4(0.0, 0.0, 0.0, 1.0); }
)";
constexpr const char* FRAGMENT = R"(#version 300 es
precision mediump float;
uniform vec4 uTint;
out vec4 outColor;
void main() { outColor = uTint; }
)";
// Both compile, but the fragment shader reads what the vertex shader never writes.
constexpr const char* UNFED_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 vNever;
out vec4 outColor;
void main() { outColor = vNever; }
)";

TEST(GlShaders, BuildsAProgramOrSaysOnOneLineWhatTheGlRefused) {
    std::unique_ptr<GlContext> context;
    {
        log::Recording quiet;
        context = GlContext::Open();
    }
    if (!context) GTEST_SKIP() << "no GL context here";
    const Result<uint32_t> built = BuildProgram(VERTEX, FRAGMENT);
    ASSERT_TRUE(built) << built.error;
    EXPECT_TRUE(glIsProgram(*built));
    // `uTint` feeds `outColor`, so the linker has to keep it; a uniform that nothing uses may be
    // dropped and give -1.
    EXPECT_GE(glGetUniformLocation(*built, "uTint"), 0);
    glDeleteProgram(*built);

    struct Case {
        const char* vertex;
        const char* fragment;
        const char* why;
    };
    // The second case fails because GLSL ES does not turn the integer 1 into a `vec4`.
    for (auto [vertex, fragment, why] :
         {Case{"#version 300 es\nvoid main() { gl_Position = nothing; }\n", FRAGMENT,
               "a vertex shader that does not compile"},
          {VERTEX, "#version 300 es\nout vec4 c;\nvoid main() { c = 1; }\n", "a fragment shader that does not compile"},
          {VERTEX, UNFED_FRAGMENT, "shaders that do not link"}}) {
        const Result<uint32_t> refused = BuildProgram(vertex, fragment);
        EXPECT_FALSE(refused) << why;
        EXPECT_FALSE(refused.error.empty()) << why;
        EXPECT_EQ(refused.error.find('\n'), std::string::npos) << why << ": " << refused.error;
    }
}

} // namespace
} // namespace ostras
