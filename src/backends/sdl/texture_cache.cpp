/*
 * Loads picture files into textures on first request and keeps them by name, failures included, so
 * a name is read from disk once. Direct requests and the queue of names go through the same lookup
 * and share one time budget per frame. New textures are also listed until the caller collects
 * them.
 */
#include "backends/sdl/texture_cache.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <SDL2/SDL_image.h>

#include "platform/log.h"

namespace zv {

namespace {

std::string picture_path(const std::string& assets_folder, const std::string& name) {
    std::filesystem::path path = assets_folder.empty()
                                     ? std::filesystem::path(name)
                                     : std::filesystem::path(assets_folder) / name;
    // A bare "sprites/ship" becomes "sprites/ship.png" unless a file of exactly that name exists.
    if (!path.has_extension() && !std::filesystem::exists(path)) path += ".png";
    return path.string();
}

TexturePtr smooth_texture(SDL_Renderer* renderer, SDL_Surface* surface) {
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    }
    return texture;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32));
    if (!pixel) return;
    SDL_FillRect(pixel.get(), nullptr, SDL_MapRGBA(pixel->format, 255, 255, 255, 255));
    white_.reset(SDL_CreateTextureFromSurface(renderer_, pixel.get()));
    // Blending lets a tint's alpha show through the plain rectangles drawn with this pixel.
    if (white_) SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
}

// A null result means either no picture or not yet; only `waiting` tells them apart, and it is
// never reset here, so the caller clears it first.
SDL_Texture* TextureCache::sprite(const std::string& assets_folder, const std::string& name, bool* waiting) {
    auto found = loaded_.find(name);
    if (found == loaded_.end()) {
        // Tested before the load starts, so one slow picture can overrun the budget, but the next
        // one waits.
        if (budget_ms_ > 0 && spent_ms_ >= budget_ms_) {
            if (waiting) *waiting = true;
            return nullptr;
        }
        auto start = std::chrono::steady_clock::now();
        found = loaded_.emplace(name, load(assets_folder, name)).first;
        // These are borrowed pointers; the map keeps ownership.
        if (found->second) fresh_.push_back(found->second.get());
        spent_ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    return found->second.get();
}

bool TextureCache::ensure(const std::string& assets_folder, const std::string& name) {
    bool waiting = false;
    sprite(assets_folder, name, &waiting);
    // A failed load counts as settled, since only a spent budget sets `waiting`.
    return !waiting;
}

void TextureCache::queue_folder(const std::string& assets_folder, const std::string& folder) {
    std::error_code error;
    std::vector<std::string> names;
    // With the error code given, a folder that cannot be opened yields no entries instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(assets_folder) / folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".png")
            names.push_back(folder + "/" + entry.path().filename().string());
    std::sort(names.begin(), names.end());  // the same order on every machine
    queued_.insert(queued_.end(), names.begin(), names.end());
}

// A name leaves the queue only once settled: one that meets a spent budget stays at the front for
// the next frame, while a missing file is dropped and does not block the rest. With no budget set,
// one call empties the queue.
bool TextureCache::load_queued(const std::string& assets_folder) {
    while (!queued_.empty() && ensure(assets_folder, queued_.front())) queued_.pop_front();
    return queued_.empty();
}

TexturePtr TextureCache::load(const std::string& assets_folder, const std::string& name) const {
    std::string path = picture_path(assets_folder, name);
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        notice("draw", "cannot load picture \"" + path + "\" (" + IMG_GetError() +
                           "), drawing a plain rectangle");
        return nullptr;
    }
    TexturePtr texture = smooth_texture(renderer_, surface.get());
    if (!texture)
        notice("draw", "cannot make a texture of \"" + path + "\" (" + SDL_GetError() +
                           "), drawing a plain rectangle");
    return texture;
}

}  // namespace zv
