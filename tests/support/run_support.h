// A small flight scene for the run behaviours: the aircraft "player" with its partners (HUD,
// run state, fuel needle and countdown, shields, sound manager, adverts, camera, checkpoints),
// and helpers to tap, hold the stick and run physics steps.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "combat/fuel.h"
#include "game_registry.h"
#include "run/camera_follow.h"
#include "run/climb.h"
#include "run/crash.h"
#include "run/hud.h"
#include "run/lives.h"
#include "run/run_state.h"
#include "run/steering.h"
#include "services/save_data.h"
#include "services/settings_menu.h"
#include "services/sound_manager.h"
#include "support/test_world.h"
#include "world/arrow_buttons.h"
#include "world/level_banner.h"

namespace zv::test {

// Turns a few switches into the JSON text of a flight scene, loads it into a test world, and gives
// tests direct access to the aircraft and its partners. The setup passes through flight_scene,
// which joins fixed scene entries with the optional ones, and the Flight constructor loads the
// result as build index 1. The game classes have to be registered and the clip files written
// before that load. The helpers share the one test world: they look objects up when called, and
// write input straight into its input state.
inline void register_all_classes(ClassRegistry& registry) { register_game_classes(registry); }

// The aircraft's behaviours, in the order the object lists them (the crash handler first when
// the scene wants it).
struct AircraftSetup {
    // When off, the aircraft lacks player_collider_death, but the death panel, resume button and
    // game-over objects stay in the scene.
    bool with_crash_handler = true;
    // Adds the player component that lives() returns, so a test that switches this off must not
    // call lives().
    bool with_respawn = true;
    // Text of the movement component, pasted in without a check. It must be a complete JSON object
    // with no comma after it, because flight_scene adds the comma.
    std::string movement = R"({"type": "playermovement", "joystick": "stick",
                               "Normal_Move": 1, "slow_move": -0.5})";
    // Written into levelmanager as it stands. Its length is not tied to the number of checkpoints,
    // so a test that needs the two to match sets both.
    std::vector<bool> bridge_opened = {false, false, false, false, false};
    float checkpoint_gap = 10;  // checkpoint i stands at y = i * gap
    int checkpoints = 5;
    bool with_sound_and_adverts = true;  // the persistent sound manager and advertising object
    std::string more_objects;  // scene entries of the test's own, each followed by a comma
};

// Gives the values as JSON text: {false, true} becomes [false, true], and an empty vector becomes
// [].
inline std::string json_bools(const std::vector<bool>& values) {
    std::string text = "[";
    // The separator goes before every value but the first, so no comma is left at the end, which
    // JSON would reject.
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + std::string(values[i] ? "true" : "false");
    return text + "]";
}

