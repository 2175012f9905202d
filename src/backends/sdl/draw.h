// Drawing a World with SDL2: the world as the main camera sees it, then the UI canvas, fitted
// to the output with letterboxing (black bars) and drawn at the output's real pixel size.
// This header names no SDL type beyond a forward declaration, so the rest of the program
// can hold a renderer without including SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/letterbox.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zv {

class World;
class TextureCache;
class TextCache;

class Renderer2D {
public:
    // Draws into `renderer`, which it does not own and which must outlive it. The pictures and
    // fonts it loads belong to this renderer.
    explicit Renderer2D(SDL_Renderer* renderer);
    ~Renderer2D();
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    // Clears the output and draws one frame of the world, its canvas clear of the output's
    // safe insets (output pixels); does not present it. Pictures come from
    // world.platform().assets_folder, each loaded on first use.
    void draw(World& world, SafeInsets safe = {});
    // A window's frame: draws it, as draw() does, only when every picture it shows is loaded.
    // Otherwise it loads the missing ones within this frame's budget, draws nothing and returns
    // false (the picture on screen stays as it was). False too when a text of the frame waits
    // for a later one: do not show that frame. A frame also spends what is left of its budget
    // loading the pictures that were queued (queue_pictures), which the scenes to come use.
    bool draw_when_ready(World& world, SafeInsets safe = {});
    // Queues every picture of the assets folder's "sprites" folder for draw_when_ready.
    void queue_pictures(const std::string& assets_folder);
    // Before a window's first whole frame. ready_to_show: every picture the world shows is
    // loaded, every kind of picture was rehearsed and the texts are rendered (loads nothing).
    // prepare: rehearses a kind of picture, or loads pictures within the frame's budget (the
    // world's first), or renders the frame's texts out of sight; and leaves a plain frame.
    bool ready_to_show(const World& world);
    void prepare(World& world, SafeInsets safe = {});
    // Milliseconds a frame may spend loading pictures, and as many rendering new texts (0: no
    // limit, every one at once).
    void set_picture_budget(double ms);

private:
    // Loads the world's missing pictures within the frame's budget when `load`; true when none
    // is missing.
    bool pictures_ready(const World& world, bool load);
    void draw_loaded(World& world, SafeInsets safe);
    bool rehearse_one_kind();
    bool rehearsed_all() const;

    // A drawing in software (Mesa's llvmpipe) prepares its work for each new kind of picture
    // (pixel format, filtering) in the frame that first draws it, several milliseconds each:
    // the plain frames before the first whole one draw one kind each, a pixel large, out of
    // sight. The kinds done, by pixel format and filtering; the pictures still to look at.
    std::vector<std::pair<std::uint32_t, int>> rehearsed_;
    std::vector<SDL_Texture*> to_rehearse_;
    int shapes_rehearsed_ = 0;  // the plain rectangle, then a shape
    bool texts_rendered_ = false;  // by the last frame drawn out of sight

    SDL_Renderer* renderer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
};

// Renders one frame of the world into an offscreen picture of width x height pixels with
// SDL's software renderer (no display or video subsystem needed), the canvas clear of `safe`
// (pixels), and writes it as a PNG. Returns false and sets `reason` when it cannot.
bool screenshot(World& world, int width, int height, const std::string& path,
                std::string& reason, SafeInsets safe = {});

}  // namespace zv
