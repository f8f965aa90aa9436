/*
 * Finds and opens the font files, shapes text with HarfBuzz and draws glyphs with FreeType into
 * the atlas. Open loads each file into both libraries, so the glyph numbers that Shape returns are
 * the ones Rasterize loads. Sizes pass through Quarters on their way to either library, which
 * keeps measuring and drawing at the same size. The HarfBuzz buffer, the faces' current sizes, the
 * picture cache and the scratch layout are shared state that the calls change as they go.
 */
#include "engine/ui/paint/TextFonts.h"

#include <cstdlib>
#include <system_error>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb.h>

#include "base/Log.h"
#include "engine/ui/paint/TextLayout.h"

namespace ostras {
namespace {

struct FaceFile {
    const char* file;
    const char* package;
};

// In the order of FontFace.
constexpr FaceFile FACE_FILES[FONT_FACE_COUNT] = {
    {"Inter-Regular.otf", "fonts-inter"},
    {"Inter-Medium.otf", "fonts-inter"},
    {"Inter-SemiBold.otf", "fonts-inter"},
    {"Inter-Bold.otf", "fonts-inter"},
    {"LinLibertine_RB.otf", "fonts-linuxlibertine"},
};

// Looks directly in all the folders before walking any tree, so a file in a listed folder wins
// over one found deeper. An empty path means not found.
std::filesystem::path FindFile(const std::vector<std::filesystem::path>& folders, const char* name) {
    std::error_code error;
    for (const auto& folder : folders)
        if (std::filesystem::is_regular_file(folder / name, error)) return folder / name;
    for (const auto& folder : folders) {
        auto options = std::filesystem::directory_options::skip_permission_denied;
        for (std::filesystem::recursive_directory_iterator entry(folder, options, error), end; !error && entry != end;
             entry.increment(error))
            if (entry->path().filename() == name && entry->is_regular_file(error)) return entry->path();
        // A folder that is absent or cannot be read must not stop the search of the next one.
        error.clear();
    }
    return {};
}

// Whole quarter pixels, at least 1: a size of 13.3 gives 53, which is 13.25 pixels.
int Quarters(float size) {
    return std::max(1, static_cast<int>(std::nearbyint(size * 4.0f)));
}

// Counts from 1, which leaves 0 to mean a layout that belongs to no fonts.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

} // namespace

// The FreeType and HarfBuzz state. Each face remembers the size last set in either library, so
// that repeated calls at one size skip the setting.
struct TextFonts::Library {
    struct Face {
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;
        int ftQuarters = 0;
        int hbQuarters = 0;
    };

    FT_Library ft = nullptr;
    FT_Stroker stroker = nullptr;
    hb_buffer_t* buffer = nullptr;
    Face faces[FONT_FACE_COUNT];
    std::unordered_map<uint64_t, GlyphImage> images;
    TextLayout scratch;

    // Faces and stroker go before the FreeType library that they were made from. The null checks
    // matter when Open gives up halfway and destroys a partly filled Library.
    ~Library() {
        for (Face& face : faces) {
            if (face.hb) hb_font_destroy(face.hb);
            if (face.ft) FT_Done_Face(face.ft);
        }
        if (buffer) hb_buffer_destroy(buffer);
        if (stroker) FT_Stroker_Done(stroker);
        if (ft) FT_Done_FreeType(ft);
    }

    Face& SizedForFreeType(FontFace which, int quarters) {
        Face& face = faces[static_cast<int>(which)];
        if (face.ftQuarters != quarters) {
            // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel, so a
            // quarter pixel is 16 units: 53 quarters give 848, or 13.25 * 64.
            FT_Set_Char_Size(face.ft, 0, quarters * 16, 72, 72);
            face.ftQuarters = quarters;
        }
        return face;
    }

