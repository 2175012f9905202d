// Every text the game's own scenes draw on the screen when they load, measured with the game's
// font at the size it is drawn: it fits inside its label's frame, and no two texts cover each
// other (a caption on its own button is one control, not two); the same over a flight with its
// crash panel, game-over screen or settings menu open.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/device_input.h"
#include "backends/sdl/key_chooser.h"
#include "backends/sdl/text_cache.h"
#include "backends/sdl/text_size.h"
#include "engine/scene_loader.h"
#include "engine/ui.h"
#include "game_registry.h"
#include "platform/player_notice.h"
#include "run/device_words.h"
#include "services/controls_page.h"
#include "services/settings_menu.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

struct Box {
    float left, top, right, bottom;
    bool overlaps(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// One text as drawn: its frame and its measured box, reference pixels.
struct DrawnText {
    const GameObject* object;
    std::string text;
    Box frame, box;
    float size = 0;  // the font size it is drawn at, reference pixels
};

Box centred(Vec2 centre, Vec2 size) {
    return {centre.x - size.x / 2, centre.y - size.y / 2, centre.x + size.x / 2, centre.y + size.y / 2};
}

bool is_inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

bool is_ancestor(const GameObject* maybe, const GameObject* of) {
    for (const GameObject* p = of->parent(); p; p = p->parent())
        if (p == maybe) return true;
    return false;
}

// Measures texts the way the UI pass draws them, at the reference resolution (scale 1).
class TextMeasure {
public:
    TextMeasure()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface),
          renderer_(SDL_CreateSoftwareRenderer(surface_.get()), SDL_DestroyRenderer),
          texts_(std::make_unique<TextCache>(renderer_.get())) {}

    // The drawn box of `text` in a frame: aligned left, right or centred across it, centred down it.
    Box drawn(const std::string& text, float font_size, TextAlign align, const Box& frame) {
        Vec2 size = measured(text, font_size, align);
        Vec2 centre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
        float frame_width = frame.right - frame.left;
        if (align == TextAlign::Left) centre.x += (size.x - frame_width) / 2;
        if (align == TextAlign::Right) centre.x += (frame_width - size.x) / 2;
        return centred(centre, size);
    }

    Vec2 measured(const std::string& text, float font_size, TextAlign align) {
        RenderedText r = texts_->text(assets_, text, std::max(static_cast<int>(std::lround(font_size)), 1), align);
        return {static_cast<float>(r.width), static_cast<float>(r.height)};
    }

private:
    std::string assets_ = std::string(ZORVATEL_SOURCE_DIR) + "/assets";
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_;
    std::unique_ptr<TextCache> texts_;
};

// The screen texts of the shown UI objects, as the UI pass draws them (with the player's LARGER
// TEXT a quarter larger where that fits).
std::vector<DrawnText> drawn_texts(const World& world, TextMeasure& measure) {
    std::vector<DrawnText> out;
    for (const auto& o : world.objects()) {
        const UiRect* rect = o->get<UiRect>();
        if (!o->active_in_scene() || !rect) continue;
        const Vec3& scale = o->transform.scale();
        Box frame = centred(ui_centre(*o), {rect->size.x * std::fabs(scale.x), rect->size.y * std::fabs(scale.y)});
        const TextLabel* label = o->get<TextLabel>();
        if (label && label->enabled() && !label->text.empty()) {
            TextAlign align = parse_align(label->align);
            float own = static_cast<float>(label->font_size) * std::fabs(scale.y);
            Vec2 frame_size{frame.right - frame.left, frame.bottom - frame.top};
            float size = text_size_to_draw(own, world.platform().larger_text, frame_size,
                                           [&](float tried) { return measure.measured(label->text, tried, align); });
            // A larger text has the room of its frame grown by a quarter in height.
            Box room = frame;
            if (size > own) {
                float grow = frame_size.y * (kLargerText - 1) / 2;
                room.top -= grow;
                room.bottom += grow;
            }
            out.push_back({o.get(), label->text, room, measure.drawn(label->text, size, align, frame), size});
        }
        const Button* button = o->get<Button>();
        if (button && !button->label.empty()) {
            float size = std::clamp((frame.bottom - frame.top) * 0.45f, 12.0f, 64.0f);
            out.push_back(
                {o.get(), button->label, frame, measure.drawn(button->label, size, TextAlign::Center, frame), size});
        }
    }
    return out;
}

bool are_one_control(const GameObject* a, const GameObject* b) {
    return a == b || is_ancestor(a, b) || is_ancestor(b, a);
}

// The texts drawn under `cover` (a panel's picture over them, where they are not read) left out.
void drop_covered(std::vector<DrawnText>& texts, const GameObject& cover) {
    const UiRect* rect = cover.get<UiRect>();
    const Image* picture = cover.get<Image>();
    if (!rect || !picture) return;
    Box covered = centred(ui_centre(cover), rect->size);
    std::erase_if(texts, [&](const DrawnText& d) {
        const TextLabel* label = d.object->get<TextLabel>();
        return label && label->order < picture->order && d.box.overlaps(covered);
    });
}

// Whether `cover`'s picture is drawn over the whole of `o` (a panel over the game).
bool covered_by(const GameObject& o, const GameObject& cover) {
    const Image* over = cover.get<Image>();
    const Image* picture = o.get<Image>();
    const SpriteRenderer* sprite = o.get<SpriteRenderer>();
    if (!over || (!picture && !sprite)) return false;
    if ((picture ? picture->order : sprite->order) >= over->order) return false;
    Box c = centred(ui_centre(cover), cover.require<UiRect>().size);
    Box b = centred(ui_centre(o), o.require<UiRect>().size);
    return b.overlaps(c);
}

// `what` names the scene and state in the messages; texts under `cover` are not read.
void expect_texts_fit_apart(const World& world, TextMeasure& measure, const std::string& what,
                            const GameObject* cover = nullptr) {
    std::vector<DrawnText> texts = drawn_texts(world, measure);
    if (cover) drop_covered(texts, *cover);
    EXPECT_FALSE(texts.empty()) << what;
    for (const DrawnText& a : texts) {
        ASSERT_GT(a.box.right - a.box.left, 0) << "\"" << a.text << "\" was not measured: no font?";
        EXPECT_TRUE(is_inside(a.box, a.frame))
            << what << ": \"" << a.text << "\" (" << a.object->name << ") is " << a.box.right - a.box.left << "x"
            << a.box.bottom - a.box.top << " in a frame of " << a.frame.right - a.frame.left << "x"
            << a.frame.bottom - a.frame.top;
        for (const DrawnText& b : texts) {
            if (&a >= &b || are_one_control(a.object, b.object)) continue;
            EXPECT_FALSE(a.box.overlaps(b.box)) << what << ": \"" << a.text << "\" (" << a.object->name
                                                << ") covers \"" << b.text << "\" (" << b.object->name << ")";
        }
        // Nor does a text pass over a control it is not part of, drawn beneath it.
        for (const auto& o : world.objects()) {
            const UiRect* rect = o->get<UiRect>();
            if (!o->active_in_scene() || !rect || !(o->get<Button>() || o->get<Stick>())) continue;
            if (are_one_control(o.get(), a.object) || (cover && are_one_control(cover, o.get()))) continue;
            if (cover && covered_by(*o, *cover)) continue;
            if (is_ancestor(a.object, o.get()) || is_ancestor(o.get(), a.object)) continue;
            const TextLabel* label = a.object->get<TextLabel>();
            const Image* picture = o->get<Image>();
            if (label && picture && picture->order > label->order) continue;  // the control is drawn over it
            Box control = centred(ui_centre(*o), rect->size);
            EXPECT_FALSE(a.box.overlaps(control)) << what << ": \"" << a.text << "\" (" << a.object->name
                                                  << ") passes over " << o->name;
        }
    }
}

GameObject* find_object(const World& world, const std::string& name) {
    for (const auto& o : world.objects())
        if (o->name == name) return o.get();
    return nullptr;
}

TEST(SceneTexts, EveryShownTextFitsItsFrameAndCoversNoOtherText) {
    TextMeasure measure;
    std::string error;
    auto catalog = load_game_scenes(error);
    ASSERT_TRUE(catalog) << error;
    for (bool larger : {false, true})
        for (const SceneEntry& scene : catalog->scenes) {
            TestWorld t{register_game_classes};
            t.world->platform().larger_text = larger;
            t.world->set_scenes(&*catalog, &t.loader);
            t.load(scene.index);
            t.frames(1);
            expect_texts_fit_apart(*t.world, measure, "scene " + scene.name + (larger ? ", larger text" : ""));
        }
}

// The panels of a flight, each shown over a flight under way (its start button and hint gone).
TEST(SceneTexts, ThePanelsOfAFlightFitTheirTextsAndCoverNoOtherText) {
    TextMeasure measure;
    std::string error;
    auto catalog = load_game_scenes(error);
    ASSERT_TRUE(catalog) << error;
    // The death panel also as it shows at game over: its banner and the run told over its title.
    struct Shown {
        const char* panel;
        std::vector<const char*> also;
        const char* hidden = nullptr;
    };
    for (int run = 0; run < 6; ++run) {
        const Shown cases[] = {Shown{"death_panel", {}}, Shown{"game_over_screen", {}},
                               Shown{"death_panel", {"game_over_banner", "game_over_text"}, "resume_button"}};
        const Shown& case_shown = cases[run / 2];
        bool larger = run % 2 == 1;
        const char* panel = case_shown.panel;
        TestWorld t{register_game_classes};
        t.world->platform().larger_text = larger;
        t.world->set_scenes(&*catalog, &t.loader);
        t.load(1);
        t.frames(1);
        for (const char* start : {"start_button", "start_hint"}) {
            ASSERT_NE(find_object(*t.world, start), nullptr) << start;
            find_object(*t.world, start)->set_active(false);
        }
        GameObject* shown = find_object(*t.world, panel);
        ASSERT_NE(shown, nullptr) << panel;
        shown->set_active(true);
        for (const char* name : case_shown.also) find_object(*t.world, name)->set_active(true);
        if (case_shown.hidden) find_object(*t.world, case_shown.hidden)->set_active(false);
        t.frames(1);  // the run's summary writes its labels when it first shows
        std::vector<DrawnText> texts = drawn_texts(*t.world, measure);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const DrawnText& d) {
            return are_one_control(shown, d.object);
        })) << panel << " shows no text";
        expect_texts_fit_apart(*t.world, measure, std::string("level 1 with ") + panel +
                                                      (case_shown.also.empty() ? "" : " at game over") +
                                                      (larger ? ", larger text" : ""));
    }
}

