// A window's frame waits for its pictures: a frame whose pictures are not all loaded draws
// nothing (the last whole picture stays on screen), and every picture of the game's folder
// loads in the frames' spare budget, so that the scenes to come find theirs loaded.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "backends/sdl/draw.h"
#include "backends/sdl/texture_cache.h"
#include "platform/components.h"
#include "support/probe.h"
#include "support/test_world.h"

namespace zv {
namespace {

// So small that the speed of the machine does not matter: the tests can count frames instead of
// measuring time.
constexpr double kOnePictureAFrame = 1e-9;  // spent by the first picture a frame loads

// Green stays 0 in the picture, so a drawn sprite cannot pass for the green that the tests fill
// the target with beforehand.
void write_png(const std::string& path, Uint8 red) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, red, 0, 0, 255));
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

// A software renderer on a 32x32 surface, and the pixel in its middle.
class Target {
public:
    // The renderer draws straight into the surface's pixels, so the surface has to exist first and
    // outlive it; the destructor frees them in the opposite order.
    Target() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    ~Target() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    SDL_Renderer* renderer() const { return renderer_; }
    // Writes the surface directly, past the renderer, to stand for the picture already on screen:
    // a 255 read back later means nothing was drawn over the middle.
    void fill(Uint8 green) { SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, green, 0, 255)); }
    Uint8 middle_green() {
        // SDL may hold draw commands back in a batch; without the flush the pixel read could be
        // older than the last draw.
        SDL_RenderFlush(renderer_);
        Uint8 r, g, b, a;
        // Row 16, column 16 is index 16 * 32 + 16 = 528. This counts on rows of exactly 32
        // four-byte pixels with no padding, so a change of the surface's size must change it too.
        SDL_GetRGBA(static_cast<Uint32*>(surface_->pixels)[16 * 32 + 16], surface_->format, &r, &g, &b, &a);
        return g;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

class PictureWait : public ::testing::Test {
public:
    void SetUp() override {
        // The folder must be there before the pictures are written, as IMG_SavePNG does not create
        // it.
        std::filesystem::create_directories(fixture.folder.file("sprites"));
        for (const char* name : {"a", "b", "c"}) write_png(fixture.folder.file(std::string("sprites/") + name + ".png"), 200);
        world().platform().assets_folder = fixture.folder.path();
        GameObject& camera = world().create_object("Main Camera");
        camera.tag = "MainCamera";
        camera.add<Camera>().size = 5;
    }
    World& world() { return *fixture.world; }
    // Only names the picture, relative to the assets folder; loading it is left to the drawer
    // under test.
    void sprite(const std::string& picture) {
        GameObject& object = world().create_object(picture);
        SpriteRenderer& sprite = object.add<SpriteRenderer>();
        sprite.sprite = picture;
        sprite.size = {1, 1};
    }

    test::TestWorld fixture{test::register_probe};
};

TEST_F(PictureWait, AFrameWithAPictureNotLoadedDrawsNothingUntilItIs) {
    sprite("sprites/a.png");
    sprite("sprites/b.png");
    Target target;
    Renderer2D drawer(target.renderer());
    drawer.set_picture_budget(kOnePictureAFrame);
    target.fill(255);
    EXPECT_FALSE(drawer.draw_when_ready(world())) << "b waits for the next frame";
    EXPECT_EQ(target.middle_green(), 255) << "nothing drawn over the last picture";
    EXPECT_TRUE(drawer.draw_when_ready(world()));
    EXPECT_EQ(target.middle_green(), 0) << "the whole frame, on the camera's background";
}

TEST_F(PictureWait, TheQueuedPicturesLoadInTheFramesSpareBudget) {
    std::ofstream(fixture.folder.file("sprites/notes.txt")) << "not a picture";
    Target target;
    TextureCache cache(target.renderer());
    cache.set_frame_budget(kOnePictureAFrame);
    cache.queue_folder(fixture.folder.path(), "sprites");
    cache.begin_frame();
    EXPECT_TRUE(cache.ensure(fixture.folder.path(), "sprites/b.png")) << "a picture the frame needs goes first";
    EXPECT_FALSE(cache.load_queued(fixture.folder.path())) << "the budget is spent";
    int frames = 1;
    // Frame 1's budget went on b, so the first check fails and frame 2 begins. That one loads one
    // of the two left, frame 3 the other, and the call that loads the last returns true with
    // frames at 3. The limit of 10 keeps a queue that never empties from hanging the test.
    for (; !cache.load_queued(fixture.folder.path()) && frames < 10; ++frames) cache.begin_frame();
    EXPECT_EQ(frames, 3) << "a and c, one a frame; b is in already; the text file is no picture";
    for (const char* name : {"sprites/a.png", "sprites/b.png", "sprites/c.png"}) EXPECT_TRUE(cache.has(name)) << name;
    EXPECT_FALSE(cache.has("sprites/notes.txt"));
}

TEST_F(PictureWait, TheFirstWholeFrameWaitsForItsPicturesAndTheirRehearsal) {
    sprite("sprites/a.png");
    Target target;
    Renderer2D drawer(target.renderer());
    drawer.set_picture_budget(kOnePictureAFrame);
    drawer.queue_pictures(world().platform().assets_folder);
    EXPECT_FALSE(drawer.ready_to_show(world())) << "nothing loaded yet";
    int frames = 0;
    for (; !drawer.ready_to_show(world()) && frames < 20; ++frames) {
        // Filled again on each pass, so that a 0 in the middle proves this very prepare drew, not
        // an earlier one.
        target.fill(255);
        drawer.prepare(world());
        EXPECT_EQ(target.middle_green(), 0) << "a plain frame";
    }
    EXPECT_GE(frames, 3) << "the plain rectangle, a shape and the picture's kind, a frame each";
    // Reaching 20 would mean the loop ran out of tries, not that the drawer became ready.
    EXPECT_LT(frames, 20);
}

}  // namespace
}  // namespace zv
