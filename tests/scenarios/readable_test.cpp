// Every text and button the game's scenes can show, shown or waiting to be (panels, menus, the
// other control mode's buttons), measured in reference pixels and turned into the size it has
// on the smallest screens the game is laid out for: a 360-pixel-wide phone in portrait and the
// smallest desktop window. A text must be at least 12 pixels tall there and a button at least
// 44 by 44, the least a finger or a tired eye needs.
#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "backends/sdl/letterbox.h"
#include "engine/scene_loader.h"
#include "game_registry.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

constexpr float kLeastTextPixels = 12;
constexpr float kLeastButtonPixels = 44;

// Output pixels per reference pixel on the smallest screen.
float smallest_scale() {
    return std::min(Letterbox::fit(360, 640).scale,
                    Letterbox::fit(kSmallestWindowWidth, kSmallestWindowHeight).scale);
}

// The problems of one scene's UI, one line each: "name: text 7 px" or "name: button 26x26 px".
std::string too_small(const World& world, float scale) {
    std::ostringstream out;
    for (const auto& o : world.objects()) {
        const Vec3& s = o->transform.scale();
        if (const TextLabel* label = o->get<TextLabel>(); label && label->enabled()) {
            float pixels = static_cast<float>(label->font_size) * std::fabs(s.y) * scale;
            if (pixels < kLeastTextPixels) out << o->name << " (\"" << label->text << "\"): text " << pixels << " px\n";
        }
        const UiRect* rect = o->get<UiRect>();
        if (o->get<Button>() && rect) {
            float w = rect->size.x * std::fabs(s.x) * scale, h = rect->size.y * std::fabs(s.y) * scale;
            if (std::min(w, h) < kLeastButtonPixels) out << o->name << ": button " << w << "x" << h << " px\n";
        }
    }
    return out.str();
}

TEST(Readable, TheSmallestScreensAreThePhoneAndTheSmallestWindow) {
    // A phone 360 pixels wide shows the canvas at half its size; no window is made smaller.
    EXPECT_FLOAT_EQ(Letterbox::fit(360, 640).scale, 0.5f);
    EXPECT_GE(Letterbox::fit(kSmallestWindowWidth, kSmallestWindowHeight).scale, 0.5f);
}

TEST(Readable, EveryTextAndButtonOfEveryScene) {
    std::string error;
    auto catalog = load_game_scenes(error);
    ASSERT_TRUE(catalog) << error;
    for (const SceneEntry& scene : catalog->scenes) {
        TestWorld t{register_game_classes};
        t.world->set_scenes(&*catalog, &t.loader);
        t.load(scene.index);
        t.frames(1);
        EXPECT_EQ(too_small(*t.world, smallest_scale()), "") << "scene " << scene.name;
    }
}

// The three shields differ by more than colour: each shop button shows a letter of its own,
// and the shield around the aircraft shows the same letter.
TEST(Readable, TheShieldsAreToldApartByALetterAsWellAsColour) {
    std::string error;
    auto catalog = load_game_scenes(error);
    ASSERT_TRUE(catalog) << error;
    TestWorld t{register_game_classes};
    t.world->set_scenes(&*catalog, &t.loader);
    t.load(1);
    auto letter_of = [&](const std::string& name) {
        for (const auto& o : t.world->objects())
            if (o->name == name && o->get<TextLabel>()) return o->get<TextLabel>()->text;
        return std::string();
    };
    std::set<std::string> letters;
    for (const char* colour : {"blue", "red", "yellow"}) {
        SCOPED_TRACE(colour);
        std::string on_button = letter_of(std::string("shield_") + colour + "_button_letter");
        EXPECT_FALSE(on_button.empty());
        EXPECT_EQ(letter_of(std::string("shield_") + colour + "_letter"), on_button);
        letters.insert(on_button);
    }
    EXPECT_EQ(letters.size(), 3u);
}

// The measure itself: a 14-pixel caption and a 52-pixel button, as the HUD once had them, are
// too small on the phone; 24 and 88 are enough.
TEST(Readable, TheMeasureFindsTheOldHudSizes) {
    TestWorld t;
    t.add_scene(0, "sizes", R"({"objects": [
        {"name": "tiny_caption", "position": [0, 0], "components": [{"type": "UiRect", "size": [100, 26]},
            {"type": "TextLabel", "text": "SCORE", "font_size": 14}]},
        {"name": "tiny_button", "position": [0, 0], "components": [{"type": "UiRect", "size": [52, 52]},
            {"type": "Button"}]},
        {"name": "big_caption", "position": [0, 0], "components": [{"type": "UiRect", "size": [100, 36]},
            {"type": "TextLabel", "text": "SCORE", "font_size": 24}]},
        {"name": "big_button", "position": [0, 0], "components": [{"type": "UiRect", "size": [88, 88]},
            {"type": "Button"}]}]})");
    t.load(0);
    std::string problems = too_small(*t.world, 0.5f);
    EXPECT_NE(problems.find("tiny_caption"), std::string::npos) << problems;
    EXPECT_NE(problems.find("tiny_button"), std::string::npos) << problems;
    EXPECT_EQ(problems.find("big_"), std::string::npos) << problems;
}

}  // namespace
}  // namespace zv::test
