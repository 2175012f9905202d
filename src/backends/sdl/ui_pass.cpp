// The UI pass: each UI object's centre and size are in reference pixels (x right, y down),
// scaled by the letterbox. Per object: Image, SpriteRenderer, the stand-in picture of a
// button or stick that has none, then TextLabel and the button's label.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "backends/sdl/draw_context.h"
#include "backends/sdl/draw_primitives.h"
#include "backends/sdl/text_size.h"
#include "engine/ui.h"
#include "engine/ui_input.h"
#include "platform/components.h"
#include "platform/world.h"

namespace zv {

namespace {

constexpr float kDimmed = 0.5f;    // a button that is not interactive
constexpr float kPressed = 1.35f;  // a control held by the pointer

std::vector<const GameObject*> ui_objects_in_draw_order(const World& world) {
    std::vector<const GameObject*> objects;
    for (const auto& object : world.objects())
        if (object->active_in_scene() && object->get<UiRect>()) objects.push_back(object.get());
    std::stable_sort(objects.begin(), objects.end(), [](const auto* a, const auto* b) {
        int oa = ui_draw_order(*a), ob = ui_draw_order(*b);
        if (oa != ob) return oa < ob;
        return a->load_order() < b->load_order();
    });
    return objects;
}

// A rectangle of `size` reference pixels at the object's centre, turned by its z angle.
Quad ui_quad(const GameObject& object, Vec2 size, const Letterbox& box) {
    const Vec3& scale = object.transform.scale();
    Quad quad;
    quad.centre = box.to_output(ui_centre(object));
    quad.size = {size.x * std::fabs(scale.x) * box.scale, size.y * std::fabs(scale.y) * box.scale};
    quad.angle = -object.world_z_angle();
    quad.flip_x = scale.x < 0;
    quad.flip_y = scale.y < 0;
    return quad;
}

// Only `fill_amount` of the picture shows: its left part, or its bottom part when vertical.
void draw_image(const DrawContext& c, const Image& image, const Quad& frame, float shade) {
    float fill = std::clamp(image.fill_amount, 0.0f, 1.0f);
    if (fill <= 0) return;
    SDL_Texture* texture = c.picture(image.sprite);
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    SDL_Rect source{0, 0, tw, th};
    Vec2 size = frame.size;
    Vec2 offset;
    if (image.vertical) {
        size.y *= fill;
        offset.y = (frame.size.y - size.y) * 0.5f;
        source.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(th) * fill)));
        source.y = frame.flip_y ? 0 : th - source.h;
    } else {
        size.x *= fill;
        offset.x = -(frame.size.x - size.x) * 0.5f;
        source.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * fill)));
        source.x = frame.flip_x ? tw - source.w : 0;
    }
    draw_texture(c.renderer, texture, &source, sub_quad(frame, offset, size),
                 shaded(image.color, shade));
}

void draw_sprite(const DrawContext& c, const SpriteRenderer& sprite, float shade) {
    const GameObject& object = sprite.object();
    Quad quad = ui_quad(object, sprite.size, c.box);
    quad.size.x *= std::fabs(std::cos(object.transform.euler().y * kDegToRad));  // the bank
    draw_texture(c.renderer, c.picture(sprite.sprite), nullptr, quad, shaded(sprite.color, shade));
}

void draw_text(const DrawContext& c, const std::string& text, Color color, float font_size,
               TextAlign align, const Quad& frame, bool larger = false) {
    auto pixels_of = [&](float size) { return std::max(static_cast<int>(std::lround(size * c.box.scale)), 1); };
    float drawn_size = text_size_to_draw(font_size, larger, frame.size, [&](float tried) {
        RenderedText r = c.texts.text(c.assets_folder, text, pixels_of(tried), align);
        return Vec2{static_cast<float>(r.width), static_cast<float>(r.height)};
    });
    RenderedText rendered = c.texts.text(c.assets_folder, text, pixels_of(drawn_size), align);
    if (!rendered.texture) return;
    Vec2 size{static_cast<float>(rendered.width), static_cast<float>(rendered.height)};
    float dx = 0;
    if (align == TextAlign::Left) dx = (size.x - frame.size.x) * 0.5f;
    if (align == TextAlign::Right) dx = (frame.size.x - size.x) * 0.5f;
    Quad quad = sub_quad(frame, {dx, 0}, size);
    quad.flip_x = quad.flip_y = false;  // text reads the right way round
    draw_texture(c.renderer, rendered.texture, nullptr, quad, color);
}

