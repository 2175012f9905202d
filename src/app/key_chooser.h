// The desktop's way of changing keys from inside the game: the window takes the next key
// pressed, and the app writes the choice to the settings file.
#pragma once

#include <functional>
#include <string>

#include "backends/sdl/sdl_app.h"
#include "platform/key_chooser.h"

namespace zv {

class DesktopKeyChooser final : public KeyChooser {
public:
    // `chosen` hears a control's name and its new key's name, to keep them.
    DesktopKeyChooser(DesktopWindow& window, std::function<void(const std::string&, const std::string&)> chosen)
        : window_(window), chosen_(std::move(chosen)) {}

    std::string keys_of(const std::string& control) const override;
    void choose(const std::string& control) override;
    bool choosing(const std::string& control) const override;
    void cancel() override;

private:
    DesktopWindow& window_;
    std::function<void(const std::string&, const std::string&)> chosen_;
};

}  // namespace zv
