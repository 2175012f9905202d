// The CONTROLS pages of the menu's settings: each control with the keys and the pad buttons
// that drive it, in boxes; a press on a box waits for the next key (or pad button), which
// becomes that control's one key (or button); Escape or B keeps the old. The choice is written
// to the settings file. Without keys to change (no key chooser) the boxes show nothing and do
// nothing.
// Holds `binding_box` and `controls_page`, our own behaviours (not of the game's design).
#pragma once

#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

// One box: a control's keys or its pad buttons, on the button it sits on.
class binding_box : public Behaviour {
public:
    ZV_CLASS(binding_box)

    static constexpr const char* kWaitingKey = "PRESS A KEY";
    static constexpr const char* kWaitingButton = "PRESS A\nBUTTON";
    static constexpr const char* kNothing = "NONE";
    // Longer names ("Keypad MemSubtract", "Left Shift, Right Shift", "AudioFastForward") go on
    // two lines, broken nearest their middle at a blank or before a capital after a small
    // letter, to keep within the box.
    static constexpr std::size_t kOneLine = 12;
    static std::string fitted(const std::string& names);

    std::string control;  // as the settings file names it ("up", "video")
    bool pad = false;     // its pad buttons, not its keys
    Ref<TextLabel> label;  // what drives the control, or that the box waits

    void on_frame() override;
    // The box's button: the next key (or button) pressed becomes the control's.
    void choose();

private:
    BindingKind kind() const { return pad ? BindingKind::PadButton : BindingKind::Key; }
    void show();
};

// What the boxes need beyond themselves: a wait for a key ends when a page comes or goes
// (CLOSE, Escape, the other page opened over it), so that no key pressed later, in flight or
// for a box out of sight, is taken by surprise. It sits outside the pages, so that it runs while
// they are hidden.
class controls_page : public Behaviour {
public:
    ZV_CLASS(controls_page)

    std::vector<Ref<GameObject>> pages;

    void on_frame() override;

private:
    std::vector<bool> shown_;  // which pages showed at the last frame
};

}  // namespace zv
