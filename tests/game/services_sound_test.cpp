// The sound manager (six fixed sources, one shared instance, its save file) and the named
// sound table (first match wins; mute and unmute through the volume).
#include "services/named_sounds.h"
#include "services/place_music.h"
#include "support/combat_support.h"
#include "support/services_support.h"

namespace zv::test {
namespace {

// Tests two separate sound components. `soundManger` binds the sources on its own object to fixed
// roles, survives scene loads as one shared instance and keeps its flag in a save file.
// `AudioManager` makes a source for each entry of a table in the scene and finds them by name when
// asked to play, mute or loop. The tests load a scene, call the component and read the state of
// its sources. L is the length of the library name stored in the save record, needed for the
// expected file size.
const std::size_t L = save_library_name.size();

constexpr const char* kSoundScene = R"({"objects": [
    {"name": "sounds", "components": [{"type": "soundManger"},
        {"type": "AudioSource", "clip": "music"}, {"type": "AudioSource", "clip": "shot"},
        {"type": "AudioSource", "clip": "death"}, {"type": "AudioSource", "clip": "refuel"},
        {"type": "AudioSource", "clip": "low"}, {"type": "AudioSource", "clip": "click"},
        {"type": "AudioSource", "clip": "spare"}]}]})";

// Lists the clips by role, in the order the roles take the sources. All six must be bound, as each
// is dereferenced.
std::vector<std::string> clips_of(const soundManger& s) {
    return {s.bgMusic->clip, s.shoot->clip, s.die->clip, s.fuel->clip, s.fule_low->clip,
            s.click->clip};
}

// Leaves out "spare", the seventh source of kSoundScene, which no role may take.
const std::vector<std::string> kClipOrder{"music", "shot", "death", "refuel", "low", "click"};

// The roles depend on nothing but the order of the sources in the scene, so swapping two of them
// there swaps two sounds in the game. Creation neither reads nor writes the save file; that waits
// for initializGAMEvariable.
TEST(SoundManager, TakesTheFirstSixSourcesInTheOrderTheObjectCarriesThem) {
    ServicesWorld t;
    t.add_scene(0, "menu", kSoundScene);
    t.load(0);
    ASSERT_TRUE(soundManger::instance);
    EXPECT_EQ(clips_of(*soundManger::instance), kClipOrder);
    EXPECT_TRUE(t.lines().empty()) << "the file is not read on creation";
    EXPECT_FALSE(std::filesystem::exists(t.sound_path()));
}

// The opposite of the `data` store, where the newest takes over: here the first manager stays and
// later ones give way. Otherwise the music would be cut at a scene change.
TEST(SoundManager, StaysTheSameAcrossSceneLoadsAndDuplicatesRemoveThemselves) {
    ServicesWorld t;
    t.add_scene(0, "menu", kSoundScene);
    t.add_scene(1, "1", kSoundScene);
    t.load(0);
    soundManger* first = soundManger::instance.get();
    GameObject* first_object = &first->object();
    t.load(1);
    t.frames(1);  // the duplicate goes at the end of its first frame
    EXPECT_EQ(soundManger::instance.get(), first);
    EXPECT_EQ(clips_of(*soundManger::instance), kClipOrder);
    // The sources must also still be those of the first object, not of the duplicate about to go.
    EXPECT_EQ(&soundManger::instance->bgMusic->object(), first_object);
    int managers = 0;
    // Adds 1 for each object that carries a manager, so a leftover duplicate shows up as 2.
    for (auto& o : t.world->objects()) managers += o->get<soundManger>() != nullptr;
    EXPECT_EQ(managers, 1);
    // Going back to the first scene brings a duplicate again, which must give way like the one
    // before.
    t.load(0);
    t.frames(1);
    EXPECT_EQ(soundManger::instance.get(), first);
}

// Each place has its own track: a scene's place_music gives the one music source its clip,
// playing on if it played, silent if it was stopped (after a death), unchanged for the same clip.
TEST(SoundManager, APlaceGivesTheMusicSourceItsTrack) {
    // The music source outlives the scene, so its state before the load decides what happens.
    // While it plays, the new clip starts, and exactly once over the two frames; after a stop the
    // clip is exchanged but must not be started.
    CombatWorld t(kSoundScene);
    t.add_scene(2, "2", R"({"objects": [{"name": "place", "components": [{"type": "place_music", "clip": "snow"}]}]})");
    t.add_scene(3, "3", R"({"objects": [{"name": "place", "components": [{"type": "place_music", "clip": "dusk"}]}]})");
    AudioSource& music = *soundManger::instance->bgMusic;
    music.play();
    t.load(2);
    t.frames(2);
    EXPECT_EQ(music.clip, "snow");
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(t.audio.plays_of("snow"), 1);
    music.stop();
    t.load(3);
    t.frames(2);
    EXPECT_EQ(music.clip, "dusk");
    EXPECT_FALSE(music.is_playing());
    EXPECT_EQ(t.audio.plays_of("dusk"), 0);
    EXPECT_EQ(clips_of(*soundManger::instance)[1], "shot") << "only the music changes";
}

