#include "host/gl/GlScene.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <GLES3/gl3.h>

#include "base/Log.h"
#include "engine/render/ShaderWarmUp.h"
#include "host/gl/GlContext.h"
#include "host/gl/GlShaders.h"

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

constexpr const char* ADDITIVE_VERTEX = R"(
out vec4 vColor;

void main() {
    Fetch();
    vec3 place = Place(aPosition);
    vColor = vec4(aColor.rgb * clamp(aColor.a, 0.0, 1.0) * Softened(place) * (1.0 - FogAt(place)), 0.0);
    gl_Position = uViewProjection * vec4(place, 1.0);
}
)";

constexpr const char* BLENDED_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;

void main() {
    outColor = vColor;
}
)";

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

struct Sources {
    std::string vertex;
    std::string fragment;
};

/// Instances in one draw, and particles: small enough for the smallest uniform block GL ES 3 promises (16 KiB).
constexpr int CHUNK = 64;
constexpr int PARTICLE_CHUNK = 256;
constexpr size_t INSTANCE_VEC4S = sizeof(DrawInstance) / sizeof(Vec4);
constexpr size_t PARTICLE_VEC4S = sizeof(DrawnParticle) / sizeof(Vec4);
static_assert(INSTANCE_VEC4S == 6 && PARTICLE_VEC4S == 2, "the shaders read instances and particles so");
constexpr size_t CHUNK_BYTES = CHUNK * sizeof(DrawInstance);
constexpr size_t PARTICLE_CHUNK_BYTES = PARTICLE_CHUNK * sizeof(DrawnParticle);

/// A source with the sizes, and with FACE standing for `flat` in a faceted program.
std::string Sized(std::string source, bool faceted = false) {
    const std::string sizes =
        fmt::format("#version 300 es\n#define CHUNK {}\n#define PARTICLE_CHUNK {}\n#define FACE{}\n", CHUNK,
                    PARTICLE_CHUNK, faceted ? " flat" : "");
    return sizes + source.substr(source.find('\n') + 1);
}

Sources SourcesOf(Program program) {
    const std::string prelude = MESH_VERTEX_PRELUDE;
    const bool faceted = program == Program::FacetedLit || program == Program::FacetedUnlit;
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
    return {};
}

bool IsFaceted(Program program) {
    return program == Program::FacetedLit || program == Program::FacetedUnlit;
}

void SetColor(int location, const Color& color) {
    glUniform3f(location, color.r, color.g, color.b);
}

constexpr size_t VERTEX_FLOATS = 6;

/// A mesh as it goes up: its vertices, a place and a normal each, and its triangles' corners among them.
struct Corners {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    uint32_t Count() const { return static_cast<uint32_t>(vertices.size() / VERTEX_FLOATS); }
    uint32_t Add(const Vec3& place, const Vec3& normal) {
        const uint32_t vertex = Count();
        vertices.insert(vertices.end(), {place.x, place.y, place.z, normal.x, normal.y, normal.z});
        return vertex;
    }
};

/// A normal to a 4096th, since the two halves of one flat quad may differ in the last bits of theirs.
Vec3 FaceKey(const Vec3& normal) {
    return glm::round(normal * 4096.0f);
}

/// Corners with the same place and normal are one vertex: within a face, since faces are flat.
Corners SmoothCorners(const Mesh& mesh) {
    Corners corners;
    std::map<std::array<float, VERTEX_FLOATS>, uint32_t> seen;
    for (size_t at = 0; at < mesh.Positions().size(); ++at) {
        const Vec3& p = mesh.Positions()[at];
        const Vec3& n = mesh.Normals()[at];
        const Vec3 face = FaceKey(n);
        auto [known, fresh] = seen.try_emplace({p.x, p.y, p.z, face.x, face.y, face.z}, corners.Count());
        if (fresh) corners.Add(p, n);
        corners.indices.push_back(known->second);
    }
    return corners;
}

