/*
 * Draws one frame's RenderList in GL: Draw picks where the world goes, clears it, stages the
 * frame's data, draws the batches in list order with the particles before the first on-top batch,
 * and copies the picture out if it was drawn aside. The draws read the chunk tables StageFrame
 * fills, so staging comes first. Use stands between a draw and its program: it compiles a cold
 * one, makes it current and sends the frame's shared values once per frame. Draw resets the caches
 * behind this, since GL state may have changed between frames.
 */
#include "host/gl/GlScene.h"

#include <algorithm>

#include <GLES3/gl3.h>

#include "base/Log.h"
#include "engine/render/ShaderWarmUp.h"
#include "host/gl/GlContext.h"
#include "host/gl/GlSceneShaders.h"
#include "host/gl/GlShaders.h"

namespace ostras {
namespace {

void SetColor(int location, const Color& color) {
    glUniform3f(location, color.r, color.g, color.b);
}

} // namespace

std::unique_ptr<GlScene> GlScene::Create() {
    // Plain new, because the constructor is private and make_unique could not reach it.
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
    // Quad 1 becomes 4, 5, 6, 6, 5, 7. The last of 256 quads starts at 1020 and ends at 1023, so
    // 16-bit indices have ample room.
    for (int quad = 0; quad < PARTICLE_CHUNK; ++quad) {
        const auto first = static_cast<uint16_t>(quad * 4);
        corners.insert(corners.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                       static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 1),
                                       static_cast<uint16_t>(first + 3)});
    }
    // The index buffer binding belongs to the vertex array, so the array is bound before it.
    glBindVertexArray(scene->_vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene->_quadIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(uint16_t)), corners.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    GlScene* installed = scene.get();
    // The callback holds a bare pointer. The scene lives on the heap, so handing its unique_ptr on
    // does not move it, and the destructor takes the callback out before anything else goes.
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

