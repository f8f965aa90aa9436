/*
 * Holds the world's GLSL as text and puts each program together on request. Mesh programs join a
 * shared prelude, which fetches the instance and works out place, normal and fog, to a main of
 * their own; particles stand alone. Sized then writes the chunk sizes and the FACE qualifier into
 * the text, so the C++ constants set the length of the uniform blocks. GlScene looks the uniforms
 * and blocks up by name, so a name changed here has to change there.
 */
#include "host/gl/GlSceneShaders.h"

#include <fmt/format.h>

namespace ostras {
namespace {

// What every mesh program starts with: the mesh's vertex, the instance's matrix rows and values, and the fog. A
// draw covers up to a chunk of instances, each a copy of the mesh in one long vertex buffer: the copy a vertex
// belongs to names its instance in the chunk's uniform block.
constexpr const char* MESH_VERTEX_PRELUDE = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(std140) uniform Instances {
    vec4 uInstances[CHUNK * 6];
};
uniform int uCorners;
uniform mat4 uViewProjection;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform bool uTwoSided;
vec4 aRow0, aRow1, aRow2, aColor, aEmission, aValues;

void Fetch() {
    int at = gl_VertexID / uCorners * 6;
    aRow0 = uInstances[at];
    aRow1 = uInstances[at + 1];
    aRow2 = uInstances[at + 2];
    aColor = uInstances[at + 3];
    aEmission = uInstances[at + 4];
    aValues = uInstances[at + 5];
}

// Positions are offsets from the camera, so their length is the distance from it.
vec3 Place(vec3 p) {
    vec4 h = vec4(p, 1.0);
    return vec3(dot(aRow0, h), dot(aRow1, h), dot(aRow2, h));
}

float FogAt(vec3 place) {
    return clamp((length(place) - uFogRange.x) * uFogRange.y, 0.0, 1.0) * aValues.y;
}

// The matrix's cofactors turn a normal as its inverse transpose would, stretched shapes included.
vec3 NormalAt() {
    vec3 c0 = vec3(aRow0.x, aRow1.x, aRow2.x);
    vec3 c1 = vec3(aRow0.y, aRow1.y, aRow2.y);
    vec3 c2 = vec3(aRow0.z, aRow1.z, aRow2.z);
    return normalize(mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1)) * aNormal);
}

// A glowing volume (values.z at 1) fades toward its outline, where the eye looks through less of it.
float Softened(vec3 place) {
    float facing = abs(dot(NormalAt(), normalize(place)));
    return mix(1.0, facing * facing, aValues.z);
}
)";

// Places are offsets from the camera, so a positive dot(n, place) means the normal points away
// from the eye, and the lights' places must be offsets too. The ambient goes by n.y: 1 takes the
// sky's, -1 the ground's, 0 half of each. A point light falls off by the square of what is left of
// its range: halfway out, 0.5 * 0.5 = 0.25. The arrays' 8 has to match MOST_POINT_LIGHTS.
constexpr const char* LIT_VERTEX = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uPointCount;
uniform vec4 uPointPlaces[8];
uniform vec3 uPointColors[8];
FACE out vec3 vColor;

void main() {
    Fetch();
    vec3 place = Place(aPosition);
    vec3 n = NormalAt();
    if (uTwoSided && dot(n, place) > 0.0) n = -n;
    vec3 light = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uLightColor * max(dot(n, -uLightDirection), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPlaces[i].xyz - place;
        float distance = length(toLight);
        float reach = clamp(1.0 - distance / uPointPlaces[i].w, 0.0, 1.0);
        light += uPointColors[i] * (reach * reach) * max(dot(n, toLight / max(distance, 0.0001)), 0.0);
    }
    vec3 color = aColor.rgb * (light + aValues.x) + aEmission.rgb;
    vColor = mix(color, uFogColor, FogAt(place));
    gl_Position = uViewProjection * vec4(place, 1.0);
}
)";

// Takes the instance's colour as it is, without light or emission, and mixes in the fog.
constexpr const char* UNLIT_VERTEX = R"(
FACE out vec3 vColor;

void main() {
    Fetch();
    vec3 place = Place(aPosition);
    vColor = mix(aColor.rgb, uFogColor, FogAt(place));
    gl_Position = uViewProjection * vec4(place, 1.0);
}
)";

// A faceted program's triangle takes the colour of its last corner.
constexpr const char* OPAQUE_FRAGMENT = R"(#version 300 es
precision mediump float;
FACE in vec3 vColor;
out vec4 outColor;

void main() {
    outColor = vec4(vColor, 1.0);
}
)";

// Blended programs give premultiplied colour.
constexpr const char* TRANSPARENT_VERTEX = R"(
out vec4 vColor;

void main() {
    Fetch();
    vec3 place = Place(aPosition);
    float alpha = clamp(aColor.a, 0.0, 1.0) * Softened(place);
    vColor = vec4(mix(aColor.rgb + aEmission.rgb, uFogColor, FogAt(place)) * alpha, alpha);
    gl_Position = uViewProjection * vec4(place, 1.0);
}
)";

// Fog dims the glow toward nothing instead of mixing its colour in, which would add the fog's
// light a second time. Alpha goes out as 0, having already scaled the colour.
constexpr const char* ADDITIVE_VERTEX = R"(
out vec4 vColor;

void main() {
    Fetch();
    vec3 place = Place(aPosition);
    vColor = vec4(aColor.rgb * clamp(aColor.a, 0.0, 1.0) * Softened(place) * (1.0 - FogAt(place)), 0.0);
    gl_Position = uViewProjection * vec4(place, 1.0);
}
)";