/// For a faceted program, which colours a triangle as its last corner: faces share the vertices where they meet, and
/// each triangle is turned, its winding kept, so that its last corner carries its face's normal. Each face (the
/// triangles of one normal) is matched to a place that all its triangles share and no other face takes, so that it
/// shows one colour and a box needs only its eight corners; a face left over takes, triangle by triangle, a corner
/// that carries its normal already, else a place no face has, else a new vertex. The other corners take whatever
/// vertex their place has.
Corners FacetedCorners(const Mesh& mesh) {
    using Triple = std::array<float, 3>;
    constexpr uint32_t NONE = ~0u;
    const std::vector<Vec3>& positions = mesh.Positions();
    const std::vector<Vec3>& normals = mesh.Normals();
    const size_t triangles = positions.size() / 3;
    std::map<Triple, uint32_t> places;
    std::vector<uint32_t> placeOf;
    for (const Vec3& p : positions)
        placeOf.push_back(places.try_emplace({p.x, p.y, p.z}, static_cast<uint32_t>(places.size())).first->second);
    std::map<Triple, uint32_t> faceIds;
    std::vector<uint32_t> faceOf;
    std::vector<std::vector<uint32_t>> shared;
    for (size_t triangle = 0; triangle < triangles; ++triangle) {
        const Vec3 n = FaceKey(normals[triangle * 3]);
        const auto [face, fresh] = faceIds.try_emplace({n.x, n.y, n.z}, static_cast<uint32_t>(faceIds.size()));
        faceOf.push_back(face->second);
        std::vector<uint32_t> own{placeOf[triangle * 3], placeOf[triangle * 3 + 1], placeOf[triangle * 3 + 2]};
        std::ranges::sort(own);
        if (fresh) {
            shared.push_back(own);
        } else {
            std::vector<uint32_t>& kept = shared[face->second];
            std::vector<uint32_t> both;
            std::ranges::set_intersection(kept, own, std::back_inserter(both));
            kept = both;
        }
    }
    // Faces to places, by augmenting paths.
    std::vector<uint32_t> faceAt(places.size(), NONE);
    std::vector<uint32_t> placeFor(shared.size(), NONE);
    std::vector<bool> tried;
    auto match = [&](auto& self, uint32_t face) -> bool {
        for (uint32_t place : shared[face]) {
            if (tried[place]) continue;
            tried[place] = true;
            if (faceAt[place] == NONE || self(self, faceAt[place])) {
                faceAt[place] = face;
                placeFor[face] = place;
                return true;
            }
        }
        return false;
    };
    for (uint32_t face = 0; face < shared.size(); ++face) {
        tried.assign(places.size(), false);
        match(match, face);
    }

    Corners corners;
    using Facing = std::pair<uint32_t, uint32_t>;
    std::map<Facing, uint32_t> carrying;
    std::vector<uint32_t> anyAt(places.size(), NONE);
    auto add = [&](size_t at) {
        const uint32_t vertex = corners.Add(positions[at], normals[at]);
        carrying.emplace(Facing{placeOf[at], faceOf[at / 3]}, vertex);
        if (anyAt[placeOf[at]] == NONE) anyAt[placeOf[at]] = vertex;
        return vertex;
    };
    auto free = [&](uint32_t place) { return anyAt[place] == NONE && faceAt[place] == NONE; };
    std::vector<size_t> lastOf(triangles);
    std::vector<uint32_t> lastVertex(triangles);
    for (int round = 0; round < 2; ++round)
        for (size_t triangle = 0; triangle < triangles; ++triangle) {
            const uint32_t face = faceOf[triangle];
            // The matched faces first, so that what is left over sees every place they took.
            if ((placeFor[face] != NONE) != (round == 0)) continue;
            int best = -1;
            for (size_t corner = 0; corner < 3; ++corner) {
                const uint32_t place = placeOf[triangle * 3 + corner];
                const int score = place == placeFor[face]                  ? 3
                                  : carrying.contains(Facing{place, face}) ? 2
                                  : free(place)                            ? 1
                                                                           : 0;
                if (score > best) {
                    best = score;
                    lastOf[triangle] = corner;
                }
            }
            const size_t at = triangle * 3 + lastOf[triangle];
            const auto carried = carrying.find(Facing{placeOf[at], face});
            lastVertex[triangle] = carried != carrying.end() ? carried->second : add(at);
        }
    for (size_t triangle = 0; triangle < triangles; ++triangle) {
        for (size_t step = 1; step <= 2; ++step) {
            const size_t at = triangle * 3 + (lastOf[triangle] + step) % 3;
            corners.indices.push_back(anyAt[placeOf[at]] != NONE ? anyAt[placeOf[at]] : add(at));
        }
        corners.indices.push_back(lastVertex[triangle]);
    }
    return corners;
}

