// The awake band: objects far from the view rest, wake as the view comes near and catch up on
// the frame ticks they missed; the objects behind a floor are removed.
#include "engine/awake_band.h"
#include "engine/world_parts.h"
#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

// Patrols between two borders by the frame's time, as the game's craft do; counts its ticks.
class Patrol : public Behaviour {
public:
    ZV_CLASS(Patrol)
    float speed = 3;
    bool right = true;
    int ticks = 0;
    void on_frame() override {
        ++ticks;
        Vec3 p = object().position();
        p.x += (right ? 1 : -1) * speed * delta_time();
        if (p.x > 2) right = false;
        if (p.x < -2) right = true;
        object().set_position(p);
    }
};

const ClassInfo& Patrol::klass() {
    static const ClassInfo info =
        ClassBuilder<Patrol>("Patrol").field("speed", &Patrol::speed).catches_up_on_wake().build();
    return info;
}

// The same, but its ticks do not catch up: it never rests.
class Wanderer : public Behaviour {
public:
    ZV_CLASS(Wanderer)
    void on_frame() override {}
};

const ClassInfo& Wanderer::klass() {
    static const ClassInfo info = ClassBuilder<Wanderer>("Wanderer").build();
    return info;
}

// No callbacks at all: it misses nothing at rest.
class Marker : public Behaviour {
public:
    ZV_CLASS(Marker)
};

const ClassInfo& Marker::klass() {
    static const ClassInfo info = ClassBuilder<Marker>("Marker").build();
    return info;
}

void register_band_classes(ClassRegistry& classes) {
    classes.add(Patrol::klass());
    classes.add(Wanderer::klass());
    classes.add(Marker::klass());
    register_probe(classes);
}

// A view 10 high around y 0; the far objects stand 40 ahead, past the band (awake up to two
// view heights past the view's top, at rest past three).
const char* kScene = R"({"objects": [
  {"name": "camera", "tag": "MainCamera", "components": [{"type": "Camera", "size": 5}]},
  {"name": "near", "position": [0, 2], "components": [{"type": "Patrol"}, {"type": "BoxCollider"}]},
  {"name": "far", "position": [0, 40], "components": [{"type": "Patrol"}, {"type": "BoxCollider"}]},
  {"name": "far_bank", "position": [3, 40], "components": [{"type": "BoxCollider"}]},
  {"name": "far_wanderer", "position": [0, 40], "components": [{"type": "Wanderer"}]},
  {"name": "far_marker", "position": [2, 40], "components": [{"type": "Marker"}, {"type": "BoxCollider"}]},
  {"name": "behind", "position": [0, -60], "components": [{"type": "Marker"}, {"type": "BoxCollider"}]}
]})";

struct BandWorld {
    BandWorld() : t(register_band_classes) {
        t.add_scene(0, "level", kScene);
        t.load(0);
    }
    bool resting(const char* name) { return t.world->parts().rest.band().resting(t.object(name)); }
    bool built(const char* name) {
        for (auto& o : t.world->objects())
            if (o->name == name) return true;
        return false;
    }
    void move_view_to(float y) { t.object("camera").set_position({0, y, 0}); }
    Patrol& patrol(const char* name) { return *t.object(name).get<Patrol>(); }
    TestWorld t;
};

// Frame times that do not add up evenly, so a catch-up with the wrong ones would show.
void uneven_frames(TestWorld& t, int count) {
    const double times[] = {1.0 / 60, 1.0 / 30, 0.013, 0.021, 1.0 / 144};
    for (int i = 0; i < count; ++i) t.world->step(times[i % 5]);
}

TEST(AwakeBand, AnObjectFarAheadRestsAndWakesAsTheViewComesNear) {
    BandWorld b;
    uneven_frames(b.t, 3);
    EXPECT_FALSE(b.resting("near"));
    EXPECT_TRUE(b.resting("far"));
    EXPECT_TRUE(b.resting("far_marker"));
    EXPECT_FALSE(b.built("far_bank"));  // made of a collider only, it waits unbuilt
    int ticks_at_rest = b.patrol("far").ticks;
    uneven_frames(b.t, 50);
    EXPECT_EQ(b.patrol("far").ticks, ticks_at_rest);  // no frame ticks at rest
    b.move_view_to(20);  // the far objects are now within two view heights ahead
    uneven_frames(b.t, 1);
    EXPECT_FALSE(b.resting("far"));
    EXPECT_FALSE(b.resting("far_marker"));
    ASSERT_TRUE(b.built("far_bank"));
    EXPECT_FALSE(b.resting("far_bank"));
    EXPECT_EQ(b.patrol("far").ticks, b.patrol("near").ticks);
}

