// The menu buttons: choosing an aircraft for one unit of cash, the cash panel, the yes/no
// answers, the scene buttons, and the button that adds a unit of cash.
#include "run/small_player.h"
#include "services/menu_buttons.h"
#include "support/services_support.h"

namespace zv::test {
namespace {

// Both panels start inactive and are handed to the manager as panle_1 and panle_2. The gun and
// small objects supply the shoot and SmallPlayer state that the tests read.
constexpr const char* kMenuScene = R"({"objects": [
    {"name": "store", "components": [{"type": "data", "enabled": false}]},
    {"name": "sounds", "components": [{"type": "soundManger"},
        {"type": "AudioSource", "clip": "music", "loop": true}, {"type": "AudioSource"},
        {"type": "AudioSource"}, {"type": "AudioSource"}, {"type": "AudioSource"},
        {"type": "AudioSource", "clip": "click"}]},
    {"name": "adverts", "components": [{"type": "ADS"}]},
    {"name": "cashpanel", "active": false}, {"name": "offer", "active": false},
    {"name": "hud", "components": [{"type": "manager", "enabled": false,
        "panle_1": "cashpanel", "panle_2": "offer"}]},
    {"name": "gun", "components": [{"type": "shoot", "enabled": false}]},
    {"name": "small", "components": [{"type": "SmallPlayer"}]},
    {"name": "menu", "components": [{"type": "buttons"}, {"type": "NewBehaviourScript"}]}]})";

class MenuButtons : public ::testing::Test {
protected:
    void SetUp() override {
        t.add_scene(0, "menu", kMenuScene);
        t.add_scene(1, "1", R"({"objects": []})");
        t.load(0);
        t.frames(1);
        // This points into the scene just loaded and must not be used once that scene has been
        // replaced.
        b = t.object("menu").get<buttons>();
    }
    // The amount lives in two places, and the tests expect them to agree after each purchase;
    // neither is written to disk here.
    void give_cash(int cash) {
        manager::instance->dollar = cash;
        data::instance->cash = cash;
    }
    // The handler is looked up by name, so a misspelt or unregistered one fails the assertion
    // instead of doing nothing.
    void press(const std::string& handler) { ASSERT_TRUE(t.world->call_method(*b, handler)); }
    std::vector<bool> can_pick() const {
        return {b->can_pick_F1, b->can_pick_F2, b->can_pick_F3, b->can_pick_F4};
    }
    int saved_cash() const { return load_gamedata_file(t.gamedata_path())->cash; }

    ServicesWorld t;
    buttons* b = nullptr;
};

