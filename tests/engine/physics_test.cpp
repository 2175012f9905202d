// Contacts: reported only for a trigger with a rigid body involved, ended by disabling or
// switching off, and cut short for an object switched off inside a callback.
#include <functional>

#include "engine/physics.h"
#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

struct Body {
    bool trigger = false;
    bool rigid = false;
    bool behaviour = true;  // without one, a static collider rests on a body shared with others
};

GameObject& make_box(TestWorld& t, const std::string& name, Vec3 at, Body body) {
    GameObject& object = t.world->create_object(name);
    object.transform.set_position(at);
    if (body.behaviour) {
        auto probe = std::make_unique<Probe>();
        probe->label = name;
        object.add_component(std::move(probe));
    }
    object.add<BoxCollider>().set_trigger(body.trigger);
    if (body.rigid) object.add<RigidBody>();
    return object;
}

bool saw(const std::string& label, const std::string& event) {
    auto events = events_of(label);
    return std::find(events.begin(), events.end(), event) != events.end();
}

TEST(Contacts, NeedATriggerAndARigidBody) {
    struct Case {
        Body a, b;
        bool reported;
    } cases[] = {
        {{true, true}, {false, false}, true},    // moving trigger over a static solid
        {{false, true}, {true, false}, true},    // moving solid into a static trigger
        {{true, false}, {true, false}, false},   // two static triggers
        {{false, true}, {false, true}, false},   // two solids collide, no callbacks
        {{true, true}, {true, true}, true},      // two moving triggers
    };
    for (const Case& c : cases) {
        TestWorld t(register_probe);
        make_box(t, "a", {0, 0, 0}, c.a);
        make_box(t, "b", {0.5f, 0, 0}, c.b);
        t.frames(3);
        EXPECT_EQ(saw("a", "enter b"), c.reported) << c.a.trigger << c.a.rigid << c.b.trigger << c.b.rigid;
        EXPECT_EQ(saw("b", "enter a"), c.reported);
    }
}

TEST(Contacts, CollisionLayersKeepApartWhatTheMasksExclude) {
    struct Case {
        std::uint16_t category_a, mask_a, category_b, mask_b;
        bool reported;
    } cases[] = {
        {1, 0xFFFF, 1, 0xFFFF, true},  // everything meets everything by default
        {2, 1, 1, 2, true},            // aircraft and bank: each in the other's mask
        {2, 1, 4, 1, false},           // two movers on different layers
        {2, 1, 1, 4, false},           // one side's mask leaves the other out
        {2, 0, 1, 0xFFFF, false},      // a mask of nothing meets nothing
    };
    for (const Case& c : cases) {
        TestWorld t(register_probe);
        auto& a = *make_box(t, "a", {0, 0, 0}, {true, true}).get<BoxCollider>();
        auto& b = *make_box(t, "b", {0.5f, 0, 0}, {true, false}).get<BoxCollider>();
        a.set_category(c.category_a), a.set_mask(c.mask_a);
        b.set_category(c.category_b), b.set_mask(c.mask_b);
        t.frames(3);
        EXPECT_EQ(saw("a", "enter b"), c.reported) << c.category_a << "/" << c.mask_a << " with "
                                                   << c.category_b << "/" << c.mask_b;
        EXPECT_EQ(saw("b", "enter a"), c.reported);
    }
}

TEST(Contacts, ChangingTheLayersOfATouchingColliderEndsOrBeginsItsContacts) {
    TestWorld t(register_probe);
    make_box(t, "plane", {0, 0, 0}, {true, true});
    GameObject& depot = make_box(t, "depot", {0, 0, 0}, {true, false});
    t.frames(3);
    ASSERT_TRUE(saw("plane", "enter depot"));
    depot.get<BoxCollider>()->set_mask(0);
    t.frames(3);
    EXPECT_TRUE(saw("plane", "exit depot"));
    Probe::events().clear();
    depot.get<BoxCollider>()->set_mask(0xFFFF);
    t.frames(3);
    EXPECT_TRUE(saw("plane", "enter depot"));
}

TEST(Contacts, MovingApartEndsTheContact) {
    TestWorld t(register_probe);
    GameObject& plane = make_box(t, "plane", {0, 0, 0}, {true, true});
    make_box(t, "depot", {0, 0.5f, 0}, {true, false});
    t.frames(2);
    ASSERT_TRUE(saw("plane", "enter depot"));
    plane.transform.set_position({0, 5, 0});
    t.frames(3);
    EXPECT_TRUE(saw("plane", "exit depot"));
    EXPECT_TRUE(saw("depot", "exit plane"));
}

