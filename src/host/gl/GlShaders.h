#pragma once

#include <cstdint>

#include "base/Result.h"

namespace ostras {

/// Builds a GL program from the sources of its vertex and fragment shaders, as the world's drawing and the
/// interface painter both do. Needs a current context. What the GL says against a shader, or against linking them,
/// comes back as the failure, on one line, and nothing is left behind; the shaders themselves go once linked.
Result<uint32_t> BuildProgram(const char* vertexSource, const char* fragmentSource);

} // namespace ostras
