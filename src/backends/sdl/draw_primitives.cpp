/*
 * Turns quads, circles and polygons measured in output pixels into SDL draw calls. circle_points
 * and rounded_rect_points give outlines as points in order around the shape, the form fill_convex
 * needs to cut them into triangles, while draw_texture puts pictures on quads. Colours stay
 * floating point until to_sdl rounds them for drawing.
 */
#include "backends/sdl/draw_primitives.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

// Turns an offset in a frame that is turned `degrees` clockwise on screen (y down).
Vec2 turned(Vec2 offset, float degrees) {
    float a = degrees * kDegToRad;
    // With y growing downwards this turns clockwise: (1, 0) at 90 degrees becomes (0, 1), below
    // the centre.
    float c = std::cos(a), s = std::sin(a);
    return {offset.x * c - offset.y * s, offset.x * s + offset.y * c};
}

// Clamping first keeps the cast within a byte, and adding 0.5 rounds to nearest: 0.5 becomes 128,
// 1.2 becomes 255.
Uint8 channel(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

constexpr float kPi = 3.14159265358979f;

}  // namespace

Quad sub_quad(const Quad& parent, Vec2 offset, Vec2 size) {
    // The copy passes the parent's angle and flips on to the child.
    Quad quad = parent;
    Vec2 t = turned(offset, parent.angle);
    quad.centre = {parent.centre.x + t.x, parent.centre.y + t.y};
    quad.size = size;
    return quad;
}

SDL_Color to_sdl(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

Color shaded(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void draw_texture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                  const Quad& quad, Color tint) {
    if (!texture || quad.size.x <= 0 || quad.size.y <= 0 || tint.a <= 0) return;
    SDL_Color c = to_sdl(tint);
    // Both mods are state kept on the texture after the call, so every draw sets them, even for a
    // white tint.
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_FRect dest{quad.centre.x - quad.size.x * 0.5f, quad.centre.y - quad.size.y * 0.5f,
                   quad.size.x, quad.size.y};
    int flip = (quad.flip_x ? SDL_FLIP_HORIZONTAL : 0) | (quad.flip_y ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer, texture, source, &dest, quad.angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void fill_convex(SDL_Renderer* renderer, std::span<const SDL_FPoint> points, Color color) {
    if (points.size() < 3 || color.a <= 0) return;
    SDL_Color c = to_sdl(color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(points.size());
    for (SDL_FPoint p : points) vertices.push_back({p, c, {0, 0}});
    // A fan from the first point covers a convex outline.
    std::vector<int> indices;
    indices.reserve((points.size() - 2) * 3);
    // Four points give the triangles (0, 1, 2) and (0, 2, 3).
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    // Geometry without a texture takes the renderer's blend mode; without blending, a translucent
    // colour would overwrite what is below.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

// A radius of 50 gives 40 segments; up to 20 it stays at 16, and from 120 at 96. The first point
// is not repeated at the end.
std::vector<SDL_FPoint> circle_points(Vec2 centre, float radius) {
    // Enough segments that the outline looks round at any size.
    int segments = std::clamp(static_cast<int>(radius * 0.8f), 16, 96);
    std::vector<SDL_FPoint> points;
    points.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return points;
}

std::vector<SDL_FPoint> rounded_rect_points(const Quad& quad, float radius) {
    float hw = quad.size.x * 0.5f, hh = quad.size.y * 0.5f;
    // A larger radius would make the corner arcs overlap: a 40 x 20 quad allows at most 10.
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    // Corner centres in the quad's own frame, clockwise on screen from the top-right.
    const Vec2 corners[4] = {{hw - radius, -hh + radius}, {hw - radius, hh - radius},
                             {-hw + radius, hh - radius}, {-hw + radius, -hh + radius}};
    constexpr int kArcSteps = 6;
    std::vector<SDL_FPoint> points;
    points.reserve(4 * (kArcSteps + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // The arcs start at -90, 0, 90 and 180 degrees, matching the order of the corners. Each
        // includes both its ends, so the straight edges are simply the steps from one arc's last
        // point to the next arc's first, 28 points in all.
        float start = -kPi / 2 + static_cast<float>(corner) * kPi / 2;
        for (int step = 0; step <= kArcSteps; ++step) {
            float a = start + (kPi / 2) * static_cast<float>(step) / kArcSteps;
            Vec2 local{corners[corner].x + radius * std::cos(a),
                       corners[corner].y + radius * std::sin(a)};
            Vec2 t = turned(local, quad.angle);
            points.push_back({quad.centre.x + t.x, quad.centre.y + t.y});
        }
    }
    return points;
}

}  // namespace zv
