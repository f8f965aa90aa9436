/*
 * Paints a DrawList with one shader, in as few instanced draw calls as the order of the boxes
 * allows. Draw first uploads the changed parts of the text atlas, then Collect turns boxes into
 * instances and groups them into batches, and each batch is drawn with its own clip and pages.
 * Colours are premultiplied by alpha in the vertex shader, matching the icon pages and the blend
 * function. The caller binds the target and sets its viewport; Draw leaves blending on, and depth
 * testing and culling off.
 */
#include "host/gl/GlPainter.h"

#include <cmath>

#include <GLES3/gl3.h>

#include "base/Log.h"
#include "host/gl/GlShaders.h"

namespace ostras {
namespace {

// Each box is one instance, and its four corners come from gl_VertexID: 0 to 3 give (0,0), (1,0),
// (0,1) and (1,1), a triangle strip. Local coordinates are pixels from the centre of the box, with
// y downwards. A hard box 100 wide therefore reaches from -51 to 51, and its texture coordinates
// run slightly past the edges in proportion. The shape attribute holds radius, border width,
// softness and fill amount; the modes hold gradient, fill, texture and opacity. The last line
// flips y, since 0 is the top of the target here but clip space points up.
constexpr const char* VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec4 aRect;
layout(location = 1) in vec4 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aColor2;
layout(location = 4) in vec4 aBorder;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aModes;
uniform vec2 uViewport;
out vec2 vLocal;
out vec2 vUv;
flat out vec2 vHalf;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vBorder;
flat out vec4 vShape;
flat out vec4 vModes;

void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vec2 extent = aRect.zw * 0.5;
    // One pixel more all round for the smoothed edge, and the reach of a soft one.
    vec2 local = (corner * 2.0 - 1.0) * (extent + 1.0 + aShape.z);
    vec2 position = aRect.xy + extent + local;
    vLocal = local;
    vHalf = extent;
    vUv = aUv.xy + (local / aRect.zw + 0.5) * aUv.zw;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vColor2 = vec4(aColor2.rgb * aColor2.a, aColor2.a);
    vBorder = vec4(aBorder.rgb * aBorder.a, aBorder.a);
    vShape = aShape;
    vModes = aModes;
    gl_Position = vec4(position.x / uViewport.x * 2.0 - 1.0, 1.0 - position.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// The signed distance to the rounded box drives both edge and border. On a hard edge, coverage is
// 1 half a pixel inside, 0.5 on the outline and 0 half a pixel outside. A border of 2 pixels gives
// way to the fill around distance -2. Gradient 1 runs top to bottom, 2 left to right and 3
// outwards from the centre. Fill 1 keeps a share measured from the left, so 0.25 of a box 100 wide
// keeps 25 pixels, and fill 2 measures from the bottom. The result is premultiplied, so one factor
// scales all four channels.
constexpr const char* FRAGMENT_SHADER = R"(#version 300 es
precision highp float;
uniform sampler2D uGlyphs;
uniform sampler2D uIcons;
in vec2 vLocal;
in vec2 vUv;
flat in vec2 vHalf;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vBorder;
flat in vec4 vShape;
flat in vec4 vModes;
out vec4 outColor;

const float TURN = 6.2831853;

// How far a point lies outside a box with rounded corners, negative inside.
float RoundBox(vec2 p, vec2 extent, float radius) {
    vec2 q = abs(p) - extent + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    float radius = clamp(vShape.x, 0.0, min(vHalf.x, vHalf.y));
    float borderWidth = vShape.y;
    float softness = vShape.z;
    float fillAmount = vShape.w;
    int gradient = int(vModes.x + 0.5);
    int fill = int(vModes.y + 0.5);
    int texture_ = int(vModes.z + 0.5);
    float opacity = vModes.w;

    float distance = RoundBox(vLocal, vHalf, radius);
    float coverage = softness > 0.5 ? 1.0 - smoothstep(-0.5 * softness, 0.5 * softness, distance)
                                    : clamp(0.5 - distance, 0.0, 1.0);

    vec2 across = clamp(vLocal / (2.0 * vHalf) + 0.5, 0.0, 1.0);
    float t = gradient == 1 ? across.y : gradient == 2 ? across.x : gradient == 3 ? length(vLocal / vHalf) : 0.0;
    vec4 color = mix(vColor, vColor2, clamp(t, 0.0, 1.0));

    if (texture_ == 1) {
        float alpha = texture(uGlyphs, vUv).r;
        // Coverage blended in display space thins light text on a dark ground: lift it by the text's lightness.
        float lightness = dot(vColor.rgb / max(vColor.a, 0.001), vec3(0.2126, 0.7152, 0.0722));
        color *= pow(alpha, mix(1.0, 0.7, lightness));
    } else if (texture_ == 2) {
        color *= texture(uIcons, vUv);
    }

    if (borderWidth > 0.0) color = mix(vBorder, color, clamp(-0.5 - distance - borderWidth + 1.0, 0.0, 1.0));

    float kept = 1.0;
    if (fill == 1) {
        kept = clamp(fillAmount * 2.0 * vHalf.x - (vLocal.x + vHalf.x) + 0.5, 0.0, 1.0);
    } else if (fill == 2) {
        kept = clamp(fillAmount * 2.0 * vHalf.y - (vHalf.y - vLocal.y) + 0.5, 0.0, 1.0);
    } else if (fill == 3 && fillAmount < 1.0) {
        // The sweep's angle, from twelve o'clock clockwise, in turns; both of its edges smoothed by a pixel.
        float angle = atan(vLocal.x, -vLocal.y) / TURN;
        angle = angle < 0.0 ? angle + 1.0 : angle;
        float arc = length(vLocal) * TURN;
        kept = clamp((fillAmount - angle) * arc + 0.5, 0.0, 1.0);
        if (vLocal.y < 0.0) kept *= clamp(vLocal.x + 0.5, 0.0, 1.0);
    }
    outColor = color * (coverage * kept * opacity);
}
)";

void Copy(float (&to)[4], const Rect& rect) {
    to[0] = rect.x;
    to[1] = rect.y;
    to[2] = rect.width;
    to[3] = rect.height;
}

// Only alpha is clamped. The shader multiplies by it and blending subtracts it from one, so it
// must stay within 0 and 1.
void Copy(float (&to)[4], const Color& color) {
    to[0] = color.r;
    to[1] = color.g;
    to[2] = color.b;
    to[3] = Clamp01(color.a);
}

} // namespace

std::unique_ptr<GlPainter> GlPainter::Create(const std::filesystem::path& contentRoot) {
    std::unique_ptr<GlPainter> painter(new GlPainter(contentRoot));
    const Result<uint32_t> built = BuildProgram(VERTEX_SHADER, FRAGMENT_SHADER);
    if (!built) {
        log::Error("[Gl] The interface's shader does not build: {}", built.error);
        return nullptr;
    }
    const uint32_t program = painter->_program = *built;
    glUseProgram(program);
    // glUniform acts on the program in use, hence glUseProgram first. Units 0 and 1 are fixed here
    // once, and Draw must bind glyph pages to 0 and icon pages to 1.
    glUniform1i(glGetUniformLocation(program, "uGlyphs"), 0);
    glUniform1i(glGetUniformLocation(program, "uIcons"), 1);
    painter->_viewportUniform = glGetUniformLocation(program, "uViewport");

    glGenVertexArrays(1, &painter->_vertexArray);
    glGenBuffers(1, &painter->_buffer);
    glBindVertexArray(painter->_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, painter->_buffer);
    for (unsigned attribute = 0; attribute < 7; ++attribute) {
        glEnableVertexAttribArray(attribute);
        // A divisor of 1 moves each attribute on once per box instead of once per corner. The
        // vertex array remembers this; the pointers are left to Draw because they differ from
        // batch to batch.
        glVertexAttribDivisor(attribute, 1);
    }
    glBindVertexArray(0);

    // What a sampler reads while a batch has no page for it.
    glGenTextures(1, &painter->_blank);
    glBindTexture(GL_TEXTURE_2D, painter->_blank);
    uint32_t clear = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &clear);
    // The default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return painter;
}

