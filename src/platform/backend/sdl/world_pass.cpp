// The world pass: world y points up, the screen's y down; the main camera's `size` is half the
// visible height in world units, centred on the camera object.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/sdl/draw_context.h"
#include "platform/backend/sdl/draw_primitives.h"
#include "platform/components.h"
#include "platform/world.h"

namespace zv {

namespace {

struct CameraView {
    Vec2 centre;                 // world units
    float pixels_per_unit = 1;   // reference pixels per world unit
};

CameraView view_of(const Camera& camera) {
    Vec3 p = camera.object().position();
    float half_height = camera.size > 0 ? camera.size : 1.0f;
    return {{p.x, p.y}, (kReferenceHeight * 0.5f) / half_height};
}

Vec2 to_reference(const CameraView& view, Vec3 world_point) {
    return {kReferenceWidth * 0.5f + (world_point.x - view.centre.x) * view.pixels_per_unit,
            kReferenceHeight * 0.5f - (world_point.y - view.centre.y) * view.pixels_per_unit};
}

std::vector<const SpriteRenderer*> sprites_in_draw_order(const World& world) {
    std::vector<const SpriteRenderer*> sprites;
    for (const auto& object : world.objects()) {
        if (!object->active_in_scene() || object->get<UiRect>()) continue;
        for (const auto& component : object->components())
            if (auto* sprite = dynamic_cast<const SpriteRenderer*>(component.get());
                sprite && sprite->enabled)
                sprites.push_back(sprite);
    }
    std::stable_sort(sprites.begin(), sprites.end(), [](const auto* a, const auto* b) {
        if (a->order != b->order) return a->order < b->order;
        return a->object().load_order() < b->object().load_order();
    });
    return sprites;
}

// Where a sprite lands on the output. World angles turn counter-clockwise, the screen's
// clockwise, so the z angle changes sign; the bank (y angle) narrows the width by |cos y|.
Quad world_sprite_quad(const SpriteRenderer& sprite, const CameraView& view, const Letterbox& box) {
    const GameObject& object = sprite.object();
    const Transform& t = object.transform;
    float bank = std::fabs(std::cos(t.euler().y * kDegToRad));
    float units_to_output = view.pixels_per_unit * box.scale;
    Quad quad;
    quad.centre = box.to_output(to_reference(view, object.position()));
    quad.size = {sprite.size.x * std::fabs(t.scale.x) * bank * units_to_output,
                 sprite.size.y * std::fabs(t.scale.y) * units_to_output};
    quad.angle = -object.world_z_angle();
    quad.flip_x = t.scale.x < 0;
    quad.flip_y = t.scale.y < 0;
    return quad;
}

}  // namespace

void draw_world_pass(const DrawContext& context, const World& world) {
    const Camera* camera = world.main_camera();
    if (!camera || !camera->object().active_in_scene()) return;
    CameraView view = view_of(*camera);
    for (const SpriteRenderer* sprite : sprites_in_draw_order(world))
        draw_texture(context.renderer, context.picture(sprite->sprite), nullptr,
                     world_sprite_quad(*sprite, view, context.box), sprite->color);
}

}  // namespace zv
