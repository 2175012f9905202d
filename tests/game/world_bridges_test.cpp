// Bridges: the tag table, a bullet knocking a bridge down, and the aircraft flying into one.
#include "run/camera_follow.h"
#include "run/lives.h"
#include "run/run_state.h"
#include "run/steering.h"
#include "support/world_support.h"
#include "world/bridges.h"

namespace zv::test {
namespace {

// Builds JSON array text for a bool list: a count of 3 gives "[false, false, false]" and 0 gives
// "[]". The comma goes before every entry but the first, as JSON allows no trailing comma.
std::string falses(int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) list += i ? ", false" : "false";
    return list + "]";
}

// The objects stand far apart along x (50, 0.25, -30 and -50), so a contact happens only when a
// test makes one. The two records differ in length on purpose of the cases below: 51 entries for
// the run, 40 for the bridge. The tag is pasted in unescaped, so a quote or backslash in it would
// break the JSON.
std::string bridge_scene(const std::string& bridge_tag) {
    const std::string audio = R"({"type": "AudioSource"})";
    std::string six_sources;
    for (int i = 0; i < 6; ++i) six_sources += (i ? ", " : "") + audio;
    return R"({"templates": {"wreck": {"name": "wreck"}},
      "objects": [
        {"name": "sound", "components": [{"type": "soundManger"}, )" + six_sources + R"(]},
        {"name": "run", "components": [{"type": "levelmanager", "bridge_opened": )" +
           falses(51) + R"(}]},
        {"name": "gameover", "active": false},
        {"name": "aircraft", "tag": "player", "position": [50, 3, 0], "components": [
            {"type": "BoxCollider", "trigger": true},
            {"type": "player", "Game_over": "gameover"}, {"type": "playermovement"}]},
        {"name": "camera", "components": [{"type": "followtheplayer", "player": "aircraft"}]},
        {"name": "bullet", "tag": "bullit", "position": [0.25, 0.5, 0], "components": [
            {"type": "BoxCollider", "trigger": true}, {"type": "RigidBody"}]},
        {"name": "ship", "tag": "ship", "position": [-30, 0, 0],
         "components": [{"type": "BoxCollider"}]},
        {"name": "bridge", "tag": ")" + bridge_tag + R"(", "position": [-50, 0, 0],
         "components": [{"type": "BoxCollider", "trigger": true},
            {"type": "bridge", "level": 99, "distroyEffect": "wreck", "bridge_open": )" +
           falses(40) + R"(}]}]})";
}

struct BridgeWorld : GameWorld {
    // The scene has to be loaded first, because run() looks its behaviour up in it. Clearing the
    // log last lets the tests compare t.lines() with exactly what the contact wrote.
    explicit BridgeWorld(const std::string& tag, int checkpoint) {
        load_scene(bridge_scene(tag));
        run().level = checkpoint;
        log.clear_captured();
    }
    levelmanager& run() { return behaviour<levelmanager>("run"); }
    bridge& span() { return behaviour<bridge>("bridge"); }
    // As the world delivers a contact: an error inside stops the handler and is reported.
    void touched_by(const std::string& name) {
        // Calls the bridge's handler directly with the other object's collider, so no physics step
        // runs and distance does not matter. The named object must have a BoxCollider, since the
        // result of get is dereferenced.
        world->guarded(span(), "contact enter",
                       [&] { span().on_contact_enter(*object(name).get<BoxCollider>()); });
    }
    // The scene holds the wreck only as a template, so this returns null until a contact has
    // spawned one. The world keeps ownership of the object behind the returned pointer.
    GameObject* wreck() {
        for (auto& o : world->objects())
            if (o->name == "wreck") return o.get();
        return nullptr;
    }
};

// Three bands come out of the table: 1 to 37 set both numbers, 38 to 50 set only the bridge's own,
// and anything else sets neither. The tag is passed as an argument, so the "b1" of the scene plays
// no part.
TEST(BridgeTags, OnlyB1ToB37MoveTheCheckpoint) {
    struct Case {
        const char* tag;
        int level, checkpoint;  // afterwards, from level 99 and checkpoint 11
    } cases[] = {
        {"b1", 1, 1},     {"b12", 12, 12},  {"b37", 37, 37}, {"b38", 38, 11}, {"b40", 40, 11},
        {"b50", 50, 11},  {"b0", 99, 11},   {"b51", 99, 11}, {"b01", 99, 11}, {"b100", 99, 11},
        {"bridge", 99, 11}, {"B5", 99, 11}, {"b", 99, 11},   {"", 99, 11},    {"b5 ", 99, 11},
        {"b-5", 99, 11},
    };
    BridgeWorld t("b1", 11);
    for (const Case& k : cases) {
        // One world serves all the cases, so both numbers are put back each time. Otherwise a row
        // that expects no change would see the result of the row before it.
        t.span().level = 99;
        t.run().level = 11;
        t.span().bridgelevel(k.tag);
        EXPECT_EQ(t.span().level, k.level) << "\"" << k.tag << "\"";
        EXPECT_EQ(t.run().level, k.checkpoint) << "\"" << k.tag << "\"";
    }
}

TEST(Bridges, ABulletKnocksTheBridgeDownAndMovesTheCheckpoint) {
    BridgeWorld t("b12", 11);
    t.touched_by("bullet");
    EXPECT_EQ(t.run().level, 12);
    EXPECT_EQ(t.span().level, 12);
    // Index 12, not the starting 11, is set in both records, which shows that the checkpoint moves
    // before the records are written.
    EXPECT_TRUE(t.span().bridge_open[12]);
    EXPECT_TRUE(t.run().bridge_opened[12]);
    EXPECT_EQ(t.lines(), (std::vector<std::string>{" bridge ***: 12"}));
    EXPECT_FALSE(t.object("bullet").active_self());
    EXPECT_FALSE(t.object("bridge").active_self());
    ASSERT_NE(t.wreck(), nullptr);
    // The wreck appears where the bullet was, at (0.25, 0.5, 0), and not at the bridge's own x of
    // -50.
    EXPECT_EQ(t.wreck()->position(), (Vec3{0.25f, 0.5f, 0}));
    const ClassInfo& info = bridge::klass();
    // Reads the fields through the class's field table, which gives their values as text, hence
    // the quoted "12" and "true".
    EXPECT_EQ(info.field("levelnum")->print(&t.span()), "12");
    EXPECT_EQ(info.field("zabtupdat")->print(&t.span()), "true");
}

// Tag b40 lies in the band that sets only the bridge's number. The records are indexed by the
// checkpoint, so entry 37 opens while entry 40 stays false.
TEST(Bridges, ALateBridgeTakesItsNumberButLeavesTheCheckpoint) {
    BridgeWorld t("b40", 37);
    t.touched_by("bullet");
    EXPECT_EQ(t.span().level, 40);
    EXPECT_EQ(t.lines(), (std::vector<std::string>{" bridge ***: 40"}));
    EXPECT_EQ(t.run().level, 37);
    EXPECT_TRUE(t.span().bridge_open[37]);
    EXPECT_TRUE(t.run().bridge_opened[37]);
    EXPECT_FALSE(t.run().bridge_opened[40]);
}

// With no number in the tag, the log shows the old level 99 but the records are still written at
// checkpoint 4.
TEST(Bridges, AnUnknownTagStillOpensTheCurrentCheckpoint) {
    BridgeWorld t("bridge", 4);
    t.touched_by("bullet");
    EXPECT_EQ(t.span().level, 99) << "keeps its scene value";
    EXPECT_EQ(t.run().level, 4);
    EXPECT_EQ(t.lines(), (std::vector<std::string>{" bridge ***: 99"}));
    EXPECT_TRUE(t.run().bridge_opened[4]);
    EXPECT_TRUE(t.span().bridge_open[4]);
}

// The handler looks at the other object's tag before its own: after a ship's contact even the
// valid b5 has not been read, so the level is still 99.
TEST(Bridges, AnyOtherTagChangesNothing) {
    BridgeWorld t("b5", 4);
    t.touched_by("ship");
    EXPECT_TRUE(t.object("bridge").active_self());
    EXPECT_EQ(t.run().level, 4);
    EXPECT_EQ(t.span().level, 99);
    EXPECT_TRUE(t.lines().empty());
    EXPECT_EQ(t.wreck(), nullptr);
}

// The checkpoint stays 44 because b45 is above 37, and writing entry 44 of a 40-entry record
// raises an error. What did and did not happen gives the order: log line, bridge's record, then
// the run's record and the switching off.
TEST(Bridges, AnOpenedCheckpointOutsideTheBridgesRecordStopsTheContactThere) {
    BridgeWorld t("b45", 44);  // the bridge's record holds indices 0 to 39 only
    t.touched_by("bullet");
    EXPECT_EQ(t.lines(), (std::vector<std::string>{" bridge ***: 45"}));
    EXPECT_FALSE(t.run().bridge_opened[44]);
    EXPECT_TRUE(t.object("bridge").active_self());
}

TEST(Bridges, ABulletContactThroughThePhysicsWorld) {
    BridgeWorld t("b3", 0);
    // Puts the bullet half a unit above the bridge's centre so that the two boxes overlap, and the
    // steps deliver the contact instead of touched_by.
    t.object("bullet").transform.set_position({-50, 0.5f, 0});
    t.steps(2);
    EXPECT_FALSE(t.object("bridge").active_self());
    EXPECT_EQ(t.run().level, 3);
    EXPECT_TRUE(t.run().bridge_opened[3]);
}

TEST(Bridges, FlyingIntoABridgeStopsTheFlightAndHandsOverToTheDeath) {
    BridgeWorld t("b5", 4);
    auto& move = t.behaviour<playermovement>("aircraft");
    auto& camera = t.behaviour<followtheplayer>("camera");
    // All the flags start true, so finding them false afterwards proves that the contact cleared
    // them.
    move.isready = move.start_game = move.canshoot = true;
    camera.camiramove = true;
    t.object("aircraft").transform.set_position({7, 8, 0});
    t.touched_by("aircraft");

    EXPECT_EQ(t.run().level, 5);
    EXPECT_TRUE(t.run().bridge_opened[5]);
    std::vector<std::string> expected = {
        " bridge :) :) : 5",
        " ***1*** bridge open num is =   levelmanager.instance.level = True",
        " bridge open num is = True"};
    // Only the first three lines are compared, since the death may log more after them. The size
    // check has to be an ASSERT, because begin() + 3 would run past the end of a shorter log.
    ASSERT_GE(t.lines().size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(t.lines().begin(), t.lines().begin() + 3), expected);
    EXPECT_FALSE(t.object("bridge").active_self());
    ASSERT_NE(t.wreck(), nullptr);
    EXPECT_EQ(t.wreck()->position(), (Vec3{7, 8, 0}));
    EXPECT_FALSE(camera.enabled()) << "the camera stops following";
    EXPECT_FALSE(camera.camiramove);
    EXPECT_FALSE(move.isready || move.start_game || move.canshoot);
    // The aircraft's contact leaves the bridge's own record alone.
    EXPECT_FALSE(t.span().bridge_open[5]);
    // Both fields keep their starting values here, whereas a bullet's contact with b12 leaves them
    // at "true" and "12".
    EXPECT_EQ(bridge::klass().field("zabtupdat")->print(&t.span()), "false");
    EXPECT_EQ(bridge::klass().field("levelnum")->print(&t.span()), "0");
}

}  // namespace
}  // namespace zv::test
