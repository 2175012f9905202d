#include "backends/sdl/sdl_app.h"

#include <algorithm>
#include <filesystem>

#include <SDL2/SDL_image.h>

#include "backends/sdl/device_input.h"
#include "backends/sdl/draw.h"
#include "backends/sdl/sdl_handles.h"
#include "platform/log.h"
#include "platform/world.h"

namespace zv {

namespace {

// Milliseconds a window frame spends loading pictures at most; more while the window has shown
// nothing yet, as its plain frames cost little else.
constexpr double kPictureBudgetMs = 2;
constexpr double kFirstPicturesBudgetMs = 3;

constexpr Uint32 kPausedWaitMs = 100;

// Portrait 9:16, as tall as most of the usable screen allows (450 x 800 when it is unknown).
SDL_Point initial_window_size() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) return {450, 800};
    int height = std::min(kReferenceHeight, usable.h * 9 / 10);
    int width = height * 9 / 16;
    if (width > usable.w) {
        width = usable.w * 9 / 10;
        height = width * 16 / 9;
    }
    return {std::max(width, kSmallestWindowWidth), std::max(height, kSmallestWindowHeight)};
}

bool is_fullscreen_toggle(const SDL_KeyboardEvent& key) {
    // A held key sends repeated key-downs; counting them would flip full screen back and forth.
    if (key.type != SDL_KEYDOWN || key.repeat) return false;
    SDL_Scancode code = key.keysym.scancode;
    bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    return code == SDL_SCANCODE_F11 || (enter && (key.keysym.mod & KMOD_ALT));
}

void set_icon(SDL_Window* window, const std::string& assets_folder) {
    std::error_code ignored;
    std::filesystem::path icon = std::filesystem::path(assets_folder) / "icon.png";
    if (assets_folder.empty() || !std::filesystem::is_regular_file(icon, ignored)) return;
    if (SurfacePtr picture{IMG_Load(icon.string().c_str())})
        SDL_SetWindowIcon(window, picture.get());
}

}  // namespace

struct DesktopWindow::State {
    bool sdl_started = false;
    WindowPtr window;
    RendererPtr renderer;
    std::unique_ptr<Renderer2D> drawer;
    DeviceInput devices;
    WindowGeometry geometry;
    bool paused = false;
    bool went_away = false;  // during the last poll, even if it came back within it
    bool pause_while_hidden = false;
    bool fullscreen = false;
    bool shown = false;  // a whole picture of the world has been shown
    int plain_frames = 0;  // shown before it
    SDL_Rect windowed{};  // where the window was before it covered the display

    ~State() {
        drawer.reset();  // its textures belong to the renderer
        // The renderer goes before the window it draws into, and both before SDL_Quit. Left to
        // their own destructors, they would be released after this body, with SDL already shut
        // down.
        renderer.reset();
        window.reset();
        if (sdl_started) SDL_Quit();
    }

    // The two sizes differ on a high-DPI display: a 450 x 800 window may have a 900 x 1600 output.
    // Needs both window and renderer.
    void measure() {
        SDL_GetWindowSize(window.get(), &geometry.window_width, &geometry.window_height);
        SDL_GetRendererOutputSize(renderer.get(), &geometry.output_width, &geometry.output_height);
    }

    void set_paused(bool on, InputState& input) {
        if (on && !paused) {
            devices.release_all(input);  // nothing stays held while away
            went_away = true;
        }
        paused = on;
    }

    void handle_window_event(const SDL_WindowEvent& e, InputState& input, bool& quit) {
        switch (e.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED: set_paused(true, input); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED: set_paused(false, input); break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_SHOWN:
                if (pause_while_hidden) set_paused(e.event == SDL_WINDOWEVENT_HIDDEN, input);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: measure(); break;
            case SDL_WINDOWEVENT_CLOSE: quit = true; break;
            default: break;
        }
    }

    // Window and quit events still go on to the devices; only the full-screen key press is
    // swallowed. `quit` is set but never cleared here, so the caller must start it at false.
    void handle(const SDL_Event& event, InputState& input, bool& quit, DesktopWindow& owner) {
        if (event.type == SDL_QUIT) quit = true;
        if (event.type == SDL_WINDOWEVENT) handle_window_event(event.window, input, quit);
        if (event.type == SDL_KEYDOWN && is_fullscreen_toggle(event.key)) {
            owner.toggle_fullscreen();
            return;
        }
        devices.handle(event, geometry, input);
    }
};

DesktopWindow::DesktopWindow() : state_(std::make_unique<State>()) {}

DesktopWindow::~DesktopWindow() = default;

