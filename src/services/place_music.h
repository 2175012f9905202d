// Holds `place_music`: each place of the river has its own background track. On a scene's
// first tick it gives the sound manager's music source that track, restarting it if it played.
#pragma once

#include <string>

#include "platform/behaviour.h"

namespace zv {

class place_music : public Behaviour {
public:
    ZV_CLASS(place_music)

    std::string clip;  // the track, as an audio source names it ("sounds/music_snow.wav")

    void on_first_tick() override;
};

}  // namespace zv