// A button with no picture of its own: a framed, rounded panel.
void draw_button_panel(const DrawContext& c, const Quad& frame, float shade) {
    float radius = std::min(frame.size.x, frame.size.y) * 0.2f;
    fill_convex(c.renderer, rounded_rect_points(frame, radius),
                shaded({0.55f, 0.65f, 0.8f, 0.95f}, shade));
    float border = std::max(1.0f, 3 * c.box.scale);
    Quad inner = frame;
    inner.size = {frame.size.x - 2 * border, frame.size.y - 2 * border};
    fill_convex(c.renderer, rounded_rect_points(inner, radius - border),
                shaded({0.14f, 0.18f, 0.27f, 0.95f}, shade));
}

// The on-screen stick: a base disc (unless the object has its own picture) and the knob,
// pushed off centre by the deflection (up is positive, the screen's y grows down).
void draw_stick(const DrawContext& c, const Stick& stick, const Quad& frame, bool has_picture) {
    float base = std::min(frame.size.x, frame.size.y) * 0.5f;
    float knob = base * 0.45f;
    if (!has_picture) fill_convex(c.renderer, circle_points(frame.centre, base), {0.9f, 0.95f, 1, 0.22f});
    float travel = base - knob;
    Quad at = sub_quad(frame, {stick.horizontal() * travel, -stick.vertical() * travel}, {});
    fill_convex(c.renderer, circle_points(at.centre, knob), {0.95f, 0.97f, 1, 0.6f});
}

// The key focus: a bright frame just outside the button.
void draw_focus_ring(const DrawContext& c, const Quad& frame) {
    const float gap = 6 * c.box.scale, width = std::max(2.0f, 5 * c.box.scale);
    const Vec2 outer{frame.size.x + 2 * (gap + width), frame.size.y + 2 * (gap + width)};
    const Color colour{1, 0.84f, 0.2f, 1};
    const Vec2 half{(outer.x - width) * 0.5f, (outer.y - width) * 0.5f};
    const std::pair<Vec2, Vec2> bars[] = {{{0, -half.y}, {outer.x, width}},   // top
                                          {{0, half.y}, {outer.x, width}},    // bottom
                                          {{-half.x, 0}, {width, outer.y}},   // left
                                          {{half.x, 0}, {width, outer.y}}};   // right
    for (const auto& [offset, size] : bars)
        fill_convex(c.renderer, rounded_rect_points(sub_quad(frame, offset, size), 0), colour);
}

void draw_ui_object(const DrawContext& c, const World& world, const GameObject& object) {
    const Quad frame = ui_quad(object, object.get<UiRect>()->size, c.box);
    const float text_scale = std::fabs(object.transform.scale().y);
    const Button* button = object.get<Button>();
    float shade = 1;
    if (button && (!button->interactive || !button->enabled())) shade = kDimmed;
    else if (button && ui_input(world).pressed_control.get() == &object) shade = kPressed;

    const Image* image = object.get<Image>();
    const SpriteRenderer* sprite = object.get<SpriteRenderer>();
    bool has_picture = (image && image->enabled()) || (sprite && sprite->enabled());
    if (image && image->enabled()) draw_image(c, *image, frame, shade);
    if (sprite && sprite->enabled()) draw_sprite(c, *sprite, shade);
    if (button && !has_picture) draw_button_panel(c, frame, shade);
    if (const Stick* stick = object.get<Stick>(); stick && stick->enabled())
        draw_stick(c, *stick, frame, has_picture);
    if (const TextLabel* label = object.get<TextLabel>(); label && label->enabled())
        draw_text(c, label->text, label->color, static_cast<float>(label->font_size) * text_scale,
                  parse_align(label->align), frame, world.platform().larger_text);
    if (button && !button->label.empty()) {
        float size = std::clamp(frame.size.y / c.box.scale * 0.45f, 12.0f, 64.0f);
        draw_text(c, button->label, shaded({1, 1, 1, 1}, shade == kPressed ? 1 : shade), size,
                  TextAlign::Center, frame);
    }
    if (ui_input(world).key_focus.visible && ui_input(world).key_focus.focused.get() == &object)
        draw_focus_ring(c, frame);
}

}  // namespace

void draw_ui_pass(const DrawContext& context, const World& world) {
    for (const GameObject* object : ui_objects_in_draw_order(world))
        draw_ui_object(context, world, *object);
}

}  // namespace zv
