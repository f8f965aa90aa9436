/*
 * Turns icon ids into spots on texture pages, drawing each icon from its SVG the first time a size
 * is wanted. Find rounds the size, looks in the cache and calls Draw on a miss; Draw checks the
 * name, rasterises the file, reserves a spot, premultiplies the pixels and uploads them. The index
 * of a texture is its page number, so the list of textures has to keep step with the shelves. A GL
 * context must be current for a miss and for the destructor.
 */
#include "host/gl/GlIcons.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "base/Log.h"
#include "base/ScopeExit.h"

namespace ostras {
namespace {

// A dash is allowed only straight after a letter or digit, and the last character must not be one:
// "arrow-left" passes, while "-a", "a--b", "a-" and the empty name fail. Dots and slashes fail
// too, so a name cannot lead out of the icon folder.
bool IsIconName(const std::string& name) {
    bool dashAllowed = false;
    for (char c : name) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!letter && !(c == '-' && dashAllowed)) return false;
        dashAllowed = letter;
    }
    return dashAllowed;
}

} // namespace

GlIcons::~GlIcons() {
    if (!_textures.empty()) glDeleteTextures(static_cast<int>(_textures.size()), _textures.data());
}

const GlIcons::Image* GlIcons::Find(IconId icon, float pixels) {
    // NaN is replaced first because it would pass through a clamp and has no defined conversion to
    // int. A size of 33 becomes ceil(8.25) * 4 = 36.
    float wanted = std::isnan(pixels) ? 1.0f : Clamp(pixels, 1.0f, static_cast<float>(LARGEST));
    int size = static_cast<int>(std::ceil(wanted / 4.0f)) * 4;
    uint64_t key = static_cast<uint64_t>(icon) << 32 | static_cast<uint32_t>(size);
    if (auto found = _images.find(key); found != _images.end()) return &found->second;
    // Failure is kept per icon, not per size: after one failed draw no new size is tried, though
    // sizes already drawn are still found above.
    if (_unreadable.contains(icon)) return nullptr;
    Image image;
    if (!Draw(icon, size, image)) {
        _unreadable[icon] = true;
        return nullptr;
    }
    // The map never moves its elements when it grows, so the pointer stays good while later icons
    // are added.
    return &_images.emplace(key, image).first->second;
}

bool GlIcons::Draw(IconId icon, int size, Image& image) {
    const std::string& name = IconName(icon);
    if (!IsIconName(name)) {
        log::Error("[Icons] \"{}\" is no icon name", name);
        return false;
    }
    std::filesystem::path file = _folder / (name + ".svg");
    std::ifstream stream(file, std::ios::binary);
    std::string svg((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (!stream.good() && !stream.eof()) svg.clear();
    SDL_Surface* drawn = nullptr;
    // The stream reads straight from the string's memory, so the string must live until the stream
    // is closed. The loader leaves the closing to this code.
    if (SDL_RWops* source = svg.empty() ? nullptr : SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()))) {
        drawn = IMG_LoadSizedSVG_RW(source, size, size);
        SDL_RWclose(source);
    }
    SDL_Surface* rgba = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    ScopeExit release([&] {
        if (rgba) SDL_FreeSurface(rgba);
        if (drawn) SDL_FreeSurface(drawn);
    });
    if (!rgba) {
        log::Error("[Icons] Cannot draw the icon {}: {}", file.string(), svg.empty() ? "no such file" : SDL_GetError());
        return false;
    }

    AtlasShelves::Spot spot = _shelves.Reserve(rgba->w, rgba->h);
    // Runs before the spot is checked, so that textures and pages agree in number even when the
    // icon gets no room.
    while (static_cast<int>(_textures.size()) < _shelves.PageCount()) {
        uint32_t texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Blank to begin with: the gaps between icons must stay transparent.
        std::vector<uint8_t> blank(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE * 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PAGE_SIZE, PAGE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _textures.push_back(texture);
    }
    if (spot.rect.IsEmpty()) return false;

    // Premultiplied, so that filtering between a coloured edge and the transparent outside darkens nothing.
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int row = 0; row < rgba->h; ++row) {
        const auto* source = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(row) * rgba->pitch;
        uint8_t* target = &pixels[static_cast<size_t>(row) * rgba->w * 4];
        for (int x = 0; x < rgba->w * 4; x += 4) {
            unsigned alpha = source[x + 3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
            // Alpha 255 leaves a channel unchanged, and alpha 0 makes it 0.
            for (int channel = 0; channel < 3; ++channel)
                target[x + channel] = static_cast<uint8_t>((source[x + channel] * alpha + 127) / 255);
            target[x + 3] = static_cast<uint8_t>(alpha);
        }
    }
    glBindTexture(GL_TEXTURE_2D, _textures[spot.page]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, spot.rect.x, spot.rect.y, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.data());
    // Turns pixels into fractions of the page: a spot at x = 256 starts at 0.25.
    constexpr float TEXEL = 1.0f / static_cast<float>(PAGE_SIZE);
    image = {.page = spot.page,
             .uv = {static_cast<float>(spot.rect.x) * TEXEL, static_cast<float>(spot.rect.y) * TEXEL,
                    static_cast<float>(spot.rect.width) * TEXEL, static_cast<float>(spot.rect.height) * TEXEL}};
    return true;
}

} // namespace ostras