inline std::string flight_scene(const AircraftSetup& setup = {}) {
    // One loop fills both strings: the first holds the checkpoint objects, the second their quoted
    // names in the same order, for the player component's position list. With no checkpoints both
    // stay empty and that list becomes [].
    std::string checkpoints, checkpoint_names;
    for (int i = 0; i < setup.checkpoints; ++i) {
        std::string name = "cp" + std::to_string(i);
        // Even checkpoints stand at x = -1 and odd ones at x = 1. With the default gap of 10, cp3
        // is at (1, 30). The entry ends with a comma because the aircraft still follows it.
        checkpoints += R"({"name": ")" + name + R"(", "position": [)" +
                       std::to_string(i % 2 ? 1 : -1) + ", " +
                       std::to_string(static_cast<float>(i) * setup.checkpoint_gap) + "]},\n";
        checkpoint_names += (i ? ", \"" : "\"") + name + "\"";
    }
    // Components are listed in the order they are appended here. Each optional part ends with its
    // own comma, so any combination of the switches gives valid JSON.
    std::string aircraft;
    if (setup.with_crash_handler)
        aircraft += R"({"type": "player_collider_death", "player_death_effect": "death_effect",
            "player_death_effect_copy": "boom", "player_position": "player", "panle": "death_panel",
            "resumebutton": "resume", "gameover": "game_over_panel", "gameovertxt": "game_over_text"},)";
    if (setup.with_respawn)
        aircraft += R"({"type": "player", "effect": "boom", "position": [)" + checkpoint_names +
                    R"(], "sr": "player", "Game_over": "game_over"},)";
    aircraft += setup.movement + ",";
    // These components are present in every setup and close the list, so the last one has no
    // comma.
    aircraft += R"({"type": "SpriteRenderer"}, {"type": "BoxCollider", "trigger": true},
                   {"type": "RigidBody"})";

    // Fields refer to other objects by name, so renaming an object here means changing each field
    // that names it, and the accessors in Flight. The aircraft comes last and has no comma after
    // it, which is why the checkpoints and more_objects before it must end with one.
    return R"({"templates": {"boom": {"name": "boom"}},
  "objects": [
    {"name": "data", "components": [{"type": "data", "Highscore": "best_score", "HighLevel": "best_level"}]},
    {"name": "best_score", "components": [{"type": "TextLabel"}]},
    {"name": "best_level", "components": [{"type": "TextLabel"}]},
    )" + std::string(setup.with_sound_and_adverts ? R"(
    {"name": "sound", "components": [{"type": "soundManger"},
        {"type": "AudioSource", "clip": "music", "loop": true}, {"type": "AudioSource", "clip": "shot"},
        {"type": "AudioSource", "clip": "die", "loop": true}, {"type": "AudioSource", "clip": "fuel", "loop": true},
        {"type": "AudioSource", "clip": "fuel_low", "loop": true}, {"type": "AudioSource", "clip": "click"}]},
    {"name": "ads", "components": [{"type": "ADS"}]},
    )" : "") + R"(
    {"name": "sounds", "components": [{"type": "AudioManager", "sounds": [{"name": "explosion", "clip": "boom"}]}]},
    {"name": "levels", "components": [{"type": "levelmanager", "bridge_opened": )" +
           json_bools(setup.bridge_opened) + R"(}]},
    {"name": "counters", "components": [{"type": "datacontroler"}]},
    {"name": "hud", "components": [{"type": "manager", "life_txt": "life_label",
        "score_txt": "score_label", "dollar_txt": "dollar_label", "bridge_txt": "bridge_label",
        "anim": "hud", "panle_1": "cash_panel", "panle_2": "panel_2"}, {"type": "Animator"}]},
    {"name": "life_label", "components": [{"type": "TextLabel"}]},
    {"name": "score_label", "components": [{"type": "TextLabel"}]},
    {"name": "dollar_label", "components": [{"type": "TextLabel"}]},
    {"name": "bridge_label", "components": [{"type": "TextLabel"}]},
    {"name": "cash_panel"}, {"name": "panel_2"},
    {"name": "display", "components": [{"type": "gameconroller", "scoretxt": "g_score",
        "lifetxt": "g_life", "highscoretxt": "g_best", "gameoverscoretxt": "g_over"}]},
    {"name": "g_score", "components": [{"type": "TextLabel", "text": "old"}]},
    {"name": "g_life", "components": [{"type": "TextLabel", "text": "old"}]},
    {"name": "g_best", "components": [{"type": "TextLabel", "text": "old"}]},
    {"name": "g_over", "components": [{"type": "TextLabel", "text": "old"}]},
    {"name": "needle", "position": [0, -5], "components": [{"type": "Bar", "indexSpeed": 0,
        "position": ["full_mark", "low_mark", "empty_mark"]}]},
    {"name": "full_mark", "position": [0, -5]},
    {"name": "low_mark", "position": [-50, -5]},
    {"name": "empty_mark", "position": [-100, -5]},
    {"name": "bar", "position": [0, -6], "components": [{"type": "fuel_timer", "player": "player",
        "player2": "player", "death": "death_effect"}, {"type": "Image"}]},
    {"name": "settings_menu_controler", "components": [{"type": "settings_menu_controler",
        "fire_mode2": "fire_mode2", "settings": "s_button", "mode1": "s_mode1", "mode2": "s_mode2", "resume": "s_resume", "quit": "s_quit", "right": "s_right", "left": "s_left", "down": "s_down", "leftbig": "s_leftbig", "rightbig": "s_rightbig", "downbig": "s_downbig", "fire": "s_fire", "firebig": "s_firebig"}]},
    {"name": "fire_mode2"}, {"name": "s_button", "components": [{"type": "Button"}]},
    {"name": "s_mode1"}, {"name": "s_mode2"}, {"name": "s_resume"}, {"name": "s_quit"}, {"name": "s_right"}, {"name": "s_left"}, {"name": "s_down"}, {"name": "s_leftbig"}, {"name": "s_rightbig"}, {"name": "s_downbig"}, {"name": "s_fire"}, {"name": "s_firebig"},
    {"name": "shields", "components": [{"type": "shild", "blue_btn": "blue_btn",
        "red_btn": "red_btn", "yellow_btn": "yellow_btn", "bule_shiled": "blue",
        "red_shiled": "red", "yellow_shiled": "yellow", "shield_time": 100000}]},
    {"name": "blue"}, {"name": "red"}, {"name": "yellow"},
    {"name": "blue_btn", "components": [{"type": "Button"}]},
    {"name": "red_btn", "components": [{"type": "Button"}]},
    {"name": "yellow_btn", "components": [{"type": "Button"}]},
    {"name": "stick", "position": [600, 1100], "components": [{"type": "UiRect"}, {"type": "Stick"}]},
    {"name": "camera", "tag": "MainCamera", "position": [0, 2.66, -10], "components": [{"type": "Camera"},
        {"type": "followtheplayer", "player": "player"}]},
    {"name": "game_over"},
    {"name": "death_effect"}, {"name": "death_panel", "active": false},
    {"name": "resume", "components": [{"type": "Button"}]},
    {"name": "game_over_panel"}, {"name": "game_over_text"},
    )" + checkpoints + setup.more_objects + R"(
    {"name": "player", "tag": "player", "position": [0, 0], "components": [)" + aircraft + R"(]}
  ]})";
}

