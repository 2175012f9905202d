// Scene files: values reach the fields, includes splice shared objects in, and every mistake
// fails before the scene starts with one message naming file, object and field.
#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

TEST(SceneFiles, SetTransformTagsFieldsListsAndReferences) {
    TestWorld t(register_probe);
    // The scene below names this file as shared/hud.json, without the leading scenes/. It has to
    // be on disk before the load, which is when the include is read.
    t.folder.write("scenes/shared/hud.json",
                   R"({"objects": [{"name": "score", "components": [{"type": "TextLabel"}]}]})");
    // The plane stands first yet refers to "bank/left" and "score", which come after it, the
    // second through an include. References can therefore be tied only once the whole list has
    // been made, not as each object is read. "bank/left" is a path: the child "left" under "bank".
    t.add_scene(0, "a", R"({"objects": [
        {"name": "plane", "tag": "player", "position": [1, 2], "rotation": -55, "scale": [-1, 1],
         "components": [{"type": "Probe", "label": "p", "number": -3, "speed": 2.5, "flag": true,
                         "where": [1, 2, 3], "partner": "bank/left", "text": "score",
                         "flags": [true, false, true], "places": ["bank", "bank/left"]}]},
        {"name": "bank", "active": false, "children": [{"name": "left"}],
         "components": [{"type": "BoxCollider", "category": 2, "mask": 5}]},
        {"include": "shared/hud.json"}]})");
    t.load(0);
    GameObject& plane = t.object("plane");
    EXPECT_EQ(plane.tag, "player");
    // Two numbers are enough for a position or a scale: the missing z is 0 for the position here
    // and 1 for the scale below.
    EXPECT_EQ(plane.transform.position(), (Vec3{1, 2, 0}));
    // A single number turns the object about z. Angles read back from 0 up, so -55 comes out as
    // -55 + 360 = 305.
    EXPECT_EQ(plane.transform.euler().z, 305);
    EXPECT_EQ(plane.transform.scale(), (Vec3{-1, 1, 1}));
    Probe* p = plane.get<Probe>();
    EXPECT_EQ(p->number, -3);
    // 2.5 has an exact binary form, so a plain comparison holds; a value such as 0.1 would need
    // the f suffix on the expected side just as much.
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->where, (Vec3{1, 2, 3}));
    EXPECT_EQ(p->partner.get(), &t.object("left")) << "paths reach children of inactive objects";
    // The field holds a component while the scene gives only an object's name: the loader looks up
    // the object, then takes the TextLabel on it.
    EXPECT_EQ(p->text.get(), t.object("score").get<TextLabel>()) << "included objects resolve";
    EXPECT_EQ(p->flags, (std::vector<bool>{true, false, true}));
    // This one asserts, since the next line reads element 1 and a shorter list would be read past
    // its end.
    ASSERT_EQ(p->places.size(), 2u);
    EXPECT_EQ(p->places[1].get(), &t.object("left"));
    EXPECT_FALSE(t.object("bank").active_self());
    // Category and mask get different values, 2 and 5, so that a mix-up of the two fields would
    // show.
    EXPECT_EQ(t.object("bank").get<BoxCollider>()->category(), 2);
    EXPECT_EQ(t.object("bank").get<BoxCollider>()->mask(), 5);
}