size_t RoundUp(size_t value, size_t step) {
    return (value + step - 1) / step * step;
}

} // namespace

std::unique_ptr<GlScene> GlScene::Create() {
    std::unique_ptr<GlScene> scene(new GlScene());
    glGenVertexArrays(1, &scene->_vertexArray);
    glGenBuffers(1, &scene->_uniformBuffer);
    glGenBuffers(1, &scene->_onceBuffer);
    glGenBuffers(1, &scene->_quadIndices);
    int alignment = 256;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    scene->_uniformAlignment = static_cast<size_t>(std::max(alignment, 16));
    // Every particle chunk's corners, two triangles a quad.
    std::vector<uint16_t> corners;
    for (int quad = 0; quad < PARTICLE_CHUNK; ++quad) {
        const auto first = static_cast<uint16_t>(quad * 4);
        corners.insert(corners.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                       static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 1),
                                       static_cast<uint16_t>(first + 3)});
    }
    glBindVertexArray(scene->_vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene->_quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(uint16_t)), corners.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    GlScene* installed = scene.get();
    ShaderWarmUp::SetCompiler([installed](Program program) { installed->Compile(program); });
    return scene;
}

GlScene::~GlScene() {
    ShaderWarmUp::SetCompiler({});
    for (GlProgram& program : _programs)
        if (program.id) glDeleteProgram(program.id);
    for (auto& [id, mesh] : _meshes) {
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    ReleaseTarget(_scene);
    ReleaseTarget(_resolved);
    glDeleteBuffers(1, &_uniformBuffer);
    glDeleteBuffers(1, &_onceBuffer);
    glDeleteBuffers(1, &_quadIndices);
    glDeleteVertexArrays(1, &_vertexArray);
}

void GlScene::Compile(Program which) {
    GlProgram& program = _programs[static_cast<size_t>(which)];
    if (program.compiled) return;
    program.compiled = true;
    const Sources sources = SourcesOf(which);
    const Result<uint32_t> built = BuildProgram(sources.vertex.c_str(), sources.fragment.c_str());
    if (!built) {
        log::Error("[Gl] The {} program does not build: {}", ProgramName(which), built.error);
        return;
    }
    const uint32_t id = *built;
    program.id = id;
    for (const char* block : {"Instances", "Particles"})
        if (const unsigned index = glGetUniformBlockIndex(id, block); index != GL_INVALID_INDEX)
            glUniformBlockBinding(id, index, 0);
    auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
    program.viewProjection = at("uViewProjection");
    program.fogColor = at("uFogColor");
    program.fogRange = at("uFogRange");
    program.twoSided = at("uTwoSided");
    program.lightDirection = at("uLightDirection");
    program.lightColor = at("uLightColor");
    program.skyAmbient = at("uSkyAmbient");
    program.groundAmbient = at("uGroundAmbient");
    program.pointCount = at("uPointCount");
    program.pointPlaces = at("uPointPlaces");
    program.pointColors = at("uPointColors");
    program.right = at("uRight");
    program.up = at("uUp");
    program.additive = at("uAdditive");
    program.corners = at("uCorners");
}

float GlScene::WarmUp() {
    const auto cold = std::ranges::find(_programs, false, &GlProgram::compiled);
    if (cold != _programs.end()) Compile(static_cast<Program>(cold - _programs.begin()));
    const auto compiled = std::ranges::count(_programs, true, &GlProgram::compiled);
    return static_cast<float>(compiled) / static_cast<float>(PROGRAM_COUNT);
}

bool GlScene::WarmedUp() const {
    return std::ranges::all_of(_programs, &GlProgram::compiled);
}

GlScene::GlProgram* GlScene::Use(Program which, const RenderList& list) {
    Compile(which);
    GlProgram& program = _programs[static_cast<size_t>(which)];
    if (!program.id) return nullptr;
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &list.view.viewProjection[0][0]);
    SetColor(program.fogColor, list.fogColor);
    glUniform2f(program.fogRange, list.fogStart, 1.0f / std::max(0.01f, list.fogEnd - list.fogStart));
    if (which == Program::Lit || which == Program::FacetedLit) {
        glUniform3f(program.lightDirection, list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
        SetColor(program.lightColor, list.lightColor);
        SetColor(program.skyAmbient, list.skyAmbient);
        SetColor(program.groundAmbient, list.groundAmbient);
        const int count = std::min(static_cast<int>(list.pointLights.size()), MOST_POINT_LIGHTS);
        float places[MOST_POINT_LIGHTS * 4] = {};
        float colours[MOST_POINT_LIGHTS * 3] = {};
        for (int index = 0; index < count; ++index) {
            const DrawnPointLight& light = list.pointLights[static_cast<size_t>(index)];
            std::copy_n(&light.position.x, 3, &places[index * 4]);
            places[index * 4 + 3] = light.range;
            colours[index * 3] = light.color.r;
            colours[index * 3 + 1] = light.color.g;
            colours[index * 3 + 2] = light.color.b;
        }
        glUniform1i(program.pointCount, count);
        glUniform4fv(program.pointPlaces, MOST_POINT_LIGHTS, places);
        glUniform3fv(program.pointColors, MOST_POINT_LIGHTS, colours);
    }
    return &program;
}

void GlScene::ReleaseTarget(Target& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.colour) glDeleteRenderbuffers(1, &target.colour);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = {};
}

