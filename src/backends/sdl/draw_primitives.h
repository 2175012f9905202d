// The shapes the world and UI passes are made of, in output pixels: textured quads (turned,
// mirrored, tinted) and filled convex polygons.
#pragma once

#include <span>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/math.h"

namespace zv {

// A rectangle on the output, turned about its centre.
struct Quad {
    Vec2 centre;       // output pixels
    Vec2 size;         // output pixels
    float angle = 0;   // degrees, clockwise on screen (SDL's sense)
    bool flip_x = false;
    bool flip_y = false;
};

// A rectangle inside `parent`: `offset` is its centre from the parent's centre in the parent's
// own (unturned) frame, in output pixels. It turns with the parent.
Quad sub_quad(const Quad& parent, Vec2 offset, Vec2 size);

SDL_Color to_sdl(Color c);
// rgb scaled by k, alpha kept: dimmed or brightened.
Color shaded(Color c, float k);

// Draws `source` of the texture (nullptr: all of it) onto the quad, tinted by `tint`.
void draw_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                  const Quad& quad, Color tint);
// Fills a convex polygon (points in order around it).
void fill_convex(SDL_Renderer* renderer, std::span<const SDL_FPoint> points, Color color);

std::vector<SDL_FPoint> circle_points(Vec2 centre, float radius);
// The outline of the quad with its corners rounded by `radius` output pixels.
std::vector<SDL_FPoint> rounded_rect_points(const Quad& quad, float radius);

}  // namespace zv