// The menu's settings page, the page about the game and the controls' pages, each over the menu.
TEST(SceneTexts, TheMenusPagesFitTheirTextsAndCoverNoOtherText) {
    TextMeasure measure;
    std::string error;
    auto catalog = load_game_scenes(error);
    ASSERT_TRUE(catalog) << error;
    // The controls' boxes show the desktop's keys and buttons, one of them waiting.
    struct Shown {
        const char* page;
        const char* waiting_box;
    } pages[] = {{"menu_settings_page", ""},       {"about_page", ""},
                 {"controls_page", "tilt_right"},  {"controls_page", "tilt_right_pad"},
                 {"shortcuts_page", "aircraft_4"}, {"shortcuts_page", "shield_yellow_pad"}};
    for (int run = 0; run < 2 * static_cast<int>(std::size(pages)); ++run) {
        auto [page, waiting_box] = pages[run / 2];
        bool larger = run % 2 == 1;  // and with LARGER TEXT
        SCOPED_TRACE(larger ? "larger text" : "text at its own size");
        TestWorld t{register_game_classes};
        t.world->platform().larger_text = larger;
        // The defaults, and some of the longest names a player may choose.
        KeyBindings bindings = KeyBindings::defaults();
        ASSERT_EQ(bindings.bind("fire", {"Keypad MemSubtract"}), "");
        ASSERT_EQ(bindings.bind("left", {"Left Shift", "Right Shift"}), "");
        ASSERT_EQ(bindings.bind("video", {"AudioFastForward"}), "");
        ASSERT_EQ(bindings.bind_pad("right", {"dpleft", "dpright", "rightshoulder"}), "");
        ASSERT_EQ(bindings.bind_pad("aircraft_1", {"touchpad"}), "");
        DeviceInput devices(bindings);
        DesktopKeyChooser chooser(devices, {});
        t.world->platform().key_chooser = &chooser;
        t.world->set_scenes(&*catalog, &t.loader);
        t.load(0);
        t.frames(1);
        GameObject* shown = find_object(*t.world, page);
        ASSERT_NE(shown, nullptr) << page;
        shown->set_active(true);
        if (*waiting_box) find_object(*t.world, std::string("controls_") + waiting_box)->get<binding_box>()->choose();
        t.frames(1);
        // The page owns the screen: the menu under its dim is not read, only the page.
        std::vector<DrawnText> texts = drawn_texts(*t.world, measure);
        std::erase_if(texts, [&](const DrawnText& d) { return !are_one_control(shown, d.object); });
        EXPECT_GT(texts.size(), 3u) << page;
        for (const DrawnText& a : texts) {
            EXPECT_TRUE(is_inside(a.box, a.frame)) << page << ": \"" << a.text << "\" is " << a.box.right - a.box.left
                                                   << " wide in a frame of " << a.frame.right - a.frame.left;
            for (const DrawnText& b : texts)
                if (&a < &b && !are_one_control(a.object, b.object)) {
                    EXPECT_FALSE(a.box.overlaps(b.box)) << page << ": \"" << a.text << "\" covers \"" << b.text << "\"";
                }
        }
        t.world->platform().key_chooser = nullptr;
    }
}

