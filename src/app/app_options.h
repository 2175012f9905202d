// The command line of the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zv {

struct AppOptions {
    bool headless = false;
    bool help = false;
    bool reminders = false;
    bool pilot = false;  // the test pilot flies (headless)
    std::string data_dir;
    std::string scene;  // build index or name; empty: the menu
    long long frames = -1;
    double seconds = -1;
    double frame_time = 1.0 / 60;
    std::string input;
    std::string replay;  // a record of a run to play headless
    std::string log;
    std::string screenshot;
    std::vector<std::string> prints;
    std::string trace;
    std::vector<std::string> watches;
};

// Empty optional and an error text for bad arguments.
std::optional<AppOptions> parse_options(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace zv