GlPainter::~GlPainter() {
    if (!_glyphPages.empty()) glDeleteTextures(static_cast<int>(_glyphPages.size()), _glyphPages.data());
    glDeleteTextures(1, &_blank);
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteProgram(_program);
}

// Brings the glyph textures level with the atlas, one texture per page at the same index. Pages
// are visited in ascending order, so a missing texture is always the next to append.
void GlPainter::Upload(TextAtlas& atlas) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The pixels handed over are a rectangle inside a full page, so GL must step a whole page
    // width from one row to the next. A dirty rectangle at x = 10, y = 3 starts 3 * PAGE_SIZE + 10
    // bytes into the page, at one byte a pixel.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, TextAtlas::PAGE_SIZE);
    for (int page = 0; page < atlas.PageCount(); ++page) {
        if (page == static_cast<int>(_glyphPages.size())) {
            uint32_t texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, TextAtlas::PAGE_SIZE, TextAtlas::PAGE_SIZE, 0, GL_RED,
                         GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            _glyphPages.push_back(texture);
        }
        AtlasRect dirty = atlas.TakeDirty(page);
        if (dirty.IsEmpty()) continue;
        glBindTexture(GL_TEXTURE_2D, _glyphPages[page]);
        const uint8_t* pixels = atlas.GetPage(page).pixels.data();
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x, dirty.y, dirty.width, dirty.height, GL_RED, GL_UNSIGNED_BYTE,
                        pixels + static_cast<ptrdiff_t>(dirty.y) * TextAtlas::PAGE_SIZE + dirty.x);
    }
    // GlIcons::Draw may create a page during Collect, and its blank upload counts on tightly
    // packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Boxes keep the order of the list, because later ones blend over earlier ones; only neighbours
