// The scene's uploads and upkeep: meshes sent up once in the layout their program reads, the frame's instances and
// particles staged into one uniform buffer, the pictures it draws into, and what is freed once nothing needs it.
#include <array>
#include <cstring>
#include <map>

#include <GLES3/gl3.h>

#include "base/Log.h"
#include "host/gl/GlScene.h"
#include "host/gl/GlSceneShaders.h"

namespace ostras {
namespace {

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
    uploaded.copies = static_cast<int>(std::clamp<uint32_t>(65536u / std::max(1u, cornerCount), 1u, SCENE_CHUNK));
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
    if (_frames % 120 != 0) return;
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
                Stage(&list.instances[batch.firstInstance + done], count * sizeof(DrawInstance), SCENE_CHUNK_BYTES);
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

} // namespace ostras
