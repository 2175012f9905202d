// Panels own the screen: while the death panel shows, the HUD's buttons and their keys take no
// press; the settings menu always opens whole; a level banner never covers a panel's button.
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/script_text.h"
#include "support/test_river.h"

namespace zv::test {
namespace {

// A bank across the river: climbing from START the aircraft hits it about 2.55 s in.
const char* kBankAhead = R"({"name": "bank_ahead", "tag": "1", "position": [0, 14],
    "components": [{"type": "BoxCollider", "trigger": true, "size": [8, 1]}]})";
const std::string kStart = "0.5 click start_button\n";
const std::string kGear = " tap 686 130\n";
const std::string kResume = " tap 360 580\n";

TEST(Panels, BehindTheDeathPanelTheSettingsButtonAndItsKeyDoNothing) {
    TestRiver river(kBankAhead);
    auto result = river.fly_text(kStart + "3.0" + kGear + key(3.2, "escape") +
                                     "3.9 print menu_mode1:active\n3.9 print timescale\n"
                                     "3.9 print death_panel:active\n4.0" + kResume +
                                     "4.3 print death_panel:active\n",
                                 4.4);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "menu_mode1:active=false\ntimescale=1\ndeath_panel:active=true\n"
                          "death_panel:active=false\n");
}

// The crash comes while the menu opens: the opening stops, and after RESUME on the death
// panel the settings button opens the menu again.
TEST(Panels, ACrashWhileTheSettingsMenuOpensClosesItAndItOpensAgainLater) {
    TestRiver river(kBankAhead);
    auto result = river.fly_text(kStart + "2.35" + kGear + "3.4 print menu_mode1:active\n"
                                     "3.4 print timescale\n3.5" + kResume + "4.4" + kGear +
                                     "5.3 print menu_mode1:active\n5.3 print menu_panel:active\n",
                                 5.4);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "menu_mode1:active=false\ntimescale=1\nmenu_mode1:active=true\n"
                          "menu_panel:active=true\n");
}

// The mode chosen at a scene's first tick hides the entries over its first 0.4 s; a menu opened
// in that moment shows whole all the same.
TEST(Panels, TheSettingsMenuOpenedRightAfterALevelAppearsShowsWhole) {
    for (double after : {0.05, 0.2}) {
        TempFolder folder;
        std::string input = folder.write(
            "input.txt", kStart + "1.0 load 2\n" + key(1.0 + after, "escape") +
                             "2.2 print menu_mode1:active\n2.2 print menu_title:active\n"
                             "2.2 print menu_quit:active\n2.2 print timescale\n");
        auto result = run_game(folder, "--scene 1 --seconds 2.3 --input " + input);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, "menu_mode1:active=true\nmenu_title:active=true\nmenu_quit:active=true\n"
                              "timescale=0\n")
            << after << " s after the level appeared";
    }
}

// ---- the layout -----------------------------------------------------------------------------

struct Rect {
    float x0, y0, x1, y1;
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Every UI object of the HUD by name, with its rectangle on the canvas.
void collect_rects(const nlohmann::json& object, float px, float py, std::map<std::string, Rect>& out,
                   std::map<std::string, std::string>& parent_of, const std::string& parent) {
    float x = px, y = py;
    if (object.contains("position")) {
        x += object["position"][0].get<float>();
        y += object["position"][1].get<float>();
    }
    for (const auto& c : object.value("components", nlohmann::json::array()))
        if (c["type"] == "UiRect") {
            float w = c["size"][0].get<float>() / 2, h = c["size"][1].get<float>() / 2;
            out[object["name"]] = {x - w, y - h, x + w, y + h};
        }
    parent_of[object["name"]] = parent;
    for (const auto& child : object.value("children", nlohmann::json::array()))
        collect_rects(child, x, y, out, parent_of, object["name"]);
}

TEST(Panels, TheLevelBannerCoversNoButtonOfAPanel) {
    std::ifstream in(kScenes + "/shared/hud.json");
    nlohmann::json hud = nlohmann::json::parse(in);
    std::map<std::string, Rect> rects;
    std::map<std::string, std::string> parent_of;
    for (const auto& object : hud["objects"]) collect_rects(object, 0, 0, rects, parent_of, "");
    const Rect banner = rects.at("level_banner");
    for (const char* panel : {"death_panel", "game_over_screen"})
        for (const auto& [name, parent] : parent_of)
            if (parent == panel && name.find("button") != std::string::npos) {
                EXPECT_FALSE(banner.overlaps(rects.at(name))) << name;
            }
    EXPECT_FALSE(banner.overlaps(rects.at("resume_button")));
}

}  // namespace
}  // namespace zv::test
