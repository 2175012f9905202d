// Pictures loaded within a budget of time a frame: once spent, the rest wait for later frames
// (drawn as nothing meanwhile, not as a plain rectangle); a missing picture is no waiting one.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>

#include "backends/sdl/texture_cache.h"

namespace zv::test {
namespace {

TEST(TextureCache, PicturesBeyondAFramesBudgetWaitForTheNextFrames) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        std::string assets = std::string(ZORVATEL_SOURCE_DIR) + "/assets";
        TextureCache cache(renderer);
        cache.set_frame_budget(1e-9);  // spent by the first picture loaded
        cache.begin_frame();
        bool waiting = false;
        EXPECT_NE(cache.sprite(assets, "sprites/title.png", &waiting), nullptr);
        EXPECT_FALSE(waiting);
        EXPECT_EQ(cache.sprite(assets, "sprites/levelwall.png", &waiting), nullptr);
        EXPECT_TRUE(waiting) << "the budget is spent: it waits";
        waiting = false;
        EXPECT_NE(cache.sprite(assets, "sprites/title.png", &waiting), nullptr) << "loaded ones stay";
        EXPECT_FALSE(waiting);
        cache.begin_frame();
        EXPECT_NE(cache.sprite(assets, "sprites/levelwall.png", &waiting), nullptr) << "the next frame loads it";
        cache.begin_frame();
        EXPECT_EQ(cache.sprite(assets, "sprites/no_such_picture.png", &waiting), nullptr);
        EXPECT_FALSE(waiting) << "missing, not waiting";
        TextureCache unlimited(renderer);
        for (const char* name : {"sprites/title.png", "sprites/levelwall.png", "sprites/stick_base.png"})
            EXPECT_NE(unlimited.sprite(assets, name, &waiting), nullptr) << name;
        EXPECT_FALSE(waiting) << "without a budget everything loads at once (screenshots)";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace zv::test
