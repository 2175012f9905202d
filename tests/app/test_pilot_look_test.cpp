// What the test pilot sees: the things ahead of the aircraft, and nothing while there is none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/test_pilot.h"
#include "engine/tile_layer.h"
#include "platform/components.h"
#include "platform/world.h"

namespace zv::test {
namespace {

// Both passes build the same camera and land and differ only in the aircraft, so an empty view in
// the second pass comes from its absence, not from a lack of land.
TEST(TestPilot, SeesOnlyTheLandAheadOfTheAircraftAndNoneWithoutOne) {
    ClassRegistry classes;
    register_engine_classes(classes);
    for (bool with_aircraft : {true, false}) {
        World world(classes, Platform{});
        GameObject& camera = world.create_object("Main Camera");
        camera.tag = "MainCamera";
        camera.add<Camera>().size = 5;
        camera.transform.set_position({0, 2000, -10});  // far up a long river
        // A '#' at each end of 4000 rows makes 8000 pieces of land. The check below allows 24, two
        // for each of 12 rows, so a look that gathered the whole river would fail by far.
        world.create_object("land").add<TileLayer>().map.rows = std::vector<std::string>(4000, "#.....#");
        if (with_aircraft) {
            GameObject& aircraft = world.create_object("player");
            aircraft.tag = "player";
            aircraft.add<BoxCollider>();
            // Five units below the camera, which with size 5 is the bottom edge of its view.
            aircraft.transform.set_position({0, 1995, 0});
        }
        TestPilot::View view = TestPilot(1.0 / 60).look(world);
        EXPECT_EQ(view.aircraft_seen, with_aircraft);
        if (with_aircraft)
            EXPECT_LE(view.things.size(), 2u * 12u) << "the land of the rows the camera shows ahead";
        else
            EXPECT_TRUE(view.things.empty()) << view.things.size() << " pieces of land";
    }
}

}  // namespace
}  // namespace zv::test