// A flight waiting to start in each control mode, its texts at their own size and larger: the
// hint under START keeps clear of the BUTTONS mode's large arrows, and the prompt over a
// waiting aircraft holds the longest fire key it names.
TEST(SceneTexts, AFlightInEitherControlModeFitsItsTextsAndCoversNoControl) {
    TextMeasure measure;
    std::string error;
    auto catalog = load_game_scenes(error);
    ASSERT_TRUE(catalog) << error;
    for (int run = 0; run < 4; ++run) {
        bool buttons_mode = run < 2, larger = run % 2 == 1;
        TestWorld t{register_game_classes};
        t.world->platform().larger_text = larger;
        t.world->set_scenes(&*catalog, &t.loader);
        t.load(1);
        t.run_seconds(0.5);
        auto* modes = find_object(*t.world, "settings_menu_controler")->get<settings_menu_controler>();
        buttons_mode ? modes->mode_1() : modes->mode_2();
        t.run_seconds(1);
        expect_texts_fit_apart(*t.world, measure, std::string("level 1 in ") + (buttons_mode ? "BUTTONS" : "TILT") +
                                                      (larger ? ", larger text" : ""));
        // The prompt over a waiting aircraft, naming the longest fire key and button it names.
        GameObject* prompt = find_object(*t.world, "start_prompt");
        ASSERT_NE(prompt, nullptr);
        prompt->get<TextLabel>()->text = in_device_words("{start}", InputDevice::Keyboard, false, {"BACKSPACE", "D-RIGHT"});
        prompt->get<TextLabel>()->set_enabled(true);
        expect_texts_fit_apart(*t.world, measure, "the prompt naming BACKSPACE", find_object(*t.world, "start_button"));
    }
}

