// A test pilot for headless runs (--pilot): it flies the aircraft as a person would, from what
// the screen shows ahead of the aircraft, and acts on it 0.35 s late, a person's reaction time.
// It steers round land, blocks, mines and craft, over fuel depots when the tank runs low, fires
// the main gun at bridges, walls and craft in line, taps the short-range guns at black jets,
// and taps (or takes RESUME) to fly on after a crash. Its input goes through the automation
// interface, as a script's does; the run still repeats exactly.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "harness/automation.h"

namespace zv {

class World;

class TestPilot {
public:
    static constexpr double kReaction = 0.35;  // seconds from seeing to acting

    explicit TestPilot(double frame_time);
    // The pilot's input for the coming frame.
    std::vector<ScriptEvent> act(World& world);

    // One thing on the screen: its tag and its box (centre, half sizes).
    struct Thing {
        std::string name, tag;
        float x = 0, y = 0, hw = 0, hh = 0;
        float vx = 0;  // sideways speed, judged from two looks
        float lane_lo = -3, lane_hi = 3;  // where a craft's centre turns back (its water's edges)
        // Where a craft is after `seconds`, turning at its lane's ends.
        float x_after(float seconds) const;
    };
    // What the screen shows in one frame.
    struct View {
        bool aircraft_seen = false;
        float x = 0, y = 0;         // the aircraft
        float steer_speed = 2;      // how fast the stick moves it sideways, units a second
        float half_w = 0.3f, half_h = 0.35f;  // its box
        float fuel = 0;             // seconds left on the gauge
        bool resume_offered = false;
        bool finish_offered = false;  // the last level's FINISH button
        bool advert_shown = false;
        std::vector<Thing> things;  // ahead of the aircraft
    };

    // What the screen shows now: nothing ahead while no aircraft is seen.
    View look(World& world) const;

private:
    void judge_motion(View& view) const;
    float choose_x(const View& view, float x, float y, float climb) const;
    const Thing* fire_target(const View& view, float x, float y) const;
    void claim(const Thing& target, float y);
    bool jet_close(const View& view, float x, float y) const;
    bool over_depot(const View& view, float x, float y) const;
    bool way_clear(const View& view) const;
    void get_going(const View& view, float climb, std::vector<ScriptEvent>& out);
    ScriptEvent event(std::string action, std::vector<std::string> args) const;

    double frame_time_;
    int delay_frames_;
    std::deque<View> views_;   // the last looks, newest last
    std::deque<int> sticks_;   // the stick held in each frame since the oldest look
    long long frame_ = 0;
    int stick_ = 0;
    bool fire_down_ = false;
    bool flown_ = false;  // the flight has begun (a tap after a crash starts it again)
    long long last_press_ = -100, last_tap_ = -100, last_go_ = -100, still_since_ = 0;
    int scene_ = -1;
    int presses_ = 0;                          // of the fire key, in this flight
    std::map<std::string, long long> claimed_;  // targets left to a bullet in flight, until a frame
};

}  // namespace zv
