// The switches that release and hold parts of a flight from below the folders that obey them.
// Each is a class-wide field of the class that obeys it (the tilt steering's `accelermeter::run`,
// the arrow buttons' `NormalMove::start`, the level banner's `fader::start_fader`): those fields
// are references to these, so the aircraft, its crash handler and the bullets set them here,
// through the run that owns the flight, without reaching into the folders above.
#pragma once

namespace zv {

struct flight_switches {
    static inline bool tilt_steering = false;  // accelermeter::run: the flight has been started
    static inline bool arrows_started = false; // NormalMove::start
    static inline bool announce_level = false; // fader::start_fader: the banner shows the stored level
};

}  // namespace zv
