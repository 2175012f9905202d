// Pictures from the assets folder, loaded once per renderer with SDL_image and kept until the
// renderer goes. A missing or unreadable file is reported once and drawn as a plain rectangle.
// A window gives the loading a budget of time a frame: once a frame has spent it, pictures not
// loaded yet wait for the next frames, so that no frame waits for many pictures at once. Every picture of the game's folder can be queued to load in the
// frames' spare budget, so that the scenes to come find theirs loaded.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/sdl/sdl_handles.h"

namespace zv {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);

    // The picture for a sprite name (a file name relative to the assets folder; ".png" is
    // tried when the name has no extension), or nullptr when there is none, or when it is not
    // loaded yet and this frame's budget is spent (then `waiting` is set, if given).
    SDL_Texture* sprite(const std::string& assets_folder, const std::string& name, bool* waiting = nullptr);

    // True when the picture is loaded or known missing.
    bool has(const std::string& name) const { return loaded_.count(name) != 0; }
    // True when the picture is loaded or known missing; else loads it now if this frame's
    // budget allows, and tells whether it then is.
    bool ensure(const std::string& assets_folder, const std::string& name);
    // Queues every picture in `folder` (relative to the assets folder, e.g. "sprites"), named
    // as scenes name them ("sprites/ship.png").
    void queue_folder(const std::string& assets_folder, const std::string& folder);
    // Loads queued pictures while this frame's budget lasts; true once none is left.
    bool load_queued(const std::string& assets_folder);
    // The textures loaded since the last call, in the order they were.
    std::vector<SDL_Texture*> take_fresh() { return std::exchange(fresh_, {}); }
    bool has_fresh() const { return !fresh_.empty(); }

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
    std::deque<std::string> queued_;
    std::vector<SDL_Texture*> fresh_;
    double budget_ms_ = 0;
    double spent_ms_ = 0;
};

}  // namespace zv
