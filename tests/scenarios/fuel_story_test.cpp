// The two fuel displays on the real flight includes: the gauge the player reads (the needle)
// and the tank's unseen countdown tell one story, so a tank that runs dry always ends the life
// the way the gauge shows it: at E, with a heart lost and the aircraft back at its checkpoint.
#include <string>

#include "support/test_river.h"

namespace zv::test {
namespace {

// A fuel depot of the real maps' size, on the aircraft's way (it climbs at x = 0).
std::string depot_at(int y) {
    return R"({"name": "depot", "tag": "fuel", "position": [0, )" + std::to_string(y) + R"(],
    "components": [{"type": "SpriteRenderer", "sprite": "sprites/fuel_depot.png", "size": [0.9, 1.6]},
                   {"type": "BoxCollider", "trigger": true, "size": [0.9, 2.6]},
                   {"type": "healing_script"}]})";
}

TEST(FuelStory, ADryTankEndsTheLifeAtTheGaugeWithOrWithoutADepot) {
    struct Case {
        const char* river;
        std::string obstacles;
    } cases[] = {{"no depot", ""}, {"a depot passed on the way", depot_at(8)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.river);
        TestRiver river(c.obstacles);
        auto result = river.fly("dry_tank.txt", 17.5);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
        EXPECT_EQ(result.out, "death_panel:active=false\ndatacontroler.life=2\n");
        EXPECT_NE(river.log().find(" player dead\n"), std::string::npos) << "the needle reached E";
    }
}

// The depot stands where the aircraft passes about a second after the blue shield is bought
// (the shield holds the gauge for 8 s); the gauge alone would have run dry at about 18.5 s.
TEST(FuelStory, ADepotPassedUnderTheBlueShieldFillsTheGauge) {
    TestRiver river(depot_at(34));
    auto result = river.fly("blue_shield_depot.txt", 24.5);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    EXPECT_EQ(result.out,
              "datacontroler.life=3\n"
              "death_panel:active=false\n"
              "datacontroler.life=2\n"
              "death_panel:active=false\n");
    EXPECT_NE(river.log().find(" player dead\n"), std::string::npos) << "the needle reached E";
}

}  // namespace
}  // namespace zv::test
