// The low-fuel warning, in one place: the looping alarm of the scene's named sound table (the
// tank's countdown sounds it) and the sound manager's own alarm source (the gauge's needle
// sounds it). Every part says what it wants of the warning; none spells the sound's name.
#pragma once

#include "platform/world.h"

namespace zv::low_fuel_warning {

// The countdown's window: the alarm from its start, audible, looping.
void sound(const World& world);
// The countdown halted: the alarm goes on silently.
void mute(const World& world);
// Held for a while (a depot's top-up, the settings menu open): silent, and it stops at the end
// of its clip.
void hold(const World& world);
// Armed again after a hold: audible and looping.
void rearm(const World& world);
// Armed again after a depot's pause; an alarm still sounding from before the top-up is stopped
// first when the tank is no longer low, or it would loop on through a full tank.
void rearm_after_top_up(const World& world, bool tank_low);

// The gauge's alarm below its low mark: played again whenever it has stopped.
void sound_gauge_alarm();
// Refuelling over a depot: the gauge's alarm stops.
void stop_gauge_alarm();

// Every fuel sound off: the refuelling loop and both alarms. A life that ends, or a tank that
// is full again, leaves none of them playing.
void silence_fuel_sounds(const World& world);

}  // namespace zv::low_fuel_warning
