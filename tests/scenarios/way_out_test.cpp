// Every screen has a way out: the real game, in process, is brought into each state that shows
// a panel (the settings menu, the death panel with and without a resume, the game-over screen,
// the cash panels, a full-screen advert, the menu and the victory scene, the question before
// quitting on the menu and in flight). There every button of the panel must be the control
// under its own centre (nothing covers it), the panel must show exactly the buttons listed
// here, and each button, pressed as a finger does, must do what the table says: take the game
// where it promises (running on, a new flight, the menu, the game scene, another panel of the
// table, or quitting), or keep the state.
#include <functional>
#include <map>
#include <set>

#include "app/game_app.h"
#include "engine/ui.h"
#include "platform/components.h"
#include "platform/input.h"
#include "run/hud.h"
#include "run/run_lives.h"
#include "run/run_state.h"
#include "support/game_in_process.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

class Game {
public:
    explicit Game(const std::string& scene) {
        start_game_in_process(app, folder, scene);
        frames(30);
    }

    World& world() { return app.world(); }
    void frames(int count) { frames_in_process(world(), count); }
    GameObject* find(const std::string& name) { return world().find_object(name); }
    GameObject& at(const std::string& name) {
        GameObject* found = find(name);
        if (!found) throw std::runtime_error("no active object " + name);
        return *found;
    }
    // A finger down for a frame, then up.
    void press_at(Vec2 point) { tap_in_process(world(), point); }
    void press(const std::string& name) { press_at(ui_centre(at(name))); }
    void start_flying() {
        press("start_button");
        frames(30);
        press_at({360, 1000});  // the water
        frames(30);
    }
    // Something of this tag right where the aircraft is: its contact comes in the next step.
    void obstacle_at_the_aircraft(const std::string& tag) {
        GameObject& obstacle = world().create_object("test obstacle");
        obstacle.tag = tag;
        obstacle.transform.set_position(at("player").position());
        obstacle.add<BoxCollider>().set_trigger(true);
        frames(120);
    }

    TempFolder folder;
    GameApp app;
};

bool is_inside(const GameObject& object, const GameObject& ancestor) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

struct PanelState {
    const char* name;
    const char* scene;
    std::function<void(Game&)> reach;
    // The panel's root object, or "" when its buttons have no common root.
    const char* panel;
    // Every button the panel shows.
    std::set<std::string> buttons;
    // The buttons that lead out, and where to: "plays" (the game runs on), "restarts" (the
    // flight starts again), "menu", "scene 1", "quits", or another state of this table. The
    // other buttons keep the state.
    std::map<std::string, std::string> ways_out;
    // True while the state still shows.
    std::function<bool(Game&)> shown;
};

bool panel_shown(Game& g, const char* panel) { return g.find(panel) != nullptr; }

void crash_into_a_bank(Game& g) {
    g.start_flying();
    g.obstacle_at_the_aircraft("wall");
}

const PanelState& state_named(const std::string& name);

