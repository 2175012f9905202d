// The world's one scheduler: the services' real-time timers beside the behaviours' delayed
// calls in game time.
#include <algorithm>

#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

constexpr double kFrame = 0.1;

Probe& add_probe(GameObject& object, const std::string& label) {
    auto probe = std::make_unique<Probe>();
    probe->label = label;
    return static_cast<Probe&>(object.add_component(std::move(probe)));
}

TEST(ServiceTimers, RunEarliestFirstAndTiesInTheOrderSet) {
    TestWorld t;
    std::vector<std::string> ran;
    t.world->after_real_seconds(0.25, [&] { ran.push_back("late"); });
    t.world->after_real_seconds(0.15, [&] { ran.push_back("early"); });
    t.world->after_real_seconds(0.25, [&] { ran.push_back("late, set after"); });
    t.frames(2, kFrame);
    EXPECT_EQ(ran, (std::vector<std::string>{"early"}));
    t.frames(1, kFrame);
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "late", "late, set after"}));
}

TEST(ServiceTimers, ATimerSetWhileTimersRunWaitsForALaterFrame) {
    TestWorld t;
    int frames_seen = 0;
    std::vector<int> ran_in;
    t.world->after_real_seconds(0, [&] {
        ran_in.push_back(frames_seen);
        t.world->after_real_seconds(0, [&] { ran_in.push_back(frames_seen); });
    });
    for (int i = 0; i < 3; ++i) {
        t.frames(1, kFrame);
        ++frames_seen;
    }
    EXPECT_EQ(ran_in, (std::vector<int>{0, 1}));
}

// Behind a full-screen advert the game holds still, and the advert's own timers go on.
TEST(ServiceTimers, RunWhileTheWorldIsSuspendedAndDelayedCallsHold) {
    TestWorld t(register_probe);
    Probe& a = add_probe(t.world->create_object("a"), "a");
    t.frames(1, kFrame);
    Probe::events().clear();
    a.invoke("ping", 0.2);
    bool timer_ran = false;
    t.world->after_real_seconds(0.2, [&] { timer_ran = true; });

    t.world->set_suspended(true);
    t.frames(3, kFrame);
    EXPECT_TRUE(timer_ran);
    EXPECT_TRUE(events_of("a").empty());

    auto pinged = [] {
        auto events = events_of("a");
        return std::count(events.begin(), events.end(), "ping");
    };
    t.world->set_suspended(false);
    t.frames(1, kFrame);
    EXPECT_EQ(pinged(), 0) << "0.2 s of game time after the call, not of real time";
    t.frames(1, kFrame);
    EXPECT_EQ(pinged(), 1);
}

// Timers run at the start of the frame: what they hand to the game is there for its ticks.
TEST(ServiceTimers, RunBeforeTheFramesTicks) {
    TestWorld t(register_probe);
    Probe& a = add_probe(t.world->create_object("a"), "a");
    t.frames(1, kFrame);
    Probe::events().clear();
    t.world->after_real_seconds(0.05, [&] { a.record("timer"); });
    t.frames(1, kFrame);
    EXPECT_EQ(events_of("a"), (std::vector<std::string>{"timer", "physics", "physics", "physics",
                                                       "physics", "physics", "frame"}));
}

}  // namespace
}  // namespace zv::test