TEST(Contacts, DisablingAColliderOrSwitchingOffEndsContactsAndReenablingBeginsAgain) {
    for (bool switch_object_off : {false, true}) {
        TestWorld t(register_probe);
        make_box(t, "plane", {0, 0, 0}, {true, true});
        GameObject& depot = make_box(t, "depot", {0, 0, 0}, {true, false});
        t.frames(3);
        ASSERT_TRUE(saw("plane", "enter depot"));
        if (switch_object_off)
            depot.set_active(false);
        else
            depot.get<BoxCollider>()->set_enabled(false);
        t.frames(3);
        EXPECT_TRUE(saw("plane", "exit depot"));
        Probe::events().clear();
        if (switch_object_off)
            depot.set_active(true);
        else
            depot.get<BoxCollider>()->set_enabled(true);
        t.frames(3);
        EXPECT_TRUE(saw("plane", "enter depot")) << switch_object_off;
    }
}

TEST(Contacts, RemovingAnObjectEndsItsPartnersContact) {
    TestWorld t(register_probe);
    make_box(t, "plane", {0, 0, 0}, {true, true});
    GameObject& depot = make_box(t, "depot", {0, 0, 0}, {true, false});
    t.frames(3);
    t.world->remove(depot);
    t.frames(1);
    EXPECT_TRUE(saw("plane", "exit depot"));
    EXPECT_FALSE(saw("depot", "exit plane")) << "a removed object hears nothing more";
}

TEST(Contacts, AnObjectSwitchedOffInACallbackGetsNoMoreCallbacksOfThatDispatch) {
    TestWorld t(register_probe);
    GameObject& plane = make_box(t, "plane", {0, 0, 0}, {true, true});
    auto second = std::make_unique<Probe>();
    second->label = "second";
    plane.add_component(std::move(second));
    plane.get<Probe>()->on_enter_hook = [](Probe& p, BoxCollider&) { p.object().set_active(false); };
    make_box(t, "ship", {0, 0, 0}, {true, false});
    t.frames(3);
    EXPECT_TRUE(saw("plane", "enter ship"));
    EXPECT_FALSE(saw("second", "enter ship"));
    EXPECT_TRUE(saw("ship", "enter plane")) << "the other object still hears of it";
}

TEST(RigidBodies, VelocityAndOneStepForcesMoveTheBody) {
    TestWorld t;
    GameObject& plane = t.world->create_object("plane");
    plane.add<BoxCollider>();
    RigidBody& body = plane.add<RigidBody>();
    body.velocity = {1, 0};
    t.frames(50, 0.02);  // one second
    EXPECT_NEAR(plane.position().x, 1.0f, 0.03f);

    body.velocity = {0, 0};
    body.mass = 2;
    body.add_force({100, 0});  // 100 N on 2 kg for one 0.02 s step: 1 unit/s
    t.frames(1, 0.02);
    EXPECT_NEAR(body.velocity.x, 1.0f, 1e-3f);
    t.frames(1, 0.02);
    EXPECT_NEAR(body.velocity.x, 1.0f, 1e-3f) << "the force acted for one step only";
}

// Static bodies that nothing touched are not pushed again; any change code makes to a resting
// one still reaches its body before the next step.
TEST(RigidBodies, ChangesToAStaticColliderAtRestReachItsBody) {
    struct Case {
        const char* change;
        std::function<void(GameObject&)> make_it_touch;
    } cases[] = {
        {"moved into place", [](GameObject& w) { w.transform.set_position({0, 0, 0}); }},
        {"moved by a parent", [](GameObject& w) {
             GameObject& holder = w.world().create_object("holder");
             holder.transform.set_position({0, -10, 0});
             w.set_parent(&holder);
         }},
        {"turned on", [](GameObject& w) { w.set_active(true); }},
        {"collider enabled", [](GameObject& w) { w.get<BoxCollider>()->set_enabled(true); }},
        {"collider grown", [](GameObject& w) { w.get<BoxCollider>()->set_size({1, 30}); }},
        {"collider offset", [](GameObject& w) { w.get<BoxCollider>()->set_offset({0, -10}); }},
        {"scaled", [](GameObject& w) { w.transform.set_scale({1, 30, 1}); }},
        {"layers opened", [](GameObject& w) { w.get<BoxCollider>()->set_mask(0xFFFF); }},
    };
    for (const Case& c : cases)
      for (bool behaviour : {true, false}) {
        TestWorld t(register_probe);
        make_box(t, "plane", {0, 0, 0}, {true, true});
        GameObject& wall = make_box(t, "wall", {0, 10, 0}, {true, false, behaviour});
        std::string change = std::string(c.change) + (behaviour ? "" : ", resting");
        if (change.starts_with("turned on")) wall.transform.set_position({0, 0, 0}), wall.set_active(false);
        if (change.starts_with("collider enabled")) wall.transform.set_position({0, 0, 0}), wall.get<BoxCollider>()->set_enabled(false);
        if (change.starts_with("layers opened")) wall.transform.set_position({0, 0, 0}), wall.get<BoxCollider>()->set_mask(0);
        t.frames(5);
        ASSERT_FALSE(saw("plane", "enter wall")) << change;
        c.make_it_touch(wall);
        t.frames(6);
        EXPECT_TRUE(saw("plane", "enter wall")) << change;
    }
}

