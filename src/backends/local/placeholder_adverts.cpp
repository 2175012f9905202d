/*
 * Builds the adverts out of ordinary world objects: a rectangle, a coloured image and text labels,
 * stacked by draw order. The banner is a single object, while the full-screen advert is a root
 * with its labels and close button as children. Closing only runs the caller's callback; taking
 * the advert off the screen is a separate call to remove_ui(). The caller keeps the returned
 * references for that and for changing the status line.
 */
#include "backends/local/placeholder_adverts.h"

#include <utility>

namespace zv::local_ads {

namespace {

// The full-screen advert uses this order for its backdrop, the next for its labels and the one
// after for its close button.
constexpr int kFullscreenOrder = 1000;
constexpr float kPixelsPerDp = 2;  // the 720-pixel-wide canvas stands for a 360 dp phone
constexpr Color kBannerColour{0.98f, 0.84f, 0.25f, 1};
constexpr Color kBannerText{0.1f, 0.1f, 0.1f, 1};
constexpr Color kBackdrop{0.06f, 0.06f, 0.1f, 0.97f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.7f, 0.7f, 0.75f, 1};

// The close button of a placeholder advert, bound by name like any scene button.
class LocalAdCloser : public Behaviour {
public:
    ZV_CLASS(LocalAdCloser)
    std::function<void()> on_close;
    void close() {
        if (on_close) on_close();
    }
};

const ClassInfo& LocalAdCloser::klass() {
    // The class and method names here must match the strings in the close button's on_click entry,
    // or the press won't find its handler.
    static const ClassInfo info =
        ClassBuilder<LocalAdCloser>("LocalAdCloser").method("close", &LocalAdCloser::close).build();
    return info;
}

GameObject& ui_object(World& world, const std::string& name, GameObject* parent, Vec2 at,
                      Vec2 size) {
    GameObject& object = world.create_object(name, parent);
    // For a child, the position is an offset from its parent, whose own position is its centre.
    object.transform.set_position({at.x, at.y, 0});
    object.add<UiRect>().size = size;
    return object;
}

void paint(GameObject& object, Color colour, int order) {
    Image& image = object.add<Image>();
    image.color = colour;
    image.order = order;
}

TextLabel& write(GameObject& object, const std::string& text, int font_size, Color colour,
                 int order) {
    TextLabel& label = object.add<TextLabel>();
    label.text = text;
    label.font_size = font_size;
    label.color = colour;
    label.order = order;
    return label;
}

// Works out the centre, not a corner, with y growing downwards: a banner 100 pixels high at the
// top has its centre at y = 50. Center, like a value outside the enum, leaves the switch for the
// middle of the screen.
Vec2 banner_centre(AdPosition position, Vec2 size) {
    float x = static_cast<float>(kReferenceWidth) / 2;
    switch (position) {
        case AdPosition::Top: return {x, size.y / 2};
        case AdPosition::Bottom: return {x, static_cast<float>(kReferenceHeight) - size.y / 2};
        case AdPosition::Center: break;
    }
    return {x, static_cast<float>(kReferenceHeight) / 2};
}

}  // namespace

// A banner drawn over the game, persistent across scene loads, taking the presses on it.
Ref<GameObject> make_banner(World& world, const std::string& text, AdPosition position,
                            AdSize size, int order) {
    // Sizes arrive in dp, so a 320x50 banner becomes 640x100 canvas pixels.
    Vec2 pixels{static_cast<float>(size.width) * kPixelsPerDp,
                static_cast<float>(size.height) * kPixelsPerDp};
    GameObject& banner =
        ui_object(world, "advert banner", nullptr, banner_centre(position, pixels), pixels);
    world.make_persistent(banner);
    banner.get<UiRect>()->blocks_pointer = true;
    paint(banner, kBannerColour, order);
    // One order above the banner's own colour, which would otherwise compete with the text. With
    // kBannerOrder that is 901, still under the full-screen advert.
    write(banner, text, 30, kBannerText, order + 1);
    return &banner;
}

// A full-screen advert: "ADVERT", what kind it is, a status line and a close button.
Fullscreen make_fullscreen(World& world, const std::string& kind, const std::string& status,
                           std::function<void()> on_close) {
    Vec2 screen{static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight)};
    GameObject& root = ui_object(world, "advert full screen", nullptr, {screen.x / 2, screen.y / 2},
                                 screen);
    world.make_persistent(root);
    // The root's rectangle covers the whole canvas, so presses beside the close button don't reach
    // the game underneath.
    root.get<UiRect>()->blocks_pointer = true;
    paint(root, kBackdrop, kFullscreenOrder);

    const int text_order = kFullscreenOrder + 1;
    write(ui_object(world, "advert title", &root, {0, -200}, {640, 110}), "ADVERT", 72, kWhite,
          text_order);
    write(ui_object(world, "advert kind", &root, {0, -60}, {640, 70}), kind, 44, kWhite, text_order);
    TextLabel& line = write(ui_object(world, "advert status", &root, {0, 40}, {640, 60}), status,
                            36, kWhite, text_order);
    write(ui_object(world, "advert note", &root, {0, 160}, {640, 60}),
          "Placeholder advert (local test service)", 28, kGrey, text_order);

    // Near the top right corner: on the 720-pixel-wide canvas the centre is at 360 + 250 = 610,
    // and half the width of 180 puts the right edge at 700, 20 pixels from the side.
    GameObject& close = ui_object(world, "advert close", &root, {250, -570}, {180, 80});
    paint(close, {0.3f, 0.3f, 0.36f, 1}, kFullscreenOrder + 2);
    Button& button = close.add<Button>();
    button.label = "Close";
    button.focus = button.back = true;  // Enter, Escape or a pad's A or B close it too
    button.on_click.push_back({&close, "LocalAdCloser", "close"});
    // The closer sits on the same object as the button, since the on_click entry names that object
    // as its target.
    close.add<LocalAdCloser>().on_close = std::move(on_close);
    return {&root, &line};
}

void remove_ui(World* world, Ref<GameObject>& ui) {
    // An empty reference or a null world removes nothing, but the reference is cleared either way,
    // so calling this twice does no harm.
    if (GameObject* object = ui.get(); object && world) world->remove(*object);
    ui.reset();
}

}  // namespace zv::local_ads