TEST(SceneFiles, MistakesFailWithOneMessageNamingFileObjectAndField) {
    // Each scene is a whole scene text with one mistake. The message is only a fragment of the
    // error, so a case pins down the part that matters to it and leaves the rest of the wording
    // free.
    struct Case {
        const char* scene;
        const char* message;  // expected to appear in the error
    } cases[] = {
        {R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
         R"(object "a": unknown component type "Nope")"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "nmber": 1}]}]})",
         R"(object "a": Probe.nmber: unknown field)"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "number": "one"}]}]})",
         R"(object "a": Probe.number: expected a whole number, found a text)"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "number": 1.5}]}]})",
         "Probe.number: expected a whole number"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "flags": [true, 1]}]}]})",
         "Probe.flags: element 1: expected true or false"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "partner": "ghost"}]}]})",
         R"(object "a": Probe.partner: no object named "ghost")"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "partner": "b"}]},
                         {"name": "b"}, {"name": "b"}]})",
         R"(Probe.partner: the name "b" is used by 2 objects; a reference needs it unique)"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "text": "b"}]}, {"name": "b"}]})",
         R"(Probe.text: object "b" has no TextLabel)"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "spawn_me": "x"}]}]})",
         R"(Probe.spawn_me: no template named "x")"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Button", "on_click":
              [{"target": "a", "behaviour": "Probe", "method": "ping"}]}]}]})",
         R"(Button.on_click: object "a" has no Probe)"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe"}, {"type": "Button",
              "on_click": [{"target": "a", "behaviour": "Probe", "method": "pang"}]}]}]})",
         R"(Probe has no method "pang")"},
        {R"({"objects": [{"name": "a", "components": [{"type": "TileLayer", "rows": ["##..##", "##.##"]}]}]})",
         R"(TileLayer.rows: row 1 has 5 cells, row 0 has 6)"},
        {R"({"objects": [{"name": "a", "positon": [0, 0]}]})", R"(object "a": unknown key "positon")"},
        {R"({"objects": [{"name": "a", "position": [0]}]})", R"(object "a": "position": expected)"},
        {R"({"objects": [{"tag": "x"}]})", R"(an object needs a "name" text)"},
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Probe", "speed": true}]}]}]})",
         R"(object "a": object "b": Probe.speed: expected a number)"},
        {R"({"objects": [{"include": "missing.json"}]})", "missing.json: cannot be read"},
        {R"({"objects": [}")", "not valid JSON"},
        {R"({"templates": {"t": {"name": "t", "components": [{"type": "Probe", "partner": "ghost"}]}}, "objects": []})",
         R"(template "t": )"},
        {R"({"objects": [{"name": "panel", "components": [{"type": "UiRect", "size": [500, 500], "blocks_pointer": true},
              {"type": "Image", "order": 46}],
              "children": [{"name": "ok", "components": [{"type": "UiRect", "size": [100, 50]},
                  {"type": "Image", "order": 42}, {"type": "Button"}]}]}]})",
         R"(object "ok": the button draws at order 42, below its panel "panel" (order 46))"},
        {R"({"objects": [{"name": "a", "components": [{"type": "BoxCollider", "mask": 65536}]}]})",
         R"(object "a": BoxCollider.mask: expected a whole number from 0 to 65535)"},
        {R"({"objects": [{"name": "a", "components": [{"type": "BoxCollider", "category": -1}]}]})",
         R"(object "a": BoxCollider.category: expected a whole number from 0 to 65535)"},
    };
    // Every case gets a world of its own, so that the check for an empty world speaks of this
    // scene alone and not of what an earlier case left.
    for (const Case& c : cases) {
        TestWorld t(register_probe);
        std::string error = t.load_error(c.scene);
        EXPECT_NE(error.find(c.message), std::string::npos) << "error: " << error << "\nwanted: " << c.message;
        // The scene's own file is named even when the fault lies in an include: for the missing
        // include the error must hold both missing.json and broken.json.
        EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
        EXPECT_TRUE(t.world->objects().empty()) << "nothing of a broken scene starts";
    }
}

// Puts `depth` empty lists inside one another as the value of "flags": nested(2) gives [[]]. The
// scene around them adds five levels (scene, objects, object, components, component), so
// nested(90) is 95 deep in all, still under the limit of 100.
std::string nested(int depth) {
    return R"({"objects": [{"name": "a", "components": [{"type": "Probe", "flags": )" +
           std::string(depth, '[') + std::string(depth, ']') + "}]}]}";
}

// The limits differ by where a number goes wrong. 1e400 is too big even for a double, so the text
// is refused as JSON and no field is named. 1e39 fits a double but not a float, so the field is
// named. 1e7 in "where" would fit a float and is refused all the same, so the range allowed there
// is narrower than the type's. 2147483648 is 2^31, one more than a 32-bit int holds.
TEST(SceneFiles, NumbersBeyondTheirFieldAndDeepNestingFailAtLoad) {
    struct Case {
        // A std::string, unlike the literals of the test above: nested() builds its text at run
        // time, and a bare pointer into that temporary would dangle.
        std::string scene;
        const char* message;
    } cases[] = {
        {nested(100000), "nest more than 100 deep"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "speed": 1e400}]}]})",
         "not valid JSON"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "speed": 1e39}]}]})",
         R"(object "a": Probe.speed: the number 1e+39 is out of range)"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "speed": -3.4e38}]}]})",
         "Probe.speed: the number -3.4e+38 is out of range"},
        {R"({"objects": [{"name": "a", "position": [3.5e38, 0]}]})",
         R"(object "a": "position": element 0: the number 3.5e+38 is out of range)"},
        {R"({"objects": [{"name": "a", "rotation": 1e39}]})", R"("rotation": the number 1e+39 is out of range)"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "where": [0, 1e7, 0]}]}]})",
         "Probe.where: element 1: the number 10000000.0 is out of range"},
        {R"({"objects": [{"name": "a", "components": [{"type": "Probe", "number": 2147483648}]}]})",
         "Probe.number: number out of the 32-bit range"},
    };
    for (const Case& c : cases) {
        TestWorld t(register_probe);
        std::string error = t.load_error(c.scene);
        // The first scene has 200,000 brackets; the cut keeps a failure report readable should the
        // error quote the text.
        EXPECT_NE(error.find(c.message), std::string::npos) << "error: " << error.substr(0, 300)
                                                            << "\nwanted: " << c.message;
        EXPECT_TRUE(t.world->objects().empty());
    }
    TestWorld t(register_probe);
    // Only the nesting message must be absent. The load may still fail for another reason, since
    // "flags" takes true or false and not lists.
    EXPECT_EQ(t.load_error(nested(90)).find("nest more"), std::string::npos) << "deep, but within reason";
}