// With LARGER TEXT too, switched on in the menu itself: its texts then grow where they fit, and
// still cover no other.
TEST(SceneTexts, TheSettingsMenuOpenedInAFlightFitsItsTextsAndCoversNoOtherText) {
    TextMeasure measure;
    std::string error;
    auto catalog = load_game_scenes(error);
    ASSERT_TRUE(catalog) << error;
    for (bool larger : {false, true}) {
        TestWorld t{register_game_classes};
        t.world->set_scenes(&*catalog, &t.loader);
        t.load(1);
        t.run_seconds(0.5);  // the first tick's hiding of the other mode's entries is done
        for (const char* start : {"start_button", "start_hint"}) find_object(*t.world, start)->set_active(false);
        GameObject* settings = find_object(*t.world, "settings_button");
        ASSERT_NE(settings, nullptr);
        click_button(*t.world, *settings);
        t.run_seconds(2);  // the entries appear one after the other, then the game pauses
        GameObject* title = find_object(*t.world, "menu_title");
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(title->active_in_scene()) << "the settings button opens the menu";
        if (larger) {
            GameObject* switch_button = find_object(*t.world, "menu_larger_text");
            ASSERT_NE(switch_button, nullptr) << "LARGER TEXT is in the flight's settings menu";
            click_button(*t.world, *switch_button);
            t.frames(1);
            ASSERT_TRUE(t.world->platform().larger_text);
        }
        std::string what = larger ? "level 1 with the settings menu, larger text" : "level 1 with the settings menu";
        // The game under the menu's panel is not read (a text grown there may pass under it).
        expect_texts_fit_apart(*t.world, measure, what, find_object(*t.world, "menu_panel"));
        for (const DrawnText& d : drawn_texts(*t.world, measure)) {
            if (d.object->name != "menu_music_caption" && d.object->name != "larger_text_value") continue;
            float own = static_cast<float>(d.object->get<TextLabel>()->font_size);
            EXPECT_FLOAT_EQ(d.size, own * (larger ? kLargerText : 1.0f)) << what << ": " << d.object->name;
        }
    }
}