// A flight scene loaded into a test world, with the aircraft's behaviours at hand.
class Flight {
public:
    explicit Flight(const AircraftSetup& setup = {}) {
        // The silent device plays clips that exist.
        t.world->platform().assets_folder = t.folder.path();
        // These are the clip names used in flight_scene; a clip added there needs its name here
        // too. The files hold plain text, not sound.
        for (const char* clip : {"music", "shot", "die", "fuel", "fuel_low", "click", "boom"})
            t.folder.write(clip, "clip");
        t.add_scene(1, "1", flight_scene(setup));
        t.load(1);
    }

    GameObject& aircraft() { return t.object("player"); }
    template <class T>
    T& on_aircraft() {
        // The component must be on the aircraft, since the pointer is dereferenced at once.
        return *aircraft().get<T>();
    }
    zv::player& lives() { return on_aircraft<zv::player>(); }
    playermovement& movement() { return on_aircraft<playermovement>(); }
    // The scene puts the needle on its full mark at x = 0; the low and empty marks are at -50 and
    // -100.
    Bar& needle() { return *t.object("needle").get<Bar>(); }
    // Needs with_sound_and_adverts, which brings the scene's only soundManger.
    AudioSource& music() { return *soundManger::instance->bgMusic; }

    // A tap somewhere away from the controls, in one frame, and the frames up to the physics
    // step that takes it.
    void tap(double frame = 1.0 / 60) {
        InputState& in = t.world->input();
        in.pointer = {10, 10};
        in.pointer_went_down = true;
        in.pointer_held = true;
        // The step count before the tap shows later whether a physics step has run since.
        const std::uint64_t steps = t.world->time().steps;
        t.frames(1, frame);
        in.begin_frame();
        in.pointer_held = false;
        // Runs no frame if the first one already brought a step. Otherwise it waits at most 10
        // more, so a tap with frames of 1/240 s lasts 11/240 s at the longest. It also stops once
        // the time scale is 0, as after a tap that pauses the game.
        for (int i = 0; i < 10 && t.world->time().steps == steps && t.world->time().time_scale > 0; ++i)
            t.frames(1, frame);
    }
    void hold_stick(float h, float v) { t.world->input().stick_axes = {h, v}; }

    // Log lines written from now on.
    void forget_log() { t.log.clear_captured(); }
    // The lines of the log that are one of `wanted`, in order.
    std::vector<std::string> lines_among(const std::vector<std::string>& wanted) const {
        // Only whole lines that equal an entry count, and repeats are kept: a log of a, x, b, a
        // with b and a wanted gives a, b, a.
        std::vector<std::string> out;
        for (const auto& line : t.lines())
            if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) out.push_back(line);
        return out;
    }

    // A trigger object with a tag, placed where the test moves it into the aircraft.
    GameObject& thing(const std::string& name, const std::string& tag, Vec3 at) {
        // No frame runs in here, so a contact can come only in a step the test runs afterwards.
        GameObject& object = t.world->create_object(name);
        object.tag = tag;
        object.transform.set_position(at);
        object.add<BoxCollider>().set_trigger(true);
        return object;
    }

    TestWorld t{register_all_classes};
};

}  // namespace zv::test
