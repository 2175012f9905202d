// The death panel's resume and restart, and the stored control mode applied once per run.
#include "backends/local/local_ads.h"
#include "combat/fuel.h"
#include "run/climb.h"
#include "run/run_state.h"
#include "services/save_data.h"
#include "services/settings_menu.h"
#include "support/world_support.h"
#include "world/control_mode.h"
#include "world/pause_panel.h"

namespace zv::test {
namespace {

// The game scene's pieces that the panel and the settings menu work with.
const char* kFlightScene = R"({"objects": [
    {"name": "ads", "components": [{"type": "ADS"}]},
    {"name": "sounds", "components": [{"type": "AudioManager"}]},
    {"name": "deathpanel", "active": false},
    {"name": "gameover", "active": false},
    {"name": "player", "tag": "player", "components": [
        {"type": "player_collider_death", "panle": "deathpanel", "gameover": "gameover",
         "gameovertxt": "gameover", "player_death_effect": "gameover"}]},
    {"name": "bar", "components": [{"type": "UiRect"}, {"type": "Image"}, {"type": "fuel_timer"}]},
    {"name": "m1"}, {"name": "m2"}, {"name": "res"}, {"name": "quit"},
    {"name": "arrows"}, {"name": "fire2", "active": false},
    {"name": "settings_menu_controler", "components": [{"type": "settings_menu_controler",
        "mode1": "m1", "mode2": "m2", "resume": "res", "quit": "quit",
        "right": "arrows", "left": "arrows", "down": "arrows", "leftbig": "arrows",
        "rightbig": "arrows", "downbig": "arrows", "fire": "arrows", "firebig": "arrows",
        "fire_mode2": "fire2"}]},
    {"name": "panel", "components": [{"type": "panle", "player": "player",
        "mode1": "m1", "mode2": "m2", "Resume": "res", "Quit": "quit"}]}]})";

// A game world in flight with three lives, one frame after loading. The order in the constructor
// matters: the stored mode and the ad backend are in place before the scene loads, so the settings
// menu and the ADS component find them on their first tick.
struct FlightWorld : GameWorld {
    FlightWorld() {
        datacontroler::life = 3;
        datacontroler::scoree = 0;
        prefs.set_int("mode", 1);  // control mode 1 unless a test says otherwise
        ads.attach(*world);
        load_scene(kFlightScene);
        frames(1);
    }
    panle& panel() { return behaviour<panle>("panel"); }
    // The state after a crash of the crash-and-panel flow: aircraft off, panel up, paused.
    void crash(int lives_left) {
        datacontroler::life = lives_left;
        object("player").set_active(false);
        fuel_timer::start_time = false;
        // Half a second is neither an empty nor a full tank, so both a refill and an untouched
        // value can be seen.
        fuel_timer::timeleft = 0.5f;
        world->set_time_scale(0);
    }
    bool shown(const char* name) { return object(name).active_self(); }

    // Although declared last, this member is built before the constructor body runs, so the body
    // can attach it.
    LocalAdSdk ads{LocalAdOptions{true, 0.05, 5, {}}};
};

TEST(PausePanel, ResumeWithLivesLeftBringsTheAircraftBackWithAFullTank) {
    FlightWorld t;
    t.crash(2);
    // The countdown needs this flag as well as start_time, and resume is only expected to set
    // start_time.
    fuel_timer::Run = true;  // in flight
    playerAnimate::anim = true;
    t.world->call_method(t.panel(), "resume");
    EXPECT_FLOAT_EQ(t.world->time().time_scale, 1);
    EXPECT_TRUE(t.shown("player"));
    EXPECT_FALSE(t.shown("panel"));
    EXPECT_TRUE(fuel_timer::start_time);
    EXPECT_FLOAT_EQ(fuel_timer::timeleft, fuel_timer::maxtime);
    EXPECT_FALSE(playerAnimate::anim) << "the opening slide does not run again";

    // The entries go from the last to the first, although the panel is off by then.
    t.run_seconds(0.15, 0.05);
    // After 0.15 s the last entry is off and the one before it still on, so the entries go one at
    // a time. By 0.45 s all four are off.
    EXPECT_LT(fuel_timer::timeleft, fuel_timer::maxtime) << "and the countdown runs";
    EXPECT_FALSE(t.shown("quit"));
    EXPECT_TRUE(t.shown("res"));
    t.run_seconds(0.3, 0.05);
    for (const char* entry : {"m1", "m2", "res", "quit"}) EXPECT_FALSE(t.shown(entry)) << entry;
}

