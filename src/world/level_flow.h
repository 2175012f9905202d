// The way from the menu into the flight: the loading bar, the delayed load of the game scene,
// and the start button that holds the climb, the fuel countdown and the tilt until tapped.
// Holds `levels_controller`, `Looding_bar` (the loading bar) and `start` (the start button) (the
// names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include "platform/behaviour.h"
#include "platform/components.h"
#include "platform/input.h"

namespace zv {

class levels_controller : public Behaviour {
public:
    ZV_CLASS(levels_controller)

    static constexpr double kLoadDelay = 4;  // seconds from level_1 to the load of "1"

    static inline Ref<levels_controller> instance;

    void on_create() override;
    void level_1();
    void waiting_level_one();

private:
    void MakeInstarnce();
};

// On the loading bar's image: fills it over Maxtime seconds while the game scene is waited for.
class Looding_bar : public Behaviour {
public:
    ZV_CLASS(Looding_bar)

    static inline float Maxtime = 3;
    static inline float timeleft = 0;
    static inline bool starting_game = false;

    void on_first_tick() override;
    void on_frame() override;

private:
    Ref<Image> timebar;
};

class start : public Behaviour {
public:
    ZV_CLASS(start)

    Ref<GameObject> start_button;
    bool start_ok = false;

    void on_frame() override;
    void start_();

    // Whether this frame's press may start the aircraft: while the start button shows, only
    // the press on the start button itself; a press on the settings menu or anywhere else
    // waits for START, so nothing drains or moves behind it. Afterwards any press but one on
    // a button that keeps its press.
    static bool press_may_start(World& world, const InputState& in);

private:
    static bool keeps_its_press(const GameObject* control);
    static GameObject* pressed_control(World& world, const InputState& in);
    static void set_run_flags(bool running);
};

}  // namespace zv
