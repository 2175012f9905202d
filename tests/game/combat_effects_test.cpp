// Explosions and wrecks end themselves after their delay, counted from their first tick, and
// hold while the game is paused.
#include "combat/effects.h"
#include "support/combat_support.h"

namespace zv::test {
namespace {

// Runs the effect classes through one table of delays and endings, stepping a world to just before
// and just after the end. An effect ends either by leaving the scene or by being switched off in
// place, and ended() hides that difference from the tests. The pause tests stop game time before
// or after the first tick and check that the delay is still owed in full.
struct EffectCase {
    std::string type;
    double delay;
    bool removed;  // else switched off and kept
};

const EffectCase kEffects[] = {
    {"deatheffect", 1.0, false},
    {"effect", 0.2, false},
    {"fuel_death_effect", 0.5, true},
    {"ship_death_effect", 0.5, true},
    {"wall_level_death_effect", 0.5, true},
};

std::string effect_scene(const std::string& type) {
    return scene(R"({"name": "boom", "components": [{"type": ")" + type + R"("}]})");
}

bool ended(CombatWorld& t, const EffectCase& c) {
    // A removed object can't be looked up, so it is counted; a kept one is still found and asked
    // for its state.
    if (c.removed) return t.count_named("boom") == 0;
    return !t.object("boom").active_self();
}

TEST(Effects, EndAfterTheirDelay) {
    for (const EffectCase& c : kEffects) {
        CombatWorld t(effect_scene(c.type));
        const double frame = 0.01;
        // For a delay of 1.0 this gives 98 frames, and the 4 below make 102, so the end has two
        // frames of play on either side.
        int frames_before = static_cast<int>(c.delay / frame) - 2;
        t.frames(frames_before, frame);
        EXPECT_FALSE(ended(t, c)) << c.type;
        t.frames(4, frame);
        EXPECT_TRUE(ended(t, c)) << c.type;
        if (!c.removed) {
            EXPECT_EQ(t.count_named("boom"), 1) << c.type << " stays in the scene";
        }
    }
}

TEST(Effects, HoldDuringAPause) {
    for (const EffectCase& c : kEffects) {
        CombatWorld t(effect_scene(c.type));
        // One tick first, so the delay is already running when the pause begins.
        t.frames(1);
        t.world->set_time_scale(0);
        t.run_seconds(c.delay + 1);
        EXPECT_FALSE(ended(t, c)) << c.type;
        t.world->set_time_scale(1);
        t.run_seconds(c.delay + 0.1);
        EXPECT_TRUE(ended(t, c)) << c.type;
    }
}

TEST(Effects, SpawnedDuringAPauseEndsOnlyAfterResuming) {
    for (const EffectCase& c : kEffects) {
        // The probe serves only to hold a link to the template, which spawn() needs.
        CombatWorld t(scene(R"({"name": "gun", "components": [{"type": "Probe", "spawn_me": "boom"}]})",
                            R"({"boom": {"name": "boom", "components": [{"type": ")" + c.type +
                                R"("}]}})"));
        t.world->set_time_scale(0);
        t.world->spawn(t.get<Probe>("gun").spawn_me, {1, 2, 0});
        // Longer than the longest delay in the table, 1.0 s.
        t.run_seconds(3);
        EXPECT_FALSE(ended(t, c)) << c.type;
        t.world->set_time_scale(1);
        t.run_seconds(c.delay + 0.1);
        EXPECT_TRUE(ended(t, c)) << c.type;
    }
}

}  // namespace
}  // namespace zv::test