TEST(SceneFiles, ABrokenSceneLeavesTheCurrentSceneRunning) {
    TestWorld t(register_probe);
    t.add_scene(0, "good", R"({"objects": [{"name": "still here"}]})");
    t.add_scene(1, "bad", R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})");
    t.load(0);
    // The request only notes the scene wanted; the load happens in the frame that follows. Its
    // failure is not thrown out of that frame but kept in the world's load_error().
    t.world->request_load(1);
    t.frames(1);
    EXPECT_NE(t.world->load_error().find("unknown component type"), std::string::npos);
    EXPECT_NE(t.world->find_object("still here"), nullptr);
    EXPECT_EQ(t.world->scene_index(), 0);
}

// A browser fetches a level's files when it is first needed: the scene asked for waits for
// them with the world held still (no game time, the old scene untouched), then loads; a newer
// request while it waits takes its place.
TEST(SceneFiles, ASceneWaitsForItsFilesWithTheWorldHeld) {
    TestWorld t(register_probe);
    t.add_scene(0, "menu", R"({"objects": [{"name": "old", "components": [{"type": "Probe"}]}]})");
    t.add_scene(1, "far", R"({"objects": [{"name": "far level"}]})");
    t.add_scene(2, "near", R"({"objects": [{"name": "near level"}]})");
    bool far_files_here = false;
    // The check captures the flag by reference, so flipping the flag later changes the answer for
    // scene 1 without setting a new check. Scenes 0 and 2 are ready at any time.
    t.world->set_scene_files_check([&](int index) { return index != 1 || far_files_here; });
    t.load(0);
    int ticks = 0;
    t.object("old").get<Probe>()->on_frame_hook = [&](Probe&) { ++ticks; };
    t.frames(1);
    t.world->request_load(1);
    t.frames(1);
    // Both baselines are taken after the frame that received the request, so whatever that frame
    // still did is not counted: from here on nothing may move.
    double game_time = t.world->time().game_time;
    int ticks_before = ticks;
    t.frames(5);
    EXPECT_EQ(t.world->scene_index(), 0);
    // Exact equality is meant: a held world adds nothing to its clock, not even a small step.
    EXPECT_EQ(t.world->time().game_time, game_time);
    EXPECT_EQ(ticks, ticks_before);
    far_files_here = true;
    t.frames(2);
    EXPECT_EQ(t.world->scene_index(), 1);
    EXPECT_NE(t.world->find_object("far level"), nullptr);
    EXPECT_GT(t.world->time().game_time, game_time);

    // Second round: back to scene 0, then scene 1 is asked for and waits again, so that a newer
    // request can overtake it.
    far_files_here = false;
    t.world->request_load(0);
    t.frames(1);
    t.world->request_load(1);
    t.frames(2);
    EXPECT_EQ(t.world->scene_index(), 0);
    t.world->request_load(2);
    t.frames(2);
    EXPECT_EQ(t.world->scene_index(), 2);
    // The files of scene 1 arrive after scene 2 has taken over. Had the old request merely been
    // put aside, it would load now and the index would turn to 1.
    far_files_here = true;
    t.frames(2);
    EXPECT_EQ(t.world->scene_index(), 2) << "the request that waited was given up for the newer one";
}

TEST(SceneFiles, CatalogListsScenesByIndexAndName) {
    TempFolder folder;
    std::string error;
    auto catalog = load_scene_catalog(
        folder.write("index.json", R"({"scenes": [{"index": 0, "name": "menu", "file": "menu.json"},
                                                 {"index": 1, "name": "1", "file": "game.json"}]})"),
        error);
    // Asserted because the lines below reach through the catalog, which is empty when the load
    // fails.
    ASSERT_TRUE(catalog) << error;
    // Text looks a scene up by name, a number by index. The second scene is named "1" to show that
    // a name made of digits is still found.
    EXPECT_EQ(catalog->find("1")->index, 1);
    // File names in the catalog are taken from the folder that holds index.json.
    EXPECT_EQ(catalog->find(0)->file, folder.path() + "/menu.json");
    EXPECT_FALSE(load_scene_catalog(folder.write("bad.json", R"({"scenes": [{"index": 0}]})"), error));
    EXPECT_NE(error.find("bad.json"), std::string::npos);
    // The values lie just outside what an int index can be: 2147483648 is 2^31, one too many, and
    // -1 is below the first scene. 4294967296 is 2^32, which cut down to 32 bits would become 0
    // and pass for a valid index.
    for (const char* index : {"2147483648", "-1", "4294967296"}) {
        // The index goes in without quotes, so the loader meets a number of the wrong size and not
        // a text.
        std::string text = std::string(R"({"scenes": [{"index": )") + index +
                           R"(, "name": "x", "file": "x.json"}]})";
        EXPECT_FALSE(load_scene_catalog(folder.write("wide.json", text), error)) << index;
        EXPECT_NE(error.find("is not a build index"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace zv::test