// What the game tells a player who cannot save, each in the notice band at the bottom.
TEST(SceneTexts, EveryNoticeOfTheGameFitsItsBand) {
    TextMeasure measure;
    for (const char* text : {"Another game is using this save: nothing is saved",
                             "Cannot save: the data folder cannot be written",
                             "Cannot save: the disk is full or read-only",
                             "Cannot save: another game is using this save",
                             "Cannot save: the damaged save could not be moved aside"}) {
        TestWorld t{register_game_classes};
        show_player_notice(*t.world, text);
        t.frames(1);
        std::vector<DrawnText> texts = drawn_texts(*t.world, measure);
        ASSERT_EQ(texts.size(), 1u) << text;
        EXPECT_TRUE(is_inside(texts[0].box, texts[0].frame))
            << "\"" << texts[0].text << "\" is " << texts[0].box.right - texts[0].box.left << "x"
            << texts[0].box.bottom - texts[0].box.top << " in a band of " << texts[0].frame.right - texts[0].frame.left
            << "x" << texts[0].frame.bottom - texts[0].frame.top;
    }
}

// The lasting sign of a game that saves nothing, over the menu and a flight.
TEST(SceneTexts, TheNotSavingSignFitsAndCoversNoOtherText) {
    TextMeasure measure;
    std::string error;
    auto catalog = load_game_scenes(error);
    ASSERT_TRUE(catalog) << error;
    for (int scene : {0, 1}) {
        TestWorld t{register_game_classes};
        t.world->set_scenes(&*catalog, &t.loader);
        t.load(scene);
        show_not_saving_sign(*t.world, true);
        t.frames(1);
        ASSERT_NE(t.world->find_object(kNotSavingSignName), nullptr);
        expect_texts_fit_apart(*t.world, measure, "scene " + std::to_string(scene) + " with the not-saving sign");
    }
}

}  // namespace
}  // namespace zv::test
