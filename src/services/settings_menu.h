// The in-game settings menu and the two control modes. Mode 1 shows the arrow and fire
// buttons; mode 2 hides them, shows the single fire button `fire_mode2` and turns on tilt
// steering. The scene object carrying it is named "settings_menu_controler".
// Holds `settings_menu_controler`, the settings menu and control modes (the names are the game's
// own: see "Names" in scenes/README.md).
#pragma once

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class player_collider_death;

// The control mode's switch for the tilt steering, which stands above the settings menu: it is
// the tilt steering's class-wide `accelermeter::mode2`, which the menu sets here.
struct control_switches {
    static inline bool tilt_chosen = false;  // control mode 2
};

class settings_menu_controler : public Behaviour {
public:
    ZV_CLASS(settings_menu_controler)

    static constexpr double kEntryStep = 0.1;          // between two entries appearing or going
    static constexpr double kOpenButtonDelay = 0.49;   // the button works again after opening
    static constexpr double kPauseDelay = 0.5;         // the game pauses after opening
    static constexpr double kCloseButtonDelay = 0.6;   // the button works again after closing

    // 1 from the first tick on; the settings button works only while it is 1.
    static inline int open_settings = 0;
    // True while mode 2 is the active control mode.
    static inline bool mode2_ok = false;

    Ref<GameObject> mode1;
    Ref<GameObject> mode2;
    Ref<GameObject> resume;
    Ref<GameObject> quit;
    Ref<GameObject> right;
    Ref<GameObject> left;
    Ref<GameObject> down;
    Ref<GameObject> leftbig;
    Ref<GameObject> rightbig;
    Ref<GameObject> downbig;
    Ref<GameObject> fire;
    Ref<GameObject> firebig;
    Ref<GameObject> fire_mode2;
    Ref<Button> settings;

    void on_first_tick() override;
    void on_frame() override;
    // The player went away (another window, another tab): the menu is open and the game
    // paused when they come back, so it goes on only with RESUME.
    void on_application_pause(bool paused) override;

    // The settings button: opens or closes the menu.
    void settingsmenu();
    // The RESUME entry: closes the menu and lets the game run, also while it is still opening.
    void resume_game();
    void mode_1();
    void mode_2();
    void Quit();
    void appear_1();
    void appear_2();
    void appear_3();
    void appear_4();
    void disappear_1();
    void disappear_2();
    void disappear_3();
    void disappear_4();
    void stop();   // time scale 0
    void start();  // time scale 1
    void closebutton();
    void openbutton();
    // An entry hidden by someone else (the death panel's resume hides the same four) is gone:
    // the menu counts it so, and the next settings press opens the menu again.
    void forget_hidden_entries();

private:
    bool menu_closed() const { return !ok_1 && !ok_2 && !ok_3 && !ok_4; }
    bool menu_open() const { return ok_1 && ok_2 && ok_3 && ok_4; }
    void open_menu();
    void close_menu();
    void hide_entries_in_reverse();
    void show_mode_1_buttons(bool on);
    void restore_low_fuel_warning();
    void show_fire_mode2();
    void abort_opening();
    void open_at_once();
    bool another_panel_shows() const;
    static void set_entry_working(GameObject& entry, bool on);

    bool ok_1 = false;
    bool ok_2 = false;
    bool ok_3 = false;
    bool ok_4 = false;
    Ref<player_collider_death> panle;
    bool opening = false;  // from an opening press until the game pauses
};

}  // namespace zv
