// The player's settings in the settings menu: volumes in tenths between silence and full,
// switches for sound, adverts and full screen, each change handed to the app to save, and
// the control mode in use marked.
#include "services/player_settings.h"

#include "game_registry.h"
#include "services/settings_menu.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

// Presses the buttons of the player_settings component in a small menu scene and checks three
// results: the value on the platform, the text on the label, and how often the app was asked to
// save. A MenuWorld builds the world with known start values, a recording audio device and a save
// counter. The fixture holds one such world per test, so volumes start at 0.7 and 1.0 and the
// counter at 0. The component finds its labels and images by the object names given in the scene,
// so a name changed in one place must change in the other.
constexpr const char* kMenu = R"({"objects": [
    {"name": "music_value", "components": [{"type": "TextLabel"}]},
    {"name": "effects_value", "components": [{"type": "TextLabel"}]},
    {"name": "sound_value", "components": [{"type": "TextLabel"}]},
    {"name": "adverts_value", "components": [{"type": "TextLabel"}]},
    {"name": "fullscreen_value", "components": [{"type": "TextLabel"}]},
    {"name": "flash_value", "components": [{"type": "TextLabel"}]},
    {"name": "larger_text_value", "components": [{"type": "TextLabel"}]},
    {"name": "mode1", "components": [{"type": "Image"}]},
    {"name": "mode2", "components": [{"type": "Image"}]},
    {"name": "choices", "components": [{"type": "player_settings", "music_value": "music_value",
        "effects_value": "effects_value", "sound_value": "sound_value", "adverts_value": "adverts_value",
        "fullscreen_value": "fullscreen_value", "flash_value": "flash_value", "larger_text_value": "larger_text_value", "mode1_entry": "mode1", "mode2_entry": "mode2",
        "chosen_tint": "#00ff00", "other_tint": "#0000ff"}]},
    {"name": "beep", "components": [{"type": "AudioSource", "clip": "beep", "volume": 0.5}]}]})";

// Plays nothing; keeps the last volume a voice was given.
class VolumeAudio final : public AudioDevice {
public:
    // The voices all share id 0, so the recorded volume is that of whichever source was set last;
    // kMenu has a single source, beep, which makes the reading plain.
    bool has_output() const override { return false; }
    ClipId load_clip(const std::string&) override { return 0; }
    VoiceId create_voice() override { return 0; }
    void destroy_voice(VoiceId) override {}
    void play(VoiceId, ClipId) override {}
    void stop(VoiceId) override {}
    bool is_playing(VoiceId) const override { return false; }
    void set_volume(VoiceId, float volume) override { last_volume = volume; }
    void set_pitch(VoiceId, float) override {}
    void set_loop(VoiceId, bool) override {}
    void pause_all(bool) override {}
    // Starts outside the range 0 to 1, so a check for silence at 0 cannot pass unless set_volume
    // was really called.
    float last_volume = -1;
};

// The default settings, a recording device and a count of the saves the app was asked for.
class MenuWorld : public TestWorld {
public:
    // The platform has to be complete before the World is built from it, and the scene is added
    // only once the new world knows its catalog and loader. The base class is set up first and the
    // members of this class next, so `&audio` is already valid here.
    MenuWorld() : TestWorld(register_game_classes) {
        Platform platform;
        platform.log = &log;
        platform.prefs = &prefs;
        platform.audio = &audio;
        platform.data_folder = folder.path();
        platform.music_volume = 0.7f;
        platform.effects_volume = 1.0f;
        // Holds a plain `this`, so a MenuWorld must stay where it was built while its world lives.
        platform.settings_changed = [this] { ++saves; };
        world = std::make_unique<World>(classes, platform);
        world->set_scenes(&catalog, &loader);
        add_scene(1, "1", kMenu);
        load(1);
    }
    // `world` belongs to the base class and `audio` to this one, and derived members are destroyed
    // first; without the reset the sources would call a device that is gone.
    ~MenuWorld() { world.reset(); }  // its sources give their voices back to `audio`
    VolumeAudio audio;
    int saves = 0;
};

class PlayerSettingsMenu : public ::testing::Test {
protected:
    // Points into the loaded scene; it is good only while that scene's object lives.
    void SetUp() override { choices = t.object("choices").get<player_settings>(); }
    std::string shown(const char* label) { return t.object(label).get<TextLabel>()->text; }

    MenuWorld t;
    player_settings* choices = nullptr;
};

