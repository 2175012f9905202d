// The world pass: world y points up, the screen's y down; the main camera's `size` is half the
// visible height in world units, centred on the camera object moved by the camera's offset.
#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl/draw_context.h"
#include "backends/sdl/draw_primitives.h"
#include "engine/tile_layer.h"
#include "platform/components.h"
#include "platform/world.h"

namespace zv {

namespace {

struct CameraView {
    Vec2 centre;                 // world units
    float pixels_per_unit = 1;   // reference pixels per world unit
};

CameraView view_of(const World& world, const Camera& camera) {
    Vec3 p = world.draw_position(camera.object());
    float half_height = camera.size > 0 ? camera.size : 1.0f;
    return {{p.x + camera.offset.x + camera.shake.x, p.y + camera.offset.y + camera.shake.y},
            (kReferenceHeight * 0.5f) / half_height};
}

Vec2 to_reference(const CameraView& view, Vec3 world_point) {
    return {kReferenceWidth * 0.5f + (world_point.x - view.centre.x) * view.pixels_per_unit,
            kReferenceHeight * 0.5f - (world_point.y - view.centre.y) * view.pixels_per_unit};
}

// A sprite, a tile layer or a text in the world: what the world pass draws, in draw order.
struct Drawable {
    const Component* component;
    int order;
};

std::vector<Drawable> drawables_in_order(const World& world) {
    std::vector<Drawable> drawables;
    for (const auto& object : world.objects()) {
        if (!object->active_in_scene() || object->get<UiRect>()) continue;
        for (const auto& component : object->components()) {
            if (!component->enabled()) continue;
            if (auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get()))
                drawables.push_back({sprite, sprite->order});
            else if (auto* layer = dynamic_cast<const TileLayer*>(component.get()))
                drawables.push_back({layer, layer->order});
            else if (auto* label = dynamic_cast<const TextLabel*>(component.get()); label && label->world)
                drawables.push_back({label, label->order});
        }
    }
    std::stable_sort(drawables.begin(), drawables.end(), [](const Drawable& a, const Drawable& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.component->object().load_order() < b.component->object().load_order();
    });
    return drawables;
}

// What the camera shows: the canvas, and on an output taller than it the bands above and
// below, where the world goes on.
WorldRect visible_rect(const CameraView& view, const Letterbox& box) {
    float band = std::max(0.0f, box.top / box.scale);  // reference pixels above the canvas
    float half_w = kReferenceWidth * 0.5f / view.pixels_per_unit;
    float half_h = (kReferenceHeight * 0.5f + band) / view.pixels_per_unit;
    return {view.centre.x - half_w, view.centre.y - half_h, view.centre.x + half_w, view.centre.y + half_h};
}

// The layer's pictures that the camera sees; the land picture is cut so that its tiling runs on.
void draw_tile_layer(const DrawContext& context, const TileLayer& layer, const CameraView& view) {
    Vec3 origin = layer.object().position();
    SDL_Texture* land = context.picture(layer.land_sprite);
    SDL_Texture* shore = context.picture(layer.shore_sprite);
    SDL_Texture* corner = layer.corner_sprite.empty() ? nullptr : context.picture(layer.corner_sprite);
    int land_w = 1, land_h = 1;
    SDL_QueryTexture(land, nullptr, nullptr, &land_w, &land_h);
    float units_to_output = view.pixels_per_unit * context.box.scale;
    for (const TileQuad& tile : visible_tiles(layer, {origin.x, origin.y}, visible_rect(view, context.box))) {
        Quad quad;
        quad.centre = context.box.to_output(to_reference(view, {tile.centre.x, tile.centre.y, 0}));
        quad.size = {tile.size.x * units_to_output, tile.size.y * units_to_output};
        quad.flip_x = tile.mirrored;
        if (tile.kind == TileQuad::kShore) {
            draw_texture(context.renderer, shore, nullptr, quad, layer.color);
            continue;
        }
        if (tile.kind == TileQuad::kCorner) {
            quad.flip_y = tile.flipped;
            draw_texture(context.renderer, corner, nullptr, quad, layer.color);
            continue;
        }
        float width = static_cast<float>(land_w);
        SDL_Rect source{static_cast<int>(tile.source_left * width), 0,
                        std::max(1, static_cast<int>(std::lround(tile.source_width * width))), land_h};
        // Slightly larger than the cell, so that rounding leaves no seam between cells.
        quad.size.x += 1;
        quad.size.y += 1;
        draw_texture(context.renderer, land, &source, quad, layer.color);
    }
}

// A text on the river: its font size is in reference pixels, whatever the camera's zoom.
void draw_world_text(const DrawContext& context, const World& world, const TextLabel& label,
                     const CameraView& view) {
    int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(label.font_size) * context.box.scale)));
    RenderedText text = context.texts.text(context.assets_folder, label.text, pixels, parse_align(label.align));
    if (!text.texture) return;
    Quad quad;
    quad.centre = context.box.to_output(to_reference(view, world.draw_position(label.object())));
    quad.size = {static_cast<float>(text.width), static_cast<float>(text.height)};
    draw_texture(context.renderer, text.texture, nullptr, quad, label.color);
}

