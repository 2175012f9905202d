// The crash's flash and the shake of the view, in the real flight scene: a crash flashes the
// screen and shakes the view for a moment, each crash anew; a player who turned FLASH, SHAKE off
// sees neither, and the view the game aims and hits by never moves with the shake.
#include <cmath>
#include <string>

#include "combat/crash_feedback.h"
#include "engine/scene_loader.h"
#include "game_registry.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

class CrashFeedback : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        catalog = load_game_scenes(error);
        ASSERT_TRUE(catalog) << error;
        t.world->set_scenes(&*catalog, &t.loader);
        t.load(1);
        t.frames(2);
        flash = find("crash_flash");
        camera = find("Main Camera")->get<Camera>();
        ASSERT_NE(flash, nullptr);
        ASSERT_NE(camera, nullptr);
        flash->set_active(false);
        t.frames(1);
    }
    GameObject* find(const std::string& name) {
        for (const auto& o : t.world->objects())
            if (o->name == name) return o.get();
        return nullptr;
    }
    float shake() const { return std::hypot(camera->shake.x, camera->shake.y); }
    float flash_alpha() const { return flash->get<Image>()->color.a; }

    TestWorld t{register_game_classes};
    std::optional<SceneCatalog> catalog;
    GameObject* flash = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CrashFeedback, ACrashFlashesAndShakesForAMomentEachTime) {
    Vec2 offset = camera->offset;
    for (int crash = 0; crash < 2; ++crash) {
        SCOPED_TRACE(crash);
        flash->set_active(true);
        float strongest = 0;
        for (int frame = 0; frame < 6; ++frame) {
            t.frames(1);
            strongest = std::max(strongest, shake());
        }
        EXPECT_GT(strongest, 0.02f) << "the view shakes";
        EXPECT_LE(strongest, crash_feedback::kShakeUnits * 1.5f);
        EXPECT_GT(flash_alpha(), 0.2f) << "the screen flashes";
        EXPECT_EQ(camera->offset.x, offset.x) << "only the picture shakes";
        EXPECT_EQ(camera->offset.y, offset.y);
        t.run_seconds(crash_feedback::kShakeSeconds);
        EXPECT_EQ(shake(), 0) << "and comes to rest; time scale " << t.world->time().time_scale;
        t.run_seconds(2.5);
        ASSERT_FALSE(flash->active_self()) << "the flash goes after a second";
    }
}

// The flash can go before the shake is over (a delayed switch-off left from an earlier crash):
// the view comes to rest with it rather than stay where the shake left it.
TEST_F(CrashFeedback, TheShakeEndsWhenTheFlashGoesEarly) {
    flash->set_active(true);
    t.frames(3);
    ASSERT_GT(shake(), 0);
    flash->set_active(false);
    t.frames(1);
    EXPECT_EQ(shake(), 0);
}

TEST_F(CrashFeedback, WithFlashAndShakeOffTheScreenStaysCalm) {
    t.world->platform().flash_and_shake = false;
    flash->set_active(true);
    for (int frame = 0; frame < 20; ++frame) {
        t.frames(1);
        EXPECT_EQ(shake(), 0);
        EXPECT_EQ(flash_alpha(), 0);
    }
    // Turned on again in the settings menu: the next crash flashes again.
    t.world->platform().flash_and_shake = true;
    t.run_seconds(1.5);
    flash->set_active(true);
    t.frames(1);
    EXPECT_GT(flash_alpha(), 0.2f);
}

}  // namespace
}  // namespace zv::test
