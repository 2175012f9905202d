// Level pieces far from the scene's camera wait unbuilt, checked at load, and are built as the
// view comes near: once the view has passed over the level, the world holds what loading all
// of it at once builds.
#include <algorithm>
#include <set>
#include <tuple>

#include "engine/json_split.h"
#include "engine/step_share.h"
#include "engine/tile_layer.h"
#include "engine/world_parts.h"
#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

// A camera looking at y 0 (10 high), banks every 50 up to 400, a bank named by a probe far
// ahead, and a probe far ahead (behaviours never wait).
std::string level_text(const std::string& extra_piece = "") {
    std::string objects = R"({"name": "camera", "tag": "MainCamera", "components": [{"type": "Camera", "size": 5}]},
      {"name": "pointer", "components": [{"type": "Probe", "partner": "named_bank"}]},
      {"name": "named_bank", "position": [0, 300], "components": [{"type": "BoxCollider"}]},
      {"name": "far_probe", "position": [0, 350], "components": [{"type": "Probe"}]})";
    for (int y = 0; y <= 400; y += 50)
        objects += R"(, {"name": "bank_)" + std::to_string(y) + R"(", "tag": "wall", "position": [1, )" +
                   std::to_string(y) +
                   R"(], "components": [{"type": "BoxCollider", "size": [2, 3]}, {"type": "SpriteRenderer"}],
                      "children": [{"name": "edge_)" + std::to_string(y) + R"(", "position": [0, 1],
                                    "components": [{"type": "BoxCollider"}]}]})";
    return R"({"objects": [)" + objects + extra_piece + "]}";
}

using Seen = std::tuple<std::string, std::string, float, float, std::size_t>;

std::multiset<Seen> seen(const std::vector<std::shared_ptr<GameObject>>& objects) {
    std::multiset<Seen> out;
    for (auto& o : objects) {
        if (o->name == "camera") continue;  // it moved
        Vec3 p = o->position();
        out.insert({o->name, o->parent() ? o->parent()->name : "", p.x, p.y, o->components().size()});
    }
    return out;
}

bool holds(TestWorld& t, const std::string& name) {
    const auto& objects = t.world->objects();
    return std::any_of(objects.begin(), objects.end(), [&](auto& o) { return o->name == name; });
}

TEST(WaitingPieces, FarPiecesWaitAndTheViewBuildsThemIntoWhatLoadingAtOnceBuilds) {
    TestWorld t(register_probe);
    t.add_scene(0, "level", level_text());
    std::vector<std::shared_ptr<GameObject>> at_once;
    ASSERT_EQ(t.loader.build_file(t.catalog.scenes[0].file, *t.world, at_once), "");
    t.load(0);
    EXPECT_TRUE(holds(t, "bank_0"));
    EXPECT_FALSE(holds(t, "bank_50"));  // past two view heights ahead of the view
    EXPECT_FALSE(holds(t, "bank_200"));
    EXPECT_FALSE(holds(t, "edge_200"));
    EXPECT_TRUE(holds(t, "named_bank"));  // another entry names it
    EXPECT_TRUE(holds(t, "far_probe"));
    EXPECT_EQ(t.object("pointer").get<Probe>()->partner.get(), &t.object("named_bank"));
    for (float y = 0; y <= 420; y += 4) {
        t.object("camera").set_position({0, y, 0});
        t.frames(1);
    }
    EXPECT_EQ(seen(t.world->objects()), seen(at_once));
}

TEST(WaitingPieces, AFaultInAFarPieceFailsTheLoad) {
    TestWorld t(register_probe);
    t.add_scene(0, "level", level_text(R"(, {"name": "broken", "position": [0, 500],
        "components": [{"type": "BoxCollider", "size": "wide"}]})"));
    std::string error = t.world->load_now(0);
    EXPECT_NE(error.find("object \"broken\""), std::string::npos) << error;
}

TEST(WaitingPieces, WithoutACameraNothingWaits) {
    TestWorld t(register_probe);
    std::string text = level_text();
    text.replace(text.find("MainCamera"), 10, "Other");
    t.add_scene(0, "level", text);
    t.load(0);
    EXPECT_TRUE(holds(t, "bank_400"));
    EXPECT_TRUE(holds(t, "edge_400"));
}

TEST(JsonSplit, FindsTheEntriesOfTheTopLevelList) {
    struct Case {
        std::string text;
        std::vector<std::string> entries;  // empty with ok false: not split
        bool ok;
    };
    const Case cases[] = {
        {R"({"objects": [1, {"a": [2, 3]}, "x,]"]})", {"1", R"({"a": [2, 3]})", R"("x,]")"}, true},
        {R"({"templates": {"objects": [9]}, "objects": [ {"n": "\"]"} ]})", {R"({"n": "\"]"})"}, true},
        {R"({"objects": []})", {}, true},
        {R"({"other": [1]})", {}, false},
        {R"({"objects": 5})", {}, false},
        {R"({"objects": [1,, 2]})", {}, false},
        {R"({"objects": [1, 2)", {}, false},
        {R"([1, 2])", {}, false},
    };
    for (const Case& c : cases) {
        auto split = split_top_list(c.text, "objects");
        ASSERT_EQ(split.has_value(), c.ok) << c.text;
        if (!split) continue;
        std::vector<std::string> entries(split->entries.begin(), split->entries.end());
        EXPECT_EQ(entries, c.entries) << c.text;
        EXPECT_EQ(split->rest.find("[]") != std::string::npos, true) << c.text;
    }
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// A level longer than one frame's share of building: 1,500 banks up to y 3,000.
std::string long_level(const std::string& broken = "") {
    std::string objects = R"({"name": "camera", "tag": "MainCamera", "components": [{"type": "Camera", "size": 5}]},
      {"name": "pointer", "components": [{"type": "Probe", "partner": "bank_2000"}]})";
    for (int i = 0; i < 1500; ++i)
        objects += R"(, {"name": "bank_)" + std::to_string(2 * i) + R"(", "position": [0, )" + std::to_string(2 * i) +
                   R"(], "components": [{"type": "BoxCollider"}]})";
    return R"({"objects": [)" + objects + broken + "]}";
}

