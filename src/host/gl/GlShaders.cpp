/*
 * Compiles a vertex and a fragment shader and links them into one program, carrying the first
 * complaint the GL makes to a single exit that reports it.
 */
#include "host/gl/GlShaders.h"

#include <algorithm>
#include <string>

#include <GLES3/gl3.h>

namespace ostras {
namespace {

/// A shader of the kind, and what the GL said against it, if anything.
uint32_t CompileShader(uint32_t kind, const char* source, std::string& problem) {
    const uint32_t shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // Only the first complaint is kept: when the vertex shader has failed already, the fragment
    // shader's own log is not read.
    if (!compiled && problem.empty()) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        problem = log;
        if (problem.empty()) problem = "refused without a word";
    }
    return shader;
}

} // namespace

Result<uint32_t> BuildProgram(const char* vertexSource, const char* fragmentSource) {
    std::string problem;
    const uint32_t vertex = CompileShader(GL_VERTEX_SHADER, vertexSource, problem);
    const uint32_t fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource, problem);
    const uint32_t program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes with its program, so these two
    // calls serve the failure path as well.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    int linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A shader that did not compile makes the link fail too; its own message says more, so it is
    // not overwritten.
    if (!linked && problem.empty()) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        problem = log;
        if (problem.empty()) problem = "the link failed without a word";
    }
    if (!problem.empty()) {
        glDeleteProgram(program);
        std::ranges::replace(problem, '\n', ' ');
        while (!problem.empty() && problem.back() == ' ') problem.pop_back();
        return Failure{problem};
    }
    return program;
}

} // namespace ostras
