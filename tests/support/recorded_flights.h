// The recorded level flights (tests/scenarios/levels/, written by tools/fly_levels.py): where
// they are and when each one's last event comes.
#pragma once

#include <sstream>
#include <string>

#include "support/run_program.h"

namespace zv::test {

inline const std::string kRecordedFlights = std::string(ZORVATEL_SOURCE_DIR) + "/tests/scenarios/levels/";

// The time of a script's last event: a run ends a little after it, once the next scene has
// had time to load (a broken wall loads the next level 1.5 s later).
inline double last_event_time(const std::string& script) {
    std::istringstream lines(read_text(script));
    std::string line;
    double last = 0;
    while (std::getline(lines, line))
        if (!line.empty() && line[0] != '#') last = std::stod(line);
    return last;
}

}  // namespace zv::test