const char* kSmall = R"({"objects": [{"name": "small", "components": [{"type": "Probe"}]}]})";

// Frames until the world shows scene `index`.
int frames_until(TestWorld& t, int index) {
    int frames = 0;
    while (t.world->scene_index() != index && frames < 100) {
        t.frames(1);
        ++frames;
    }
    return frames;
}

TEST(SteppedLoads, ALongLevelLoadsOverFramesIntoWhatLoadingAtOnceShows) {
    TestWorld stepped(register_probe), at_once(register_probe);
    for (TestWorld* t : {&stepped, &at_once}) {
        t->add_scene(0, "small", kSmall);
        t->add_scene(1, "long", long_level());
        t->load(0);
    }
    ASSERT_EQ(at_once.world->load_now(1), "");
    stepped.world->request_load(1);
    int frames = frames_until(stepped, 1);
    EXPECT_GT(frames, 2);                // in steps, the small scene playing on meanwhile
    EXPECT_EQ(seen(stepped.world->objects()), seen(at_once.world->objects()));
    EXPECT_EQ(stepped.object("pointer").get<Probe>()->partner.get(), &stepped.object("bank_2000"));
}

// A land map whose text is worth more than a quarter of a frame's share, among the banks.
std::string level_with_long_entry() {
    std::string rows;
    for (int y = 0; y < 12000; ++y) rows += std::string(y ? "," : "") + R"("##.........##")";
    std::string land = R"(, {"name": "land", "components": [{"type": "TileLayer", "rows": [)" + rows + "]}]}";
    std::string level = long_level(land);
    return level;
}

TEST(SteppedLoads, ALevelWithALongEntryLoadsOverFramesIntoWhatLoadingAtOnceShows) {
    TestWorld stepped(register_probe), at_once(register_probe);
    for (TestWorld* t : {&stepped, &at_once}) {
        t->add_scene(0, "small", kSmall);
        t->add_scene(1, "long", level_with_long_entry());
        t->load(0);
    }
    ASSERT_EQ(at_once.world->load_now(1), "");
    stepped.world->request_load(1);
    EXPECT_GT(frames_until(stepped, 1), 2);
    EXPECT_EQ(seen(stepped.world->objects()), seen(at_once.world->objects()));
    EXPECT_EQ(stepped.object("land").get<TileLayer>()->map.rows.size(), 12000u);
}

// What one frame's share of a build (400 objects' worth) takes in, after `spent` of it.
TEST(StepShare, WorkThatDoesNotFitWaitsUnlessTheStepHasDoneNothing) {
    struct Case {
        std::size_t spent, cost;
        bool fits, own_step;
    };
    const Case cases[] = {
        {0, 5000, true, true},    // a fresh step takes anything: every step gets something done
        {0, 99, true, false},
        {300, 100, true, true},   // fits, but wants a step of its own
        {300, 99, true, false},
        {350, 51, false, false},  // the next step
        {399, 1, true, false},
    };
    for (const Case& c : cases) {
        StepShare share(400);
        share.spend(c.spent);
        EXPECT_EQ(share.fits(c.cost), c.fits) << c.spent << " + " << c.cost;
        EXPECT_EQ(share.wants_own_step(c.cost), c.own_step) << c.cost;
    }
    StepShare share(400);
    share.spend(1);
    share.fill();
    EXPECT_TRUE(share.full());
    EXPECT_FALSE(share.fits(1));
}

TEST(SteppedLoads, AShortSceneLoadsInTheFrameThatAskedForIt) {
    TestWorld t(register_probe);
    t.add_scene(0, "long", long_level());
    t.add_scene(1, "small", kSmall);
    t.load(0);
    t.world->request_load(1);
    EXPECT_EQ(frames_until(t, 1), 1);
}

TEST(SteppedLoads, ABrokenLevelFoundInStepsLeavesTheOldSceneStanding) {
    TestWorld t(register_probe);
    t.add_scene(0, "small", kSmall);
    t.add_scene(1, "long", long_level(R"(, {"name": "broken", "position": [0, 2999], "components": [{"type": "Nope"}]})"));
    t.load(0);
    t.world->request_load(1);
    t.frames(30);
    EXPECT_EQ(t.world->scene_index(), 0);
    EXPECT_NE(t.world->load_error().find("unknown component type \"Nope\""), std::string::npos) << t.world->load_error();
    EXPECT_NO_THROW(t.object("small"));
}

}  // namespace
}  // namespace zv::test
