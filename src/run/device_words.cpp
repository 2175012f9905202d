/*
 * Writes control hints in the words of the device in use. A text with tokens is filled from the
 * device's row of a table, then with the names of the fire control. The river hint and the start
 * prompt both check the device and the arrow buttons on each frame, but rebuild their text only
 * when WordsInUse reports a change.
 */
#include "run/device_words.h"

#include <array>
#include <cctype>

#include "run/lives.h"
#include "services/settings_menu.h"

namespace zv {

namespace {

// An entry may itself hold {key} or {button}, which in_device_words fills in a later pass.
struct Words {
    const char* start;
    const char* steer;
    const char* fire;
};

// By device: Unknown, Keyboard, Mouse, Touch, Gamepad. {key} and {button} are the fire
// control's key and pad button.
constexpr std::array<Words, 5> kWords = {{
    {"TAP OR PRESS {key}", "ARROW KEYS OR DRAG", "{key} OR GUN"},
    {"PRESS {key}", "ARROW KEYS OR A/D", "PRESS {key}"},
    {"CLICK TO FLY", "DRAG WITH THE MOUSE", "CLICK GUN"},
    {"TAP TO FLY", "DRAG ANYWHERE OR TILT", "TAP GUN"},
    {"PRESS {button}", "LEFT STICK OR D-PAD", "PRESS {button}"},
}};
// "BACKSPACE", "LEFT CTRL": longer names would overflow the prompt and the hints, whose backs
// the scene tool sizes for this many letters.
constexpr std::size_t kLongestKeyName = 9;
constexpr const char* kArrowsSteer = "HOLD THE ARROWS";

// The device's value is the row index, so InputDevice and kWords must keep the same order.
const Words& words_of(InputDevice device) { return kWords[static_cast<std::size_t>(device)]; }

// The search goes on behind the inserted text, so a replacement that contains the token is not
// expanded again. The token must not be empty, as an empty one matches everywhere.
void replace_all(std::string& text, std::string_view token, std::string_view by) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
}

bool arrows_shown() { return !settings_menu_controler::mode2_ok; }

// The first of the names a chooser gives ("Left Ctrl, Space"), in capitals.
std::string first_name(const std::string& names) {
    // With no comma, find gives npos and substr keeps the whole name; an empty list stays empty.
    std::string out = names.substr(0, names.find(", "));
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

FireNames fire_names(const KeyChooser* keys) {
    FireNames names;
    // Without a chooser the defaults stand, SPACE and A. They also stand below where neither fire
    // nor confirm is bound.
    if (!keys) return names;
    // The aircraft starts on the confirm key (or button) too: named where fire has none.
    auto bound = [&](BindingKind kind) {
        std::string name = first_name(keys->bound_to("fire", kind));
        return name.empty() ? first_name(keys->bound_to("confirm", kind)) : name;
    };
    std::string key = bound(BindingKind::Key), button = bound(BindingKind::PadButton);
    // "LEFT CTRL" has 9 characters and is kept; "RIGHT CTRL" has 10 and becomes "FIRE KEY".
    if (!key.empty()) names.key = key.size() <= kLongestKeyName ? key : "FIRE KEY";
    if (!button.empty()) names.button = button;
    return names;
}

// {key} and {button} must be replaced last, since the words put in for {start} and {fire} can
// contain them: on a keyboard "{fire}" becomes "PRESS {key}", then "PRESS SPACE".
std::string in_device_words(std::string_view text, InputDevice device, bool arrows, const FireNames& fire) {
    const Words& words = words_of(device);
    std::string out(text);
    replace_all(out, "{start}", words.start);
    // The arrow buttons are the pointer's way to steer while they show.
    const bool pointer = device == InputDevice::Touch || device == InputDevice::Mouse;
    replace_all(out, "{steer}", pointer && arrows ? kArrowsSteer : words.steer);
    replace_all(out, "{fire}", words.fire);
    replace_all(out, "{key}", fire.key);
    replace_all(out, "{button}", fire.button);
    return out;
}

bool WordsInUse::change_to(InputDevice now_device, bool now_arrows) {
    // The first call gets past this test even if both values match the defaults, because nothing
    // has been written yet.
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
    // The label is tested first, so a change is taken as written only when there is a label to
    // write to.
    if (label_ && in_use_.change_to(device, arrows_shown()))
        label_->text = in_device_words(words, device, in_use_.arrows, fire_names(world().platform().key_chooser));
    if (clearance > 0 && aircraft_)
        show(object().position().y - aircraft_->object().position().y >= clearance);
}

// The children are switched off whole, but on its own object only the label is disabled. Nothing
// is touched while the state stays the same.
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
    // Decided before the text, because the words are checked only while the prompt shows; a device
    // changed while it was hidden is caught on the frame it appears.
    show(aircraft_ && aircraft_->waits_for_press() && !world().game_held());
    const InputDevice device = world().input().device;
    if (shown && label_ && in_use_.change_to(device, arrows_shown()))
        label_->text =
            in_device_words("{start}", device, in_use_.arrows, fire_names(world().platform().key_chooser));
}

void start_prompt::show(bool on) {
    shown = on;
    if (label_) label_->set_enabled(on);
    if (backdrop_) backdrop_->set_enabled(on);
}

}  // namespace zv
