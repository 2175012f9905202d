// The CONTROLS page of the menu's settings: each flight control with the keys that drive it,
// and a press on a row waits for the next key, which becomes that control's key (Escape keeps
// the old one). The choice is written to the settings file. Without a keyboard to change (no
// key chooser) the rows show nothing and do nothing.
// Holds `controls_page`, our own behaviour (not one of the game's design).
#pragma once

#include <array>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

class controls_page : public Behaviour {
public:
    ZV_CLASS(controls_page)

    // The controls the page lists, by their settings-file names, in its order.
    static constexpr std::array<const char*, 8> kControls = {"up",       "down",      "left",      "right",
                                                             "fire",     "settings",  "tilt_left", "tilt_right"};
    static constexpr const char* kWaiting = "PRESS A KEY";

    // The page itself: a wait for a key ends when it goes (CLOSE, Escape), so that no key
    // pressed later, in flight, is taken by surprise.
    Ref<GameObject> page;
    // One label per control: its keys, or kWaiting.
    Ref<TextLabel> up_keys, down_keys, left_keys, right_keys, fire_keys, settings_keys, tilt_left_keys,
        tilt_right_keys;

    void on_frame() override;

    void choose_up() { choose(0); }
    void choose_down() { choose(1); }
    void choose_left() { choose(2); }
    void choose_right() { choose(3); }
    void choose_fire() { choose(4); }
    void choose_settings() { choose(5); }
    void choose_tilt_left() { choose(6); }
    void choose_tilt_right() { choose(7); }

private:
    void choose(std::size_t row);
    // The labels in the order of kControls.
    std::array<Ref<TextLabel>*, kControls.size()> labels();
};

}  // namespace zv