TEST(AwakeBand, ACraftWokenLaterIsWhereItWouldHaveBeen) {
    BandWorld b;
    uneven_frames(b.t, 200);
    ASSERT_TRUE(b.resting("far"));
    b.move_view_to(20);  // both in the band
    uneven_frames(b.t, 1);
    // `near` patrolled awake all along from the same place and side: the same x to the bit.
    EXPECT_EQ(b.t.object("far").position().x, b.t.object("near").position().x);
    EXPECT_EQ(b.patrol("far").right, b.patrol("near").right);
    uneven_frames(b.t, 37);
    EXPECT_EQ(b.t.object("far").position().x, b.t.object("near").position().x);
}

// The log of frame times that the catch-ups read holds what resting craft still need, a run of
// equal times as one entry: it does not grow with the length of a rest.
TEST(AwakeBand, TheTickLogStaysShortHoweverLongObjectsRest) {
    const char* scenery_only = R"({"objects": [
      {"name": "camera", "tag": "MainCamera", "components": [{"type": "Camera", "size": 5}]},
      {"name": "far_marker", "position": [2, 40], "components": [{"type": "Marker"}, {"type": "BoxCollider"}]}
    ]})";
    TestWorld scenery(register_band_classes);
    scenery.add_scene(0, "level", scenery_only);
    scenery.load(0);
    uneven_frames(scenery, 20000);
    ASSERT_TRUE(scenery.world->parts().rest.band().resting(scenery.object("far_marker")));
    EXPECT_LE(scenery.world->parts().rest.tick_log_entries(), 4096u) << "nothing resting catches up";

    BandWorld craft;
    for (int i = 0; i < 20000; ++i) craft.t.world->step(1.0 / 60);
    ASSERT_TRUE(craft.resting("far"));
    EXPECT_LE(craft.t.world->parts().rest.tick_log_entries(), 2u) << "one frame time, one run";
    craft.move_view_to(20);
    craft.t.world->step(1.0 / 60);
    EXPECT_EQ(craft.t.object("far").position().x, craft.t.object("near").position().x);
    EXPECT_EQ(craft.patrol("far").ticks, craft.patrol("near").ticks);
}

TEST(AwakeBand, AnObjectLeavesTheBandAgainBehindTheView) {
    BandWorld b;
    b.move_view_to(40);
    uneven_frames(b.t, 2);
    EXPECT_FALSE(b.resting("far"));
    EXPECT_TRUE(b.resting("near"));  // 33 below the view's bottom now
}

TEST(AwakeBand, OnlyObjectsThatMissNothingRest) {
    BandWorld b;
    uneven_frames(b.t, 2);
    EXPECT_FALSE(b.resting("far_wanderer"));  // its frame ticks do not catch up
    EXPECT_FALSE(b.resting("camera"));
}

TEST(AwakeBand, AnObjectWithASequenceRunningStaysAwake) {
    BandWorld b;
    b.patrol("far").start_sequence([]() -> Sequence { co_await wait_seconds(1); }());
    uneven_frames(b.t, 3);
    EXPECT_FALSE(b.resting("far"));
    b.t.run_seconds(1.5);
    EXPECT_TRUE(b.resting("far"));
}

TEST(AwakeBand, ObjectsBehindTheFloorAreRemoved) {
    BandWorld b;
    uneven_frames(b.t, 2);
    ASSERT_TRUE(b.resting("behind"));
    b.t.world->remove_behind(-20);
    uneven_frames(b.t, 1);
    for (auto& o : b.t.world->objects()) EXPECT_NE(o->name, "behind");
    EXPECT_NO_THROW(b.t.object("near"));
    EXPECT_NO_THROW(b.t.object("far"));
}