    hb_font_t* SizedForHarfBuzz(FontFace which, int quarters) {
        Face& face = faces[static_cast<int>(which)];
        if (face.hbQuarters != quarters) {
            // The same scale as for FreeType, so HarfBuzz positions come out in 64ths of a pixel,
            // which is why Shape and GlyphOf divide by 64.
            hb_font_set_scale(face.hb, quarters * 16, quarters * 16);
            face.hbQuarters = quarters;
        }
        return face.hb;
    }
};

TextFonts::TextFonts() : _library(std::make_unique<Library>()), _serial(NextSerial()) {}

TextFonts::~TextFonts() = default;

std::vector<std::filesystem::path> TextFonts::DefaultFolders() {
    std::vector<std::filesystem::path> folders = {"/usr/share/fonts/opentype/inter",
                                                  "/usr/share/fonts/opentype/linux-libertine", "/usr/share/fonts",
                                                  "/usr/local/share/fonts"};
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        folders.emplace_back(std::filesystem::path(data) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
        folders.emplace_back(std::filesystem::path(home) / ".fonts");
    }
    return folders;
}

std::unique_ptr<TextFonts> TextFonts::Open(const std::vector<std::filesystem::path>& folders) {
    std::filesystem::path paths[FONT_FACE_COUNT];
    std::string missing;
    // Goes through all the faces before failing, so that one message can list everything to
    // install.
    for (int face = 0; face < FONT_FACE_COUNT; ++face) {
        paths[face] = FindFile(folders, FACE_FILES[face].file);
        if (paths[face].empty())
            missing += fmt::format("{}{} (package {})", missing.empty() ? "" : ", ", FACE_FILES[face].file,
                                   FACE_FILES[face].package);
    }
    if (!missing.empty()) {
        std::string searched;
        for (const auto& folder : folders) searched += (searched.empty() ? "" : ", ") + folder.string();
        log::Error("[Text] Missing fonts {}; looked in {}", missing, searched.empty() ? "no folder" : searched);
        return nullptr;
    }

    // The constructor is private, so make_unique cannot call it. From here on, an early return
    // frees whatever was opened through the destructors.
    std::unique_ptr<TextFonts> fonts(new TextFonts());
    Library& library = *fonts->_library;
    if (FT_Init_FreeType(&library.ft) != 0 || FT_Stroker_New(library.ft, &library.stroker) != 0) {
        log::Error("[Text] FreeType does not start");
        return nullptr;
    }
    library.buffer = hb_buffer_create();
    for (int face = 0; face < FONT_FACE_COUNT; ++face) {
        std::string path = paths[face].string();
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
        if (FT_New_Face(library.ft, path.c_str(), 0, &library.faces[face].ft) != 0 || !blob) {
            if (blob) hb_blob_destroy(blob);
            log::Error("[Text] The font {} cannot be read", path);
            return nullptr;
        }
        hb_face_t* hbFace = hb_face_create(blob, 0);
        library.faces[face].hb = hb_font_create(hbFace);
        // The font holds its own reference to the face, and the face to the blob, so both local
        // references can be dropped here.
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
    }
    return fonts;
}

float TextFonts::QuantizeSize(float size) {
    return static_cast<float>(Quarters(size)) / 4.0f;
}

// Scales the font's design units directly, without touching the size set in FreeType. In a face of
// 1000 units per em, an ascender of 900 at 16 pixels gives 14.4. FreeType's descender is negative
// below the baseline, hence the sign change.
FontMetrics TextFonts::Metrics(FontFace face, float size) const {
    FT_Face ft = _library->faces[static_cast<int>(face)].ft;
    float scale = QuantizeSize(size) / static_cast<float>(ft->units_per_EM);
    return {.ascender = static_cast<float>(ft->ascender) * scale,
            .descender = -static_cast<float>(ft->descender) * scale,
            .lineHeight = static_cast<float>(ft->height) * scale};
}

void TextFonts::Shape(FontFace face, float size, std::string_view text, size_t start, size_t length,
                      std::vector<ShapedGlyph>& glyphs) {
    if (length == 0) return;
    hb_font_t* font = _library->SizedForHarfBuzz(face, Quarters(size));
    hb_buffer_t* buffer = _library->buffer;
    hb_buffer_clear_contents(buffer);
    // The whole text goes in as context, with only the given range to be shaped; clusters
    // therefore count bytes from the start of `text`, not from `start`.
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(start),
                       static_cast<int>(length));
    // Set before the guess, which fills in only what is unset: script and language are guessed,
    // the direction stays left to right.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // HarfBuzz offsets point up and the screen's y points down, so the vertical offset changes
    // sign.
    for (unsigned i = 0; i < count; ++i)
        glyphs.push_back({.glyph = infos[i].codepoint,
                          .cluster = infos[i].cluster,
                          .advance = static_cast<float>(positions[i].x_advance) / 64.0f,
                          .offset = {static_cast<float>(positions[i].x_offset) / 64.0f,
                                     -static_cast<float>(positions[i].y_offset) / 64.0f}});
}

