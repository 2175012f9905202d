// What the world and UI passes draw with: the renderer, where the canvas sits on the output,
// and the picture and text caches.
#pragma once

#include <string>

#include "backends/sdl/letterbox.h"
#include "backends/sdl/text_cache.h"
#include "backends/sdl/texture_cache.h"

namespace zv {

class World;

struct DrawContext {
    SDL_Renderer* renderer;
    Letterbox box;
    TextureCache& textures;
    TextCache& texts;
    const std::string& assets_folder;

    // The sprite's picture, or the white pixel (a plain rectangle) when it has none, or
    // nullptr (drawn as nothing) while it waits to be loaded in a later frame.
    SDL_Texture* picture(const std::string& sprite) const {
        bool waiting = false;
        SDL_Texture* texture = sprite.empty() ? nullptr : textures.sprite(assets_folder, sprite, &waiting);
        if (waiting) return nullptr;
        return texture ? texture : textures.white();
    }
};

// Sprites of objects that are not UI, as the main camera sees them, sorted by draw order and
// then load order. Nothing without a main camera.
void draw_world_pass(const DrawContext& context, const World& world);

// UI objects (those with a UiRect) on the canvas, over the world, in draw order.
void draw_ui_pass(const DrawContext& context, const World& world);

}  // namespace zv
