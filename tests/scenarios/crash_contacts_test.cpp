// The crash rules flown through real contacts: the aircraft climbs into a bank, wall or enemy
// across a straight test river, so the engine's contact dispatch (the crash handler first, then
// the aircraft's own lives) is under test with the rules.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "support/test_river.h"

namespace zv::test {
namespace {

struct Landing {
    float x = 0, y = 0;
};

Landing landing_of(const std::string& printed) {
    Landing at;
    std::sscanf(printed.c_str(), "player:position=(%f, %f", &at.x, &at.y);
    return at;
}

std::string value_of(const std::string& out, const std::string& expr) {
    std::size_t at = out.find(expr + "=");
    if (at == std::string::npos) return "<not printed>";
    std::size_t from = at + expr.size() + 1;
    return out.substr(from, out.find('\n', from) - from);
}

// Climbing from START, the aircraft (at x -0.025) meets an obstacle across the river at y 14
// when its middle is at about 13.15.
constexpr float kStartX = -0.025f;
constexpr float kMeetY = 13.2f;

TEST(CrashContacts, EachKindFlownIntoTakesTheCrashAndPanelFlow) {
    struct Case {
        const char* tag;
        float x, y;         // where the aircraft is put
        int lives;          // of the crash-and-panel flow afterwards (3 before)
        int points;         // added to the run's hidden score
    } cases[] = {
        {"1", kStartX, kMeetY, 2, 0},
        {"middle", 0, kMeetY - 10, 2, 0},
        {"wall_r", kStartX - 1, kMeetY, 2, 0},
        {"wall", kStartX + 1, kMeetY, 2, 0},
        {"rightthin", 0, kMeetY - 3, 3, 0},
        {"M_R", kStartX - 0.5f, kMeetY, 3, 0},
        {"leftthin", 1, kMeetY - 3, 3, 0},
        {"ship", kStartX, kMeetY, 2, 180},
        {"plan", kStartX, kMeetY, 2, 250},
    };
    for (const Case& c : cases) {
        TestRiver river(std::string(R"({"name": "obstacle", "tag": ")") + c.tag +
                        R"(", "position": [0, 14], "components": [{"type": "BoxCollider", "trigger": true, "size": [8, 1]}]})");
        auto result = river.fly_text("0.5 click start_button\n3.2 print player:position\n3.2 print player:active\n"
                                     "3.2 print death_panel:active\n3.2 print datacontroler.life\n"
                                     "3.2 print datacontroler.scoree\n3.2 print obstacle:active\n",
                                     3.3);
        ASSERT_EQ(result.exit_code, 0) << c.tag << ": " << result.err;
        const std::string& out = result.out;
        Landing at = landing_of(out.substr(0, out.find('\n')));
        EXPECT_NEAR(at.x, c.x, 0.01f) << c.tag;
        EXPECT_NEAR(at.y, c.y, 0.2f) << c.tag;
        EXPECT_EQ(value_of(out, "player:active"), "false") << c.tag;
        EXPECT_EQ(value_of(out, "death_panel:active"), "true") << c.tag;
        EXPECT_EQ(value_of(out, "datacontroler.life"), std::to_string(c.lives)) << c.tag;
        EXPECT_EQ(value_of(out, "datacontroler.scoree"), std::to_string(c.points)) << c.tag;
        // The crash handler is listed first and switches the aircraft off: the aircraft's own
        // lives never hear of a ship (their crash sequence would log " 3 ").
        EXPECT_EQ(river.log().find(" 3 \n"), std::string::npos) << c.tag;
        const bool enemy = c.points > 0;
        EXPECT_EQ(value_of(out, "obstacle:active"), enemy ? "false" : "true") << c.tag;
    }
}

// The first drifting mine of a level scene, as the scene tool builds it.
nlohmann::json first_mine_of(const std::string& scene) {
    nlohmann::json level = nlohmann::json::parse(read_text(kScenes + "/" + scene));
    for (const nlohmann::json& thing : level["objects"])
        if (thing.value("name", "").rfind("mine_", 0) == 0) return thing;
    return nullptr;
}

// A mine keeps drifting after the aircraft crashed into it, and a bank-tagged contact leaves the
// aircraft where it was: unless the mine went off, the aircraft resumed at once meets it again.
TEST(CrashContacts, TheAircraftResumedWhereItHitADriftingMineIsClearOfIt) {
    nlohmann::json mine = first_mine_of("level_9.json");
    ASSERT_FALSE(mine.is_null()) << "level 9 has no mine";
    mine["name"] = "mine";
    mine["position"] = {kStartX, 14};
    // Drifting to and fro across the aircraft's path, at the level's own speed.
    for (nlohmann::json& part : mine["components"])
        if (part["type"] == "ship") part["leftBorder"] = -0.6, part["rightBorder"] = 0.6;
    TestRiver river(mine.dump());
    auto result = river.fly_text("0.5 click start_button\n3.4 print datacontroler.life\n3.6 click resume_button\n"
                                 "6.5 print datacontroler.life\n6.5 print player:active\n6.5 print mine:active\n",
                                 6.6);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_FALSE(has_behaviour_notice(result.err)) << result.err;
    EXPECT_EQ(result.out,
              "datacontroler.life=2\n"
              "datacontroler.life=2\n"
              "player:active=true\n"
              "mine:active=false\n");
}

}  // namespace
}  // namespace zv::test
