// Drawing: the main camera's view of the world (y up, sprites turned, mirrored and banked),
// the UI canvas over it, and letterboxing. Each case renders a screenshot offscreen, reads the
// PNG back and looks at pixels.
#include "backends/sdl/draw.h"
#include "backends/sdl/letterbox.h"
#include "backends/sdl/text_cache.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/draw_blend.h"
#include "engine/tile_layer.h"
#include "support/probe.h"
#include "support/test_world.h"

namespace zv {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBackground{0, 0, 0.5f, 1};
constexpr Color kBlack{0, 0, 0, 1};

// A screenshot read back into memory.
struct Picture {
    int width = 0, height = 0;
    std::vector<SDL_Color> pixels;

    SDL_Color at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Picture read_png(const std::string& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            picture.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
    }
    SDL_FreeSurface(rgba);
    return picture;
}

// A picture file for sprites: left half red, right half blue.
void write_red_blue_png(const std::string& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 8, 8}, right{8, 0, 8, 8};
    SDL_FillRect(surface, &left, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    SDL_FillRect(surface, &right, SDL_MapRGBA(surface->format, 0, 0, 255, 255));
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

bool near(SDL_Color got, Color want) {
    auto close = [](Uint8 value, float expected) {
        return std::abs(static_cast<int>(value) - static_cast<int>(expected * 255 + 0.5f)) <= 12;
    };
    return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
}

std::string describe(SDL_Color c) {
    return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

#define EXPECT_PIXEL(picture, x, y, color) \
    EXPECT_PRED2(near, (picture).at(x, y), color) << "at " << (x) << "," << (y) << " got " << describe((picture).at(x, y))

// A world seen by a camera of size 5 (ten units tall) centred at (3, 2). In a 360x640
// screenshot a world unit is 64 pixels and the camera centre is pixel (180, 320).
class DrawTest : public ::testing::Test {
public:
    void SetUp() override {
        world().platform().assets_folder = fixture.folder.path();
        GameObject& camera_object = world().create_object("Main Camera");
        camera_object.tag = "MainCamera";
        camera_object.transform.set_position(kCameraAt);
        Camera& camera = camera_object.add<Camera>();
        camera.size = 5;
        camera.background = kBackground;
    }

    World& world() { return *fixture.world; }

    SpriteRenderer& sprite(const std::string& name, Vec2 offset, Vec2 size, Color color) {
        GameObject& object = world().create_object(name);
        object.transform.set_position(kCameraAt + Vec3{offset.x, offset.y, 0});
        SpriteRenderer& renderer = object.add<SpriteRenderer>();
        renderer.size = size;
        renderer.color = color;
        return renderer;
    }

    GameObject& ui_object(const std::string& name, Vec2 centre, Vec2 size) {
        GameObject& object = world().create_object(name);
        object.transform.set_position({centre.x, centre.y, 0});
        object.add<UiRect>().size = size;
        return object;
    }

    Picture shot(int width = 360, int height = 640, SafeInsets safe = {}) {
        std::string path = fixture.folder.file("shot.png");
        std::string reason;
        EXPECT_TRUE(screenshot(world(), width, height, path, reason, safe)) << reason;
        return read_png(path);
    }

    static constexpr Vec3 kCameraAt{3, 2, 0};
    test::TestWorld fixture{test::register_probe};
};

TEST_F(DrawTest, ScreenshotHasTheAskedSizeAndTheCameraBackground) {
    Picture picture = shot();
    ASSERT_EQ(picture.width, 360);
    ASSERT_EQ(picture.height, 640);
    EXPECT_PIXEL(picture, 5, 5, kBackground);
    EXPECT_PIXEL(picture, 354, 634, kBackground);
}

TEST_F(DrawTest, SpritesLandWhereTheCameraSeesThem) {
    struct Case {
        Vec2 offset;  // from the camera, world units
        int x, y;     // expected pixel
    };
    // World y points up, so a positive offset lands above the centre.
    const Case cases[] = {{{0, 0}, 180, 320}, {{2, 0}, 308, 320}, {{-2, 0}, 52, 320},
                          {{0, 3}, 180, 128}, {{0, -3}, 180, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.y);
        GameObject& object = sprite("dot", c.offset, {0.5f, 0.5f}, kRed).object();
        Picture picture = shot();
        EXPECT_PIXEL(picture, c.x, c.y, kRed);
        EXPECT_PIXEL(picture, c.x + 24, c.y, kBackground);  // a quarter unit wide on each side
        object.set_active(false);
    }
}

TEST_F(DrawTest, HigherOrderDrawsOnTopAndLaterObjectsWinTies) {
    sprite("over", {-1, 0}, {1, 1}, kGreen).order = 3;
    sprite("under", {-1, 0}, {1, 1}, kRed).order = 2;
    sprite("first", {1, 0}, {1, 1}, kRed);
    sprite("second", {1, 0}, {1, 1}, kBlue);
    sprite("hidden", {0, 2}, {1, 1}, kWhite).set_enabled(false);
    sprite("switched off", {0, -2}, {1, 1}, kWhite).object().set_active(false);
    Picture picture = shot();
    EXPECT_PIXEL(picture, 116, 320, kGreen);
    EXPECT_PIXEL(picture, 244, 320, kBlue);
    EXPECT_PIXEL(picture, 180, 192, kBackground);
    EXPECT_PIXEL(picture, 180, 448, kBackground);
}

TEST_F(DrawTest, PicturesAreTurnedMirroredAndBanked) {
    write_red_blue_png(fixture.folder.file("halves.png"));
    struct Case {
        const char* what;
        Vec3 euler;
        float scale_x;
        // Expected colours at pixels (x, y).
        std::vector<std::tuple<int, int, Color>> pixels;
    };
    // The picture is 2 x 1 units: 128 x 64 pixels, red on its left, blue on its right.
    const Case cases[] = {
        {"plain", {}, 1, {{140, 320, kRed}, {220, 320, kBlue}, {180, 365, kBackground}}},
        {"mirrored", {}, -1, {{140, 320, kBlue}, {220, 320, kRed}}},
        // Counter-clockwise in the world: the right-hand end points up.
        {"turned 90", {0, 0, 90}, 1, {{180, 280, kBlue}, {180, 360, kRed}, {230, 320, kBackground}}},
        // A 60 degree bank halves the width: 64 pixels, from 148 to 212.
        {"banked 60", {0, 60, 0}, 1,
         {{160, 320, kRed}, {200, 320, kBlue}, {135, 320, kBackground}, {225, 320, kBackground}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer& s = sprite(c.what, {0, 0}, {2, 1}, kWhite);
        s.sprite = "halves.png";
        s.object().transform.set_euler(c.euler);
        Vec3 scale = s.object().transform.scale();
        s.object().transform.set_scale({c.scale_x, scale.y, scale.z});
        Picture picture = shot();
        for (auto [x, y, color] : c.pixels) EXPECT_PIXEL(picture, x, y, color);
        s.object().set_active(false);
    }
}

TEST_F(DrawTest, TiledPictureStaysWithTheWorldWhenItsObjectMoves) {
    write_red_blue_png(fixture.folder.file("rb.png"));
    // Fixed to the camera, covering its view: the river's surface.
    SpriteRenderer& water = sprite("water", {0, 0}, {12, 12}, kWhite);
    water.sprite = "rb.png";
    water.tile = 2;  // copies from x = 2 to 4: red on [2, 3), blue on [3, 4)
    GameObject& camera = *world().find_with_tag("MainCamera");
    water.object().set_parent(&camera);
    water.object().transform.set_position({});
    Picture before = shot();
    EXPECT_PIXEL(before, 180 + 16, 320, kBlue);
    EXPECT_PIXEL(before, 180 - 16, 320, kRed);
    camera.transform.set_position(camera.transform.position() + Vec3{1, 0, 0});  // the water moves with it
    Picture after = shot();
    EXPECT_PIXEL(after, 180 + 16, 320, kRed) << "the copy is laid from the world's origin";
    EXPECT_PIXEL(after, 180 + 16 - 64, 320, kBlue) << "the pattern moved a unit to the left";
}

TEST_F(DrawTest, CameraOffsetMovesTheViewNotTheCamera) {
    sprite("marker", {0, 2}, {0.5f, 0.5f}, kRed);
    world().main_camera()->offset = {0, 2};
    Picture picture = shot();
    EXPECT_PIXEL(picture, 180, 320, kRed) << "the view's middle is 2 units above the camera";
    EXPECT_EQ(world().find_with_tag("MainCamera")->position(), kCameraAt);
}

TEST_F(DrawTest, MissingPictureDrawsTheColourAndSaysSoOnce) {
    sprite("ghost", {0, 0}, {1, 1}, kGreen).sprite = "no_such_picture.png";
    testing::internal::CaptureStderr();
    Picture first = shot();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_PIXEL(first, 180, 320, kGreen);
    EXPECT_NE(said.find("no_such_picture.png"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

TEST_F(DrawTest, ImageFillShowsOnlyItsPart) {
    struct Case {
        bool vertical;
        int shown_x, shown_y, hidden_x, hidden_y;
    };
    // A 400 x 200 reference-pixel image at the canvas centre: 200 x 100 pixels here.
    const Case cases[] = {{false, 100, 320, 260, 320}, {true, 180, 350, 180, 290}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical ? "from the bottom" : "from the left");
        GameObject& object = ui_object("gauge", {360, 640}, {400, 200});
        Image& image = object.add<Image>();
        image.color = kWhite;
        image.fill_amount = 0.5f;
        image.vertical = c.vertical;
        Picture picture = shot();
        EXPECT_PIXEL(picture, c.shown_x, c.shown_y, kWhite);
        EXPECT_PIXEL(picture, c.hidden_x, c.hidden_y, kBackground);
        object.set_active(false);
    }
}

TEST_F(DrawTest, UiDrawsOverTheWorldInReferencePixels) {
    sprite("world", {0, 0}, {4, 4}, kRed).order = 100;
    GameObject& panel = ui_object("panel", {360, 640}, {100, 100});
    panel.add<Image>().color = kGreen;
    // The canvas's top-left corner is reference (0, 0), whatever the camera does.
    ui_object("corner", {50, 50}, {100, 100}).add<Image>().color = kBlue;
    Picture picture = shot();
    EXPECT_PIXEL(picture, 180, 320, kGreen);
    EXPECT_PIXEL(picture, 180, 360, kRed);
    EXPECT_PIXEL(picture, 25, 25, kBlue);
    EXPECT_PIXEL(picture, 60, 60, kBackground);
}

TEST_F(DrawTest, TextIsAlignedInsideItsRect) {
    struct Case {
        const char* align;
        bool ink_left, ink_right;
    };
    const Case cases[] = {{"left", true, false}, {"center", false, false}, {"right", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        GameObject& object = ui_object("label", {360, 640}, {600, 100});
        TextLabel& label = object.add<TextLabel>();
        label.text = "III";
        label.font_size = 60;
        label.color = kWhite;
        label.align = c.align;
        Picture picture = shot();
        // The rect spans pixels 30..330 across, 295..345 down; look for ink in three columns.
        auto ink_between = [&](int x0, int x1) {
            for (int y = 295; y < 345; ++y)
                for (int x = x0; x < x1; ++x)
                    if (near(picture.at(x, y), kWhite)) return true;
            return false;
        };
        EXPECT_EQ(ink_between(30, 80), c.ink_left);
        EXPECT_TRUE(ink_between(30, 330));
        EXPECT_EQ(ink_between(280, 330), c.ink_right);
        EXPECT_FALSE(ink_between(0, 30) || ink_between(330, 360));
        object.set_active(false);
    }
}

TEST_F(DrawTest, AWorldTextSitsOnItsObjectAndAPlainLabelStaysUnseen) {
    auto ink_near = [](const Picture& picture, int cx, int cy) {
        for (int y = cy - 20; y < cy + 20; ++y)
            for (int x = cx - 30; x < cx + 30; ++x)
                if (near(picture.at(x, y), kWhite)) return true;
        return false;
    };
    GameObject& hint = world().create_object("hint");
    hint.transform.set_position(kCameraAt + Vec3{0, 3, 0});  // three units above the centre
    TextLabel& text = hint.add<TextLabel>();
    text.text = "III";
    text.font_size = 60;
    text.color = kWhite;
    Picture unseen = shot();
    EXPECT_FALSE(ink_near(unseen, 180, 128)) << "a label without a UiRect is a behaviour's, not drawn";
    text.world = true;
    Picture seen = shot();
    EXPECT_TRUE(ink_near(seen, 180, 128));
    EXPECT_FALSE(ink_near(seen, 180, 320));
}

TEST_F(DrawTest, ButtonThatIsNotInteractiveIsDimmed) {
    GameObject& on = ui_object("on", {180, 640}, {300, 120});
    on.add<Button>();
    GameObject& off = ui_object("off", {540, 640}, {300, 120});
    off.add<Button>().interactive = false;
    Picture picture = shot();
    auto brightness = [](SDL_Color c) { return c.r + c.g + c.b; };
    SDL_Color lit = picture.at(90, 320);  // the middle of each panel
    SDL_Color dim = picture.at(270, 320);
    EXPECT_GT(brightness(lit), brightness(dim) + 60) << describe(lit) << " vs " << describe(dim);
}

TEST_F(DrawTest, SquareOutputHasBlackBarsAtTheSides) {
    // 1000 x 1000: the canvas is 562.5 pixels wide, from 218.75 to 781.25. A sprite wider
    // than the view stays inside it.
    sprite("wide", {0, 3}, {40, 1}, kRed);
    Picture picture = shot(1000, 1000);
    ASSERT_EQ(picture.width, 1000);
    EXPECT_PIXEL(picture, 100, 500, kBlack);
    EXPECT_PIXEL(picture, 210, 500, kBlack);
    EXPECT_PIXEL(picture, 228, 500, kBackground);
    EXPECT_PIXEL(picture, 772, 500, kBackground);
    EXPECT_PIXEL(picture, 790, 500, kBlack);
    EXPECT_PIXEL(picture, 900, 10, kBlack);
    EXPECT_PIXEL(picture, 500, 200, kRed);
    EXPECT_PIXEL(picture, 100, 200, kBlack);
    EXPECT_PIXEL(picture, 900, 200, kBlack);
}

TEST_F(DrawTest, TallOutputShowsMoreOfTheWorldAboveAndBelowAndKeepsTheUiOnTheCanvas) {
    // 360 x 780 (a 19.5:9 phone): the canvas is 360 x 640 from y 70 to 710. A world unit is
    // 64 pixels, so the camera sees 70 / 64 units further up and down.
    sprite("column", {0, 0}, {0.5f, 14}, kRed);
    // Banks of land on the left, one cell (a world unit) wide, for 40 units about the camera.
    GameObject& land = world().create_object("land");
    land.transform.set_position(kCameraAt + Vec3{0, -20, 0});  // columns centred: the first from x 0 to 1
    TileLayer& banks = land.add<TileLayer>();
    banks.map.rows.assign(40, "#.....");
    banks.cell = {1, 1};
    banks.color = kBlue;
    ui_object("top bar", {360, 20}, {720, 40}).add<Image>().color = kGreen;
    Picture picture = shot(360, 780);
    ASSERT_EQ(picture.height, 780);
    EXPECT_PIXEL(picture, 180, 5, kRed);      // the world above the canvas
    EXPECT_PIXEL(picture, 180, 775, kRed);    // and below it
    EXPECT_PIXEL(picture, 20, 360, kBlue);    // the banks in the canvas
    EXPECT_PIXEL(picture, 20, 5, kBlue);      // and on above and below it
    EXPECT_PIXEL(picture, 20, 775, kBlue);
    EXPECT_PIXEL(picture, 300, 5, kBackground);  // the camera's background, not black bands
    EXPECT_PIXEL(picture, 300, 775, kBackground);
    EXPECT_PIXEL(picture, 300, 75, kGreen);   // the UI where the canvas is
    EXPECT_PIXEL(picture, 300, 65, kBackground);  // not moved to the top of the output
}

TEST_F(DrawTest, SafeInsetsNarrowTheCanvasAndTheWorldFillsAroundIt) {
    // 360 x 640 with a 40-pixel gesture strip: the canvas is 337.5 x 600 from x 11.25, a world
    // unit 60 pixels, so the bank (world x 0 to 1, the camera at 3) lies from x 0 to 60.
    sprite("column", {0, 0}, {0.5f, 14}, kRed);
    GameObject& land = world().create_object("land");
    land.transform.set_position(kCameraAt + Vec3{0, -20, 0});
    TileLayer& banks = land.add<TileLayer>();
    banks.map.rows.assign(40, "#.....");
    banks.cell = {1, 1};
    banks.color = kBlue;
    ui_object("top bar", {360, 20}, {720, 40}).add<Image>().color = kGreen;
    Picture picture = shot(360, 640, {0, 0, 40, 0});
    EXPECT_PIXEL(picture, 180, 10, kGreen);   // the UI from the top of the narrowed canvas
    EXPECT_PIXEL(picture, 5, 10, kBlue);      // beside it the world, not black or the UI
    EXPECT_PIXEL(picture, 5, 300, kBlue);
    EXPECT_PIXEL(picture, 355, 300, kBackground);
    EXPECT_PIXEL(picture, 180, 630, kRed);    // the world in the strip below the canvas
}

TEST_F(DrawTest, ScreenshotToAnUnwritablePathSaysWhy) {
    std::string reason;
    EXPECT_FALSE(screenshot(world(), 36, 64, fixture.folder.file("no/such/folder/shot.png"), reason));
    EXPECT_NE(reason.find("shot.png"), std::string::npos) << reason;
}

// ---- drawing between physics steps ------------------------------------------------------------

// An aircraft climbing at 7 units per second in physics steps, a camera that follows it in its
// frame tick (as the flight's camera does) and a bank of posts standing still: a flight in
// miniature, seen at 32 pixels a unit (a frame at 144 Hz moves the bank 1.6 pixels).
struct Climb {
    GameObject* aircraft;
    GameObject* camera;
};

Climb climbing_flight(DrawTest& test, World& world) {
    GameObject* aircraft = &test.sprite("aircraft", {0, -3}, {0.5f, 0.5f}, kRed).object();
    for (int post = -10; post < 30; ++post)
        test.sprite("post", {2, static_cast<float>(post)}, {0.5f, 0.5f}, kGreen);
    GameObject* camera = world.find_with_tag("MainCamera");
    auto climber = std::make_unique<test::Probe>();
    climber->on_physics_hook = [aircraft](test::Probe& p) {
        aircraft->transform.set_position(aircraft->transform.position() + Vec3{0, 7 * p.delta_time(), 0});
    };
    climber->on_frame_hook = [aircraft, camera](test::Probe&) {
        Vec3 at = camera->transform.position();
        camera->transform.set_position({at.x, aircraft->transform.position().y + 3, at.z});
    };
    aircraft->add_component(std::move(climber));
    return {aircraft, camera};
}

// How many of a second's frames at `rate` of a climb under way repeat the frame before them.
int identical_frames_in_a_second(DrawTest& test, World& world, int rate) {
    climbing_flight(test, world);
    for (int frame = 0; frame < rate / 10; ++frame) world.step(1.0 / rate);  // under way
    std::vector<SDL_Color> last = test.shot(180, 320).pixels;
    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    int identical = 0;
    for (int frame = 1; frame < rate; ++frame) {
        world.step(1.0 / rate);
        std::vector<SDL_Color> now = test.shot(180, 320).pixels;
        if (std::equal(now.begin(), now.end(), last.begin(), same)) ++identical;
        last = std::move(now);
    }
    return identical;
}

class BlendRate : public DrawTest, public ::testing::WithParamInterface<int> {};

TEST_P(BlendRate, ClimbingFlightChangesEveryFrame) {
    EXPECT_EQ(identical_frames_in_a_second(*this, world(), GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(CommonRefreshRates, BlendRate, ::testing::Values(60, 120, 144));

TEST_F(DrawTest, BlendingLeavesTheSteppedPositionsToTheRules) {
    Climb flight = climbing_flight(*this, world());
    for (int frame = 0; frame < 7; ++frame) world().step(1.0 / 60);
    // 7 frames of 1/60 s hold 5 whole steps of 0.02 s: the rules see exactly those.
    EXPECT_NEAR(flight.aircraft->position().y, kCameraAt.y - 3 + 5 * 7 * 0.02f, 1e-4);
    float fraction = world().draw_fraction();
    EXPECT_NEAR(fraction, (7.0 / 60 - 5 * 0.02) / 0.02, 1e-3);
    // Drawing shows the aircraft and the camera the same part of a step behind.
    float behind = (1 - fraction) * 7 * 0.02f;
    EXPECT_NEAR(world().draw_position(*flight.aircraft).y, flight.aircraft->position().y - behind, 1e-4);
    EXPECT_NEAR(world().draw_position(*flight.camera).y, flight.camera->position().y - behind, 1e-4);
}

// Objects that stand still settle and are not looked at; one that moves again is blended again
// from its second frame with steps (the first has no earlier stepped position to blend from).
TEST_F(DrawTest, AnObjectThatStoodStillAndMovesAgainIsBlendedAgain) {
    climbing_flight(*this, world());
    GameObject& post = sprite("late_mover", {-2, 0}, {0.5f, 0.5f}, kWhite).object();
    bool moving = false;
    auto pusher = std::make_unique<test::Probe>();
    pusher->on_physics_hook = [&](test::Probe& p) {
        if (moving) post.transform.set_position(post.transform.position() + Vec3{0, 7 * p.delta_time(), 0});
    };
    world().create_object("pusher").add_component(std::move(pusher));
    for (int frame = 0; frame < 2 * DrawBlend::kSettleFrames; ++frame) world().step(1.0 / 60);
    moving = true;
    for (int frame = 0; frame < 3; ++frame) world().step(1.0 / 60);
    float behind = (1 - world().draw_fraction()) * 7 * 0.02f;
    EXPECT_NEAR(world().draw_position(post).y, post.position().y - behind, 1e-4);
}

TEST_F(DrawTest, JumpsAndFrameByFrameMovesAreDrawnWhereTheObjectIs) {
    GameObject& jumper = sprite("jumper", {0, 0}, {0.5f, 0.5f}, kRed).object();
    GameObject& bullet = sprite("bullet", {1, 0}, {0.1f, 0.1f}, kWhite).object();
    auto mover = std::make_unique<test::Probe>();
    int frames = 0;
    mover->on_physics_hook = [&](test::Probe&) {
        if (frames == 20)  // a respawn far up the river
            jumper.transform.set_position(jumper.transform.position() + Vec3{0, 30, 0});
    };
    mover->on_frame_hook = [&](test::Probe& p) {
        bullet.transform.set_position(bullet.transform.position() + Vec3{0, 10 * p.delta_time(), 0});
        ++frames;
    };
    jumper.add_component(std::move(mover));
    for (int frame = 0; frame < 22; ++frame) {
        world().step(1.0 / 60);
        if (frame < 6) continue;  // until the bullet has been seen moving between steps
        EXPECT_EQ(world().draw_position(bullet), bullet.position()) << "frame " << frame;
        EXPECT_EQ(world().draw_position(jumper), jumper.position()) << "frame " << frame;
    }
}

TEST(Font, TheGameShipsItsOwnWithItsLicence) {
    std::string assets = std::string(ZORVATEL_SOURCE_DIR) + "/assets";
    EXPECT_EQ(find_font_file(assets), assets + "/font.ttf") << "texts must not depend on a system font";
    std::ifstream licence(assets + "/font-LICENSE.txt");
    std::string text((std::istreambuf_iterator<char>(licence)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Bitstream Vera"), std::string::npos);
}

void expect_box(const Letterbox& box, const Letterbox& expected) {
    EXPECT_FLOAT_EQ(box.scale, expected.scale);
    EXPECT_FLOAT_EQ(box.left, expected.left);
    EXPECT_FLOAT_EQ(box.top, expected.top);
    EXPECT_FLOAT_EQ(box.width, expected.width);
    EXPECT_FLOAT_EQ(box.height, expected.height);
}

TEST(Letterbox, FitsTheCanvasCentred) {
    struct Case {
        int width, height;
        Letterbox expected;
    };
    const Case cases[] = {
        {720, 1280, {1, 0, 0, 720, 1280}},
        {360, 640, {0.5f, 0, 0, 360, 640}},
        {1000, 1000, {0.78125f, 218.75f, 0, 562.5f, 1000}},  // bars at the sides
        {720, 1600, {1, 0, 160, 720, 1280}},                 // bars above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        expect_box(Letterbox::fit(c.width, c.height), c.expected);
    }
}

// A phone's notch and gesture strip: the canvas fits within what the insets leave, centred
// there; insets that leave nothing are ignored.
TEST(Letterbox, KeepsTheCanvasClearOfTheSafeInsets) {
    struct Case {
        const char* what;
        int width, height;
        SafeInsets safe;
        Letterbox expected;
    };
    const Case cases[] = {
        {"a 9:16 screen with a gesture strip", 720, 1280, {0, 0, 64, 0}, {0.95f, 18, 0, 684, 1216}},
        {"notch and strip on a tall screen", 720, 1600, {100, 0, 60, 0}, {1, 0, 180, 720, 1280}},
        {"strips beside, on a wide one", 1600, 1280, {0, 40, 0, 60}, {1, 450, 0, 720, 1280}},
        {"insets larger than the screen", 720, 1280, {700, 0, 700, 0}, {1, 0, 0, 720, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_box(Letterbox::fit(c.width, c.height, c.safe), c.expected);
    }
}

// A touch lands where the canvas is drawn: the safe insets, in window points, move both.
TEST(Letterbox, TouchesFollowTheCanvasWithinTheSafeInsets) {
    // 360 x 640 points at two pixels each, a 32-point gesture strip: the canvas is 342 points
    // wide (to fit 608 high), from 9 points on the left.
    WindowGeometry geometry{360, 640, 720, 1280};
    geometry.safe = {0, 0, 32, 0};
    Letterbox drawn = geometry.letterbox();
    EXPECT_FLOAT_EQ(drawn.top + drawn.height, 1280 - 64);
    Vec2 bottom_left = geometry.to_reference({9, 608});
    EXPECT_NEAR(bottom_left.x, 0, 1e-3);
    EXPECT_NEAR(bottom_left.y, 1280, 1e-3);
}

TEST(Letterbox, MapsWindowPointsToReferencePixels) {
    // A 500 x 500 point window on a display with two pixels per point: 1000 x 1000 pixels,
    // so the canvas starts 218.75 pixels (109.375 points) from the left.
    WindowGeometry geometry{500, 500, 1000, 1000};
    Vec2 centre = geometry.to_reference({250, 250});
    EXPECT_FLOAT_EQ(centre.x, 360);
    EXPECT_FLOAT_EQ(centre.y, 640);
    Vec2 corner = geometry.to_reference({109.375f, 0});
    EXPECT_FLOAT_EQ(corner.x, 0);
    EXPECT_FLOAT_EQ(corner.y, 0);
}

}  // namespace
}  // namespace zv