// The cases run on from one another, so their order matters. Music goes 0.7 to 0.6, then nine
// presses down reach 0 after six and stay there, then ten up reach 1. Effects go down to 0.7, and
// the last of four presses up meets the limit.
TEST_F(PlayerSettingsMenu, VolumesStepInTenthsBetweenSilenceAndFull) {
    struct Case {
        void (*press)(player_settings&);
        int presses;
        float music, effects;
        const char* music_text;
    } cases[] = {
        {[](player_settings& p) { p.music_down(); }, 1, 0.6f, 1.0f, "60%"},
        {[](player_settings& p) { p.music_down(); }, 9, 0.0f, 1.0f, "0%"},
        {[](player_settings& p) { p.music_up(); }, 10, 1.0f, 1.0f, "100%"},
        {[](player_settings& p) { p.effects_down(); }, 3, 1.0f, 0.7f, "100%"},
        {[](player_settings& p) { p.effects_up(); }, 4, 1.0f, 1.0f, "100%"},
    };
    int pressed = 0;
    for (const Case& c : cases) {
        for (int i = 0; i < c.presses; ++i) c.press(*choices);
        // Presses at a limit count as well: after the last case the total is 1 + 9 + 10 + 3 + 4 =
        // 27 saves.
        pressed += c.presses;
        EXPECT_NEAR(t.world->platform().music_volume, c.music, 1e-5);
        EXPECT_NEAR(t.world->platform().effects_volume, c.effects, 1e-5);
        // No frame has run since the press, so the press itself must refresh the label.
        EXPECT_EQ(shown("music_value"), c.music_text);
        EXPECT_EQ(t.saves, pressed) << "every press is saved";
    }
}

TEST_F(PlayerSettingsMenu, SwitchesFlipAndSoundOffSilencesEverySource) {
    AudioSource& beep = *t.object("beep").get<AudioSource>();
    beep.play();
    choices->sound();
    choices->adverts();
    choices->fullscreen();
    t.frames(1);
    EXPECT_FALSE(t.world->platform().sound_on);
    EXPECT_FALSE(t.world->platform().adverts);
    EXPECT_TRUE(t.world->platform().fullscreen);
    EXPECT_EQ(shown("sound_value"), "OFF");
    EXPECT_EQ(shown("adverts_value"), "OFF");
    EXPECT_EQ(shown("fullscreen_value"), "ON");
    EXPECT_EQ(t.audio.last_volume, 0.0f) << "silent, whatever its volume";
    // The source's own volume of 0.5 must survive the silence and reach the device again.
    choices->sound();
    t.frames(1);
    EXPECT_FLOAT_EQ(t.audio.last_volume, 0.5f);
    // Three switches and the second press of sound.
    EXPECT_EQ(t.saves, 4);
}

TEST_F(PlayerSettingsMenu, TheCrashFlashAndShakeSwitchOffAndBackOn) {
    t.frames(1);
    EXPECT_EQ(shown("flash_value"), "ON") << "on unless the player turned it off";
    for (bool on : {false, true}) {
        choices->flash_and_shake();
        t.frames(1);
        EXPECT_EQ(t.world->platform().flash_and_shake, on);
        EXPECT_EQ(shown("flash_value"), on ? "ON" : "OFF");
    }
    EXPECT_EQ(t.saves, 2);
}

TEST_F(PlayerSettingsMenu, LargerTextSwitchesOnAndOff) {
    t.frames(1);
    EXPECT_EQ(shown("larger_text_value"), "OFF");
    // The reverse order of the flash test, because larger text starts off.
    for (bool on : {true, false}) {
        choices->larger_text();
        EXPECT_EQ(t.world->platform().larger_text, on);
        EXPECT_EQ(shown("larger_text_value"), on ? "ON" : "OFF");
    }
    EXPECT_EQ(t.saves, 2);
}

TEST_F(PlayerSettingsMenu, TheControlModeInUseIsMarked) {
    for (bool tilt : {true, false}) {
        // A static shared by the whole program, not part of the world. Both images are checked in
        // both modes, so the mark must also leave the mode no longer in use.
        settings_menu_controler::mode2_ok = tilt;
        t.frames(1);
        // The same colour as chosen_tint in kMenu.
        const Color green{0, 1, 0, 1};
        EXPECT_EQ(t.object("mode2").get<Image>()->color == green, tilt);
        EXPECT_EQ(t.object("mode1").get<Image>()->color == green, !tilt);
    }
    // Put back by hand, since the static outlives this test's world and would reach later tests.
    settings_menu_controler::mode2_ok = false;
}

}  // namespace
}  // namespace zv::test
