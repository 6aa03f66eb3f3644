/*
 * Measures texts and renders them to textures through SDL_ttf, opening a font size on first use
 * and keeping it until destruction. get stamps an entry with the current frame number; end_frame
 * advances that number and drops entries whose stamp has grown too old. A GL context must be
 * current when textures are made and when they are dropped.
 */
#include "frontend/text_cache.h"

#include <algorithm>
#include <stdexcept>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace lf {

namespace {

constexpr std::uint64_t keep_frames = 300;
constexpr int min_pixels = 6;
constexpr int max_pixels = 160;

}  // namespace

TextCache::TextCache(const std::filesystem::path& assets) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    const std::filesystem::path candidates[] = {assets / "fonts" / "DejaVuSans.ttf",
                                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    for (const auto& candidate : candidates) {
        if (std::filesystem::exists(candidate)) {
            file_ = candidate;
            break;
        }
    }
    if (file_.empty()) {
        // A constructor that throws gets no destructor call, so TTF_Init is undone here.
        TTF_Quit();
        throw std::runtime_error("no font: neither " + candidates[0].string() + " nor " +
                                 candidates[1].string() + " (package fonts-dejavu-core)");
    }
}

TextCache::~TextCache() {
    entries_.clear();
    // Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes after them.
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();
}

TTF_Font* TextCache::font(int pixels) {
    pixels = std::clamp(pixels, min_pixels, max_pixels);
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file_.c_str(), pixels);
    if (!f) throw std::runtime_error(file_.string() + ": " + TTF_GetError());
    fonts_.emplace(pixels, f);
    return f;
}

glm::vec2 TextCache::measure(const std::string& text, int pixels) {
    auto key = std::make_pair(text, pixels);
    if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
    int w = 0;
    int h = 0;
    TTF_Font* f = font(pixels);
    if (text.empty()) {
        // An empty text measures 0 wide but keeps the height of a line.
        h = TTF_FontHeight(f);
    } else {
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
    }
    // The canvas is laid out every frame; texts that change (a countdown) come and go.
    if (sizes_.size() >= max_sizes) sizes_.clear();
    const glm::vec2 size{static_cast<float>(w), static_cast<float>(h)};
    sizes_.emplace(std::move(key), size);
    return size;
}

const TextCache::Entry* TextCache::get(const std::string& text, int pixels) {
    if (text.empty()) return nullptr;
    // Clamped before the key is made, so requests for 200 and 300 pixels share one entry of 160.
    pixels = std::clamp(pixels, min_pixels, max_pixels);
    const auto key = std::make_pair(text, pixels);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        SDL_Surface* drawn =
            TTF_RenderUTF8_Blended(font(pixels), text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!drawn) return nullptr;
        // On a little-endian machine this format lies in memory as R, G, B, A bytes.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(drawn);
        if (!rgba) return nullptr;
        Entry entry;
        // Surface rows may be padded. GL counts the row length in pixels, hence the pitch over 4
        // bytes; it goes back to 0 afterwards because the setting would otherwise skew later
        // uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        entry.texture =
            gl::make_rgba_texture(rgba->w, rgba->h, static_cast<unsigned char*>(rgba->pixels));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        entry.size = {static_cast<float>(rgba->w), static_cast<float>(rgba->h)};
        SDL_FreeSurface(rgba);
        it = entries_.emplace(key, std::move(entry)).first;
    }
    it->second.used = frame_;
    return &it->second;
}

void TextCache::end_frame() {
    ++frame_;
    // An entry last used in frame 100 stays through frame 400 and goes at 401. A pointer from get
    // is good only until its entry is dropped.
    std::erase_if(entries_, [&](const auto& e) { return frame_ - e.second.used > keep_frames; });
}

}  // namespace lf
