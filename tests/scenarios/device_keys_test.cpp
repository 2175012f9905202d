// The real game, in process, played by SDL key and pad events as the desktop reads them: the
// focus of the settings menu follows every press of the arrows, however short, and a push
// sideways keeps to its row; the CONTROLS pages change keys and pad buttons by pad, keys and
// touch.
#include <SDL2/SDL.h>

#include "app/game_app.h"
#include "backends/sdl/device_input.h"
#include "backends/sdl/key_chooser.h"
#include "engine/ui.h"
#include "engine/ui_input.h"
#include "services/controls_page.h"
#include "support/game_in_process.h"
#include "support/sdl_events.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

class KeyedGame {
public:
    explicit KeyedGame(const std::string& scene) {
        start_game_in_process(app, folder, scene);
        world().platform().key_chooser = &chooser;
        frames(30);
    }
    ~KeyedGame() { world().platform().key_chooser = nullptr; }

    World& world() { return app.world(); }
    // One frame with these SDL events, read as the desktop reads them.
    void frame(const std::vector<SDL_Event>& events = {}) {
        InputState& in = world().input();
        in.begin_frame();
        for (const SDL_Event& e : events) devices.handle(e, kWindow, in);
        devices.finish_frame(in);
        world().step(1.0 / 60);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // A key pressed and let go between two frames: both events reach the same frame.
    void quick_press(SDL_Scancode code) {
        frame({key_event(code, true), key_event(code, false)});
        frame();
    }
    // A key held for one frame.
    void press(SDL_Scancode code) {
        frame({key_event(code, true)});
        frame({key_event(code, false)});
    }
    // A pad button held for one frame.
    void pad_press(int button) {
        frame({pad_button_event(button, true)});
        frame({pad_button_event(button, false)});
    }
    // Pushes the focus with a pad button until it reaches `name`; false if it never does.
    bool pad_focus(int button, const std::string& name) {
        for (int i = 0; i < 20 && focused() != name; ++i) pad_press(button);
        return focused() == name;
    }
    std::string text_of(const std::string& name) { return world().find_object(name)->get<TextLabel>()->text; }
    // A finger's tap on the middle of a control.
    void tap(const std::string& name) { tap_in_process(world(), ui_centre(*world().find_object(name))); }
    void start_flying() {
        tap("start_button");
        frames(30);
        world().input().begin_frame();
        world().input().finger_down(1, {360, 1000});  // the water
        world().step(1.0 / 60);
        world().input().begin_frame();
        world().input().finger_up(1, {360, 1000});
        frames(30);
    }
    void open_settings_by_escape() {
        press(SDL_SCANCODE_ESCAPE);
        frames(60);  // the entries appear one after another
    }
    std::string focused() {
        GameObject* f = ui_input(world()).key_focus.focused.get();
        return f ? f->name : "";
    }

    static constexpr WindowGeometry kWindow{720, 1280, 720, 1280};
    TempFolder folder;
    GameApp app;
    DeviceInput devices;
    // What the player chose, as the game would write it to the settings file.
    std::vector<std::string> kept;
    DesktopKeyChooser chooser{devices, [this](const std::string& control, BindingKind kind, const std::string& name) {
                                  kept.push_back(control + (kind == BindingKind::Key ? " key " : " pad ") + name);
                              }};
};

// Each press and release reaches one frame: every one of them moves the focus.
TEST(DeviceKeys, EveryQuickPressMovesTheSettingsMenusFocus) {
    KeyedGame g("1");
    g.start_flying();
    g.open_settings_by_escape();
    ASSERT_EQ(g.world().time().time_scale, 0) << "the menu is open";
    ASSERT_EQ(g.focused(), "menu_mode1");
    // The first press shows where the focus is; each further one moves it down.
    const char* expected[] = {"menu_mode1", "menu_resume", "menu_music_down", "menu_effects_down", "menu_sound"};
    for (const char* name : expected) {
        g.quick_press(SDL_SCANCODE_DOWN);
        EXPECT_EQ(g.focused(), name);
    }
    // Two quick presses between the same two frames are two moves.
    g.frame({key_event(SDL_SCANCODE_S, true), key_event(SDL_SCANCODE_S, false),
             key_event(SDL_SCANCODE_DOWN, true), key_event(SDL_SCANCODE_DOWN, false)});
    EXPECT_EQ(g.focused(), "menu_fullscreen");
}

// Sideways the focus goes to the neighbour in its row, and stays where the row has none.
TEST(DeviceKeys, ASidewaysPushKeepsToTheRow) {
    KeyedGame g("1");
    g.start_flying();
    g.open_settings_by_escape();
    struct Step {
        SDL_Scancode key;
        const char* focused;
    } steps[] = {
        {SDL_SCANCODE_RIGHT, "menu_mode1"},  // shows the focus
        {SDL_SCANCODE_RIGHT, "menu_mode2"},
        {SDL_SCANCODE_RIGHT, "menu_mode2"},  // nothing further right in the row
        {SDL_SCANCODE_DOWN, "menu_resume"},
        {SDL_SCANCODE_RIGHT, "menu_resume"},  // alone in its row
        {SDL_SCANCODE_DOWN, "menu_music_down"},
        {SDL_SCANCODE_D, "menu_music_up"},
        {SDL_SCANCODE_DOWN, "menu_effects_up"},
        {SDL_SCANCODE_DOWN, "menu_sound"},
        {SDL_SCANCODE_DOWN, "menu_adverts"},
        {SDL_SCANCODE_DOWN, "menu_fullscreen"},
        {SDL_SCANCODE_RIGHT, "menu_fullscreen"},  // not up to the EFFECTS "+"
        {SDL_SCANCODE_LEFT, "menu_fullscreen"},
        {SDL_SCANCODE_DOWN, "menu_flash_and_shake"},
        {SDL_SCANCODE_DOWN, "menu_larger_text"},
        {SDL_SCANCODE_DOWN, "menu_reset"},  // the nearer of the last row's two
        {SDL_SCANCODE_LEFT, "menu_quit"},
        {SDL_SCANCODE_LEFT, "menu_quit"},
    };
    for (const Step& s : steps) {
        g.press(s.key);
        EXPECT_EQ(g.focused(), s.focused) << SDL_GetScancodeName(s.key);
    }
}

// A pad alone reaches CONTROLS and changes a button: the D-pad moves the focus, A presses the
// fire control's pad box, the next button pressed (Y) becomes the fire button and fires from
// then on, A no more; B goes back. Keys and touch change the others.
TEST(DeviceKeys, TheControlsPagesChangeButtonsByPadAndKeysByKeysAndTouch) {
    KeyedGame g("menu");
    g.tap("menu_gear");
    ASSERT_TRUE(g.pad_focus(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "menu_settings_close"));
    ASSERT_TRUE(g.pad_focus(SDL_CONTROLLER_BUTTON_DPAD_LEFT, "menu_controls_button"));
    g.pad_press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(g.world().find_object("controls_page")) << "A opens CONTROLS";
    EXPECT_EQ(g.text_of("fire_pad"), "A");
    EXPECT_EQ(g.text_of("fire_keys"), "Space");
    ASSERT_TRUE(g.pad_focus(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "controls_fire"));
    ASSERT_TRUE(g.pad_focus(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "controls_fire_pad"));
    g.pad_press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(g.text_of("fire_pad"), binding_box::kWaitingButton);
    g.pad_press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(g.text_of("fire_pad"), "Y");
    EXPECT_EQ(g.kept, std::vector<std::string>{"fire pad y"});
    EXPECT_EQ(g.focused(), "controls_fire_pad") << "the chosen button moved nothing";

    // Keys: Left to the fire control's keys, Enter, then the new key.
    g.press(SDL_SCANCODE_LEFT);
    ASSERT_EQ(g.focused(), "controls_fire");
    g.press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(g.text_of("fire_keys"), binding_box::kWaitingKey);
    g.press(SDL_SCANCODE_LCTRL);
    EXPECT_EQ(g.text_of("fire_keys"), "Left Ctrl");
    // Touch: the video's pad box on the shop's page, then X.
    g.tap("controls_shortcuts");
    g.tap("controls_video_pad");
    EXPECT_EQ(g.text_of("video_pad"), binding_box::kWaitingButton);
    g.pad_press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(g.text_of("video_pad"), "X");
    EXPECT_EQ(g.kept, (std::vector<std::string>{"fire pad y", "fire key Left Ctrl", "video pad x"}));

    // B goes back page by page to the menu, the focus back where it was when each page opened
    // (the two opened by a tap: on the button the keys had left it on).
    struct Back {
        const char* closed;
        const char* focused;
    } backs[] = {{"shortcuts_page", "controls_fire"},
                 {"controls_page", "menu_controls_button"},
                 {"menu_settings_page", "play_button"}};
    for (const Back& b : backs) {
        g.pad_press(SDL_CONTROLLER_BUTTON_B);
        EXPECT_EQ(g.world().find_object(b.closed), nullptr) << b.closed << " is closed";
        EXPECT_EQ(g.focused(), b.focused) << b.closed;
    }
    struct Press {
        int button;
        bool fires;
    } presses[] = {{SDL_CONTROLLER_BUTTON_Y, true}, {SDL_CONTROLLER_BUTTON_A, false}};
    for (const Press& p : presses) {
        g.frame({pad_button_event(p.button, true)});
        EXPECT_EQ(g.world().input().action_held(Action::Fire), p.fires) << p.button;
        g.frame({pad_button_event(p.button, false)});
    }
}

}  // namespace
}  // namespace zv::test
