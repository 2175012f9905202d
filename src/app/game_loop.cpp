#include "app/game_loop.h"

#include <algorithm>

#include "app/game_app.h"
#include "backends/sdl/key_chooser.h"
#include "backends/sdl/sdl_app.h"
#include "platform/log.h"
#include "platform/world.h"

namespace zv {

namespace {

void apply_settings(const PlayerSettings& settings, DesktopWindow& window) {
    KeyBindings bindings = window.bindings();
    for (const std::string& line : bind_player_keys(settings, bindings)) notice("settings", line);
    window.set_bindings(bindings);
    if (settings.fullscreen != window.fullscreen()) window.toggle_fullscreen();
}

}  // namespace

std::vector<std::string> bind_player_keys(const PlayerSettings& settings, KeyBindings& bindings) {
    std::vector<std::string> lines;
    std::size_t more = 0;
    auto tell = [&](const std::string& where, const std::string& why, const char* keeping) {
        if (why.empty()) return;
        if (lines.empty())
            lines.push_back(where + ": " + shortened(why, 120) + "; " + keeping);
        else
            ++more;
    };
    for (auto& [control, names] : settings.keys)
        tell("keys." + shortened(control), bindings.bind(control, names), "keeping its default keys");
    for (auto& [control, names] : settings.pad_buttons)
        tell("pad_buttons." + shortened(control), bindings.bind_pad(control, names), "keeping its default buttons");
    if (more > 0)
        lines.push_back("keys: " + std::to_string(more) +
                        (more > 1 ? " more controls cannot be bound and keep their default keys"
                                  : " more control cannot be bound and keeps its default keys"));
    return lines;
}

GameLoop::GameLoop(GameApp& app, DesktopWindow& window)
    : app_(app), window_(window), last_(Clock::now()) {
    apply_settings(app.settings(), window);
    shown_fullscreen_ = app.settings().fullscreen;  // asked for; if it failed, the window wins
    key_chooser_ = std::make_unique<DesktopKeyChooser>(
        window.devices(), [&app](const std::string& control, BindingKind kind, const std::string& name) {
            app.keep_binding(control, kind, name);
        });
    app.world().platform().key_chooser = key_chooser_.get();
}

GameLoop::~GameLoop() { app_.world().platform().key_chooser = nullptr; }

bool GameLoop::run_frame() {
    World& world = app_.world();
    if (quit_ || world.quit_requested() || !error_.empty()) return false;
    bool tick = window_.poll(world.input(), quit_);
    if (extra_input_) extra_input_(world.input());
    tell_away_and_back(world);
    auto now = Clock::now();
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    if (!tick) return !quit_;  // paused: no ticks, and no catching up afterwards
    step_world(world, seconds);
    if (!world.load_error().empty()) {
        error_ = world.load_error();
        return false;
    }
    follow_fullscreen(world.platform());
    window_.present(world);
    return !quit_ && !world.quit_requested();
}

// A watched run gives each physics step the input recorded for it, once per frame: a long
// frame (a stall, a slow display) is stepped in pieces of at most one step each.
void GameLoop::step_world(World& world, double seconds) {
    if (!world.platform().watching_replay) return world.step(seconds);
    seconds = std::min(seconds, TimeState::kMaxFrameTime);
    do {
        double piece = std::min(seconds, TimeState::kPhysicsStep);
        world.step(piece);
        seconds -= piece;
    } while (seconds > 1e-9 && world.platform().watching_replay);
}

// The game hears of the window going away and coming back (a pause menu opens), also when
// both happened since the last frame; the sound pauses while it is away. Going away, one frame
// of no time first delivers the releases of everything the player held (the window let go of
// it), and the picture is drawn once more, so a window still in sight shows the game paused.
void GameLoop::tell_away_and_back(World& world) {
    bool away = window_.paused();
    if (window_.went_away()) {
        world.step(0);
        world.application_paused(true);
        if (away) window_.present(world);
    }
    if (!away && (was_paused_ || window_.went_away())) world.application_paused(false);
    if (away != was_paused_) {
        was_paused_ = away;
        app_.audio().pause_all(away);
    }
}

// The settings menu changes what is wanted; F11 or Alt+Enter change the window: whichever moved
// since the last frame wins, and the other follows.
void GameLoop::follow_fullscreen(Platform& platform) {
    if (platform.fullscreen == window_.fullscreen()) {
        shown_fullscreen_ = platform.fullscreen;
        return;
    }
    // Say the last frame showed a window. If the platform now wants full screen, the menu moved
    // and the window is toggled; if the platform still says windowed but the window is full
    // screen, the keys moved, and the platform takes that over and saves it.
    if (platform.fullscreen != shown_fullscreen_) {
        window_.toggle_fullscreen();
    } else {
        platform.fullscreen = window_.fullscreen();
        app_.keep_player_settings();
    }
    // This records the wish even if the toggle failed. The next frame then finds the wish
    // unchanged and the window different, so the setting falls back to what the window really
    // shows.
    shown_fullscreen_ = platform.fullscreen;
}

void GameLoop::wait_while_paused() { window_.wait_while_paused(); }

void GameLoop::finish() {
    if (finished_) return;
    finished_ = true;
    app_.world().run_quit_callbacks();
}

}  // namespace zv