void GlScene::PrepareTarget(Target& target, int width, int height, int samples, bool withDepth) {
    if (target.framebuffer && target.width == width && target.height == height && target.samples == samples) return;
    ReleaseTarget(target);
    target.width = width;
    target.height = height;
    target.samples = samples;
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glGenRenderbuffers(1, &target.colour);
    glBindRenderbuffer(GL_RENDERBUFFER, target.colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.colour);
    if (withDepth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::Error("[Gl] No picture of the world of {}x{} pixels at {} samples", width, height, samples);
}

const GlScene::GlMesh& GlScene::Uploaded(const MeshRef& mesh, bool faceted) {
    auto [found, added] = _meshes.try_emplace(mesh->Id() * 2 + (faceted ? 1 : 0));
    GlMesh& uploaded = found->second;
    if (!added) return uploaded;
    uploaded.mesh = mesh;
    const Corners layout = faceted ? FacetedCorners(*mesh) : SmoothCorners(*mesh);
    const std::vector<float>& corners = layout.vertices;
    const std::vector<uint32_t>& indices = layout.indices;
    // As many copies as a chunk holds, or as sixteen-bit indices reach.
    const uint32_t cornerCount = layout.Count();
    uploaded.corners = static_cast<int>(cornerCount);
    uploaded.copies = static_cast<int>(std::clamp<uint32_t>(65536u / std::max(1u, cornerCount), 1u, CHUNK));
    uploaded.indicesPerCopy = static_cast<int>(indices.size());
    std::vector<float> vertices;
    std::vector<uint16_t> copied;
    vertices.reserve(corners.size() * static_cast<size_t>(uploaded.copies));
    copied.reserve(indices.size() * static_cast<size_t>(uploaded.copies));
    for (int copy = 0; copy < uploaded.copies; ++copy) {
        vertices.insert(vertices.end(), corners.begin(), corners.end());
        for (uint32_t index : indices) copied.push_back(static_cast<uint16_t>(index + cornerCount * copy));
    }
    glGenBuffers(1, &uploaded.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, uploaded.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &uploaded.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uploaded.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(copied.size() * sizeof(uint16_t)), copied.data(),
                 GL_STATIC_DRAW);
    return uploaded;
}

void GlScene::ForgetDeadMeshes() {
    // Now and then: a mesh's buffer goes once nothing holds the mesh.
    if (++_frames % 120 != 0) return;
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.mesh.expired()) {
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

size_t GlScene::Stage(const void* data, size_t bytes, size_t chunkBytes) {
    const size_t offset = RoundUp(_staging.size(), _uniformAlignment);
    _staging.resize(offset + chunkBytes);
    std::memcpy(_staging.data() + offset, data, bytes);
    return offset;
}

void GlScene::StageFrame(const RenderList& list) {
    _staging.clear();
    _chunks.clear();
    _batchChunks.clear();
    for (const ostras::DrawBatch& batch : list.batches) {
        _batchChunks.push_back(static_cast<uint32_t>(_chunks.size()));
        const int copies = batch.mesh >= 0
                               ? Uploaded(list.meshes[static_cast<size_t>(batch.mesh)], IsFaceted(batch.program)).copies
                               : 1;
        for (uint32_t done = 0; done < batch.instanceCount;) {
            const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(copies), batch.instanceCount - done);
            const size_t offset =
                Stage(&list.instances[batch.firstInstance + done], count * sizeof(DrawInstance), CHUNK_BYTES);
            _chunks.push_back({offset, count});
            done += count;
        }
    }
    _batchChunks.push_back(static_cast<uint32_t>(_chunks.size()));
    _particleChunks = _chunks.size();
    // The alpha-blended particles and the additive ones never share a chunk.
    for (auto [first, end] : {std::pair<size_t, size_t>{0, static_cast<size_t>(list.alphaParticles)},
                              {static_cast<size_t>(list.alphaParticles), list.particles.size()}})
        for (size_t at = first; at < end; at += PARTICLE_CHUNK) {
            const auto count = static_cast<uint32_t>(std::min<size_t>(PARTICLE_CHUNK, end - at));
            _chunks.push_back({Stage(&list.particles[at], count * sizeof(DrawnParticle), PARTICLE_CHUNK_BYTES), count});
        }
    glBindBuffer(GL_UNIFORM_BUFFER, _uniformBuffer);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(_staging.size()), _staging.data(), GL_STREAM_DRAW);
}

