// The whole program behind main(): command line, setup, and the desktop or headless loop.
#pragma once

namespace zv {

class ClassRegistry;

// Returns the exit code. `register_more` adds classes beyond the game's (test fixtures).
int run_app(int argc, char** argv, void (*register_more)(ClassRegistry&));

}  // namespace zv