// The method is called by name, and twice on the same manager. Without a file the first call sets
// the sound on and writes one; the second finds the file and takes its value, which is why the
// file is changed to off in between.
TEST(SoundManager, FirstStartWritesTheFileAndALaterStartReadsIt) {
    ServicesWorld t;
    t.add_scene(0, "menu", kSoundScene);
    t.load(0);
    soundManger& sounds = *soundManger::instance;
    ASSERT_TRUE(t.world->call_method(sounds, "initializGAMEvariable"));
    EXPECT_EQ(t.lines(), std::vector<std::string>{" sound manager has been run for the firt time "});
    EXPECT_TRUE(sounds.soundon);
    EXPECT_FALSE(sounds.isgamestartedfor_1_time);
    auto file = t.bytes(t.sound_path());
    // Must hold before the last three bytes are taken from the end.
    ASSERT_EQ(file.size(), 89 + L);
    EXPECT_EQ((std::vector<std::uint8_t>(file.end() - 3, file.end())),
              (std::vector<std::uint8_t>{1, 0, 11}));

    save_soundsavedata_file(t.sound_path(), soundsavedata{false, false});
    // Leaves only the lines of the second call to compare.
    t.log.clear_captured();
    t.world->call_method(sounds, "initializGAMEvariable");
    EXPECT_EQ(t.lines(), std::vector<std::string>{" 2nd time in game sound manager "});
    EXPECT_FALSE(sounds.soundon) << "taken from the file";
}

// A manager that has not loaded yet holds no record, and save does nothing then. This protects the
// player's file from being overwritten with flags that were never read from it. After load the
// same call writes, so the file changes from on to off.
TEST(SoundManager, SaveWithNoRecordLeavesAnExistingFileAlone) {
    ServicesWorld t;
    save_soundsavedata_file(t.sound_path(), soundsavedata{true, false});
    auto before = t.bytes(t.sound_path());
    t.add_scene(0, "menu", kSoundScene);
    t.load(0);
    soundManger& sounds = *soundManger::instance;
    ASSERT_FALSE(sounds.record());
    sounds.save();
    EXPECT_EQ(t.bytes(t.sound_path()), before);

    sounds.load();
    sounds.soundon = false;
    sounds.save();
    EXPECT_EQ(load_soundsavedata_file(t.sound_path()), (soundsavedata{false, false}))
        << "with a record held, save writes the working flags";
}

// ---- the named sound table -----------------------------------------------------------------

constexpr const char* kTableScene = R"({"objects": [
    {"name": "audio", "components": [{"type": "AudioManager", "sounds": [
        {"name": "fire", "clip": "fire_a", "volume": 0.3, "pitch": 1.5, "loop": true},
        {"name": "fire", "clip": "fire_b", "volume": 0.9, "loop": true},
        {"name": "fuel_low", "clip": "warning", "volume": 0.6, "mute": true}]}]}]})";

// The clip files and the assets folder must be ready before the load, because the table creates
// its sources during it. `table` points into the loaded scene.
class NamedSounds : public ::testing::Test {
protected:
    void SetUp() override {
        // The silent device knows a clip when its file exists.
        for (const char* clip : {"fire_a", "fire_b", "warning"})
            t.folder.write(std::string("assets/") + clip, "x");
        t.world->platform().assets_folder = t.folder.file("assets");
        t.add_scene(0, "menu", kTableScene);
        t.load(0);
        table = &AudioManager::of(*t.world);
    }
    // `at` throws on a wrong index instead of reading past the table.
    AudioSource& source(std::size_t index) { return *table->sounds.at(index).source; }

    ServicesWorld t;
    AudioManager* table = nullptr;
};

TEST_F(NamedSounds, EachEntryGetsASourceOfItsOwnSetFromTheEntry) {
    ASSERT_EQ(table->sounds.size(), 3u);
    AudioSource& a = source(0);
    EXPECT_EQ(&a.object(), &table->object());
    EXPECT_EQ(a.clip, "fire_a");
    EXPECT_FLOAT_EQ(a.volume, 0.3f);
    EXPECT_FLOAT_EQ(a.pitch, 1.5f);
    EXPECT_TRUE(a.loop);
    EXPECT_FALSE(a.mute);
    EXPECT_TRUE(source(2).mute);
    // Two entries with the same name still get two sources; only the lookup by name stops at the
    // first.
    EXPECT_NE(&source(0), &source(1));
}

