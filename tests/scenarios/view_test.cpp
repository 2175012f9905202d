// What the player sees of a flight, from the real level scene: how much river lies clear ahead
// of the aircraft's nose under the HUD, that the main gun reaches the top of it, that the shop
// and the fire buttons stay off the river and clear of the aircraft and its gauge, and that in
// either control mode no control covers another, the aircraft or its gauge.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene_loader.h"
#include "engine/ui.h"
#include "game_registry.h"
#include "services/player_settings.h"
#include "services/settings_menu.h"
#include "run/camera_follow.h"
#include "support/test_river.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

constexpr float kNormalClimb = 7;        // units per second: the high climb and the steering's own
constexpr float kRiverHalfWidth = 3.25;  // the widest river: 13 cells of half a unit
constexpr float kAdvertBanner = 100;     // reference pixels at the top
constexpr float kNose = 0.5f;            // above the aircraft's middle, units
constexpr float kGaugeBelow = 0.8f + 0.22f;    // the gauge's lower edge below the middle, units

struct Rect {
    float left, top, right, bottom;
    bool overlaps(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

class FlightView : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error = t.loader.build_file(std::string(ZORVATEL_SOURCE_DIR) + "/scenes/level_1.json",
                                                *t.world, objects);
        ASSERT_EQ(error, "");
        camera = named("Main Camera").get<Camera>();
        ASSERT_NE(camera, nullptr);
        pixels_per_unit = static_cast<float>(kReferenceHeight) / (2 * camera->size);
        // The camera follows 2.66 above the aircraft; its view is moved from there by its offset.
        float view_centre_above = followtheplayer::kHeightAbovePlayer + camera->offset.y;
        aircraft_y = static_cast<float>(kReferenceHeight) / 2 + view_centre_above * pixels_per_unit;
    }

