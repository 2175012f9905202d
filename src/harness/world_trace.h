// A frame-by-frame record of a headless run for tools such as the flight planner: what every
// tagged object with a collider does (switched on or off, where it is) and the values of the
// watched expressions, written only when they change, so a long run stays a small file.
//
//     frame 12                      the frame whose end the lines below describe
//     o 57 ship_3 ship 1 -0.5 40    object: load order, name, tag, active (1/0), x, y
//     w player.life=2               a watched expression's new value ("=none": nothing to read)
//     scene 2 2                     a new scene loaded (its objects follow as new)
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zv {

class World;

class WorldTrace {
public:
    // `file` stays open for the trace; `watches` are expressions of the automation interface.
    WorldTrace(std::FILE* file, std::vector<std::string> watches);
    // Writes what changed since the last call. A watch that names nothing in the current
    // scene reads "EXPR=none".
    void record(long long frame, World& world);

private:
    struct Seen {
        bool active = false;
        float x = 0, y = 0;
    };
    void line(long long frame, const std::string& text);

    std::FILE* file_;
    std::vector<std::string> watches_;
    std::map<std::string, std::string> watched_;
    std::map<unsigned long long, Seen> objects_;
    int scene_ = -1;
    long long written_frame_ = -1;
};

}  // namespace zv
