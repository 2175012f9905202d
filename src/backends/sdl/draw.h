// Drawing a World with SDL2: the world as the main camera sees it, then the UI canvas, fitted
// to the output with letterboxing (black bars) and drawn at the output's real pixel size.
// This header names no SDL type beyond a forward declaration, so the rest of the program
// can hold a renderer without including SDL.
#pragma once

#include <memory>
#include <string>

#include "backends/sdl/letterbox.h"

struct SDL_Renderer;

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
    // Milliseconds a frame may spend loading pictures, and as many rendering new texts (0: no
    // limit, every one at once).
    void set_picture_budget(double ms);

private:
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