    GameObject& named(const std::string& name) {
        auto found = std::find_if(objects.begin(), objects.end(), [&](auto& o) { return o->name == name; });
        if (found == objects.end()) throw std::runtime_error("no object " + name);
        return **found;
    }
    // A top-level UI object's rectangle on the canvas, reference pixels.
    static Rect rect_of(const GameObject& o) {
        Vec2 size = o.require<UiRect>().size;
        Vec3 c = o.transform.position();
        return {c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
    }
    // Where the river can be on the screen (its widest stretch), under the advert banner.
    Rect river() const {
        return {360 - kRiverHalfWidth * pixels_per_unit, kAdvertBanner, 360 + kRiverHalfWidth * pixels_per_unit,
                static_cast<float>(kReferenceHeight)};
    }
    // The UI shown while flying (top-level, switched on, more than a dot).
    std::vector<Rect> shown_ui() const {
        std::vector<Rect> out;
        for (auto& o : objects)
            if (!o->parent() && o->active_self() && o->get<UiRect>() && o->name != "crash_flash") {
                Rect r = rect_of(*o);
                if (r.right - r.left > 2 && r.bottom - r.top > 2) out.push_back(r);
            }
        return out;
    }
    // The lowest edge of what covers the river at the top of the screen: banner and HUD.
    float hud_bottom() const {
        float bottom = kAdvertBanner;
        for (const Rect& r : shown_ui())
            if (r.top < 400 && r.overlaps(river())) bottom = std::max(bottom, r.bottom);
        return bottom;
    }

    TestWorld t{register_game_classes};
    std::vector<std::shared_ptr<GameObject>> objects;
    Camera* camera = nullptr;
    float pixels_per_unit = 0;
    float aircraft_y = 0;  // reference pixels from the top
};

TEST_F(FlightView, AtLeastTwoAndAHalfSecondsOfFlightLieClearAhead) {
    float clear = (aircraft_y - kNose * pixels_per_unit - hud_bottom()) / pixels_per_unit;
    EXPECT_GE(clear / kNormalClimb, 2.5f) << clear << " units clear ahead of the nose";
}

// One press of the main gun on a straight test river, after a second of climbing with the stick
// held at `stick_y` (1: pushed up, the fastest climb): the farthest ahead of the aircraft's middle,
// in units, that a bullet was seen still flying, from the game's frame-by-frame trace.
float farthest_shot(int stick_y) {
    TestRiver river("");
    std::string input = river.folder.write("shot.txt", "0.5 click start_button\n0.7 tap 360 600\n1.5 stick 0 " +
                                                           std::to_string(stick_y) +
                                                           "\n2.5 key space down\n2.52 key space up\n");
    auto result = run_game(river.folder, "--scene 1 --seconds 7 --input " + input + " --trace " +
                                             river.folder.file("trace.txt"),
                           "ZORVATEL_ROOT=" + river.folder.file("root"));
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::istringstream trace(read_text(river.folder.file("trace.txt")));
    float aircraft = 0, farthest = 0;
    for (std::string line; std::getline(trace, line);) {
        std::istringstream words(line);
        std::string kind, id, name, tag;
        int active = 0;
        float x = 0, y = 0;
        if (!(words >> kind >> id >> name >> tag >> active >> x >> y) || kind != "o") continue;
        if (tag == "player") aircraft = y;
        if (tag == "bullit" && active) farthest = std::max(farthest, y - aircraft);
    }
    return farthest;
}

// At the normal climb a bullet is still flying when it leaves the top edge of the camera's view;
// at the fastest climb (the stick pushed up) when it passes the HUD's lower edge, the top of the
// river the player sees. The 3.5 s the main weapon gives every bullet would not carry it to the
// view's top edge there, which lies under the HUD.
TEST_F(FlightView, TheMainGunReachesTheTopOfWhatThePlayerSees) {
    const float view_top = aircraft_y / pixels_per_unit;  // above the aircraft's middle, units
    const float river_top = (aircraft_y - hud_bottom()) / pixels_per_unit;
    struct Case {
        const char* climb;
        int stick_y;
        float top;
    } cases[] = {{"normal climb", 0, view_top}, {"stick pushed up", 1, river_top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.climb);
        EXPECT_GT(farthest_shot(c.stick_y), c.top);
    }
}

TEST_F(FlightView, ShopAndFireButtonsStayOffTheRiverAndTheAircraft) {
    Rect aircraft_rows{river().left, aircraft_y - kNose * pixels_per_unit, river().right,
                       aircraft_y + kGaugeBelow * pixels_per_unit};
    for (const char* name : {"shield_blue_button", "shield_red_button", "shield_yellow_button", "flight_1_button",
                             "flight_2_button", "flight_3_button", "flight_4_button"}) {
        EXPECT_FALSE(rect_of(named(name)).overlaps(river())) << name << " covers the river";
    }
    for (const char* name : {"fire", "firebig", "fire_mode2", "shoot_button"}) {
        EXPECT_FALSE(rect_of(named(name)).overlaps(aircraft_rows)) << name << " covers the aircraft or its gauge";
    }
}

// The controls shown in a flight waiting to start, in each control mode (BUTTONS shows the arrows
// and the side guns, TILT its one fire button): none covers another, and none lies where the
// aircraft and its fuel gauge fly, anywhere across the widest river.
TEST_F(FlightView, InEitherModeNoControlCoversAnotherOrTheAircraftAndItsGauge) {
    std::string error;
    auto catalog = load_game_scenes(error);
    ASSERT_TRUE(catalog) << error;
    const Rect aircraft_rows{river().left, aircraft_y - kNose * pixels_per_unit, river().right,
                             aircraft_y + kGaugeBelow * pixels_per_unit};
    for (bool buttons_mode : {true, false}) {
        SCOPED_TRACE(buttons_mode ? "BUTTONS" : "TILT");
        TestWorld flight{register_game_classes};
        flight.world->set_scenes(&*catalog, &flight.loader);
        flight.load(1);
        flight.run_seconds(0.5);
        auto* modes = flight.world->find_object("settings_menu_controler")->get<settings_menu_controler>();
        buttons_mode ? modes->mode_1() : modes->mode_2();
        flight.run_seconds(1);
        std::vector<std::pair<std::string, Rect>> controls;
        for (const auto& o : flight.world->objects()) {
            const UiRect* rect = o->get<UiRect>();
            if (!o->active_in_scene() || !rect || !(o->get<Button>() || o->get<Stick>())) continue;
            Vec2 c = ui_centre(*o);
            controls.push_back({o->name, {c.x - rect->size.x / 2, c.y - rect->size.y / 2, c.x + rect->size.x / 2,
                                          c.y + rect->size.y / 2}});
        }
        EXPECT_GE(controls.size(), buttons_mode ? 20u : 13u);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            EXPECT_FALSE(controls[i].second.overlaps(aircraft_rows))
                << controls[i].first << " covers the aircraft or its gauge";
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i].second.overlaps(controls[j].second))
                    << controls[i].first << " covers " << controls[j].first;
        }
    }
}

