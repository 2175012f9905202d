// In the game scene, as a player: press start, tap, hold the stick right. The aircraft moves
// across at 2 units a second while it climbs, and the camera stays 2.66 above it.
#include <regex>

#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

// Returns the position printed for `expr` the `nth` time, counting from 0. When there are fewer,
// every coordinate is 1e9: two missing positions differ by 0 rather than by 1 in x, so the
// steering check still fails.
Vec3 parse_position(const std::string& out, const std::string& expr, int nth) {
    // `expr` is meant literally, so its dots, colons and brackets are escaped first:
    // "player:position" becomes "player\:position". The three groups then catch x, y and z,
    // including forms such as -1e-05.
    std::regex line(std::regex_replace(expr, std::regex(R"([.:()])"), R"(\$&)") +
                    R"(=\(([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\))");
    // The iterator refers to both `out` and `line`, so the pattern needs a name of its own and
    // cannot be a temporary.
    auto it = std::sregex_iterator(out.begin(), out.end(), line);
    // Stops at the end, since stepping past it is undefined.
    for (int i = 0; i < nth && it != std::sregex_iterator(); ++i) ++it;
    if (it == std::sregex_iterator()) return {1e9f, 1e9f, 1e9f};
    return {std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3])};
}

TEST(SteeringScenario, StickRightMovesTheAircraftTwoUnitsASecondAndTheCameraFollows) {
    TempFolder folder;
    // At 1.5 the position is listed before the stick moves, and at 2.0 before it is let go, so the
    // two prints enclose half a second of steering: 0.5 * 2 = 1 unit.
    std::string script = folder.write("input.txt",
                                      "0.5 click start_button\n"
                                      "1.0 tap 360 700\n"
                                      "1.5 print player:position\n"
                                      "1.5 stick 1 0\n"
                                      "2.0 print player:position\n"
                                      "2.0 print Main Camera:position\n"
                                      "2.0 stick 0 0\n");
    auto result = run_program(ZORVATEL_BINARY,
                              "--headless --scene 1 --seconds 2.1 --data-dir " + folder.file("data") +
                                  " --input " + script,
                              folder.path());
    ASSERT_EQ(result.exit_code, 0) << result.err;
    Vec3 before = parse_position(result.out, "player:position", 0);
    Vec3 after = parse_position(result.out, "player:position", 1);
    Vec3 camera = parse_position(result.out, "Main Camera:position", 0);
    EXPECT_NEAR(after.x - before.x, 1.0f, 0.05f) << result.out << "half a second at 2 units a second";
    EXPECT_GT(after.y, before.y) << "it climbs meanwhile";
    EXPECT_EQ(after.z, 0);
    // The camera and the aircraft's second position are both printed at 2.0, so the climb between
    // prints does not enter and the tolerance can be this small.
    EXPECT_NEAR(camera.y, after.y + 2.66f, 1e-3f) << result.out;
}

}  // namespace
}  // namespace zv::test
