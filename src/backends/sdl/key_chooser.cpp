/*
 * Connects controls named by text to the bindings and pending choices held by the devices. choose
 * starts a wait, choosing and waiting report on it, cancel ends it, and a press is passed to the
 * chosen_ callback under its settings-file name. DefaultKeysShown answers from the default table
 * instead.
 */
#include "backends/sdl/key_chooser.h"

#include "backends/sdl/device_input.h"

namespace zv {

std::string DesktopKeyChooser::bound_to(const std::string& control, BindingKind kind) const {
    auto c = KeyBindings::named(control);
    if (!c) return {};
    return kind == BindingKind::Key ? devices_.bindings().key_names(*c) : devices_.bindings().pad_button_labels(*c);
}

// The callbacks run after this returns, so they copy the control's name; they also hold `this`, so
// the chooser must outlive a pending choice.
void DesktopKeyChooser::choose(const std::string& control, BindingKind kind) {
    auto c = KeyBindings::named(control);
    if (!c) return;
    if (kind == BindingKind::Key)
        devices_.choose_key(*c, [this, control](int scancode) {
            if (chosen_) chosen_(control, BindingKind::Key, KeyBindings::key_name(scancode));
        });
    else
        devices_.choose_pad_button(*c, [this, control](int button) {
            if (chosen_) chosen_(control, BindingKind::PadButton, KeyBindings::pad_button_name(button));
        });
}

bool DesktopKeyChooser::choosing(const std::string& control, BindingKind kind) const {
    auto c = KeyBindings::named(control);
    auto waiting_one = kind == BindingKind::Key ? devices_.choosing_key() : devices_.choosing_pad_button();
    // Two empty optionals compare equal, so without testing `c` an unknown name would seem to be
    // chosen while nothing waits.
    return c && waiting_one == c;
}

bool DesktopKeyChooser::waiting() const {
    return devices_.choosing_key().has_value() || devices_.choosing_pad_button().has_value();
}

void DesktopKeyChooser::cancel() { devices_.cancel_choice(); }

std::string DefaultKeysShown::bound_to(const std::string& control, BindingKind kind) const {
    // Built once, on the first call.
    static const KeyBindings defaults = KeyBindings::defaults();
    auto c = KeyBindings::named(control);
    if (!c) return {};
    return kind == BindingKind::Key ? defaults.key_names(*c) : defaults.pad_button_labels(*c);
}

}  // namespace zv