// Marks the program compiled before building it, so a refused one is not tried and logged again at
// every draw. Its id stays 0, which Use turns into null.
void GlScene::Compile(Program which) {
    GlProgram& program = _programs[static_cast<size_t>(which)];
    if (program.compiled) return;
    program.compiled = true;
    const SceneShaders sources = SceneShadersOf(which);
    const Result<uint32_t> built = BuildProgram(sources.vertex.c_str(), sources.fragment.c_str());
    if (!built) {
        log::Error("[Gl] The {} program does not build: {}", ProgramName(which), built.error);
        return;
    }
    const uint32_t id = *built;
    program.id = id;
    // A program has one of the two blocks at most, and the absent one gives GL_INVALID_INDEX. Both
    // go to binding point 0, the one the draws bind their chunk to.
    for (const char* block : {"Instances", "Particles"})
        if (const unsigned index = glGetUniformBlockIndex(id, block); index != GL_INVALID_INDEX)
            glUniformBlockBinding(id, index, 0);
    // A uniform the program lacks, or that its compiler dropped, gives -1, and GL ignores a value
    // sent to -1. That lets the draws set uTwoSided or uFogColor without asking which program they
    // have.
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

// Compiles at most one program a call, so the cost can be spread over frames. Refused programs
// count as compiled too, so the share still reaches 1.
float GlScene::WarmUp() {
    const auto cold = std::ranges::find(_programs, false, &GlProgram::compiled);
    if (cold != _programs.end()) Compile(static_cast<Program>(cold - _programs.begin()));
    const auto compiled = std::ranges::count(_programs, true, &GlProgram::compiled);
    return static_cast<float>(compiled) / static_cast<float>(PROGRAM_COUNT);
}

bool GlScene::WarmedUp() const {
    return std::ranges::all_of(_programs, &GlProgram::compiled);
}

// Returns null for a program that did not build, and the callers then skip their draw. The
// glUniform calls write to the program in use, so glUseProgram has to come before them.
GlScene::GlProgram* GlScene::Use(Program which, const RenderList& list) {
    Compile(which);
    GlProgram& program = _programs[static_cast<size_t>(which)];
    if (!program.id) return nullptr;
    if (_inUse != program.id) glUseProgram(program.id);
    _inUse = program.id;
    // A program keeps its values: the frame's go in once.
    if (program.frame == _frames) return &program;
    program.frame = _frames;
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, &list.view.viewProjection[0][0]);
    SetColor(program.fogColor, list.fogColor);
    // Sends the start and one over the span, so the shader only multiplies: fog from 20 to 60
    // gives 0.025, and a point 40 away is (40 - 20) * 0.025 = 0.5 fogged. The floor of 0.01 keeps
    // an empty or reversed span from dividing by zero or turning negative.
    glUniform2f(program.fogRange, list.fogStart, 1.0f / std::max(0.01f, list.fogEnd - list.fogStart));
    if (which == Program::Lit || which == Program::FacetedLit) {
        glUniform3f(program.lightDirection, list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
        SetColor(program.lightColor, list.lightColor);
        SetColor(program.skyAmbient, list.skyAmbient);
        SetColor(program.groundAmbient, list.groundAmbient);
        // Lights past the eighth are left out, in the list's order.
        const int count = std::min(static_cast<int>(list.pointLights.size()), MOST_POINT_LIGHTS);
        // The whole arrays go up, zeros included. The shader's loop stops at uPointCount, so it
        // never divides by the zero range of an unused entry.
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

// Sets all the state the batch depends on rather than trusting the batch before it, then makes one
// draw per chunk.
void GlScene::DrawBatch(const RenderList& list, size_t index) {
    // Qualified because inside the class the bare name means this method.
    const ostras::DrawBatch& batch = list.batches[index];
    GlProgram* program = Use(batch.program, list);
    if (!program || batch.instanceCount == 0 || batch.vertexCount == 0) return;
    // Goes with the culling below: when back faces show, the lit shader turns their normals toward
    // the eye.
    glUniform1i(program->twoSided, batch.twoSided ? 1 : 0);
    if (batch.twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    const bool additive = batch.program == Program::Additive;
    // Anything outside the opaque pass blends, even with an opaque program. Those write alpha 1,
    // so the blend still covers what lies behind.
    const bool blended = batch.pass != DrawPass::Opaque || additive || batch.program == Program::Transparent;
    if (blended) {
        glEnable(GL_BLEND);
        // Colours arrive already multiplied by alpha, hence GL_ONE for the source. At alpha 0.25
        // the picture behind keeps 0.75 of itself; an additive batch leaves all of it and adds on
        // top.
        glBlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (batch.pass == DrawPass::OnTop)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    // Blended surfaces test depth but do not write it, or they would hide others drawn after them
    // and farther away.
    glDepthMask(blended ? GL_FALSE : GL_TRUE);

    const GlMesh* mesh =
        batch.mesh >= 0 ? &Uploaded(list.meshes[static_cast<size_t>(batch.mesh)], IsFaceted(batch.program)) : nullptr;
    // glVertexAttribPointer records the buffer bound at that moment, so this bind must come before
    // the pointers below. A batch without a mesh reads the buffer of meshes drawn once.
    glBindBuffer(GL_ARRAY_BUFFER, mesh ? mesh->vertices : _onceBuffer);
    if (mesh) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices);
    const auto stride = static_cast<int>(VERTEX_FLOATS * sizeof(float));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    // A mesh drawn once is one instance whatever its length.
    glUniform1i(program->corners, mesh ? mesh->corners : 1 << 30);
    // The table's extra last entry lets index + 1 work for the last batch too.
    for (uint32_t chunk = _batchChunks[index]; chunk < _batchChunks[index + 1]; ++chunk) {
        // Binds a full chunk's bytes even when fewer instances are in it, since the range must
        // cover the block as the shader declares it. The count below limits what is drawn: 10
        // instances of 36 indices draw 360.
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, _uniformBuffer, static_cast<GLintptr>(_chunks[chunk].offset),
                          SCENE_CHUNK_BYTES);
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
    // The quads take their corners from gl_VertexID and their places from the uniform block, so no
    // vertex buffer is read.
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    // Mesh batches put their own index buffers into this vertex array, so the quads' has to be
    // bound again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIndices);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    size_t drawn = 0;
    for (size_t chunk = _particleChunks; chunk < _chunks.size(); ++chunk) {
        // Blending is chosen by a chunk's first particle, so alpha particles come first and a
        // chunk must end where they do. With 300 of them, chunks of 256 and 44 start at 0 and 256
        // and blend; the next starts at 300 and adds.
        const bool additive = drawn >= static_cast<size_t>(list.alphaParticles);
        glUniform1i(program->additive, additive ? 1 : 0);
        glBlendFunc(GL_ONE, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, _uniformBuffer, static_cast<GLintptr>(_chunks[chunk].offset),
                          PARTICLE_CHUNK_BYTES);
        glDrawElements(GL_TRIANGLES, static_cast<int>(_chunks[chunk].count) * 6, GL_UNSIGNED_SHORT, nullptr);
        drawn += _chunks[chunk].count;
        ++_stats.drawCalls;
    }
    // On-top batches may still follow, and DrawBatch sets the pointers without enabling them.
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
    // Binds both reading and drawing back to the caller's framebuffer, so what is drawn next lands
    // there.
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

bool GlScene::DrawsDirectly(int destination) const {
    // A window's framebuffer, or the multisampled frame a window draws into, has a depth buffer of its own: the
    // world goes straight in, with the samples it has.
    int depth = 0;
    // GL names the depth of the default framebuffer GL_DEPTH and that of a framebuffer object
    // GL_DEPTH_ATTACHMENT, and refuses one in place of the other.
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
    // Others draw between frames, with programs of their own.
    _inUse = 0;
    // Moves on before any program is used, so the stamps left by the last frame no longer match
    // and the values go in afresh.
    ++_frames;
    if (width <= 0 || height <= 0) return;
    int destination = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &destination);
    // Asks about the framebuffer bound for drawing, so it has to come before the scene's own
    // target is bound.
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
    // glClear obeys the depth mask and the scissor, so both are reset first; a mask left off would
    // keep the old depth.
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
        StageFrame(list);
        bool particlesDrawn = false;
        // Relies on the on-top batches standing last in the list: the first of them brings the
        // particles in, after the world whose depth they test against.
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
    // Leaves the state for flat, premultiplied drawing over the world, whichever batch came last.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace ostras