TEST_F(MenuButtons, AircraftChoiceChargesOnceAndShowsTheCashPanelWithoutCash) {
    // Take the switching case: from 3 units flight_1 leaves 2 and locks F1, then flight_2 leaves
    // 1, locks F2 and frees F1. Repeating the current choice costs nothing while cash is left, but
    // with none left it opens the panel, as the case of one unit shows.
    struct Case {
        const char* what;
        int cash;
        std::vector<std::string> presses;
        int cash_after;
        int flight;
        bool panel;
        std::vector<bool> can_pick;
    } cases[] = {
        {"no cash", 0, {"flight_1"}, 0, 0, true, {true, true, true, true}},
        {"one unit, twice", 1, {"flight_2", "flight_2"}, 0, 2, true, {true, false, true, true}},
        {"three units, twice", 3, {"flight_3", "flight_3"}, 2, 3, false, {true, true, false, true}},
        {"switching", 3, {"flight_1", "flight_2"}, 1, 2, false, {true, false, true, true}},
        {"four in a row", 5, {"flight_4", "flight_3", "flight_2", "flight_1"}, 1, 1, false,
         {false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One world serves all cases, so each starts by undoing the last. The save matters for the
        // case without a purchase, where saved_cash still has to find the starting amount in the
        // file.
        give_cash(c.cash);
        data::instance->save();
        shoot::instance->flight = 0;
        b->can_pick_F1 = b->can_pick_F2 = b->can_pick_F3 = b->can_pick_F4 = true;
        t.object("cashpanel").set_active(false);
        t.world->set_time_scale(1);

        for (const auto& handler : c.presses) press(handler);
        EXPECT_EQ(manager::instance->dollar, c.cash_after);
        EXPECT_EQ(data::instance->cash, c.cash_after);
        EXPECT_EQ(saved_cash(), c.cash_after);
        EXPECT_EQ(shoot::instance->flight, c.flight);
        EXPECT_EQ(t.object("cashpanel").active_self(), c.panel);
        // An open cash panel goes with a paused game, so the expected time scale follows from the
        // panel flag.
        EXPECT_EQ(t.world->time().time_scale, c.panel ? 0 : 1);
        EXPECT_EQ(can_pick(), c.can_pick);
    }
}

TEST_F(MenuButtons, YesPausesWithTheOfferAndNoResumesWithBothPanelsHidden) {
    t.object("cashpanel").set_active(true);
    press("yes");
    EXPECT_FALSE(t.object("cashpanel").active_self());
    EXPECT_TRUE(t.object("offer").active_self());
    EXPECT_EQ(t.world->time().time_scale, 0);
    press("no");
    EXPECT_FALSE(t.object("cashpanel").active_self());
    EXPECT_FALSE(t.object("offer").active_self());
    EXPECT_EQ(t.world->time().time_scale, 1);
}

TEST_F(MenuButtons, AddCashRaisesTheCashByOneAndSavesIt) {
    give_cash(4);
    // addcash belongs to NewBehaviourScript, so press, which calls handlers on buttons, cannot be
    // used.
    ASSERT_TRUE(t.world->call_method(*t.object("menu").get<NewBehaviourScript>(), "addcash"));
    EXPECT_EQ(manager::instance->dollar, 5);
    EXPECT_EQ(data::instance->cash, 5);
    EXPECT_EQ(saved_cash(), 5);
}

TEST_F(MenuButtons, SceneButtonsClickAndLoadAfterTheFrame) {
    AudioSource& music = *soundManger::instance->bgMusic;
    // The source has to find a clip file under the assets folder, so a one-letter file stands
    // there under the clip's name.
    t.world->platform().assets_folder = t.folder.path();
    t.folder.write("music", "x");
    music.play();
    ASSERT_TRUE(music.is_playing());
    press("scene0");
    EXPECT_FALSE(music.is_playing());
    EXPECT_EQ(t.world->scene_index(), 0);

    press("scene1");
    EXPECT_TRUE(t.object("small").get<SmallPlayer>()->move) << "set before the scene goes";
    // No frame has run since either press, so this single frame carries out the load, and scene 1
    // wins over the earlier scene0 press.
    t.frames(1);
    EXPECT_EQ(t.world->scene_index(), 1);
    EXPECT_TRUE(soundManger::instance) << "the sound manager is persistent";
}

TEST_F(MenuButtons, ExitEndsTheApplication) {
    press("exit");
    EXPECT_TRUE(t.world->quit_requested());
}

TEST_F(MenuButtons, TheTimedSequencesAreDefinedAndNotBindable) {
    // Null means that a button cannot be bound to these by name; the test starts the sequence
    // directly from code.
    EXPECT_EQ(buttons::klass().method("delay"), nullptr);
    EXPECT_EQ(buttons::klass().method("wait"), nullptr);
    // The sequence asks to quit after about two seconds: not yet at 1.9 s, done by 2.1 s.
    b->start_sequence(b->wait());
    t.run_seconds(1.9);
    EXPECT_FALSE(t.world->quit_requested());
    t.run_seconds(0.2);
    EXPECT_TRUE(t.world->quit_requested());
}

}  // namespace
}  // namespace zv::test