TEST_F(FlightView, TheFireButtonsOfTheButtonsModeSayWhichGunTheyFire) {
    auto caption = [&](const std::string& button) {
        GameObject* label = named(button).find_child(button + "_caption");
        return label && label->get<TextLabel>() ? label->get<TextLabel>()->text : std::string();
    };
    EXPECT_FALSE(caption("shoot_button").empty());
    EXPECT_FALSE(caption("fire").empty());
    EXPECT_EQ(caption("fire"), caption("firebig")) << "both fire the side guns";
    EXPECT_NE(caption("fire"), caption("shoot_button"));
}

// The settings menu's controls and texts on the canvas, wherever they hang: reference pixels.
Rect canvas_rect(const GameObject& o) {
    Vec2 size = o.require<UiRect>().size;
    Vec3 c = o.position();
    return {c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
}

void collect_menu(const GameObject& o, std::vector<const GameObject*>& out) {
    if (o.get<UiRect>() && (o.get<Button>() || (o.get<TextLabel>() && !o.parent()->get<Button>())))
        out.push_back(&o);
    for (const GameObject* child : o.children()) collect_menu(*child, out);
}

TEST_F(FlightView, TheSettingsMenuIsATitledPanelOverTheDimmedGameWithoutOverlaps) {
    GameObject& first = named("menu_mode1");
    GameObject* dim = first.find_child("menu_dim");
    GameObject* panel = first.find_child("menu_panel");
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(panel, nullptr);
    // The dim covers the game under the HUD row, but for the settings button hanging below the
    // row, which closes the menu again: a piece beside the button and one under it.
    GameObject* dim_top = first.find_child("menu_dim_top");
    ASSERT_NE(dim_top, nullptr);
    Rect screen = canvas_rect(*dim), beside = canvas_rect(*dim_top);
    Rect settings = rect_of(named("settings_button"));
    EXPECT_LE(screen.left, 0);
    EXPECT_LE(beside.left, 0);
    EXPECT_LE(beside.top, hud_bottom());
    EXPECT_GE(beside.right, settings.left);
    EXPECT_GE(beside.bottom, screen.top);
    EXPECT_LE(screen.top, settings.bottom);
    EXPECT_FALSE(screen.overlaps(settings));
    EXPECT_FALSE(beside.overlaps(settings));
    EXPECT_FALSE(screen.overlaps(beside));
    EXPECT_GE(screen.right, kReferenceWidth);
    EXPECT_GE(screen.bottom, kReferenceHeight);
    EXPECT_EQ(panel->find_child("menu_title")->require<TextLabel>().text, "SETTINGS");
    std::vector<const GameObject*> parts;
    for (const char* entry : {"menu_mode1", "menu_mode2", "menu_resume", "menu_quit"}) {
        for (const GameObject* child : named(entry).children())
            if (child != dim && child != dim_top && child != panel) collect_menu(*child, parts);
        parts.push_back(&named(entry));
    }
    Rect frame = canvas_rect(*panel);
    for (const GameObject* part : parts) {
        Rect r = canvas_rect(*part);
        EXPECT_TRUE(r.left >= frame.left && r.right <= frame.right && r.top >= frame.top && r.bottom <= frame.bottom)
            << part->name << " leaves the panel";
        for (const GameObject* other : parts)
            if (other != part && other->parent() != part && part->parent() != other) {
                EXPECT_FALSE(r.overlaps(canvas_rect(*other))) << part->name << " covers " << other->name;
            }
    }
    auto& choices = named("player_settings").require<player_settings>();
    for (const Ref<TextLabel>* value : {&choices.music_value, &choices.effects_value, &choices.sound_value,
                                        &choices.adverts_value, &choices.fullscreen_value})
        EXPECT_NE(value->get(), nullptr) << "a setting without its value label";
}

}  // namespace
}  // namespace zv::test
