// The player's controls named in the words of the device in use, so that a phone says
// "TAP TO FLY" and a desktop "PRESS SPACE": the hints on the river, and the prompt over the
// aircraft while it waits to fly.
#pragma once

#include <string>
#include <string_view>

#include "platform/components.h"
#include "platform/input.h"
#include "platform/world.h"

namespace zv {

class player;

// The fire control's key and pad button as the words name them ("SPACE", "A"): the ones the
// player chose on CONTROLS where there is a key chooser, a key name too long for the hints (more
// than 9 letters) as "FIRE KEY", the confirm key or button where fire has none.
struct FireNames {
    std::string key = "SPACE";
    std::string button = "A";
};
FireNames fire_names(const KeyChooser* keys);

// `text` with each "{start}", "{steer}" and "{fire}" replaced by the words for `device`;
// `arrows` while the on-screen arrow buttons are shown (control mode 1): a finger or the mouse
// steers by them then. Keys and pads name the fire control by `fire`.
std::string in_device_words(std::string_view text, InputDevice device, bool arrows, const FireNames& fire = {});

// The words a text was last written in: it is written again only when they change.
struct WordsInUse {
    InputDevice device = InputDevice::Unknown;
    bool arrows = false;
    bool written = false;

    // Whether `device` and `arrows` differ from the words the text holds (and takes them).
    bool change_to(InputDevice now_device, bool now_arrows);
};

// On a text label: keeps its text in the words of the device in use.
class device_hint : public Behaviour {
public:
    ZV_CLASS(device_hint)

    std::string words;  // the text, with "{start}", "{steer}" or "{fire}" where controls go
    // Units above the aircraft under which the hint and its back hide (0: never), so that a hint
    // on the river is read ahead of the aircraft and never covers it or the controls by it.
    float clearance = 0;

    void on_first_tick() override;
    void on_frame() override;

private:
    void show(bool on);

    Ref<TextLabel> label_;
    Ref<player> aircraft_;
    bool shown_ = true;
    WordsInUse in_use_;
};

// Over the aircraft while it waits for the press that starts it (after RESUME, after a
// respawn): what to press, in the words of the device in use.
class start_prompt : public Behaviour {
public:
    ZV_CLASS(start_prompt)

    bool shown = false;

    void on_first_tick() override;
    void on_frame() override;

private:
    void show(bool on);

    Ref<TextLabel> label_;
    Ref<Image> backdrop_;
    Ref<player> aircraft_;
    WordsInUse in_use_;
};

}  // namespace zv
