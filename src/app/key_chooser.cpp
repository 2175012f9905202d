/*
 * Looks up control names in KeyBindings and passes the work to the window; an unknown name gives
 * an empty text, false or no action.
 */
#include "app/key_chooser.h"

namespace zv {

std::string DesktopKeyChooser::keys_of(const std::string& control) const {
    auto c = KeyBindings::named(control);
    return c ? window_.bindings().key_names(*c) : std::string();
}

void DesktopKeyChooser::choose(const std::string& control) {
    auto c = KeyBindings::named(control);
    if (!c) return;
    // The name is captured by copy, so the callback does not depend on the caller's string.
    window_.choose_key(*c, [this, control](int scancode) {
        if (chosen_) chosen_(control, KeyBindings::key_name(scancode));
    });
}

bool DesktopKeyChooser::choosing(const std::string& control) const {
    auto c = KeyBindings::named(control);
    return c && window_.choosing_key() == c;
}

void DesktopKeyChooser::cancel() { window_.cancel_key_choice(); }

}  // namespace zv