void GlScene::DrawBatch(const RenderList& list, size_t index) {
    const ostras::DrawBatch& batch = list.batches[index];
    GlProgram* program = Use(batch.program, list);
    if (!program || batch.instanceCount == 0 || batch.vertexCount == 0) return;
    glUniform1i(program->twoSided, batch.twoSided ? 1 : 0);
    if (batch.twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    const bool additive = batch.program == Program::Additive;
    const bool blended = batch.pass != DrawPass::Opaque || additive || batch.program == Program::Transparent;
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (batch.pass == DrawPass::OnTop)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    glDepthMask(blended ? GL_FALSE : GL_TRUE);

    const GlMesh* mesh =
        batch.mesh >= 0 ? &Uploaded(list.meshes[static_cast<size_t>(batch.mesh)], IsFaceted(batch.program)) : nullptr;
    glBindBuffer(GL_ARRAY_BUFFER, mesh ? mesh->vertices : _onceBuffer);
    if (mesh) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices);
    const auto stride = static_cast<int>(VERTEX_FLOATS * sizeof(float));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    // A mesh drawn once is one instance whatever its length.
    glUniform1i(program->corners, mesh ? mesh->corners : 1 << 30);
    for (uint32_t chunk = _batchChunks[index]; chunk < _batchChunks[index + 1]; ++chunk) {
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, _uniformBuffer, static_cast<GLintptr>(_chunks[chunk].offset),
                          CHUNK_BYTES);
        if (mesh)
            glDrawElements(GL_TRIANGLES, mesh->indicesPerCopy * static_cast<int>(_chunks[chunk].count),
                           GL_UNSIGNED_SHORT, nullptr);
        else
            glDrawArrays(GL_TRIANGLES, static_cast<int>(batch.firstVertex), static_cast<int>(batch.vertexCount));
        ++_stats.drawCalls;
    }
}

