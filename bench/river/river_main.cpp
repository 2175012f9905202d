// Runs the river workload once and prints one line in the peers' format:
//   engine=<name> scale=<k> steps=<n> total_ms=<..> per_step_us=<..> begins=<n> ends=<n>
//
//   zorvatel_river [--on engine|box2d|box2d-shared] [SCALE]     (default: engine, scale 1)
//   RIVER_STEPS=N overrides the 3000 steps (quick checks).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "river.h"

int main(int argc, char** argv) {
    std::string on = "engine";
    int scale = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--on" && i + 1 < argc)
            on = argv[++i];
        else if (arg.find_first_not_of("0123456789") == std::string::npos && std::atoi(arg.c_str()) > 0)
            scale = std::atoi(arg.c_str());
        else {
            std::fprintf(stderr, "usage: zorvatel_river [--on engine|box2d|box2d-shared] [SCALE]\n");
            return 2;
        }
    }
    int steps = zv::river::kSteps;
    if (const char* env = std::getenv("RIVER_STEPS")) steps = std::atoi(env);
    if (steps <= 0 || (on != "engine" && on != "box2d" && on != "box2d-shared")) {
        std::fprintf(stderr, "zorvatel_river: bad --on or RIVER_STEPS\n");
        return 2;
    }
    zv::river::Layout layout = zv::river::make_layout(scale);
    zv::river::Result r = on == "engine" ? zv::river::run_engine(layout, steps)
                                         : zv::river::run_box2d(layout, steps, on == "box2d-shared");
    std::string name = on == "engine" ? "zorvatel" : on;
    std::printf("engine=%s scale=%d steps=%d total_ms=%.1f per_step_us=%.2f begins=%ld ends=%ld\n",
                name.c_str(), scale, steps, r.total_ms, r.total_ms * 1000 / steps, r.begins, r.ends);
    return 0;
}
