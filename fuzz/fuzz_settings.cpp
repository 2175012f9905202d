// Feeds arbitrary bytes to the player's settings file reader. Whatever the file holds, the
// result is the defaults with one line saying why, or values in their ranges.
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = zv::fuzz::write_scratch("settings.json", data, size), problem;
    zv::PlayerSettings s = zv::load_settings(path, problem);
    for (float volume : {s.music_volume, s.effects_volume})
        if (!(volume >= 0 && volume <= 1)) std::abort();
    if (problem.find('\n') != std::string::npos || problem.rfind("settings:", 0) == 0) std::abort();
    return 0;
}