// share a batch. A batch has one clip, at most one glyph page and at most one icon page, and an
// untextured box fits either way. Under one clip, a plain box, a glyph on page 0, an icon on page
// 0 and a glyph on page 1 make two batches, the second starting at the last box.
void GlPainter::Collect(const DrawList& list, const TextAtlas& atlas) {
    _instances.clear();
    _batches.clear();
    Batch batch;
    const std::vector<Box>& boxes = list.Boxes();
    for (size_t index = 0; index < boxes.size(); ++index) {
        const Box& box = boxes[index];
        uint32_t clip = list.ClipOf(index);
        int glyphPage = -1;
        int iconPage = -1;
        Rect uv = box.uv;
        if (box.texture.kind == TextureKind::Glyphs) {
            // A box naming a page the atlas does not have is dropped, as there would be no texture
            // to bind for it.
            if (box.texture.id >= static_cast<uint32_t>(atlas.PageCount())) continue;
            glyphPage = static_cast<int>(box.texture.id);
        } else if (box.texture.kind == TextureKind::Icon) {
            // The longer side decides the size asked for, so the icon is not drawn too small for a
            // box that is not square.
            const GlIcons::Image* image = _icons.Find(box.texture.id, std::max(box.rect.width, box.rect.height));
            if (!image) continue;
            iconPage = image->page;
            // The box's coordinates are relative to the icon and are mapped into its spot on the
            // page. With a spot at 0.25 that is 0.125 wide, a box starting at 0.5 with width 0.5
            // gets 0.3125 and 0.0625.
            uv = {image->uv.x + box.uv.x * image->uv.width, image->uv.y + box.uv.y * image->uv.height,
                  box.uv.width * image->uv.width, box.uv.height * image->uv.height};
        }
        bool apart = clip != batch.clip || (glyphPage >= 0 && batch.glyphPage >= 0 && glyphPage != batch.glyphPage) ||
                     (iconPage >= 0 && batch.iconPage >= 0 && iconPage != batch.iconPage);
        // The count keeps an empty batch from being stored when the very first box already differs
        // from the defaults.
        if (batch.count > 0 && apart) {
            _batches.push_back(batch);
            // This box's instance has not been added yet, so the current size is the index it will
            // get: after three boxes, 3.
            batch = {.first = static_cast<uint32_t>(_instances.size())};
        }
        batch.clip = clip;
        if (glyphPage >= 0) batch.glyphPage = glyphPage;
        if (iconPage >= 0) batch.iconPage = iconPage;
        ++batch.count;

        Instance& instance = _instances.emplace_back();
        Copy(instance.rect, box.rect);
        Copy(instance.uv, uv);
        Copy(instance.color, box.color);
        Copy(instance.color2, box.gradient == Gradient::None ? box.color : box.color2);
        Copy(instance.border, box.borderColor);
        instance.shape[0] = std::max(0.0f, box.radius);
        instance.shape[1] = std::max(0.0f, box.borderWidth);
        instance.shape[2] = std::max(0.0f, box.softness);
        instance.shape[3] = Clamp01(box.fillAmount);
        // The modes travel as floats, and the shader rounds them back to whole numbers. The values
        // of the enumerators therefore have to match the numbers compared in the fragment shader.
        instance.modes[0] = static_cast<float>(box.gradient);
        instance.modes[1] = static_cast<float>(box.fill);
        instance.modes[2] = static_cast<float>(box.texture.kind == TextureKind::Glyphs ? 1 : iconPage >= 0 ? 2 : 0);
        instance.modes[3] = Clamp01(box.opacity);
    }
    if (batch.count > 0) _batches.push_back(batch);
}

