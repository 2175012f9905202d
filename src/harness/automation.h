// The automation interface: input scripts ("TIME ACTION ARGS" lines) and printed expressions.
// Scenario tests and our own tooling drive the game with it; keep it stable.
//
// Script actions:  click OBJECT | down X Y [F] | move X Y [F] | up X Y [F] | tap X Y [F] |
//                  touches N | stick H V | tilt X [Y] | key NAME down|up | call Class.method |
//                  print EXPR | screenshot FILE | timescale V | load SCENE | quit |
//                  focus lost|back
// click, print and screenshot take the rest of the line, so object names may hold blanks.
// F is a finger number, 1 to 10 (1 when left out; click uses finger 1): each finger is followed
// on its own, and the first one down is the primary pointer.
// Expressions:     Class.field | OBJECT:active | OBJECT:count | OBJECT:position | OBJECT:rotation |
//                  timescale | scene | objects (how many objects the world holds)
// load SCENE asks for the scene of that name (or build index) at the end of the frame.
// focus lost|back: the window loses the focus or gets it back; the engine pauses in between
// (no frames are stepped while the script's time goes on), and the game is told of both.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zv {

class World;
class ClassRegistry;

struct ScriptEvent {
    double time = 0;  // seconds of frame time since start
    int line = 0;
    std::string action;
    std::vector<std::string> args;
};

// Parses a script; empty optional and an error "FILE:LINE: why" on a malformed line. Lines are
// counted from `first_line` (a script read in pieces).
std::optional<std::vector<ScriptEvent>> parse_script(const std::string& text, const std::string& file,
                                                     std::string& error, int first_line = 1);

// Checks the shape of an expression and that the classes and fields it names exist.
bool check_expression(const std::string& expr, const ClassRegistry& classes, std::string& error);
// "EXPR=value", or empty optional with an error when the expression names nothing now.
std::optional<std::string> evaluate_expression(const std::string& expr, World& world,
                                               std::string& error);

// What an event asks of the runner besides input.
struct EventOutcome {
    std::string printed;     // a line for standard output
    std::string screenshot;  // a file to write after the frame is drawn
    bool quit = false;
    std::optional<bool> away;  // focus lost (true) or back (false)
    std::string error;       // a fatal error (the run ends with exit code 2)
};

// Applies an event to the world's input, time scale or behaviours. Events that span two
// frames (click, tap) leave a release for the next frame in `pending_release`.
EventOutcome apply_event(const ScriptEvent& event, World& world, std::vector<ScriptEvent>& follow_up);

}  // namespace zv
