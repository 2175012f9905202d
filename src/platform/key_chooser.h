// Changing the keys and pad buttons from inside the game: which keys or buttons drive a
// control, and taking the next key or button pressed as a control's one key or button. The
// desktop supplies it; where there are no keys to change (a test, a headless run) there is none.
// Controls are named as the settings file names them ("up", "fire", "tilt_left", "video").
#pragma once

#include <string>

namespace zv {

// What a choice binds: a keyboard key, or a button on a pad.
enum class BindingKind { Key, PadButton };

class KeyChooser {
public:
    virtual ~KeyChooser() = default;
    // The keys or pad buttons now bound to `control`, as a player reads them ("Space",
    // "Up, W", "D-UP"); empty for none.
    virtual std::string bound_to(const std::string& control, BindingKind kind) const = 0;
    // The next key (or pad button) pressed becomes `control`'s only one and does nothing else;
    // Escape or a pad's B keeps what it had. The choice is written to the settings file. A
    // choice asked for while another waits replaces it.
    virtual void choose(const std::string& control, BindingKind kind) = 0;
    // Whether `control` waits for its key (or button).
    virtual bool choosing(const std::string& control, BindingKind kind) const = 0;
    // Whether any control waits.
    virtual bool waiting() const = 0;
    // Stops waiting: the next key or button does what it always does.
    virtual void cancel() = 0;
};

}  // namespace zv