// A child's body follows what happens to its parent (its world pose and its switch), though
// only the parent was changed and the parent has no body.
TEST(RigidBodies, ChangesToAParentReachItsChildrensBodies) {
    struct Case {
        const char* change;
        std::function<void(GameObject&)> set_up, change_it;
    } cases[] = {
        {"parent moved", [](GameObject&) {}, [](GameObject& h) { h.transform.set_position({0, -10, 0}); }},
        {"parent moved by its own axes", [](GameObject&) {}, [](GameObject& h) { h.translate_own_axes({0, -10, 0}); }},
        {"parent switched on", [](GameObject& h) { h.transform.set_position({0, -10, 0}), h.set_active(false); },
         [](GameObject& h) { h.set_active(true); }},
        {"grandparent moved", [](GameObject& h) { h.set_parent(&h.world().create_object("grandparent")); },
         [](GameObject& h) { h.parent()->set_position({0, -10, 0}); }},
    };
    for (const Case& c : cases)
      for (bool behaviour : {true, false}) {
        TestWorld t(register_probe);
        make_box(t, "plane", {0, 0, 0}, {true, true});
        GameObject& holder = t.world->create_object("holder");
        GameObject& wall = make_box(t, "wall", {0, 10, 0}, {true, false, behaviour});
        wall.set_parent(&holder);
        c.set_up(holder);
        std::string change = std::string(c.change) + (behaviour ? "" : ", resting");
        t.frames(5);
        ASSERT_FALSE(saw("plane", "enter wall")) << change;
        c.change_it(holder);
        t.frames(6);
        EXPECT_TRUE(saw("plane", "enter wall")) << change;
      }
}

// A collider without behaviours that code moves gets a body of its own: the contact it had goes
// on, or ends if the move took it away, with no extra exit and enter.
TEST(Contacts, ARestingColliderMovedByCodeKeepsItsContact) {
    struct Case {
        Vec3 to;
        std::vector<std::string> seen;
    } cases[] = {
        {{0.2f, 0, 0}, {"enter wall"}},
        {{0, 10, 0}, {"enter wall", "exit wall"}},
    };
    for (const Case& c : cases) {
        TestWorld t(register_probe);
        make_box(t, "plane", {0, 0, 0}, {true, true});
        GameObject& wall = make_box(t, "wall", {0.5f, 0, 0}, {true, false, false});
        t.frames(3);
        wall.transform.set_position(c.to);
        t.frames(3);
        std::vector<std::string> contacts;
        for (const std::string& e : events_of("plane"))
            if (e.starts_with("enter") || e.starts_with("exit")) contacts.push_back(e);
        EXPECT_EQ(contacts, c.seen) << "moved to y = " << c.to.y;
    }
}

TEST(RigidBodies, PositionsWrittenByCodeReachTheBody) {
    TestWorld t(register_probe);
    GameObject& plane = make_box(t, "plane", {0, -10, 0}, {true, true});
    make_box(t, "wall", {0, 0, 0}, {true, false});
    t.frames(2);
    EXPECT_FALSE(saw("plane", "enter wall"));
    plane.transform.set_position({0, 0, 0});  // teleport, as the respawn does
    t.frames(2);
    EXPECT_TRUE(saw("plane", "enter wall"));
    EXPECT_EQ(plane.position(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// Contacts of one step reach their objects in the order the colliders were made, the older of
// a pair first, whatever order Box2D's trees found them in (which depends on all that moved
// before, far ahead included).
TEST(Contacts, OneStepsContactsComeInTheOrderTheCollidersWereMade) {
    TestWorld t(register_probe);
    GameObject& gate = make_box(t, "gate", {0, 0, 0}, {true, false});
    std::vector<std::string> expected;
    // Scattered over the gate, so the trees do not hold them in the order they came.
    const float xs[] = {0.3f, -0.4f, 0.1f, -0.2f, 0.45f, -0.05f, 0.2f, -0.35f, 0.0f, 0.4f, -0.15f, 0.25f};
    for (int i = 0; i < 12; ++i) {
        std::string name = "mover" + std::to_string(i);
        make_box(t, name, {xs[i], 3.0f + 0.1f * static_cast<float>(i % 3), 0}, {false, true});
        expected.push_back("enter " + name);
    }
    t.frames(1);
    for (auto& o : t.world->objects())
        if (o->name.rfind("mover", 0) == 0) {
            Vec3 at = o->transform.position();
            o->transform.set_position({at.x, 0, at.z});
        }
    t.frames(2);
    std::vector<std::string> entered;
    for (const std::string& event : events_of("gate"))
        if (event.rfind("enter", 0) == 0) entered.push_back(event);
    EXPECT_EQ(entered, expected);
    (void)gate;
}

}  // namespace
}  // namespace zv::test