// Without a life, resume leaves the aircraft, the panel and start_time as they were after the
// crash; it restores the time scale, which also lets the timed hiding of the entries go on.
TEST(PausePanel, ResumeWithNoLifeLeftOnlyLetsTimeRunAndHidesTheEntries) {
    FlightWorld t;
    t.crash(0);
    t.world->call_method(t.panel(), "resume");
    EXPECT_FLOAT_EQ(t.world->time().time_scale, 1);
    t.run_seconds(0.45, 0.05);
    for (const char* entry : {"m1", "m2", "res", "quit"}) EXPECT_FALSE(t.shown(entry)) << entry;
    EXPECT_FALSE(t.shown("player"));
    EXPECT_TRUE(t.shown("panel"));
    EXPECT_FALSE(fuel_timer::start_time);
}

TEST(PausePanel, ResumeShowsTheModeTwoFireButtonOnlyInModeTwo) {
    for (bool mode_2 : {false, true}) {
        FlightWorld t;
        t.crash(1);
        // Set after the world is built, because the settings menu's first tick has by then applied
        // the stored mode 1 and will not overwrite it.
        settings_menu_controler::mode2_ok = mode_2;
        // The button is switched off first, so if it shows afterwards, resume switched it on.
        t.object("fire2").set_active(false);
        t.world->call_method(t.panel(), "resume");
        EXPECT_EQ(t.shown("fire2"), mode_2);
    }
}

TEST(PausePanel, RestartReloadsTheGameSceneWithThreeLivesAndTheFlightHeld) {
    FlightWorld t;
    t.run_seconds(0.2, 0.05);  // the interstitial has loaded
    // The count is taken after the first interstitial has loaded, so a higher count later means
    // that restart asked for another.
    std::size_t loads_before = t.ads.loads().size();
    datacontroler::life = 0;
    datacontroler::scoree = 540;
    // All three flags are raised so that restart is seen to lower them; the reloaded scene must
    // begin with the flight held.
    moveupautomatic::run = fuel_timer::Run = accelermeter::run = true;
    t.world->set_time_scale(0);
    // Kept only to compare addresses: the object is gone once the scene reloads, so the pointer
    // must not be followed after that.
    GameObject* old_panel = &t.object("panel");

    t.world->call_method(t.panel(), "restart");
    EXPECT_TRUE(t.ads.fullscreen_showing()) << "the loaded interstitial is shown";
    ASSERT_GT(t.ads.loads().size(), loads_before);
    EXPECT_EQ(t.ads.loads().back().kind, "interstitial") << "and a new one requested";
    // These checks come before the next frame: restart sets the lives, score, flags and time scale
    // at once, while the scene itself changes only when a frame runs.
    EXPECT_EQ(datacontroler::life, 3);
    EXPECT_EQ(datacontroler::scoree, 0);
    EXPECT_FALSE(moveupautomatic::run || fuel_timer::Run || accelermeter::run);
    EXPECT_FLOAT_EQ(t.world->time().time_scale, 1);

    t.frames(1);
    EXPECT_EQ(t.world->scene_name(), "1");
    EXPECT_NE(&t.object("panel"), old_panel) << "the scene was loaded anew";
    // Checked again because the first tick of the new scene could have changed the lives.
    EXPECT_EQ(datacontroler::life, 3);
}