bool DesktopWindow::open(const std::string& assets_folder, std::string& reason) {
    State& s = *state_;
    if (s.window) return true;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        reason = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to its offscreen driver, which shows nothing: that is
    // no display for a player, unless someone asked for such a driver on purpose.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        reason = "no display";
        return false;
    }
    s.sdl_started = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        notice("input", std::string("no gamepads: ") + SDL_GetError());
    SDL_Point size = initial_window_size();
    s.window.reset(SDL_CreateWindow("Zorvatel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!s.window) {
        reason = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    s.renderer.reset(SDL_CreateRenderer(s.window.get(), -1,
                                        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!s.renderer) s.renderer.reset(SDL_CreateRenderer(s.window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!s.renderer) {
        reason = std::string("cannot make a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(s.window.get(), kSmallestWindowWidth, kSmallestWindowHeight);
    set_icon(s.window.get(), assets_folder);
    s.drawer = std::make_unique<Renderer2D>(s.renderer.get());
    // Every picture loads in the frames' spare time, a few milliseconds a frame, from the
    // first frame on: the scenes to come find theirs loaded.
    s.drawer->queue_pictures(assets_folder);
    s.measure();
    return true;
}

bool DesktopWindow::poll(InputState& input, bool& quit) {
    State& s = *state_;
    input.begin_frame();
    s.went_away = false;
    if (!s.window) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) s.handle(event, input, quit, *this);
    s.devices.finish_frame(input);
    return !s.paused;
}

bool DesktopWindow::paused() const { return state_->paused; }

bool DesktopWindow::went_away() const { return state_->went_away; }

void DesktopWindow::pause_while_hidden(bool on) { state_->pause_while_hidden = on; }

// Told as the window's own focus events, so that the next poll goes the same way.
void DesktopWindow::set_covered(bool covered) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = covered ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
    if (state_->window) event.window.windowID = SDL_GetWindowID(state_->window.get());
    SDL_PushEvent(&event);
}

void DesktopWindow::wait_while_paused() {
    if (state_->window && state_->paused) SDL_WaitEventTimeout(nullptr, kPausedWaitMs);
}

void DesktopWindow::present(World& world) {
    State& s = *state_;
    if (!s.drawer) return;
    // Nothing shows without its picture. Until the first scene's pictures are in, the window
    // shows plain frames (the first of them loads nothing: a window's first frame costs enough
    // by itself); afterwards a frame whose pictures are not all in yet leaves the last whole
    // picture on screen.
    if (!s.shown) {
        s.drawer->set_picture_budget(kFirstPicturesBudgetMs);
        if (s.plain_frames > 0 && s.drawer->ready_to_show(world)) {
            s.drawer->draw(world, s.geometry.safe_output());
            s.drawer->set_picture_budget(kPictureBudgetMs);
            s.shown = true;
        } else if (s.plain_frames++ > 0) {
            s.drawer->prepare(world, s.geometry.safe_output());
        } else {
            SDL_SetRenderDrawColor(s.renderer.get(), 0, 0, 0, 255);
            SDL_RenderClear(s.renderer.get());
        }
        SDL_RenderPresent(s.renderer.get());
        return;
    }
    if (s.drawer->draw_when_ready(world, s.geometry.safe_output())) SDL_RenderPresent(s.renderer.get());
}

void DesktopWindow::set_safe_insets(SafeInsets points) { state_->geometry.safe = points; }
const WindowGeometry& DesktopWindow::geometry() const { return state_->geometry; }

const KeyBindings& DesktopWindow::bindings() const { return state_->devices.bindings(); }

DeviceInput& DesktopWindow::devices() { return state_->devices; }

void DesktopWindow::set_bindings(KeyBindings bindings) {
    state_->devices.set_bindings(std::move(bindings));
}

bool DesktopWindow::fullscreen() const { return state_->fullscreen; }

// Full screen is a borderless window over the whole display, not SDL's full-screen mode: that
// mode asks the window manager to resize the window, and without one (a bare X server, a kiosk)
// SDL draws for the display's size into a window that stays small, a cropped or black picture.
// Moving and sizing the window ourselves works with a window manager and without.
void DesktopWindow::toggle_fullscreen() {
    State& s = *state_;
    if (!s.window) return;
    SDL_Window* window = s.window.get();
    if (!s.fullscreen) {
        // Saved while the border is still on, so that leaving full screen can restore this place
        // and size.
        SDL_GetWindowPosition(window, &s.windowed.x, &s.windowed.y);
        SDL_GetWindowSize(window, &s.windowed.w, &s.windowed.h);
        SDL_Rect display;
        // An unknown display index (-1) becomes display 0. The window is untouched until the
        // bounds are known, so a failure leaves it windowed.
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) != 0) {
            notice("window", std::string("no full screen: ") + SDL_GetError());
            return;
        }
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowResizable(window, SDL_FALSE);
        SDL_SetWindowPosition(window, display.x, display.y);
        SDL_SetWindowSize(window, display.w, display.h);
        SDL_RaiseWindow(window);
    } else {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowResizable(window, SDL_TRUE);
        SDL_SetWindowSize(window, s.windowed.w, s.windowed.h);
        SDL_SetWindowPosition(window, s.windowed.x, s.windowed.y);
    }
    s.fullscreen = !s.fullscreen;
    // Measured at once, because poll may have more events to hand over in the same pass, and they
    // need the new geometry.
    s.measure();
}

}  // namespace zv
