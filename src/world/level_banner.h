// The level banner: when a level wall has fallen it shows the stored level number, and 1.5 s
// later loads that level's scene (levels 2 to 9), naming the place that level runs through.
// Holds `fader`, the level banner (the names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/components.h"
#include "run/flight_switches.h"

namespace zv {

class fader : public Behaviour {
public:
    ZV_CLASS(fader)

    static constexpr double kBannerTime = 2;    // seconds the banner stays up
    static constexpr double kLoadDelay = 1.5;   // seconds from the banner to the level load

    static inline Ref<fader> instance;
    Ref<TextLabel> leveltxt;
    Ref<GameObject> faaader;
    // Our own: the banner also names the place the next level runs through, places[level - 1].
    Ref<TextLabel> placetxt;
    std::vector<std::string> places;
    static inline bool& start_fader = flight_switches::announce_level;

    void on_create() override;
    void on_first_tick() override;
    void on_frame() override;

    void start_fading();
    void end_fading();
    void level_num_2();
    void level_num_3();
    void level_num_4();
    void level_num_5();
    void level_num_6();
    void level_num_7();
    void level_num_8();
    void level_num_9();
    void level_num_10();
    void RESET();

private:
    void MakeInstarnce();
};

}  // namespace zv