TEST(PausePanel, FindsItsPartnersByNameAndWaitChangesNothing) {
    FlightWorld t;
    const ClassInfo& info = panle::klass();
    // The scene gives the panel no BAR, set or settings, so the names printed here come from the
    // panel's own lookup.
    EXPECT_EQ(info.field("BAR")->print(&t.panel()), "bar");
    EXPECT_EQ(info.field("set")->print(&t.panel()), "settings_menu_controler");
    EXPECT_EQ(info.field("settings")->print(&t.panel()), "settings_menu_controler");
    t.run_seconds(1, 0.05);  // the settings menu's own start-up calls have run
    // An entry is switched on and time is stopped, so WAIT would be noticed if it hid the entry or
    // restarted time.
    t.object("quit").set_active(true);
    t.world->set_time_scale(0);
    t.world->call_method(t.panel(), "WAIT");
    t.frames(30);
    EXPECT_FLOAT_EQ(t.world->time().time_scale, 0);
    EXPECT_TRUE(t.shown("panel"));
    EXPECT_TRUE(t.shown("quit"));
}

// ---- the stored control mode at start --------------------------------------------------------

TEST(StoredControlMode, AppliesModeOneOnlyWhenItsKeyHoldsOne) {
    // The first two fields say whether a key is stored at all, the next two its value. Only a mode
    // of 1 gives control mode 1, even when mode_2 is 1 too; with mode at 0 or 2, or no key, mode 2
    // is applied whatever mode_2 holds.
    struct Case {
        bool mode_key_stored, mode_2_key_stored;
        int mode, mode_2;
        bool mode_2_applied;
    } cases[] = {
        {false, false, 0, 0, true},  // the very first start
        {true, true, 1, 0, false},   {true, true, 0, 1, true},  {true, true, 1, 1, false},
        {true, true, 0, 0, true},    {true, true, 2, 0, true},
    };
    for (const Case& k : cases) {
        FlightWorld t;  // its settings menu has had its own first tick
        PreferenceStore fresh;
        // Replacing the whole store also drops the mode 1 that FlightWorld saved; without this the
        // first case would not be a first start.
        t.prefs = fresh;
        if (k.mode_key_stored) t.prefs.set_int("mode", k.mode);
        if (k.mode_2_key_stored) t.prefs.set_int("mode_2", k.mode_2);
        // Start from the other mode, so that the one applied shows.
        settings_menu_controler::mode2_ok = accelermeter::mode2 = !k.mode_2_applied;

        GameObject& holder = t.world->create_object("control_mode");
        // The link must be set before the next frame, since the holder applies the stored mode on
        // its first tick.
        holder.add<jotsyick>().settings = &t.behaviour<settings_menu_controler>(
            "settings_menu_controler");
        t.frames(1);
        EXPECT_EQ(settings_menu_controler::mode2_ok, k.mode_2_applied) << k.mode << k.mode_2;
        EXPECT_EQ(accelermeter::mode2, k.mode_2_applied);
        // Both keys are written back as a matching pair: a stored mode 2 with mode_2 0 becomes
        // mode 0 with mode_2 1.
        EXPECT_EQ(t.prefs.get_int("mode"), k.mode_2_applied ? 0 : 1);
        EXPECT_EQ(t.prefs.get_int("mode_2"), k.mode_2_applied ? 1 : 0);
    }
}

TEST(StoredControlMode, TheFirstHolderPersistsAndLaterCopiesRemoveThemselves) {
    GameWorld t;
    const char* scene = R"({"objects": [{"name": "control_mode",
        "components": [{"type": "jotsyick"}]}]})";
    // The same scene is registered under a second index, so loading it brings in another holder
    // with the same name while the first one persists.
    t.add_scene(2, "scene2", scene);
    t.load_scene(scene);
    t.frames(1);
    jotsyick* first = jotsyick::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->object().persistent());
    t.world->load_now(2);
    // The copy removes itself during this frame, so the objects can only be counted after it.
    t.frames(1);
    EXPECT_EQ(jotsyick::instance.get(), first);
    // Each comparison adds 1 for a match; 2 would mean that the copy stayed, 0 that the first
    // holder was lost with its scene.
    int holders = 0;
    for (auto& o : t.world->objects()) holders += o->name == "control_mode";
    EXPECT_EQ(holders, 1);
}

}  // namespace
}  // namespace zv::test