// Passes the colour through, since the vertex stage has multiplied it by alpha. It needs no sizes
// and no FACE, so it is used without Sized.
constexpr const char* BLENDED_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;

void main() {
    outColor = vColor;
}
)";

// Doubling x and z turns a shape that spans -0.5 to 0.5 into -1 to 1, the disc the fragment stage
// measures. Fog thins the shadow instead of tinting it.
constexpr const char* SHADOW_VERTEX = R"(
out vec2 vLocal;
out float vDarkness;

void main() {
    Fetch();
    vec3 place = Place(aPosition);
    vLocal = aPosition.xz * 2.0;
    vDarkness = clamp(aColor.a, 0.0, 1.0) * (1.0 - FogAt(place));
    gl_Position = uViewProjection * vec4(place, 1.0);
}
)";

// Full darkness out to a radius of 0.25, none from 1 on: at 0.625, midway, half is left. Black
// with alpha is already premultiplied and so just darkens what lies behind.
constexpr const char* SHADOW_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vDarkness;
out vec4 outColor;

void main() {
    float r = length(vLocal);
    float darkness = vDarkness * (1.0 - smoothstep(0.25, 1.0, r));
    outColor = vec4(0.0, 0.0, 0.0, darkness);
}
)";

// Quads without vertices of their own: each corner's index names its particle in the chunk and its corner.
constexpr const char* PARTICLE_VERTEX = R"(#version 300 es
layout(std140) uniform Particles {
    vec4 uParticles[PARTICLE_CHUNK * 2];
};
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform bool uAdditive;
out vec2 vLocal;
out vec4 vColor;

void main() {
    vec4 aCenter = uParticles[gl_VertexID / 4 * 2];
    vec4 aColor = uParticles[gl_VertexID / 4 * 2 + 1];
    int index = gl_VertexID % 4;
    vec2 corner = vec2(float(index & 1), float(index >> 1)) * 2.0 - 1.0;
    vec3 place = aCenter.xyz + (uRight * corner.x + uUp * corner.y) * (aCenter.w * 0.5);
    float fog = clamp((length(aCenter.xyz) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    float alpha = clamp(aColor.a, 0.0, 1.0);
    vColor = uAdditive ? vec4(aColor.rgb * alpha * (1.0 - fog), 0.0)
                       : vec4(mix(aColor.rgb, uFogColor, fog) * alpha, alpha);
    vLocal = corner;
    gl_Position = uViewProjection * vec4(place, 1.0);
}
)";

// The falloff reaches 0 on the circle that touches the quad's sides, and the clamp keeps the
// corners empty. Halfway out it is 1 - 0.25 = 0.75, squared 0.5625. Scaling all four channels
// keeps the colour premultiplied.
constexpr const char* PARTICLE_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in vec4 vColor;
out vec4 outColor;

void main() {
    float falloff = clamp(1.0 - dot(vLocal, vLocal), 0.0, 1.0);
    outColor = vColor * (falloff * falloff);
}
)";

// An array of vec4 has no padding in std140, so the structs can be read just as they lie in
// memory.
constexpr size_t INSTANCE_VEC4S = sizeof(DrawInstance) / sizeof(Vec4);
constexpr size_t PARTICLE_VEC4S = sizeof(DrawnParticle) / sizeof(Vec4);
// Stops the build when a struct changes size, since the shaders step by a literal 6 and 2. It does
// not notice fields that trade places.
static_assert(INSTANCE_VEC4S == 6 && PARTICLE_VEC4S == 2, "the shaders read instances and particles so");

/// A source with the sizes, and with FACE standing for `flat` in a faceted program.
std::string Sized(std::string source, bool faceted = false) {
    // GLSL wants #version on the very first line, so the defines cannot simply go in front: this
    // writes the version line anew and the source's own is cut off below.
    const std::string sizes =
        fmt::format("#version 300 es\n#define CHUNK {}\n#define PARTICLE_CHUNK {}\n#define FACE{}\n", SCENE_CHUNK,
                    PARTICLE_CHUNK, faceted ? " flat" : "");
    return sizes + source.substr(source.find('\n') + 1);
}

} // namespace

// Both stages of a faceted program get the same flag, because `flat` has to agree between the
// vertex output and the fragment input or the program does not link.
SceneShaders SceneShadersOf(Program program) {
    const std::string prelude = MESH_VERTEX_PRELUDE;
    const bool faceted = IsFaceted(program);
    switch (program) {
        case Program::Lit:
        case Program::FacetedLit: return {Sized(prelude + LIT_VERTEX, faceted), Sized(OPAQUE_FRAGMENT, faceted)};
        case Program::Unlit:
        case Program::FacetedUnlit: return {Sized(prelude + UNLIT_VERTEX, faceted), Sized(OPAQUE_FRAGMENT, faceted)};
        case Program::Transparent: return {Sized(prelude + TRANSPARENT_VERTEX), BLENDED_FRAGMENT};
        case Program::Additive: return {Sized(prelude + ADDITIVE_VERTEX), BLENDED_FRAGMENT};
        case Program::BlobShadow: return {Sized(prelude + SHADOW_VERTEX), SHADOW_FRAGMENT};
        case Program::Particles: return {Sized(PARTICLE_VERTEX), PARTICLE_FRAGMENT};
    }
    // Reached just by a value the switch does not name, which gets two empty sources.
    return {};
}

// GlScene uploads meshes by this answer too, so the shaders and the sharing of corners change
// together.
bool IsFaceted(Program program) {
    return program == Program::FacetedLit || program == Program::FacetedUnlit;
}

} // namespace ostras
