/*
 * Shows the player's settings and changes them on button presses. The values live in the world's
 * platform object, not here: `on_frame` reads them and fills the labels and tints, and the press
 * methods write them back. After writing, a press method ends in `changed`, which redraws and then
 * runs the platform's callback.
 */
#include "services/player_settings.h"

#include <algorithm>
#include <cmath>

#include "services/settings_menu.h"

namespace zv {

const ClassInfo& player_settings::klass() {
    using S = player_settings;
    // Built at the first call and shared by later ones. The strings are the names by which the
    // labels, tints and press methods are listed; `changed` is left out, so it is reached only
    // from the code here.
    static const ClassInfo info = ClassBuilder<S>("player_settings")
                                      .field("music_value", &S::music_value)
                                      .field("effects_value", &S::effects_value)
                                      .field("sound_value", &S::sound_value)
                                      .field("adverts_value", &S::adverts_value)
                                      .field("fullscreen_value", &S::fullscreen_value)
                                      .field("flash_value", &S::flash_value)
                                      .field("larger_text_value", &S::larger_text_value)
                                      .field("mode1_entry", &S::mode1_entry)
                                      .field("mode2_entry", &S::mode2_entry)
                                      .field("chosen_tint", &S::chosen_tint)
                                      .field("other_tint", &S::other_tint)
                                      .method("music_down", &S::music_down)
                                      .method("music_up", &S::music_up)
                                      .method("effects_down", &S::effects_down)
                                      .method("effects_up", &S::effects_up)
                                      .method("sound", &S::sound)
                                      .method("adverts", &S::adverts)
                                      .method("fullscreen", &S::fullscreen)
                                      .method("flash_and_shake", &S::flash_and_shake)
                                      .method("larger_text", &S::larger_text)
                                      .build();
    return info;
}

// Clamps first, so the text stays within 0% and 100%. Rounding rather than truncating keeps a
// product that lands just under a whole number, such as 69.99999, at 70%.
std::string volume_text(float volume) {
    return std::to_string(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100))) + "%";
}

namespace {

const char* on_off(bool on) { return on ? "ON" : "OFF"; }

// Steps on whole tenths, so that ten presses go from silence to full.
float stepped(float volume, int steps) {
    // Snaps to the nearest tenth before stepping, so float error does not pile up and an odd value
    // falls into line: 0.34 is 3.4 tenths, rounds to 3, and one step up gives 0.4. At full volume
    // a step up reaches 11 tenths and is clamped back to 1.0.
    float tenths = std::round(volume / player_settings::kVolumeStep) + static_cast<float>(steps);
    return std::clamp(tenths * player_settings::kVolumeStep, 0.0f, 1.0f);
}

// A label that is not bound is passed over, so a scene can do without some of them.
void show(const Ref<TextLabel>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void player_settings::on_frame() {
    // Read afresh at each call with no copy kept, so a value changed elsewhere shows up too.
    const Platform& p = world().platform();
    show(music_value, volume_text(p.music_volume));
    show(effects_value, volume_text(p.effects_volume));
    show(sound_value, on_off(p.sound_on));
    show(adverts_value, on_off(p.adverts));
    show(fullscreen_value, on_off(p.fullscreen));
    show(flash_value, on_off(p.flash_and_shake));
    show(larger_text_value, on_off(p.larger_text));
    // One flag picks both tints, so the two entries cannot both look chosen.
    bool tilt = settings_menu_controler::mode2_ok;
    if (mode1_entry) mode1_entry->color = tilt ? other_tint : chosen_tint;
    if (mode2_entry) mode2_entry->color = tilt ? chosen_tint : other_tint;
}

void player_settings::music_down() {
    // At silence the value stays 0.0, yet `changed` still runs and the callback with it.
    world().platform().music_volume = stepped(world().platform().music_volume, -1);
    changed();
}

void player_settings::music_up() {
    world().platform().music_volume = stepped(world().platform().music_volume, 1);
    changed();
}

void player_settings::effects_down() {
    world().platform().effects_volume = stepped(world().platform().effects_volume, -1);
    changed();
}

void player_settings::effects_up() {
    world().platform().effects_volume = stepped(world().platform().effects_volume, 1);
    changed();
}

void player_settings::sound() {
    world().platform().sound_on = !world().platform().sound_on;
    changed();
}

void player_settings::adverts() {
    world().platform().adverts = !world().platform().adverts;
    changed();
}

void player_settings::fullscreen() {
    world().platform().fullscreen = !world().platform().fullscreen;
    changed();
}

void player_settings::flash_and_shake() {
    world().platform().flash_and_shake = !world().platform().flash_and_shake;
    changed();
}

void player_settings::larger_text() {
    world().platform().larger_text = !world().platform().larger_text;
    changed();
}

// Call it after the new value is stored, since both steps below work from the platform's state.
// The direct `on_frame` call updates the labels without waiting for the next frame, and the
// callback may be unset.
void player_settings::changed() {
    on_frame();
    if (world().platform().settings_changed) world().platform().settings_changed();
}

}  // namespace zv
