// Pictures from the assets folder, loaded once per renderer with SDL_image and kept until the
// renderer goes. A missing or unreadable file is reported once and drawn as a plain rectangle.
// A window gives the loading a budget of time a frame: once a frame has spent it, pictures not
// loaded yet wait for the next frames (drawn then), so a new scene's first frame does not wait
// for all its pictures at once.
#pragma once

#include <string>
#include <unordered_map>

#include "backends/sdl/sdl_handles.h"

namespace zv {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);

    // The picture for a sprite name (a file name relative to the assets folder; ".png" is
    // tried when the name has no extension), or nullptr when there is none, or when it is not
    // loaded yet and this frame's budget is spent (then `waiting` is set, if given).
    SDL_Texture* sprite(const std::string& assets_folder, const std::string& name, bool* waiting = nullptr);

    // Milliseconds of loading a frame may spend (0, the default: no limit); a frame begins with
    // begin_frame().
    void set_frame_budget(double ms) { budget_ms_ = ms; }
    void begin_frame() { spent_ms_ = 0; }
    // One white pixel: tinted and stretched, it draws plain rectangles.
    SDL_Texture* white() const { return white_.get(); }

private:
    TexturePtr load(const std::string& assets_folder, const std::string& name) const;

    SDL_Renderer* renderer_;
    TexturePtr white_;
    std::unordered_map<std::string, TexturePtr> loaded_;  // null entries: known missing
    double budget_ms_ = 0;
    double spent_ms_ = 0;
};

}  // namespace zv