void GlPainter::Draw(const DrawList& list, TextAtlas& atlas, int width, int height) {
    // Upload must come before Collect, which accepts any glyph page the atlas has and so relies on
    // a texture existing for each.
    Upload(atlas);
    Collect(list, atlas);
    // Counted before the early return, so a target without area still reports the boxes and
    // batches collected, though nothing is drawn.
    _stats = {.boxes = static_cast<int>(_instances.size()), .drawCalls = static_cast<int>(_batches.size())};
    if (_instances.empty() || width <= 0 || height <= 0) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The source factor is ONE because the colours already carry their alpha; multiplying again
    // would darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform2f(_viewportUniform, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)), _instances.data(),
                 GL_STREAM_DRAW);

    for (const Batch& batch : _batches) {
        const Rect& clip = list.Clips()[batch.clip];
        // Clip 0 stands for no clipping, so its rectangle is not applied.
        if (batch.clip == 0) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            // Whole pixels, and GL counts rows from the bottom.
            auto pixel = [](float value, int limit) {
                // Edges are rounded, not sizes, so two clips that share an edge meet without a gap
                // or an overlap. The clamp keeps them within the target.
                return static_cast<int>(Clamp(std::nearbyint(value), 0.0f, static_cast<float>(limit)));
            };
            int left = pixel(clip.x, width);
            int right = pixel(clip.Right(), width);
            int top = pixel(clip.y, height);
            int bottom = pixel(clip.Bottom(), height);
            glEnable(GL_SCISSOR_TEST);
            // In a target 720 high, a clip from 100 to 300 gives a scissor box starting at row 420
            // and 200 high.
            glScissor(left, height - bottom, right - left, bottom - top);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch.glyphPage >= 0 ? _glyphPages[batch.glyphPage] : _blank);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, batch.iconPage >= 0 ? _icons.Texture(batch.iconPage) : _blank);
        // OpenGL ES 3.0 cannot start an instanced draw at a later instance, so the pointers are
        // moved to the batch's first one instead. Each attribute is four floats, so attribute 2
        // begins 32 bytes into its instance.
        for (unsigned attribute = 0; attribute < 7; ++attribute) {
            auto offset = static_cast<uintptr_t>(batch.first * sizeof(Instance) + attribute * 4 * sizeof(float));
            glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset));
        }
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<int>(batch.count));
    }
    // A scissor left on would also cut later clears and draws. Unit 0 is made active again so that
    // texture uploads outside this method do not bind over unit 1.
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

} // namespace ostras