// Where a sprite lands on the output. World angles turn counter-clockwise, the screen's
// clockwise, so the z angle changes sign; the bank (y angle) narrows the width by |cos y|.
Quad world_sprite_quad(const World& world, const SpriteRenderer& sprite, const CameraView& view,
                       const Letterbox& box) {
    const GameObject& object = sprite.object();
    const Transform& t = object.transform;
    float bank = std::fabs(std::cos(t.euler().y * kDegToRad));
    float units_to_output = view.pixels_per_unit * box.scale;
    Quad quad;
    quad.centre = box.to_output(to_reference(view, world.draw_position(object)));
    quad.size = {sprite.size.x * std::fabs(t.scale().x) * bank * units_to_output,
                 sprite.size.y * std::fabs(t.scale().y) * units_to_output};
    quad.angle = -object.world_z_angle();
    quad.flip_x = t.scale().x < 0;
    quad.flip_y = t.scale().y < 0;
    return quad;
}

constexpr float kMaxCopiesAcross = 64;

// A picture repeated over the sprite's rectangle in copies `tile` units across, laid from the
// world's origin: the copies are clipped to the rectangle.
void draw_tiled(const DrawContext& context, const World& world, const SpriteRenderer& sprite,
                const CameraView& view) {
    const GameObject& object = sprite.object();
    Vec3 centre = world.draw_position(object);
    float half_w = sprite.size.x * std::fabs(object.transform.scale().x) * 0.5f;
    float half_h = sprite.size.y * std::fabs(object.transform.scale().y) * 0.5f;
    const Letterbox& box = context.box;
    Vec2 top_left = box.to_output(to_reference(view, {centre.x - half_w, centre.y + half_h, 0}));
    Vec2 bottom_right = box.to_output(to_reference(view, {centre.x + half_w, centre.y - half_h, 0}));
    SDL_Rect canvas;
    SDL_RenderGetClipRect(context.renderer, &canvas);
    // Rounded like the copies' edges, so two sprites side by side meet without a seam.
    int left = static_cast<int>(std::lround(top_left.x)), top = static_cast<int>(std::lround(top_left.y));
    SDL_Rect area{left, top, static_cast<int>(std::lround(bottom_right.x)) - left,
                  static_cast<int>(std::lround(bottom_right.y)) - top};
    SDL_Rect clip;
    if (!SDL_IntersectRect(&canvas, &area, &clip)) return;
    SDL_RenderSetClipRect(context.renderer, &clip);
    SDL_Texture* texture = context.picture(sprite.sprite);
    // Copies smaller than a few pixels would cost more than they show: one stretched picture.
    float t = std::max(sprite.tile, (half_w + half_h) / kMaxCopiesAcross);
    int first_row = static_cast<int>(std::floor((centre.y - half_h) / t));
    int first_column = static_cast<int>(std::floor((centre.x - half_w) / t));
    for (int row = first_row; static_cast<float>(row) * t < centre.y + half_h; ++row)
        for (int column = first_column; static_cast<float>(column) * t < centre.x + half_w; ++column) {
            float x = static_cast<float>(column) * t, y = static_cast<float>(row) * t;
            // Edges on whole pixels, shared with the neighbours: no seam between copies.
            Vec2 a = box.to_output(to_reference(view, {x, y + t, 0}));
            Vec2 b = box.to_output(to_reference(view, {x + t, y, 0}));
            Vec2 from{std::round(a.x), std::round(a.y)}, to{std::round(b.x), std::round(b.y)};
            Quad quad;
            quad.centre = {(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f};
            quad.size = {to.x - from.x, to.y - from.y};
            draw_texture(context.renderer, texture, nullptr, quad, sprite.color);
        }
    SDL_RenderSetClipRect(context.renderer, &canvas);
}

}  // namespace

void draw_world_pass(const DrawContext& context, const World& world) {
    const Camera* camera = world.main_camera();
    if (!camera || !camera->object().active_in_scene()) return;
    CameraView view = view_of(world, *camera);
    for (const Drawable& drawable : drawables_in_order(world)) {
        if (auto* layer = dynamic_cast<const TileLayer*>(drawable.component)) {
            draw_tile_layer(context, *layer, view);
            continue;
        }
        if (auto* label = dynamic_cast<const TextLabel*>(drawable.component)) {
            draw_world_text(context, world, *label, view);
            continue;
        }
        auto* sprite = static_cast<const SpriteRenderer*>(drawable.component);
        if (sprite->tile > 0) {
            draw_tiled(context, world, *sprite, view);
            continue;
        }
        draw_texture(context.renderer, context.picture(sprite->sprite), nullptr,
                     world_sprite_quad(world, *sprite, view, context.box), sprite->color);
    }
}

}  // namespace zv