// Both entries are called "fire", so the second must keep its volume of 0.9, its loop and its
// silence while the first is changed.
TEST_F(NamedSounds, OnlyTheFirstEntryOfANameIsPlayedOrChanged) {
    table->play("fire");
    EXPECT_TRUE(source(0).is_playing());
    table->mute("fire");
    table->Unloop("fire");
    EXPECT_FLOAT_EQ(source(0).volume, 0);
    EXPECT_FALSE(source(0).loop);
    EXPECT_FALSE(source(1).is_playing());
    EXPECT_FLOAT_EQ(source(1).volume, 0.9f);
    EXPECT_TRUE(source(1).loop);
}

// Muting writes 0 into the volume and unmuting writes 1, so the configured volume is lost on the
// way. The entry "fuel_low" is muted by its flag instead, and Unmute does not lift that.
TEST_F(NamedSounds, MuteAndUnmuteGoThroughTheVolumeNotTheMuteFlag) {
    table->mute("fire");
    table->play("fire");
    EXPECT_TRUE(source(0).is_playing()) << "a muted sound plays silently";
    EXPECT_FLOAT_EQ(source(0).volume, 0);
    table->Unmute("fire");
    EXPECT_FLOAT_EQ(source(0).volume, 1) << "1, not the configured 0.3";
    table->Unmute("fuel_low");
    EXPECT_TRUE(source(2).mute) << "the mute flag is only set on creation";
    table->Unloop("fuel_low");
    table->loop("fuel_low");
    EXPECT_TRUE(source(2).loop);
}

TEST_F(NamedSounds, AnUnknownNameChangesNothing) {
    // Differs from "fire" only in the capital letter: names are matched exactly. An unknown name
    // is ignored without an exception.
    table->play("Fire");
    table->mute("nothing");
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(source(i).is_playing());
    EXPECT_FLOAT_EQ(source(0).volume, 0.3f);
}

// A misspelt field must stop the load with its name in the message; skipped in silence, it would
// leave the sound at a default volume with no hint why.
TEST(NamedSoundScene, AnEntryWithAnUnknownFieldFailsTheLoad) {
    ServicesWorld t;
    std::string error = t.load_error(R"({"objects": [{"name": "audio", "components": [
        {"type": "AudioManager", "sounds": [{"name": "fire", "volum": 1}]}]}]})");
    EXPECT_NE(error.find("a sound entry has no field \"volum\""), std::string::npos) << error;
}

TEST(NamedSoundScene, ASceneWithoutATableIsReportedAsAMissingReference) {
    ServicesWorld t;
    EXPECT_THROW(AudioManager::of(*t.world), MissingReference);
}

// A camera 13 units tall (7.3125 across each side at 9:16), moved 1 unit right by its offset.
constexpr const char* kPannedScene = R"({"objects": [
    {"name": "camera", "tag": "MainCamera", "position": [2, 5, -10],
     "components": [{"type": "Camera", "size": 13, "offset": [1, 6]}]},
    {"name": "audio", "components": [{"type": "AudioManager", "sounds": [
        {"name": "explosion", "clip": "boom"}]}]}]})";

TEST(NamedSoundPan, ASoundPlayedAtAPlaceIsPannedToWhereItShowsAcrossTheView) {
    ServicesWorld t;
    t.folder.write("assets/boom", "x");
    t.world->platform().assets_folder = t.folder.file("assets");
    t.add_scene(0, "1", kPannedScene);
    t.load(0);
    AudioManager& table = AudioManager::of(*t.world);
    AudioSource& boom = *table.sounds.at(0).source;
    struct Case {
        float x, pan;
    };
    for (Case c : {Case{3, 0}, Case{3 - 7.3125f / 2, -0.5f}, Case{3 + 7.3125f, 1}, Case{40, 1}, Case{-40, -1}}) {
        table.play_at("explosion", {c.x, 0, 0});
        EXPECT_NEAR(boom.pan, c.pan, 1e-4) << "x " << c.x;
    }
    // The last case left the pan at -1, so playing by name has to reset it; otherwise the sound
    // would stay on the side of its last place.
    table.play("explosion");
    EXPECT_FLOAT_EQ(boom.pan, 0) << "played by name alone: centred";
}

}  // namespace
}  // namespace zv::test
