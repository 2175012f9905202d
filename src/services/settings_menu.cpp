#include "services/settings_menu.h"

#include "run/crash.h"
#include "services/low_fuel_warning.h"
#include "services/named_sounds.h"
#include "services/save_data.h"

namespace zv {

// The strings handed to invoke, such as "appear_1" and "start", repeat the method names registered
// here, so a rename has to change both.
const ClassInfo& settings_menu_controler::klass() {
    using S = settings_menu_controler;
    static const ClassInfo info = ClassBuilder<S>("settings_menu_controler")
                                      .field("mode1", &S::mode1)
                                      .field("mode2", &S::mode2)
                                      .field("resume", &S::resume)
                                      .field("quit", &S::quit)
                                      .field("right", &S::right)
                                      .field("left", &S::left)
                                      .field("down", &S::down)
                                      .field("leftbig", &S::leftbig)
                                      .field("rightbig", &S::rightbig)
                                      .field("downbig", &S::downbig)
                                      .field("fire", &S::fire)
                                      .field("firebig", &S::firebig)
                                      .field("fire_mode2", &S::fire_mode2)
                                      .class_field("open_settings", &S::open_settings)
                                      .field("settings", &S::settings)
                                      .field("ok_1", &S::ok_1)
                                      .field("ok_2", &S::ok_2)
                                      .field("ok_3", &S::ok_3)
                                      .field("ok_4", &S::ok_4)
                                      .class_field("mode2_ok", &S::mode2_ok)
                                      .field("panle", &S::panle)
                                      .method("settingsmenu", &S::settingsmenu)
                                      .method("resume_game", &S::resume_game)
                                      .method("mode_1", &S::mode_1)
                                      .method("mode_2", &S::mode_2)
                                      .method("Quit", &S::Quit)
                                      .method("appear_1", &S::appear_1)
                                      .method("appear_2", &S::appear_2)
                                      .method("appear_3", &S::appear_3)
                                      .method("appear_4", &S::appear_4)
                                      .method("disappear_1", &S::disappear_1)
                                      .method("disappear_2", &S::disappear_2)
                                      .method("disappear_3", &S::disappear_3)
                                      .method("disappear_4", &S::disappear_4)
                                      .method("stop", &S::stop)
                                      .method("start", &S::start)
                                      .method("closebutton", &S::closebutton)
                                      .method("openbutton", &S::openbutton)
                                      .build();
    return info;
}

// Mode 2 is the default: it runs unless mode 1 is stored.
void settings_menu_controler::on_first_tick() {
    Ref<GameObject> aircraft = world().find_object("player");
    // Set before a mode is applied, because mode_2 reaches show_fire_mode2, which dereferences
    // panle.
    panle = aircraft->get<player_collider_death>();
    open_settings = 1;
    mode2_ok = false;
    PreferenceStore& prefs = world().prefs();
    // If both preferences hold 1, mode 1 wins and mode_1 writes 0 for the other.
    if (prefrances::Get_mode_1(prefs) == 1)
        mode_1();
    else if (prefrances::Get_mode_2(prefs) == 1)
        mode_2();
    // Reads both preferences again: a mode applied above has just stored its 1, so this runs when
    // neither was 1. A stored pair of 0 and 0 becomes 0 and 1.
    if (prefrances::Get_mode_1(prefs) != 1 && prefrances::Get_mode_2(prefs) != 1) mode_2();
}

// A death panel that comes up while the menu opens takes the screen: the opening stops and the
// entries go, so the panel is never drawn under a half-open menu that then pauses the game.
void settings_menu_controler::on_frame() {
    if (opening && panle && panle->panle->active_in_scene()) close_menu();
}

void settings_menu_controler::mode_1() {
    abort_opening();
    restore_low_fuel_warning();
    mode2_ok = false;
    control_switches::tilt_chosen = false;
    prefrances::set_mode_1(world().prefs(), 1);
    prefrances::set_mode_2(world().prefs(), 0);
    invoke("start", 0);
    show_mode_1_buttons(true);
    fire_mode2->set_active(false);
    hide_entries_in_reverse();
}

void settings_menu_controler::mode_2() {
    abort_opening();
    restore_low_fuel_warning();
    mode2_ok = true;
    control_switches::tilt_chosen = true;
    prefrances::set_mode_1(world().prefs(), 0);
    prefrances::set_mode_2(world().prefs(), 1);
    invoke("start", 0);
    show_mode_1_buttons(false);
    show_fire_mode2();
    hide_entries_in_reverse();
}

// The crash handler's panel hides the fire button while it shows.
void settings_menu_controler::show_fire_mode2() {
    fire_mode2->set_active(mode2_ok && !panle->panle->active_self());
}

void settings_menu_controler::settingsmenu() {
    low_fuel_warning::hold(world());
    fire_mode2->set_active(false);
    if (open_settings != 1) return;
    if (menu_closed())
        open_menu();
    else if (menu_open())
        close_menu();
    // A menu still appearing or going ignores the press.
}

// The RESUME entry: whether the entries are still appearing or all shown, the game runs on
// with the menu closed.
void settings_menu_controler::resume_game() { close_menu(); }

// The entries show one after another; the button works again just before the game pauses.
// Calls still pending from the mode chosen at the first tick (its entries going) would hide the
// entries of a menu opened in that moment: the opening cancels them.
void settings_menu_controler::open_menu() {
    world().cancel_invokes(*this);
    opening = true;
    closebutton();
    AudioManager::of(world()).play("buble");
    invoke("appear_1", 1 * kEntryStep);
    invoke("appear_2", 2 * kEntryStep);
    invoke("appear_3", 3 * kEntryStep);
    invoke("appear_4", 4 * kEntryStep);
    invoke("openbutton", kOpenButtonDelay);
    invoke("stop", kPauseDelay);
}

void settings_menu_controler::close_menu() {
    abort_opening();
    restore_low_fuel_warning();
    invoke("start", 0);
    // The button stays off for 0.6 s while the entries leave between 0.1 and 0.4 s, so the next
    // press finds all four flags clear and opens the menu.
    closebutton();
    hide_entries_in_reverse();
    open_settings = 1;
    invoke("openbutton", kCloseButtonDelay);
    // The pause is over: mode 2's fire button comes back.
    show_fire_mode2();
}

// A choice made while the menu still opens (or in the moment between the button working again
// and the pause) cancels the rest of the opening: the entries still to appear and the pause.
// The settings button the opening switched off works again once the entries have gone.
void settings_menu_controler::abort_opening() {
    if (!opening) return;
    opening = false;
    // A choice 0.25 s into the opening drops appear_3, appear_4, openbutton and stop. Since
    // openbutton is among them it is queued again below; without that, choosing a mode would leave
    // the settings button off.
    world().cancel_invokes(*this);
    invoke("openbutton", kCloseButtonDelay);
}

// An entry on its way takes no press: Space or Enter right after RESUME must not choose a mode.
void settings_menu_controler::hide_entries_in_reverse() {
    for (Ref<GameObject>* entry : {&mode1, &mode2, &resume, &quit}) set_entry_working(**entry, false);
    // An entry that had not appeared yet is hidden again without effect, as its flag is already
    // false.
    invoke("disappear_4", 1 * kEntryStep);
    invoke("disappear_3", 2 * kEntryStep);
    invoke("disappear_2", 3 * kEntryStep);
    invoke("disappear_1", 4 * kEntryStep);
}

void settings_menu_controler::show_mode_1_buttons(bool on) {
    for (Ref<GameObject>* button :
         {&right, &left, &down, &rightbig, &leftbig, &downbig, &fire, &firebig})
        (*button)->set_active(on);
}

void settings_menu_controler::restore_low_fuel_warning() { low_fuel_warning::rearm(world()); }

// Where a panel already waits for the player (the death panel, game over, a cash offer, an
// advert), it stays as it is; otherwise the menu opens, also over one still opening or closing.
void settings_menu_controler::on_application_pause(bool paused) {
    if (!paused || open_settings != 1 || another_panel_shows()) return;
    open_at_once();
}

// No time passes while the player is away, so the menu cannot unfold entry by entry: it is
// shown whole and the game pauses at once, as an opening press ends.
void settings_menu_controler::open_at_once() {
    world().cancel_invokes(*this);
    opening = false;
    AudioManager& sounds = AudioManager::of(world());
    sounds.mute("fuel_low");
    sounds.Unloop("fuel_low");
    fire_mode2->set_active(false);
    appear_1();
    appear_2();
    appear_3();
    appear_4();
    openbutton();
    stop();
}

// A panel is a shown UI object that blocks the pointer and holds a button (the menu's own dim
// holds none, nor does an advert banner).
bool settings_menu_controler::another_panel_shows() const {
    auto holds_a_button = [](const GameObject& root) {
        std::vector<const GameObject*> open{&root};
        while (!open.empty()) {
            const GameObject* o = open.back();
            open.pop_back();
            if (o->get<Button>() && o->active_in_scene()) return true;
            for (const GameObject* child : o->children()) open.push_back(child);
        }
        return false;
    };
    for (UiRect* rect : world().find_all<UiRect>())
        if (rect->blocks_pointer && holds_a_button(rect->object())) return true;
    return false;
}

// An entry without a Button component is left as it is.
void settings_menu_controler::set_entry_working(GameObject& entry, bool on) {
    if (Button* button = entry.get<Button>()) button->interactive = on;
}

void settings_menu_controler::Quit() { world().request_quit(); }

void settings_menu_controler::appear_1() {
    ok_1 = true;
    // Undoes the switch-off from hide_entries_in_reverse, so a reopened menu takes presses again.
    set_entry_working(*mode1, true);
    mode1->set_active(true);
}
void settings_menu_controler::appear_2() {
    ok_2 = true;
    set_entry_working(*mode2, true);
    mode2->set_active(true);
}
void settings_menu_controler::appear_3() {
    ok_3 = true;
    set_entry_working(*resume, true);
    resume->set_active(true);
}
void settings_menu_controler::appear_4() {
    ok_4 = true;
    set_entry_working(*quit, true);
    quit->set_active(true);
}

// Runs last of the four when hiding; clearing ok_1 then makes menu_closed true.
void settings_menu_controler::disappear_1() {
    mode1->set_active(false);
    ok_1 = false;
}
void settings_menu_controler::disappear_2() {
    mode2->set_active(false);
    ok_2 = false;
}
void settings_menu_controler::disappear_3() {
    resume->set_active(false);
    ok_3 = false;
}
void settings_menu_controler::disappear_4() {
    quit->set_active(false);
    ok_4 = false;
}

void settings_menu_controler::forget_hidden_entries() {
    ok_1 = ok_1 && mode1->active_self();
    ok_2 = ok_2 && mode2->active_self();
    ok_3 = ok_3 && resume->active_self();
    ok_4 = ok_4 && quit->active_self();
}

void settings_menu_controler::stop() {
    // From here on abort_opening does nothing, since the opening has no invokes left to cancel.
    opening = false;
    world().set_time_scale(0);
}
void settings_menu_controler::start() { world().set_time_scale(1); }
void settings_menu_controler::closebutton() { settings->interactive = false; }
void settings_menu_controler::openbutton() { settings->interactive = true; }

}  // namespace zv
