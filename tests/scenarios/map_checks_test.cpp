// The scene tool refuses an unfair map, naming the row and the reason: a passage too narrow
// for the aircraft with its margin, a craft's lane with no room to slip past it, craft that
// come too close one after the other, a craft that closes the way for some timings, a depot
// out of reach or one a bank closes in on just past it, a header that misstates the map. The
// small maps are in tests/scenarios/maps/; two of them hold the passages of earlier level 5 and
// 8 maps that only a lucky timing got through.
#include <cstdlib>

#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

struct MapCase {
    std::string file;
    std::string refusal;  // empty: the map is fair
};

void PrintTo(const MapCase& c, std::ostream* out) { *out << c.file; }

class MapChecks : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapChecks, TheSceneToolAcceptsOnlyAFairMap) {
    if (std::system("python3 --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const MapCase& c = GetParam();
    TempFolder folder;
    std::string source(ZORVATEL_SOURCE_DIR);
    auto result = run_program("python3", source + "/tools/make_scenes.py --map " + source +
                                             "/tests/scenarios/maps/" + c.file,
                              folder.path());
    if (c.refusal.empty()) {
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_NE(result.out.find(c.file + ": fair"), std::string::npos) << result.out;
    } else {
        EXPECT_EQ(result.exit_code, 1) << result.out;
        EXPECT_NE(result.err.find(c.file + ": " + c.refusal), std::string::npos) << result.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    SmallMaps, MapChecks,
    ::testing::Values(
        MapCase{"fair.txt", ""},
        MapCase{"narrow_passage.txt", "row 17: no way through 1.4 units wide"},
        MapCase{"tight_lane.txt", "row 20: the lane of the plane is 2.00 units wide"},
        MapCase{"crowded_craft.txt", "row 20: a ship only 2 rows after the ship of row 18"},
        MapCase{"unreachable_depot.txt", "row 12: the depot at x = -2 is out of the aircraft's reach"},
        MapCase{"depot_under_a_bend.txt", "row 12: the depot at x = -1.5 cannot be flown over straight: row 13"},
        MapCase{"knobs_wrong.txt", "the map has 1 enemies, the header says 3"},
        MapCase{"old_level5_passage.txt", "row 32: the lane of the plane is 2.00 units wide"},
        MapCase{"old_level8_passage.txt", "row 32: the mine leaves no way past it"}));

}  // namespace
}  // namespace zv::test
