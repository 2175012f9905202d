// The desktop window: an SDL2 window with its renderer, the devices read into an InputState,
// and the engine's pause while the window is away. The loop in main uses it like this:
//
//   zv::DesktopWindow window;
//   std::string why;
//   if (!window.open(assets_folder, why)) { /* print one line naming --headless */ return 2; }
//   bool quit = false;
//   while (!quit) {
//       bool tick = window.poll(world.input(), quit);   // false while paused
//       if (tick) world.step(real_seconds);
//       window.present(world);
//       window.wait_while_paused();
//   }
//
// No SDL header is needed to use it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl/key_bindings.h"
#include "backends/sdl/letterbox.h"

namespace zv {

class World;
class DeviceInput;
struct InputState;

class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();  // closes the window and shuts SDL down
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Starts SDL's video (and, when available, game controllers) and opens a resizable
    // portrait window titled "Zorvatel" that fits the screen, with a vsynced accelerated
    // renderer (software if there is none) and assets/icon.png as its icon when present.
    // Returns false with a one-line reason when there is no display or no window.
    bool open(const std::string& assets_folder, std::string& reason);

    // Reads one frame's events: calls input.begin_frame(), then folds in mouse, touches, keys
    // and gamepads. Sets `quit` when the window is closed. F11 and Alt+Enter toggle full
    // screen. While the window is minimised or out of focus (or hidden: pause_while_hidden)
    // the engine pauses: this call then returns false, meaning "do not tick the world this
    // frame". Returns true otherwise. It never waits, so a browser can call it once per
    // display refresh.
    bool poll(InputState& input, bool& quit);

    // While paused, waits up to 0.1 s for the next event (left queued for poll), so that a
    // loop of its own does not spin while the window is away. Returns at once otherwise.
    void wait_while_paused();

    // True while the window is minimised, hidden or has lost focus. Pause audio while it is.
    bool paused() const;
    // True when the window went away during the last poll, also when it came back within the
    // same poll (a browser runs no frames while its page is hidden, so both events wait for
    // the next one).
    bool went_away() const;
    // A browser's page in the background (another tab, the phone's home screen) comes as a
    // hidden window: pause then too. Off on the desktop, where windows are hidden and shown as
    // window managers map them (a minimised window says so itself).
    void pause_while_hidden(bool on);
    // Something covers the window and takes the player's eyes off it (a web page asking for
    // the phone to be turned upright): as a window that lost its focus until uncovered.
    void set_covered(bool covered);

    // Draws the world (world pass, then the UI canvas, letterboxed) and shows it.
    void present(World& world);
    // The strips along the window's edges that the game's view keeps clear of (window points):
    // a phone's rounded corners, notch and gesture strip, as a browser reports them. The view
    // and what a touch reaches follow at once; the world still fills the strips.
    void set_safe_insets(SafeInsets points);
    // The window's size, its output's and its safe insets, as last measured.
    const WindowGeometry& geometry() const;

    // The keys in use; replace them with bindings read from a settings file.
    const KeyBindings& bindings() const;
    void set_bindings(KeyBindings bindings);
    // The devices behind the window, for choosing a control's key or pad button (see
    // DeviceInput::choose_key).
    DeviceInput& devices();

    bool fullscreen() const;
    void toggle_fullscreen();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace zv
