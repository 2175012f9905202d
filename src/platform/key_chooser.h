// Changing the keys from inside the game: which keys drive a control, and taking the next key
// pressed as a control's one key. The desktop supplies it; where there is no keyboard to
// change (a test, a headless run) there is none. Controls are named as the settings file
// names them ("up", "fire", "tilt_left").
#pragma once

#include <string>

namespace zv {

class KeyChooser {
public:
    virtual ~KeyChooser() = default;
    // The keys now bound to `control`, as a player reads them ("Space", "Up, W"); empty for none.
    virtual std::string keys_of(const std::string& control) const = 0;
    // The next key pressed becomes `control`'s only key and does nothing else; Escape keeps the
    // keys it had. The choice is written to the settings file.
    virtual void choose(const std::string& control) = 0;
    // Whether `control` waits for its key.
    virtual bool choosing(const std::string& control) const = 0;
    // Stops waiting: the next key does what it always does.
    virtual void cancel() = 0;
};

}  // namespace zv
