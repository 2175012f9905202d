// The three timed shields: bought for two cash, saved at once, buttons off while one is on.
#include "combat/shields.h"
#include "run/hud.h"
#include "services/save_data.h"
#include "support/combat_support.h"

namespace zv::test {
namespace {

// A 64th of a second is exact in binary, so summed frame times pick up no rounding error.
constexpr double kFrame = 1.0 / 64;

// The scene starts in a mixed state on purpose: the blue button is off while the other two are on,
// and the three shield objects carry no inactive flag. The first tick therefore has something to
// correct on both sides.
std::string shield_scene(float shield_time) {
    return scene(R"(
        {"name": "save", "components": [{"type": "data"}]},
        {"name": "anim", "components": [{"type": "Animator"}]},
        {"name": "panle_1"}, {"name": "panle_2"},
        {"name": "hud", "components": [{"type": "manager", "anim": "anim",
            "panle_1": "panle_1", "panle_2": "panle_2"}]},
        {"name": "blue button", "components": [{"type": "Button", "enabled": false}]},
        {"name": "red button", "components": [{"type": "Button"}]},
        {"name": "yellow button", "components": [{"type": "Button"}]},
        {"name": "blue"}, {"name": "red"}, {"name": "yellow"},
        {"name": "shields", "components": [{"type": "shild", "shield_time": )" +
                 std::to_string(shield_time) + R"(,
            "blue_btn": "blue button", "red_btn": "red button", "yellow_btn": "yellow button",
            "bule_shiled": "blue", "red_shiled": "red", "yellow_shiled": "yellow"}]})");
}

using Purchase = void (shild::*)();

// Pairs a shield's scene object with the member function that buys it, so one loop can cover all
// three colours.
struct ShieldKind {
    const char* object;
    Purchase buy;
};

// Tests index this table directly: 0 is blue, 1 is red, 2 is yellow. Reordering it changes which
// shield they buy.
const ShieldKind kShields[] = {
    {"blue", &shild::buleShild}, {"red", &shild::redShild}, {"yellow", &shild::yellowShild}};

// The constructor runs one frame, so each test starts after the first tick, with the shields off
// and the buttons on.
struct Shields : CombatWorld {
    explicit Shields(float shield_time = 5) : CombatWorld(shield_scene(shield_time)) {
        frames(1, kFrame);
    }
    shild& seller() { return get<shild>("shields"); }
    manager& hud() { return get<manager>("hud"); }
    // Sets the cash in the HUD only, leaving the save as it was, and calls the purchase directly,
    // so no button has to be enabled for it.
    void buy(const ShieldKind& kind, int cash) {
        hud().dollar = cash;
        (seller().*kind.buy)();
    }
    int shields_on() {
        int n = 0;
        for (const ShieldKind& kind : kShields) n += object(kind.object).active_self() ? 1 : 0;
        return n;
    }
    // The two flags differ only when the buttons disagree: with one on and two off, all is false
    // and any is true, and the expectation fails. It does not stop the test, and the caller then
    // gets false.
    bool buttons_enabled() {
        bool all = true, any = false;
        for (const char* name : {"blue button", "red button", "yellow button"}) {
            bool on = get<Button>(name).enabled();
            all = all && on;
            any = any || on;
        }
        EXPECT_EQ(all, any) << "the three buttons go together";
        return all;
    }
    // Loads before reading, so the result reflects what was saved and not just the HUD's count.
    // The load also replaces what the caller may have had in the record.
    int saved_cash() {
        data::instance->load();
        return data::instance->record()->get_cash();
    }
};

TEST(Shields, FirstTickSwitchesThemOffAndEnablesTheButtons) {
    Shields t;
    EXPECT_EQ(t.shields_on(), 0);
    EXPECT_TRUE(t.buttons_enabled());
    // The store keeps the full duration, because shield_time itself counts down and has to be
    // refilled.
    EXPECT_EQ(t.seller().shild_time_store, 5);
}

TEST(Shields, APurchaseCostsTwoCashSavedAtOnce) {
    // The cash values bracket the price: 1 is just short, 2 is exact and leaves 0, 3 leaves 1.
    struct Case {
        int cash;
        bool bought;
    } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
    for (const Case& c : cases) {
        for (const ShieldKind& kind : kShields) {
            SCOPED_TRACE(std::to_string(c.cash) + " cash, " + kind.object);
            Shields t;
            // Read before the purchase because buy changes only the HUD. A refusal with 1 cash
            // must leave this earlier saved value, not write 1.
            int saved_before = t.saved_cash();
            t.buy(kind, c.cash);
            EXPECT_EQ(t.object(kind.object).active_self(), c.bought);
            EXPECT_EQ(t.shields_on(), c.bought ? 1 : 0);
            EXPECT_EQ(t.buttons_enabled(), !c.bought);
            EXPECT_EQ(t.hud().dollar, c.bought ? c.cash - 2 : c.cash);
            EXPECT_EQ(t.saved_cash(), c.bought ? c.cash - 2 : saved_before);
            // A refusal opens panle_1 and stops time at scale 0; a purchase leaves the panel
            // hidden and time at 1.
            EXPECT_EQ(t.object("panle_1").active_self(), !c.bought) << "the cash offer";
            EXPECT_EQ(t.world->time().time_scale, c.bought ? 1 : 0);
        }
    }
}

TEST(Shields, LastTheirTimeAndThenFreeTheButtons) {
    Shields t(5);
    t.buy(kShields[1], 4);
    // 4.9 s and then 0.2 s more bracket the 5 s end, with 0.1 s, about six frames, to spare on
    // either side.
    t.run_seconds(4.9, kFrame);
    EXPECT_EQ(t.shields_on(), 1);
    EXPECT_FALSE(t.buttons_enabled());
    t.run_seconds(0.2, kFrame);
    EXPECT_EQ(t.shields_on(), 0);
    EXPECT_TRUE(t.buttons_enabled());

    t.run_seconds(3, kFrame);
    t.buy(kShields[2], 2);  // a later purchase restarts the full duration
    EXPECT_EQ(t.seller().shield_time, 5);
    t.run_seconds(4.9, kFrame);
    EXPECT_TRUE(t.object("yellow").active_self());
}

TEST(Shields, APauseStopsTheShieldsClock) {
    Shields t(5);
    t.buy(kShields[0], 2);
    // One frame lets the clock start, so the value kept is one already counting.
    t.frames(1, kFrame);
    float left = t.seller().shield_time;
    t.world->set_time_scale(0);
    t.run_seconds(10, kFrame);
    EXPECT_EQ(t.seller().shield_time, left);
    EXPECT_EQ(t.shields_on(), 1);
}

TEST(Shields, AShieldSwitchedOffElsewhereKeepsTheButtonsDisabled) {
    Shields t(5);
    t.buy(kShields[0], 2);
    t.frames(10, kFrame);
    t.object("blue").set_active(false);
    // Only 10/64 s, about 0.16 s, has passed here. The 10 s that follow would end the shield twice
    // over if its clock still ran, and since it never runs out, the buttons are never freed.
    float left = t.seller().shield_time;
    t.run_seconds(10, kFrame);
    EXPECT_EQ(t.seller().shield_time, left) << "the clock runs only while a shield is on";
    EXPECT_FALSE(t.buttons_enabled());
}

// With a duration of 0 the purchase still goes through, taking the cash from 2 to 0, and the tick
// after it ends the shield and frees the buttons.
TEST(Shields, NoDurationEndsTheBoughtShieldOnTheNextTick) {
    Shields t(0);
    t.buy(kShields[0], 2);
    EXPECT_EQ(t.hud().dollar, 0) << "the cash is still spent";
    t.frames(1, kFrame);
    EXPECT_EQ(t.shields_on(), 0);
    EXPECT_TRUE(t.buttons_enabled());
}

}  // namespace
}  // namespace zv::test
