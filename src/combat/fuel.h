// The fuel system: the countdown of seconds of flight shown as a gauge (fuel_timer, on the
// object "bar"), the gauge needle sliding between its full, low and empty marks (Bar), and the
// depots that top the tank up (healing_script).
#pragma once

#include <vector>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class player;
class player_collider_death;
class settings_menu_controler;

class fuel_timer : public Behaviour {
public:
    ZV_CLASS(fuel_timer)

    static constexpr float kHaltedLevel = 0.5f;  // seconds of fuel a halted countdown shows
    // At each start of a life the countdown gets this much more than the needle's 10 s, so a
    // tank that runs dry in flight always ends the life through the needle (and its respawn),
    // never through whichever of the two displays happens to be a frame ahead.
    static constexpr float kStartMargin = 0.5f;

    // Shared by the countdown, the crash handler, the start button and the pause panel.
    static inline float maxtime = 10;       // seconds of flight in a full tank
    static inline float timeleft = 0;       // seconds of fuel left
    static inline bool start_time = false;  // the countdown runs only while true
    static inline bool Run = false;         // master switch of countdown and low-fuel window

    Ref<Image> timerbar;        // the gauge: its own image, found at the first tick
    Ref<GameObject> player;     // the aircraft, switched off when the tank runs dry
    Ref<GameObject> player2;    // where the explosion of a dry tank is spawned
    Ref<GameObject> death;      // the explosion, switched on when the tank runs dry
    Template death_copy;        // the explosion copied at player2 (templates are what spawns)

    void on_first_tick() override;
    void on_physics_step() override;

    // Halts the countdown: warning muted, tank pinned at half a second, gauge shown.
    void stop();
    // The pause panel's resume: the game runs again.
    void run();
    void Run_Music();
    void Stop_Music();

    // A full tank for a new life: the countdown runs again from the full level and the margin.
    static void fill_for_new_life();
    // Whether the countdown is in or below its low-fuel window.
    static bool low();
    // The needle has stopped filling with this many seconds of draining left: the countdown
    // follows it, with the start margin, so it never runs dry before the gauge shows E.
    static void follow_needle(float seconds);

private:
    void count_down();
    void run_dry();
    void check_low_fuel_window();
    void show_level();

    Ref<player_collider_death> panle_new;
    Ref<settings_menu_controler> settings;
};

class Bar : public Behaviour {
public:
    ZV_CLASS(Bar)

    static constexpr std::size_t kFullMark = 0;
    static constexpr std::size_t kLowMark = 1;
    static constexpr std::size_t kEmptyMark = 2;

    float indexSpeed = 0;                   // needle speed, world units per second
    std::vector<Ref<GameObject>> position;  // marks: 0 full, 1 low, 2 empty (x only)
    bool fueling = false;                   // true: moves right (filling)
    bool barRun = false;                    // the needle moves only while true

    void on_first_tick() override;
    void on_physics_step() override;

    // Needle on the full mark.
    void fuel();
    // Needle on the empty mark.
    void unfuel();
    void Index_right_move();
    void Index_left_move();

private:
    float needle_x() const;
    void set_needle_x(float x);
    float mark_x(std::size_t mark) const;
    void warn_low_fuel();
    float seconds_left() const;

    Ref<::zv::player> plyer;
    bool was_fueling_ = false;  // filling at the last frame tick
};

class healing_script : public Behaviour {
public:
    ZV_CLASS(healing_script)

    static constexpr float kTopUp = 10.5f;         // half a second more than a full tank
    static constexpr double kWarningPause = 2.0;   // the low-fuel warning stays silent this long

    void on_contact_enter(BoxCollider& other) override;

    // Raises the level towards the top-up in small steps, one per frame.
    Sequence heal();
    // Makes the low-fuel warning audible again and sets it looping.
    void unmute();
};

}  // namespace zv
