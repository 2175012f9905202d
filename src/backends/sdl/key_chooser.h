// The desktop's way of changing keys and pad buttons from inside the game: the devices take
// the next key or button pressed, and the app writes the choice to the settings file.
#pragma once

#include <functional>
#include <string>

#include "platform/key_chooser.h"

namespace zv {

class DeviceInput;

class DesktopKeyChooser final : public KeyChooser {
public:
    // `chosen` hears a control's name, what was chosen and its name as the settings file
    // writes it ("Left Ctrl", "dpup"), to keep them.
    using Chosen = std::function<void(const std::string& control, BindingKind kind, const std::string& name)>;
    DesktopKeyChooser(DeviceInput& devices, Chosen chosen) : devices_(devices), chosen_(std::move(chosen)) {}

    std::string bound_to(const std::string& control, BindingKind kind) const override;
    void choose(const std::string& control, BindingKind kind) override;
    bool choosing(const std::string& control, BindingKind kind) const override;
    bool waiting() const override;
    void cancel() override;

private:
    DeviceInput& devices_;
    Chosen chosen_;
};

// A run without a keyboard to change (headless): the boxes show the default keys and buttons,
// as a first start shows them, and a press on one changes nothing, so that runs repeat exactly.
class DefaultKeysShown final : public KeyChooser {
public:
    std::string bound_to(const std::string& control, BindingKind kind) const override;
    void choose(const std::string&, BindingKind) override {}
    bool choosing(const std::string&, BindingKind) const override { return false; }
    bool waiting() const override { return false; }
    void cancel() override {}
};

}  // namespace zv