const std::vector<PanelState>& states() {
    static const std::vector<PanelState> table = {
        {"settings_menu", "1",
         [](Game& g) {
             g.start_flying();
             g.press("settings_button");
             g.frames(120);  // the entries appear one after another
         },
         "", {"menu_mode1", "menu_mode2", "menu_resume", "menu_quit", "menu_reset"},
         {{"menu_mode1", "plays"}, {"menu_mode2", "plays"}, {"menu_resume", "plays"},
          {"menu_quit", "quit_question_in_flight"}},
         [](Game& g) {
             return panel_shown(g, "menu_resume") && !panel_shown(g, "quit_question") && !g.world().quit_requested();
         }},
        {"quit_question_in_flight", "1",
         [](Game& g) {
             state_named("settings_menu").reach(g);
             g.press("menu_quit");
             g.frames(10);
         },
         "quit_question", {"quit_yes", "quit_no"}, {{"quit_yes", "quits"}, {"quit_no", "settings_menu"}},
         [](Game& g) { return panel_shown(g, "quit_question") && !g.world().quit_requested(); }},
        {"death_panel", "1", crash_into_a_bank, "death_panel",
         {"resume_button", "restart_button", "death_menu_button"},
         {{"resume_button", "plays"}, {"restart_button", "restarts"}, {"death_menu_button", "menu"}},
         [](Game& g) { return panel_shown(g, "death_panel"); }},
        {"death_panel_without_resumes", "1",
         [](Game& g) {
             g.start_flying();
             change_lives(g.world(), 1 - datacontroler::life);  // the last life
             g.obstacle_at_the_aircraft("wall");
         },
         "death_panel", {"restart_button", "death_menu_button", "death_best_runs"},
         {{"restart_button", "restarts"}, {"death_menu_button", "menu"}, {"death_best_runs", "best_runs_after_a_crash"}},
         [](Game& g) { return panel_shown(g, "death_panel"); }},
        {"game_over_screen", "1",
         [](Game& g) {
             g.start_flying();
             change_lives(g.world(), 1 - datacontroler::life);  // the last life
             g.obstacle_at_the_aircraft("midleblock");
             g.frames(240);
             if (g.find("advert close")) {  // the crash's interstitial
                 g.press("advert close");
                 g.frames(60);
             }
         },
         "game_over_screen", {"game_over_restart", "game_over_menu", "game_over_best_runs"},
         {{"game_over_restart", "restarts"}, {"game_over_menu", "menu"},
          {"game_over_best_runs", "best_runs_after_game_over"}},
         [](Game& g) { return panel_shown(g, "game_over_screen"); }},
        // The table of best runs, over whatever opened it; CLOSE goes back there.
        {"best_runs_after_a_crash", "1",
         [](Game& g) {
             state_named("death_panel_without_resumes").reach(g);
             g.press("death_best_runs");
             g.frames(5);
         },
         "best_runs_panel", {"best_runs_close"}, {{"best_runs_close", "death_panel_without_resumes"}},
         [](Game& g) { return panel_shown(g, "best_runs_panel"); }},
        {"best_runs_after_game_over", "1",
         [](Game& g) {
             state_named("game_over_screen").reach(g);
             g.press("game_over_best_runs");
             g.frames(5);
         },
         "best_runs_panel", {"best_runs_close"}, {{"best_runs_close", "game_over_screen"}},
         [](Game& g) { return panel_shown(g, "best_runs_panel"); }},
        {"cash_offer", "1",
         [](Game& g) {
             g.start_flying();
             manager::instance->dollar = 0;
             g.press("flight_2_button");
             g.frames(10);
         },
         "cash_offer", {"cash_yes", "cash_no"}, {{"cash_yes", "cash_video"}, {"cash_no", "plays"}},
         [](Game& g) { return panel_shown(g, "cash_offer"); }},
        {"cash_video", "1",
         [](Game& g) {
             g.start_flying();
             manager::instance->dollar = 0;
             g.press("flight_2_button");
             g.frames(10);
             g.press("cash_yes");
             g.frames(10);
         },
         "cash_video", {"cash_watch", "cash_close"}, {{"cash_watch", "advert"}, {"cash_close", "plays"}},
         [](Game& g) { return panel_shown(g, "cash_video"); }},
        {"advert", "1",
         [](Game& g) {
             g.start_flying();
             g.press("video_button");
             g.frames(240);
         },
         "advert full screen", {"advert close"}, {{"advert close", "plays"}},
         [](Game& g) { return panel_shown(g, "advert full screen"); }},
        {"menu", "menu", [](Game& g) { g.frames(180); /* the adverts have loaded */ }, "",
         {"scores_box", "play_button", "video_button", "quick_button", "exit_button", "best_runs_button"},
         {{"play_button", "scene 1"}, {"quick_button", "scene 1"}, {"exit_button", "quit_question_on_the_menu"},
          {"video_button", "advert"}, {"best_runs_button", "best_runs_on_the_menu"}},
         [](Game& g) {
             return g.world().scene_index() == 0 && !panel_shown(g, "quit_question") && !g.world().quit_requested();
         }},
        {"quit_question_on_the_menu", "menu",
         [](Game& g) {
             state_named("menu").reach(g);
             g.press("exit_button");
             g.frames(10);
         },
         "quit_question", {"quit_yes", "quit_no"}, {{"quit_yes", "quits"}, {"quit_no", "menu"}},
         [](Game& g) { return panel_shown(g, "quit_question") && !g.world().quit_requested(); }},
        {"best_runs_on_the_menu", "menu",
         [](Game& g) {
             state_named("menu").reach(g);
             g.press("best_runs_button");
             g.frames(5);
         },
         "best_runs_panel", {"best_runs_close"}, {{"best_runs_close", "menu"}},
         [](Game& g) { return panel_shown(g, "best_runs_panel"); }},
        {"victory", "10", [](Game&) {}, "",
         {"scores_box", "bonus_button", "again_button", "menu_button", "victory_best_runs"},
         {{"again_button", "scene 1"}, {"menu_button", "menu"}, {"victory_best_runs", "best_runs_after_victory"}},
         [](Game& g) { return g.world().scene_index() == 10 && !g.world().quit_requested(); }},
        {"best_runs_after_victory", "10",
         [](Game& g) {
             g.press("victory_best_runs");
             g.frames(5);
         },
         "best_runs_panel", {"best_runs_close"}, {{"best_runs_close", "victory"}},
         [](Game& g) { return panel_shown(g, "best_runs_panel"); }},
    };
    return table;
}

