#include "run/device_words.h"

#include <array>

#include "run/lives.h"
#include "services/settings_menu.h"

namespace zv {

namespace {

struct Words {
    const char* start;
    const char* steer;
    const char* fire;
};

// By device: Unknown, Keyboard, Mouse, Touch, Gamepad.
constexpr std::array<Words, 5> kWords = {{
    {"TAP OR PRESS SPACE", "ARROW KEYS OR DRAG", "SPACE OR GUN"},
    {"PRESS SPACE", "ARROW KEYS OR A/D", "PRESS SPACE"},
    {"CLICK TO FLY", "DRAG WITH THE MOUSE", "CLICK GUN"},
    {"TAP TO FLY", "DRAG ANYWHERE OR TILT", "TAP GUN"},
    {"PRESS A", "LEFT STICK OR D-PAD", "PRESS A"},
}};
constexpr const char* kArrowsSteer = "HOLD THE ARROWS";

const Words& words_of(InputDevice device) { return kWords[static_cast<std::size_t>(device)]; }

void replace_all(std::string& text, std::string_view token, std::string_view by) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
}

bool arrows_shown() { return !settings_menu_controler::mode2_ok; }

}  // namespace

std::string in_device_words(std::string_view text, InputDevice device, bool arrows) {
    const Words& words = words_of(device);
    std::string out(text);
    replace_all(out, "{start}", words.start);
    // The arrow buttons are the pointer's way to steer while they show.
    const bool pointer = device == InputDevice::Touch || device == InputDevice::Mouse;
    replace_all(out, "{steer}", pointer && arrows ? kArrowsSteer : words.steer);
    replace_all(out, "{fire}", words.fire);
    return out;
}

bool WordsInUse::change_to(InputDevice now_device, bool now_arrows) {
    if (written && device == now_device && arrows == now_arrows) return false;
    device = now_device;
    arrows = now_arrows;
    written = true;
    return true;
}

// ---- device_hint ------------------------------------------------------------------------------

const ClassInfo& device_hint::klass() {
    static const ClassInfo info =
        ClassBuilder<device_hint>("device_hint")
            .field("words", &device_hint::words)
            .field("clearance", &device_hint::clearance)
            .build();
    return info;
}

void device_hint::on_first_tick() {
    label_ = object().get<TextLabel>();
    aircraft_ = world().find<player>();
}

void device_hint::on_frame() {
    const InputDevice device = world().input().device;
    if (label_ && in_use_.change_to(device, arrows_shown()))
        label_->text = in_device_words(words, device, in_use_.arrows);
    if (clearance > 0 && aircraft_)
        show(object().position().y - aircraft_->object().position().y >= clearance);
}

void device_hint::show(bool on) {
    if (on == shown_) return;
    shown_ = on;
    if (label_) label_->set_enabled(on);
    for (GameObject* child : object().children()) child->set_active(on);
}

// ---- start_prompt -----------------------------------------------------------------------------

const ClassInfo& start_prompt::klass() {
    static const ClassInfo info =
        ClassBuilder<start_prompt>("start_prompt").field("shown", &start_prompt::shown).build();
    return info;
}

void start_prompt::on_first_tick() {
    label_ = object().get<TextLabel>();
    backdrop_ = object().get<Image>();
    aircraft_ = world().find<player>();
    show(false);
}

void start_prompt::on_frame() {
    show(aircraft_ && aircraft_->waits_for_press() && !world().game_held());
    const InputDevice device = world().input().device;
    if (shown && label_ && in_use_.change_to(device, arrows_shown()))
        label_->text = in_device_words("{start}", device, in_use_.arrows);
}

void start_prompt::show(bool on) {
    shown = on;
    if (label_) label_->set_enabled(on);
    if (backdrop_) backdrop_->set_enabled(on);
}

}  // namespace zv
