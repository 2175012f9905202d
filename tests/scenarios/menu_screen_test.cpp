// The menu as the player meets it, from the real menu scene: no empty box where the loading bar
// will fill; the slot comes with the loading.
#include <string>

#include "engine/scene_loader.h"
#include "engine/ui.h"
#include "game_registry.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

class MenuScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        catalog = load_scene_catalog(std::string(ZORVATEL_SOURCE_DIR) + "/scenes/index.json", error);
        ASSERT_TRUE(catalog) << error;
        t.world->set_scenes(&*catalog, &t.loader);
        t.load(0);
        t.frames(2);
    }
    GameObject& find(const std::string& name) {
        for (const auto& o : t.world->objects())
            if (o->name == name) return *o;
        throw std::runtime_error("no object " + name);
    }

    TestWorld t{register_game_classes};
    std::optional<SceneCatalog> catalog;
};

TEST_F(MenuScreen, TheLoadingSlotShowsOnlyWhileTheGameLoads) {
    EXPECT_FALSE(find("loading_track").active_in_scene()) << "no empty slot on the menu";
    click_button(*t.world, find("play_button"));
    t.frames(2);
    EXPECT_TRUE(find("loading_track").active_in_scene()) << "the bar fills in its slot";
}

}  // namespace
}  // namespace zv::test
