// The whole program behind main(): command line, setup, and the desktop or headless loop.
#pragma once

#include <string>

namespace zv {

class ClassRegistry;

// Returns the exit code. `register_more` adds classes beyond the game's (test fixtures).
int run_app(int argc, char** argv, void (*register_more)(ClassRegistry&));

// Also shows each line that ends the program with an error (always written to standard
// error) to the player: a program started without a console (Windows) shows it in a box.
void set_error_reporter(void (*show)(const std::string& line));

}  // namespace zv
