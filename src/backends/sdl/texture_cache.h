// Pictures from the assets folder, loaded once per renderer with SDL_image and kept until the
// renderer goes. A missing or unreadable file is reported once and drawn as a plain rectangle.
#pragma once

#include <string>
#include <unordered_map>

#include "backends/sdl/sdl_handles.h"

namespace zv {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);

    // The picture for a sprite name (a file name relative to the assets folder; ".png" is
    // tried when the name has no extension), or nullptr when there is none.
    SDL_Texture* sprite(const std::string& assets_folder, const std::string& name);
    // One white pixel: tinted and stretched, it draws plain rectangles.
    SDL_Texture* white() const { return white_.get(); }

private:
    TexturePtr load(const std::string& assets_folder, const std::string& name) const;

    SDL_Renderer* renderer_;
    TexturePtr white_;
    std::unordered_map<std::string, TexturePtr> loaded_;  // null entries: known missing
};

}  // namespace zv