// A bank far taller than the band is solid along its whole length: the aircraft flying into
// its lower end, with the bank's middle still far ahead, meets it.
TEST(AwakeBand, ATallBankIsJudgedByItsWholeLengthNotItsMiddle) {
    TestWorld t(register_band_classes);
    t.add_scene(0, "level", R"({"objects": [
      {"name": "camera", "tag": "MainCamera", "components": [{"type": "Camera", "size": 5}]},
      {"name": "aircraft", "components": [{"type": "Probe", "label": "aircraft"},
          {"type": "BoxCollider", "trigger": true, "size": [0.5, 0.5]}, {"type": "RigidBody"}]},
      {"name": "tall_bank", "position": [0, 100], "components": [{"type": "BoxCollider", "size": [1, 160]}]},
      {"name": "far_bank", "position": [-1, 330], "components": [{"type": "BoxCollider", "size": [1, 160]}]},
      {"name": "tall_marker", "position": [3, 100],
       "components": [{"type": "Marker"}, {"type": "BoxCollider", "size": [1, 160]}]}
    ]})");
    t.load(0);
    Probe::events().clear();
    auto band = [&] { return &t.world->parts().rest.band(); };
    for (float y = 0; y <= 25; y += 0.25f) {  // the bank's lower end is at 20
        t.object("aircraft").set_position({0, y, 0});
        t.object("camera").set_position({0, y, 0});
        t.frames(1);
    }
    const auto& events = Probe::events();
    EXPECT_NE(std::find(events.begin(), events.end(), "aircraft:enter tall_bank"), events.end());
    EXPECT_FALSE(band()->resting(t.object("tall_marker")));
    // Its upper end still in the band, the bank's middle far behind the view: still awake.
    t.object("camera").set_position({0, 170, 0});
    t.frames(2);
    EXPECT_FALSE(band()->resting(t.object("tall_marker")));
    // All of it past the band: at rest.
    t.object("camera").set_position({0, 300, 0});
    t.frames(2);
    EXPECT_TRUE(band()->resting(t.object("tall_marker")));
    // A bank that waits unbuilt, far ahead at load, is built as its lower end comes near.
    for (float y = 230; y <= 255; y += 0.25f) {  // its lower end is at 250, its middle at 330
        t.object("aircraft").set_position({-1, y, 0});
        t.object("camera").set_position({0, y, 0});
        t.frames(1);
    }
    EXPECT_NE(std::find(events.begin(), events.end(), "aircraft:enter far_bank"), events.end());
}

TEST(AwakeBand, WhatMayRest) {
    TestWorld t(register_band_classes);
    struct Case {
        const char* components;
        bool may_rest;
    };
    const Case cases[] = {
        {R"([])", true},
        {R"([{"type": "BoxCollider"}, {"type": "SpriteRenderer"}])", true},
        {R"([{"type": "Patrol"}])", true},
        {R"([{"type": "Wanderer"}])", false},
        {R"([{"type": "RigidBody"}])", false},
        {R"([{"type": "Camera"}])", false},
        {R"([{"type": "UiRect"}])", false},
        {R"([{"type": "AudioSource"}])", false},
    };
    int index = 0;
    for (const Case& c : cases) {
        std::string scene = std::string(R"({"objects": [{"name": "a", "components": )") + c.components +
                            R"(, "children": [{"name": "b"}]}]})";
        t.add_scene(index, "case" + std::to_string(index), scene);
        t.load(index++);
        EXPECT_EQ(AwakeBand::may_rest(t.object("a")), c.may_rest) << c.components;
        EXPECT_FALSE(AwakeBand::may_rest(t.object("b"))) << "a child goes with its root";
    }
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// Switched off (for benchmarks of what it buys), a scene loaded now is built whole and nothing
// in it rests, however far from the view.
TEST(AwakeBand, SwitchedOffEveryObjectIsBuiltAndStaysAwake) {
    TestWorld t(register_band_classes);
    t.add_scene(0, "level", kScene);
    t.world->set_awake_band(false);
    t.load(0);
    t.world->step(1.0 / 60);
    EXPECT_TRUE(t.world->parts().rest.band().empty());
    for (const char* name : {"far", "far_bank", "far_marker", "behind"})
        EXPECT_TRUE(t.world->find_object(name)) << name;
    int ticks = t.object("far").get<Patrol>()->ticks;
    t.world->step(1.0 / 60);
    EXPECT_EQ(t.object("far").get<Patrol>()->ticks, ticks + 1) << "it ticks every frame";
}

}  // namespace
}  // namespace zv::test