ShapedGlyph TextFonts::GlyphOf(FontFace face, float size, char32_t character) {
    hb_font_t* font = _library->SizedForHarfBuzz(face, Quarters(size));
    hb_codepoint_t glyph = 0;
    // A character that the face lacks leaves glyph 0, the font's own missing-glyph picture.
    hb_font_get_nominal_glyph(font, character, &glyph);
    return {.glyph = glyph, .advance = static_cast<float>(hb_font_get_glyph_h_advance(font, glyph)) / 64.0f};
}

const GlyphImage& TextFonts::Rasterize(FontFace face, float size, uint32_t glyph, float outline) {
    int quarters = Quarters(size);
    // Capped at 255 quarters to fit its eight bits of the key. Any outline above zero counts as at
    // least one quarter.
    int outlineQuarters = outline > 0.0f ? std::min(255, Quarters(outline)) : 0;
    // The glyph takes bits 0 to 31, the size 32 to 47, the outline 48 to 55 and the face the bits
    // above, so a plain glyph and its outlined form are separate entries.
    uint64_t key = static_cast<uint64_t>(glyph) | static_cast<uint64_t>(quarters & 0xFFFF) << 32 |
                   static_cast<uint64_t>(outlineQuarters) << 48 | static_cast<uint64_t>(face) << 56;
    // The entry is made before drawing, so a glyph that fails keeps an empty spot and is not tried
    // again. References into the map survive later insertions, so callers may hold one image while
    // asking for another.
    auto [found, added] = _library->images.try_emplace(key);
    GlyphImage& image = found->second;
    if (!added) return image;

    // Light hinting snaps only vertically: stems stay sharp and the shapes and advances stay the shaper's.
    FT_Face ft = _library->SizedForFreeType(face, quarters).ft;
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return image;
    FT_Glyph picture = nullptr;
    if (FT_Get_Glyph(ft->glyph, &picture) != 0) return image;
    if (outlineQuarters > 0) {
        FT_Stroker_Set(_library->stroker, outlineQuarters * 16, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
        // Takes the outside border, which gives a filled shape grown all round, not a hollow ring.
        // The stroker's radius is in 64ths of a pixel too.
        FT_Glyph_StrokeBorder(&picture, _library->stroker, 0, 1);
    }
    // On success the bitmap replaces the outline in `picture` and the outline is freed, so the one
    // FT_Done_Glyph below serves both results.
    if (FT_Glyph_To_Bitmap(&picture, FT_RENDER_MODE_LIGHT, nullptr, 1) == 0) {
        auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(picture);
        int width = static_cast<int>(bitmap->bitmap.width);
        int height = static_cast<int>(bitmap->bitmap.rows);
        image.left = bitmap->left;
        image.top = bitmap->top;
        // A glyph with nothing to draw, such as a space, ends with an empty spot and no warning.
        if (width > 0 && height > 0) {
            image.spot = _atlas.Reserve(width, height);
            if (image.spot.rect.IsEmpty())
                log::Warning("[Text] Glyph {} at {} px is too large for the atlas", glyph, QuantizeSize(size));
            else
                _atlas.Write(image.spot, bitmap->bitmap.buffer, bitmap->bitmap.pitch);
        }
    }
    FT_Done_Glyph(picture);
    return image;
}

Vec2 TextFonts::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
    TextLayout& layout = _library->scratch;
    layout._text.assign(text);
    layout._style = style;
    layout._area = {maxWidth, UNBOUNDED};
    layout._fontsSerial = 0; // what the scratch holds is no layout to reuse
    // Without rasterizing, so that measuring puts nothing into the atlas.
    layout.Compute(*this, false);
    return layout.Size();
}

} // namespace ostras