const PanelState& state_named(const std::string& name) {
    for (const PanelState& s : states())
        if (s.name == name) return s;
    throw std::runtime_error("no state " + name);
}

// The buttons the state shows: those of its panel, or every button in view.
std::set<std::string> shown_buttons(Game& g, const PanelState& state) {
    GameObject* root = *state.panel ? g.find(state.panel) : nullptr;
    std::set<std::string> names;
    for (auto& o : g.world().objects()) {
        if (!o->active_in_scene() || !o->get<Button>() || !o->get<UiRect>()) continue;
        if (root ? is_inside(*o, *root) : state.buttons.count(o->name) > 0) names.insert(o->name);
    }
    return names;
}

// Whether the game is where a way out promised to take it.
bool arrived(Game& g, const std::string& where) {
    World& w = g.world();
    if (where == "quits") return w.quit_requested();
    if (where == "menu") return w.scene_index() == 0;
    if (where == "scene 1") return w.scene_index() == 1;
    if (where == "restarts") return w.scene_index() == 1 && g.find("start_button") != nullptr;
    if (where == "plays") return w.time().time_scale > 0 && !w.quit_requested();
    return state_named(where).shown(g);
}

// Brings the game into the state; fails when the state does not show.
testing::AssertionResult reach(Game& g, const PanelState& state) {
    state.reach(g);
    if (state.shown(g)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the state was not reached";
}

class EveryPanel : public testing::TestWithParam<std::string> {};

TEST_P(EveryPanel, ShowsItsButtonsUncovered) {
    const PanelState& state = state_named(GetParam());
    Game g(state.scene);
    ASSERT_TRUE(reach(g, state));
    EXPECT_EQ(shown_buttons(g, state), state.buttons);
    for (const std::string& name : state.buttons) {
        GameObject* button = g.find(name);
        ASSERT_NE(button, nullptr) << name;
        GameObject* hit = ui_control_at(g.world(), ui_centre(*button));
        EXPECT_EQ(hit, button) << name << " is covered by " << (hit ? hit->name : "nothing");
    }
}

std::vector<std::string> state_names() {
    std::vector<std::string> names;
    for (const PanelState& s : states()) names.push_back(s.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(States, EveryPanel, testing::ValuesIn(state_names()),
                         [](const auto& test_param) { return test_param.param; });

class EveryButton : public testing::TestWithParam<std::pair<std::string, std::string>> {};

// Pressed once, a way out takes the game where the table says within five seconds; any other
// button keeps the state.
TEST_P(EveryButton, DoesWhatItsPanelPromises) {
    const auto& [state_name, button] = GetParam();
    const PanelState& state = state_named(state_name);
    Game g(state.scene);
    ASSERT_TRUE(reach(g, state));
    testing::internal::CaptureStderr();
    g.press(button);
    g.frames(300);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("game:"), std::string::npos) << err;
    auto way_out = state.ways_out.find(button);
    if (way_out == state.ways_out.end()) {
        EXPECT_TRUE(state.shown(g)) << "the state went";
    } else {
        EXPECT_TRUE(arrived(g, way_out->second)) << "expected: " << way_out->second;
        // A panel that opens another (an advert) may stay below it.
        if (way_out->second == "plays") {
            EXPECT_FALSE(state.shown(g)) << "the state still shows";
        }
    }
}

std::vector<std::pair<std::string, std::string>> every_button() {
    std::vector<std::pair<std::string, std::string>> all;
    for (const PanelState& s : states())
        for (const std::string& b : s.buttons) all.emplace_back(s.name, b);
    return all;
}

INSTANTIATE_TEST_SUITE_P(States, EveryButton, testing::ValuesIn(every_button()), [](const auto& test_param) {
    std::string name = test_param.param.first + "_" + test_param.param.second;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
}  // namespace zv::test
