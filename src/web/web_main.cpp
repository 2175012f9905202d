// Zorvatel in a web browser: the same game as the desktop's, one frame per display refresh.
// The page (web/) mounts the browser's lasting storage at /save before this runs and
// preloads the menu's scenes and assets at /game; a level's files come when it is first
// asked for (the page's Module.sceneReady fetches them).
#include <emscripten.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/game_app.h"
#include "app/game_loop.h"
#include "backends/sdl/sdl_app.h"
#include "harness/automation.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/world.h"
#include "web/frame_costs.h"
#include "world/tilt.h"

namespace {

struct WebGame {
    zv::GameApp app;
    zv::DesktopWindow window;
    std::unique_ptr<zv::GameLoop> loop;
    std::optional<zv::Vec3> motion;  // the device's latest acceleration in g, once one came
    zv::FrameCosts costs;
    bool first_frame_told = false;  // the page times its loading up to the first frame
};

WebGame* game = nullptr;

// Saves live in memory until copied to the browser's storage; the page batches the copies.
void persist_saves() { EM_ASM(if (Module.persistSaves) Module.persistSaves();); }

void report(const std::string& message) {
    std::fprintf(stderr, "zorvatel: %s\n", message.c_str());
    EM_ASM({ if (Module.gameFailed) Module.gameFailed(UTF8ToString($0)); }, message.c_str());
}

void run_one_frame() {
    auto started = std::chrono::steady_clock::now();
    bool more = game->loop->run_frame();
    game->costs.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    if (!game->first_frame_told) {
        game->first_frame_told = true;
        EM_ASM(if (Module.firstFrame) Module.firstFrame(););
    }
    if (more) return;
    emscripten_cancel_main_loop();
    if (!game->loop->error().empty()) return report(game->loop->error());
    game->loop->finish();
    persist_saves();
    EM_ASM(if (Module.gameOver) Module.gameOver(););
}

}  // namespace

extern "C" {

// The device's acceleration in g (x across the screen, y along it), from the page's
// devicemotion listener. It stands in for the tilt keys from then on.
EMSCRIPTEN_KEEPALIVE void zorvatel_device_motion(float x, float y, float z) {
    if (game) game->motion = zv::Vec3{x, y, z};
}

// 1 while tilt steers the aircraft (control mode 2, in flight): the page tells the player
// when the phone has no motion sensor to tilt with.
EMSCRIPTEN_KEEPALIVE int zorvatel_tilt_steering() { return zv::accelermeter::mode2 && zv::accelermeter::run; }

// The page covers the game (a phone held sideways, asked to be turned upright): the game
// goes away as from a window that lost its focus, with nothing left pressed, until uncovered.
EMSCRIPTEN_KEEPALIVE void zorvatel_cover(int covered) {
    if (game) game->window.set_covered(covered != 0);
}

// The screen's safe area, as the page reads env(safe-area-inset-*) (CSS pixels, the canvas's
// points): the game's view and its controls keep clear of a phone's notch, rounded corners
// and gesture strip, while the river still fills them.
EMSCRIPTEN_KEEPALIVE void zorvatel_safe_area(float top, float right, float bottom, float left) {
    if (game) game->window.set_safe_insets({top, right, bottom, left});
}

// Where the game's view lies on the canvas, in CSS pixels: {"left":..,"top":..,"width":..,
// "height":..} (the page's tests check it against the safe area).
EMSCRIPTEN_KEEPALIVE const char* zorvatel_view() {
    static std::string out;
    if (!game) return "{}";
    zv::Letterbox box = game->window.geometry().letterbox();
    zv::Vec2 unit = game->window.geometry().to_output({1, 1});
    out = "{\"left\":" + std::to_string(box.left / unit.x) + ",\"top\":" + std::to_string(box.top / unit.y) +
          ",\"width\":" + std::to_string(box.width / unit.x) + ",\"height\":" + std::to_string(box.height / unit.y) + "}";
    return out.c_str();
}

// The page's window into the game, for its tests: "EXPR=value" as the headless runner's
// --print gives it (read-only), or "error: why".
EMSCRIPTEN_KEEPALIVE const char* zorvatel_print(const char* expr) {
    static std::string out;
    std::string error;
    auto value = game ? zv::evaluate_expression(expr, game->app.world(), error) : std::nullopt;
    out = value ? *value : "error: " + (game ? error : std::string("not started"));
    return out.c_str();
}

// The cost of the frames so far, in milliseconds: {"frames":N,"mean":..,"p50":..,"p95":..};
// `reset` starts a new measurement.
EMSCRIPTEN_KEEPALIVE const char* zorvatel_frame_costs(int reset) {
    static std::string out;
    out = game ? game->costs.json() : "{}";
    if (game && reset) game->costs.clear();
    return out.c_str();
}

}  // extern "C"

int main() {
    setenv("ZORVATEL_ROOT", "/game", 1);
    setenv("ZORVATEL_DATA_DIR", "/save/data", 1);
    setenv("ZORVATEL_CONFIG_DIR", "/save/config", 1);
    zv::set_after_write_hook(persist_saves);
    game = new WebGame;  // lives as long as the page: the browser owns the loop
    std::string error = game->app.start({});
    if (error.empty()) error = game->app.enter("");
    std::string why;
    if (error.empty() && !game->window.open(game->app.world().platform().assets_folder, why))
        error = "cannot open the game's canvas (" + why + ")";
    if (!error.empty()) {
        report(error);
        return 1;
    }
    game->window.pause_while_hidden(true);  // the page in the background
    game->app.world().set_scene_files_check([](int build_index) {
        return EM_ASM_INT({ return Module.sceneReady ? Module.sceneReady($0) : 1; }, build_index) != 0;
    });
    game->loop = std::make_unique<zv::GameLoop>(game->app, game->window);
    game->loop->set_extra_input([](zv::InputState& input) {
        if (game->motion) input.acceleration = *game->motion;
    });
    emscripten_set_main_loop(run_one_frame, 0, false);  // 0: at the display's refresh
    return 0;
}
