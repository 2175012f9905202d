// The player leaves the game's window (another window takes the focus, the browser's page is
// hidden) and comes back: the real game, in process, in a window on SDL's dummy driver, its
// window events pushed as SDL sends them. In flight the game comes back paused under its
// settings menu and goes on only with RESUME; where a panel already waits, or on the menu, it
// carries on as it was.
#include <SDL2/SDL.h>

#include <cstdlib>

#include "app/game_app.h"
#include "app/game_loop.h"
#include "backends/sdl/sdl_app.h"
#include "engine/ui.h"
#include "support/game_in_process.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

SDL_Event window_event(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    return e;
}

class WindowedGame {
public:
    explicit WindowedGame(const std::string& scene) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        start_game_in_process(app, folder, scene);
        std::string error;
        if (!window.open("", error)) throw std::runtime_error("no window: " + error);
        loop = std::make_unique<GameLoop>(app, window);
        frames(30);
    }

    World& world() { return app.world(); }
    // Frames of 1/60 s of game time, as a steady loop gives them.
    void frames(int count) { frames_in_process(world(), count); }
    // One frame of the window's own loop, after these window events.
    void window_frame(std::initializer_list<SDL_WindowEventID> events = {}) {
        for (SDL_WindowEventID id : events) {
            SDL_Event e = window_event(id);
            SDL_PushEvent(&e);
        }
        loop->run_frame();
    }
    void tap_at(Vec2 at) { tap_in_process(world(), at); }
    void tap(const std::string& name) { tap_at(ui_centre(*world().find_object(name))); }
    void start_flying() {
        tap("start_button");
        frames(30);
        tap_at({360, 1000});  // the water
        frames(60);
    }
    bool shown(const std::string& name) { return world().find_object(name) != nullptr; }
    float aircraft_y() { return world().find_object("player")->position().y; }

    TempFolder folder;
    GameApp app;
    DesktopWindow window;
    std::unique_ptr<GameLoop> loop;
};

// Away and back by the desktop's focus, and by a browser's hidden page, whose two events
// reach the same frame: either way the flight waits under the settings menu until RESUME.
TEST(Away, TheFlightComesBackPausedUnderTheSettingsMenu) {
    const std::vector<std::vector<SDL_WindowEventID>> ways = {
        {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_MINIMIZED}, {SDL_WINDOWEVENT_HIDDEN}};
    for (const auto& away : ways) {
        WindowedGame g("1");
        g.window.pause_while_hidden(true);  // as the browser's page does
        g.start_flying();
        ASSERT_GT(g.world().time().time_scale, 0);
        SDL_WindowEventID back = away[0] == SDL_WINDOWEVENT_HIDDEN      ? SDL_WINDOWEVENT_SHOWN
                                 : away[0] == SDL_WINDOWEVENT_MINIMIZED ? SDL_WINDOWEVENT_RESTORED
                                                                        : SDL_WINDOWEVENT_FOCUS_GAINED;
        if (away[0] == SDL_WINDOWEVENT_HIDDEN) {
            g.window_frame({away[0], back});
        } else {
            g.window_frame({away[0]});
            g.window_frame();
            g.window_frame({back});
        }
        float y = g.aircraft_y();
        g.frames(180);  // three seconds with hands off the keys
        EXPECT_EQ(g.world().time().time_scale, 0) << away[0];
        ASSERT_TRUE(g.shown("menu_resume")) << away[0];
        EXPECT_FLOAT_EQ(g.aircraft_y(), y) << "the aircraft waited";
        g.tap("menu_resume");
        g.frames(60);
        EXPECT_GT(g.world().time().time_scale, 0);
        EXPECT_FALSE(g.shown("menu_resume"));
        EXPECT_GT(g.aircraft_y(), y + 1) << "and climbs again after RESUME";
    }
}

// A page over the game (a phone held sideways) covers the window: away as by a lost focus.
TEST(Away, ACoveredWindowIsAwayUntilUncoveredThenWaitsUnderTheSettingsMenu) {
    WindowedGame g("1");
    g.start_flying();
    ASSERT_GT(g.world().time().time_scale, 0);
    g.window.set_covered(true);
    g.window_frame();
    EXPECT_TRUE(g.window.paused()) << "covered";
    g.window_frame();
    g.window.set_covered(false);
    g.window_frame();
    EXPECT_FALSE(g.window.paused()) << "uncovered";
    float y = g.aircraft_y();
    g.frames(120);
    EXPECT_EQ(g.world().time().time_scale, 0);
    EXPECT_TRUE(g.shown("menu_resume"));
    EXPECT_FLOAT_EQ(g.aircraft_y(), y);
}

// Where a panel already waits for the player, or on the menu, nothing else opens.
TEST(Away, APanelOrTheMenuStaysAsItWas) {
    {
        WindowedGame g("1");
        g.start_flying();
        g.tap("settings_button");  // not yet open: the entries still unfold
        g.frames(30);
        g.window_frame({SDL_WINDOWEVENT_FOCUS_LOST});
        g.window_frame({SDL_WINDOWEVENT_FOCUS_GAINED});
        g.frames(60);
        EXPECT_EQ(g.world().time().time_scale, 0) << "an opening menu is open and paused";
        EXPECT_TRUE(g.shown("menu_quit"));
    }
    {
        WindowedGame g("1");
        g.start_flying();
        GameObject& bank = g.world().create_object("test bank");
        bank.tag = "wall";
        bank.transform.set_position(g.world().find_object("player")->position());
        bank.add<BoxCollider>().set_trigger(true);
        g.frames(60);
        ASSERT_TRUE(g.shown("death_panel"));
        g.window_frame({SDL_WINDOWEVENT_FOCUS_LOST});
        g.window_frame({SDL_WINDOWEVENT_FOCUS_GAINED});
        g.frames(60);
        EXPECT_TRUE(g.shown("death_panel"));
        EXPECT_FALSE(g.shown("menu_resume")) << "the settings menu stays shut over the death panel";
    }
    {
        WindowedGame g("menu");
        g.window_frame({SDL_WINDOWEVENT_FOCUS_LOST});
        g.window_frame({SDL_WINDOWEVENT_FOCUS_GAINED});
        g.frames(60);
        EXPECT_EQ(g.world().scene_index(), 0);
        EXPECT_GT(g.world().time().time_scale, 0);
        EXPECT_TRUE(g.shown("play_button"));
    }
}

}  // namespace
}  // namespace zv::test
