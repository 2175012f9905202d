// The "river" physics workload: bank and depot triggers along a corridor, patrolling enemies
// and one climbing aircraft, stepped 3000 times at 0.02 s; every begin and end of an overlap
// between a mover and a trigger is counted. The same bodies run on the engine (objects with
// colliders, rigid bodies and behaviours, as the game uses them) and on bare Box2D.
#pragma once

#include <vector>

namespace zv::river {

constexpr double kLength = 3000;  // corridor y in [0, kLength]
constexpr double kStep = 0.02;
constexpr int kSteps = 3000;
constexpr float kEnemySpeed = 1.5f;
constexpr float kAircraftClimb = 6.5f;

// Collision layers: movers meet triggers, never each other; triggers never meet triggers.
constexpr unsigned kTriggerLayer = 1, kAircraftLayer = 2, kEnemyLayer = 4;

struct Box {
    float x, y, w, h;
};
struct Enemy {
    Box box;
    int dir;  // -1 or +1
};

struct Layout {
    std::vector<Box> triggers;  // banks, then depots
    std::vector<Enemy> enemies;
    Box aircraft{0, 0, 0.6f, 0.6f};
};

// The bodies at scale k (k times the triggers and enemies of scale 1).
Layout make_layout(int scale);

// The patrol rule before each step: turn at the corridor's sides.
inline int patrol_direction(int dir, float x) {
    if (dir > 0 && x >= 2) return -1;
    if (dir < 0 && x <= -2) return 1;
    return dir;
}
// The aircraft's sideways velocity before step n, so that x = 2 sin t at every step boundary.
float aircraft_vx(int n);

struct Result {
    double total_ms = 0;  // the stepping loop only, not the set-up
    long begins = 0;
    long ends = 0;
};

Result run_engine(const Layout& layout, int steps);
// shared_static: every trigger a fixture of one static body instead of one body each.
Result run_box2d(const Layout& layout, int steps, bool shared_static);

}  // namespace zv::river
