// Enemy craft: the patrol between the borders, the facing scales, the rotor, and the return of
// a hidden craft 8 s after the first frame that saw it hidden.
#include "support/world_support.h"
#include "world/enemy_craft.h"

namespace zv::test {
namespace {

std::string craft_scene(const std::string& craft_type, float x, bool goingright, bool run) {
    std::string extra = craft_type == "hilokoptar" ? R"(, "fan": "rotor", "fanRun": true)" : "";
    return R"({"objects": [
        {"name": "craft", "tag": "ship", "position": [)" + std::to_string(x) + R"(, 4, 0],
         "scale": [0.5, 1.5, 1], "components": [
            {"type": "SpriteRenderer"}, {"type": "BoxCollider", "trigger": true},
            {"type": ")" + craft_type + R"(", "rightBorder": 2, "leftBorder": -2, "ObjectSpeed": 1,
             "goingright": )" + (goingright ? "true" : "false") + R"(, "run": )" +
           (run ? "true" : "false") + extra + R"(}]},
        {"name": "rotor", "components": [{"type": "SpriteRenderer"}]}
    ]})";
}

constexpr double kFrame = 0.05;
constexpr float kStep = 0.02f;  // one physics step at 1 unit per second

TEST(EnemyCraft, ShipPatrolsBetweenItsBordersAndFacesItsWay) {
    GameWorld t;
    t.load_scene(craft_scene("ship", 0, true, true));
    GameObject& craft = t.object("craft");
    ship& patrol = t.behaviour<ship>("craft");

    t.steps(50);  // 1 s at 1 unit per second: one move on each physics step
    EXPECT_NEAR(craft.position().x, 1.0f, 1e-3);
    EXPECT_FLOAT_EQ(craft.transform.scale().x, 1.75558f);
    EXPECT_TRUE(patrol.goingright);

    int steps_to_turn = 0;
    while (patrol.goingright && steps_to_turn < 100) {
        t.steps(1);
        ++steps_to_turn;
    }
    EXPECT_NEAR(steps_to_turn, 50, 1) << "turns when x reaches 2";
    EXPECT_GE(craft.position().x, 2.0f - 1e-5f);
    EXPECT_LT(craft.position().x, 2.0f + 1.01f * kStep);

    steps_to_turn = 0;
    while (!patrol.goingright && steps_to_turn < 400) {
        t.steps(1);
        ++steps_to_turn;
    }
    EXPECT_NEAR(steps_to_turn, 200, 2) << "back across to -2";
    EXPECT_LE(craft.position().x, -2.0f + 1e-5f);
    EXPECT_FLOAT_EQ(craft.transform.scale().x, -1.75558f);
    EXPECT_FLOAT_EQ(craft.transform.scale().y, 1.5f) << "only the x scale changes";
    EXPECT_FLOAT_EQ(craft.position().y, 4.0f);
}

// Moved on the physics steps, a craft is at the same place after the same game time whatever
// the frame time: 0.25 units apart after 40 s at 60 and 144 frames a second when it moved in
// frame ticks.
TEST(EnemyCraft, AfterTheSameGameTimeACraftIsInTheSamePlaceAtAnyFrameRate) {
    std::vector<float> places;
    for (double hertz : {30.0, 60.0, 144.0, 240.0}) {
        GameWorld t;
        t.load_scene(craft_scene("ship", 0.3f, true, true));
        t.run_seconds(40, 1.0 / hertz);
        places.push_back(t.object("craft").position().x);
    }
    for (float x : places) EXPECT_NEAR(x, places[0], 0.021f) << "at most one step apart";
}

TEST(EnemyCraft, HelicopterFacesTheOtherWayRound) {
    GameWorld t;
    t.load_scene(craft_scene("hilokoptar", 0, true, true));
    t.frames(2, kFrame);
    EXPECT_FLOAT_EQ(t.object("craft").transform.scale().x, -2.013853f);
    t.behaviour<hilokoptar>("craft").goingright = false;
    t.frames(2, kFrame);
    EXPECT_FLOAT_EQ(t.object("craft").transform.scale().x, 2.013853f);
}

TEST(EnemyCraft, OutsideItsBordersOrWithRunOffACraftStandsStill) {
    struct Case {
        const char* type;
        float x;
        bool goingright, run;
    } cases[] = {
        {"ship", 3, true, true},  {"ship", -3, false, true},  {"ship", 0, true, false},
        {"hilokoptar", 3, true, true}, {"hilokoptar", -3, false, true},
        {"hilokoptar", 0, false, false},
    };
    for (const Case& c : cases) {
        GameWorld t;
        t.load_scene(craft_scene(c.type, c.x, c.goingright, c.run));
        t.frames(30, kFrame);
        GameObject& craft = t.object("craft");
        EXPECT_FLOAT_EQ(craft.position().x, c.x) << c.type << " at " << c.x;
        EXPECT_FLOAT_EQ(craft.transform.scale().x, 0.5f) << "keeps the facing its scene gave it";
    }
}

TEST(EnemyCraft, RotorTurnsPerFrameTickEvenWhileTimeStandsStill) {
    GameWorld t;
    t.load_scene(craft_scene("hilokoptar", 0, true, true));
    t.world->set_time_scale(0);
    t.frames(3, kFrame);
    EXPECT_FLOAT_EQ(t.object("rotor").transform.euler().y, 15.0f);
    EXPECT_FLOAT_EQ(t.object("craft").position().x, 0.0f);

    // The rotor's sprite follows the helicopter's own.
    t.object("craft").get<SpriteRenderer>()->set_enabled(false);
    t.frames(1, kFrame);
    EXPECT_FALSE(t.object("rotor").get<SpriteRenderer>()->enabled());
}

TEST(EnemyCraft, HiddenCraftComesBackEightSecondsAfterTheFirstFrameThatSawItHidden) {
    GameWorld t;
    t.load_scene(craft_scene("ship", 0, true, false));
    t.frames(1, kFrame);
    GameObject& craft = t.object("craft");
    auto& collider = *craft.get<BoxCollider>();
    auto& sprite = *craft.get<SpriteRenderer>();

    collider.set_enabled(false);  // as a short-range bullet hides it
    sprite.set_enabled(false);
    t.frames(159, kFrame);  // 7.95 s
    EXPECT_FALSE(sprite.enabled());
    EXPECT_FALSE(collider.enabled());
    t.frames(3, kFrame);  // 8 s after the first hidden frame, give or take a frame's rounding
    EXPECT_TRUE(sprite.enabled());
    EXPECT_TRUE(collider.enabled());

    // Returns started on every hidden frame are still pending: hidden again 5 s later, the
    // craft shows itself again at once.
    t.frames(100, kFrame);
    sprite.set_enabled(false);
    t.frames(1, kFrame);
    EXPECT_TRUE(sprite.enabled());
}

TEST(EnemyCraft, HiddenHelicopterShowsItsRotorAgainAndWaitsForGameTime) {
    GameWorld t;
    t.load_scene(craft_scene("hilokoptar", 0, true, false));
    t.frames(1, kFrame);
    t.object("craft").get<SpriteRenderer>()->set_enabled(false);
    t.frames(1, kFrame);
    t.world->set_time_scale(0);
    t.frames(400, kFrame);
    EXPECT_FALSE(t.object("craft").get<SpriteRenderer>()->enabled()) << "no return while paused";
    t.world->set_time_scale(1);
    t.frames(161, kFrame);
    EXPECT_TRUE(t.object("craft").get<SpriteRenderer>()->enabled());
    EXPECT_TRUE(t.object("rotor").get<SpriteRenderer>()->enabled());
}

}  // namespace
}  // namespace zv::test