void GlScene::DrawParticles(const RenderList& list) {
    if (list.particles.empty()) return;
    GlProgram* program = Use(Program::Particles, list);
    if (!program) return;
    glUniform3f(program->right, list.view.right.x, list.view.right.y, list.view.right.z);
    glUniform3f(program->up, list.view.up.x, list.view.up.y, list.view.up.z);
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndices);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    size_t drawn = 0;
    for (size_t chunk = _particleChunks; chunk < _chunks.size(); ++chunk) {
        const bool additive = drawn >= static_cast<size_t>(list.alphaParticles);
        glUniform1i(program->additive, additive ? 1 : 0);
        glBlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, _uniformBuffer, static_cast<GLintptr>(_chunks[chunk].offset),
                          PARTICLE_CHUNK_BYTES);
        glDrawElements(GL_TRIANGLES, static_cast<int>(_chunks[chunk].count) * 6, GL_UNSIGNED_SHORT, nullptr);
        drawn += _chunks[chunk].count;
        ++_stats.drawCalls;
    }
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    _stats.particles = static_cast<int>(list.particles.size());
}

void GlScene::CopyInto(uint32_t destination, int width, int height, int samples) {
    // Through a plain picture first when multisampled, since a resolving copy wants both ends of one format.
    uint32_t source = _scene.framebuffer;
    if (samples > 0) {
        PrepareTarget(_resolved, width, height, 0, false);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _scene.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved.framebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = _resolved.framebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

bool GlScene::DrawsDirectly(int destination) const {
    // A window's framebuffer, or the multisampled frame a window draws into, has a depth buffer of its own: the
    // world goes straight in, with the samples it has.
    int depth = 0;
    if (destination == 0) {
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depth);
    } else {
        int kind = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
        depth = kind != GL_NONE;
    }
    return depth > 0;
}

void GlScene::Draw(const RenderList& list, int width, int height) {
    _stats = {};
    if (width <= 0 || height <= 0) return;
    int destination = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &destination);
    const bool direct = DrawsDirectly(destination);
    const int samples = direct ? 0 : SamplesAtMost(list.msaaSamples, GL_RGBA8);
    _stats.copied = !direct;
    if (direct) {
        glGetIntegerv(GL_SAMPLES, &_stats.samples);
    } else {
        PrepareTarget(_scene, width, height, samples, true);
        glBindFramebuffer(GL_FRAMEBUFFER, _scene.framebuffer);
        glGetIntegerv(GL_SAMPLES, &_stats.samples);
    }
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(list.background.r, list.background.g, list.background.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (list.hasCamera) {
        // Faces wind counter-clockwise around their outward normal in the world, whose +X is on the right when
        // looking along +Z: on screen that is clockwise.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glDepthFunc(GL_LESS);
        glBindVertexArray(_vertexArray);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        if (!list.oncePositions.empty()) {
            _onceVertices.clear();
            for (size_t at = 0; at < list.oncePositions.size(); ++at) {
                const Vec3& p = list.oncePositions[at];
                const Vec3& n = list.onceNormals[at];
                _onceVertices.insert(_onceVertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
            }
            glBindBuffer(GL_ARRAY_BUFFER, _onceBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_onceVertices.size() * sizeof(float)),
                         _onceVertices.data(), GL_STREAM_DRAW);
        }
        StageFrame(list);
        bool particlesDrawn = false;
        for (size_t index = 0; index < list.batches.size(); ++index) {
            if (list.batches[index].pass == DrawPass::OnTop && !particlesDrawn) {
                DrawParticles(list);
                particlesDrawn = true;
            }
            DrawBatch(list, index);
        }
        if (!particlesDrawn) DrawParticles(list);
        _stats.instances = static_cast<int>(list.instances.size());
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
        glBindVertexArray(0);
        ForgetDeadMeshes();
    }

    if (!direct) CopyInto(static_cast<uint32_t>(destination), width, height, samples);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace ostras
