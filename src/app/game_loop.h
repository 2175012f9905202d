// The game in a window, one frame at a time. The desktop runs frames until the game is over;
// a browser calls one frame per display refresh and must never be kept waiting, so a frame
// never blocks, not even while the game is paused.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class DesktopKeyChooser;
class DesktopWindow;
struct KeyBindings;
struct PlayerSettings;

// Binds the settings file's keys and pad buttons; a control, key or button that cannot be
// bound keeps its defaults. The lines to tell: the first problem, names cut short, and a count of the rest.
std::vector<std::string> bind_player_keys(const PlayerSettings& settings, KeyBindings& bindings);
class GameApp;
class World;
struct InputState;
struct Platform;

class GameLoop {
public:
    // Both must outlive the loop. Applies the player's settings (keys, full screen) to the window.
    GameLoop(GameApp& app, DesktopWindow& window);
    ~GameLoop();

    // Reads input, steps the world by the real time since the last frame (unless the window is
    // away: then nothing ticks and audio is paused; the game is told when it goes and comes
    // back) and draws it. Returns false once the game
    // is over: the window was closed, the game asked to quit, or a scene failed to load
    // (error() then says why). Never waits: a loop of its own calls wait_while_paused()
    // between frames. Call finish() after the last frame.
    bool run_frame();

    // Between frames of a loop of its own: sleeps while the window is away (up to 0.1 s).
    void wait_while_paused();

    // Runs the game's quit callbacks (it saves what it keeps). Once only.
    void finish();

    const std::string& error() const { return error_; }

    // Folds in devices the window does not read (a browser's motion sensor), each frame after
    // the window's own.
    void set_extra_input(std::function<void(InputState&)> extra) { extra_input_ = std::move(extra); }

private:
    using Clock = std::chrono::steady_clock;
    void tell_away_and_back(World& world);
    void step_world(World& world, double seconds);
    void follow_fullscreen(Platform& platform);
    GameApp& app_;
    DesktopWindow& window_;
    Clock::time_point last_;
    bool quit_ = false;
    bool was_paused_ = false;
    bool shown_fullscreen_ = false;  // what the window showed after the last frame
    bool finished_ = false;
    std::string error_;
    std::function<void(InputState&)> extra_input_;
    std::unique_ptr<DesktopKeyChooser> key_chooser_;  // the world's way to change keys
};

}  // namespace zv
