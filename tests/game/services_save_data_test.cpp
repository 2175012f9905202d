// The main save file and the preference keys: first and later starts, unreadable files,
// exact values, the shared instance, and the four keys of prefrances.
#include <climits>
#include <filesystem>

#include "platform/player_notice.h"

#include "platform/prefs.h"
#include "support/services_support.h"

namespace zv::test {
namespace {

// Runs the `data` store and the preference keys against real files in a temporary folder. Most
// store tests put a save file in place or block its folder, load the scene so that the store is
// created and reads it, then look at `data::instance`, the log, stderr and the bytes left on disk.
// The instance is static and follows the newest store, so it is read only after a load. Platform
// changes meant to affect the first start must come before that load. The record contains the
// library name, whose length L therefore enters the expected sizes and offsets.
const std::size_t L = save_library_name.size();

constexpr const char* kStoreScene = R"({"objects": [
    {"name": "store", "components": [{"type": "data", "Highscore": "best", "HighLevel": "level"}]},
    {"name": "best", "components": [{"type": "TextLabel"}]},
    {"name": "level", "components": [{"type": "TextLabel"}]}]})";

// Filled by position in the tests: cash, best score, best level, sound, adverts.
struct Values {
    int cash, highscore, highlevel;
    bool sound_ON, ADS;
};

// Also requires the first-start flag to be down, which holds after a first start as well as a
// later one, because the store clears it once the start is done.
void expect_values(const data& d, Values v) {
    EXPECT_EQ(d.cash, v.cash);
    EXPECT_EQ(d.highscore, v.highscore);
    EXPECT_EQ(d.highlevel, v.highlevel);
    EXPECT_EQ(d.sound_ON, v.sound_ON);
    EXPECT_EQ(d.ADS, v.ADS);
    EXPECT_FALSE(d.isgamestartedfor_1_time);
}

// With no file in the folder the store takes the defaults, cash 5, scores 0 and both switches on,
// and writes them at once during the load, without a call to save.
TEST(SaveData, FirstStartLogsAndWritesTheDefaults) {
    ServicesWorld t;
    t.add_scene(0, "menu", kStoreScene);
    t.load(0);
    EXPECT_EQ(t.lines(), std::vector<std::string>{" first time playing"});
    expect_values(*data::instance, {5, 0, 0, true, true});
    auto file = t.bytes(t.gamedata_path());
    // Must stop the test on a wrong size, as the next check indexes into the bytes.
    ASSERT_EQ(file.size(), 135 + L);
    EXPECT_EQ(file[119 + L], 0) << "every file written holds false";
    // The file is decoded as well as measured, so a wrong value in a record of the right length is
    // also caught.
    EXPECT_EQ(decode_gamedata(file), (gamedata{false, 5, 0, 0, true, true}));
    EXPECT_TRUE(data::instance->object().persistent());
}

// The file has to exist before the load, since the store reads it on creation. The values sit at
// the edges: a negative cash is accepted, unlike a negative best score, and INT_MAX must come
// through to the label unchanged.
TEST(SaveData, LaterStartTakesEveryValueFromTheFile) {
    ServicesWorld t;
    save_gamedata_file(t.gamedata_path(), gamedata{false, -7, INT_MAX, 9, false, true});
    t.add_scene(0, "menu", kStoreScene);
    t.load(0);
    EXPECT_EQ(t.lines(), std::vector<std::string>{" 2  time playing"});
    expect_values(*data::instance, {-7, INT_MAX, 9, false, true});
    // The labels are read after a frame, once the store has had its first tick.
    t.frames(1);
    EXPECT_EQ(t.object("best").get<TextLabel>()->text, "2147483647");
    EXPECT_EQ(t.object("level").get<TextLabel>()->text, "9");
}

// Four ways to have a file but no usable save: no bytes, a record missing its last three, one
// whose first-start flag is still up, and a valid record of the sound manager's class. They must
// all end like a start without a file.
TEST(SaveData, AnUnreadableFileMakesAFirstStartAndIsWrittenAnew) {
    std::vector<std::uint8_t> good = encode(gamedata{false, 40, 300, 4, false, false});
    std::vector<std::uint8_t> first_flag = encode(gamedata{true, 40, 300, 4, false, false});
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 3);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty file", {}},
        {"cut short", cut},
        {"flag byte 1", first_flag},
        {"another class", encode(soundsavedata{true, false})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world per case gives a folder per case, so no file of an earlier case is found.
        ServicesWorld t;
        write_file_atomically(t.gamedata_path(), c.bytes);
        t.add_scene(0, "menu", kStoreScene);
        t.load(0);
        EXPECT_EQ(t.lines(), std::vector<std::string>{" first time playing"});
        expect_values(*data::instance, {5, 0, 0, true, true});
        // Reads the file back from disk, since right values in memory alone would leave the next
        // start with the bad file.
        EXPECT_EQ(load_gamedata_file(t.gamedata_path()), (gamedata{false, 5, 0, 0, true, true}));
    }
}

// Lists the names of the saves set aside. `rfind` from position 0 matches only at the start of a
// name, so gamedata.dat itself is not counted. Directory order is not fixed, so callers rely on
// the count, or on the first name when there is exactly one.
std::vector<std::string> kept_files(const ServicesWorld& t) {
    std::vector<std::string> kept;
    for (auto& entry : std::filesystem::directory_iterator(t.folder.path()))
        if (entry.path().filename().string().rfind("gamedata.dat.bad-", 0) == 0)
            kept.push_back(entry.path().filename().string());
    return kept;
}

// A refused file must survive under another name before the defaults are written in its place. The
// cases cover damaged bytes and also records that decode well but hold a score, level or flag the
// store does not accept; the message names the reason.
TEST(SaveData, AFileThatCannotBeTakenIsKeptAsideNeverReplaced) {
    std::vector<std::uint8_t> good = encode(gamedata{false, 40, 300, 4, false, false});
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 3);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    } cases[] = {
        {"cut short", cut, "gamedata.dat is not a valid save record"},
        {"empty", {}, "gamedata.dat is empty"},
        {"a best level no game reaches", encode(gamedata{false, 40, 300, 51, true, true}),
         "gamedata.dat holds values no game reaches (best score 300, best level 51)"},
        {"a negative best score", encode(gamedata{false, 40, -1, 4, true, true}),
         "gamedata.dat holds values no game reaches (best score -1, best level 4)"},
        // One bit away from any save: still a first start, but not at the cost of the record.
        {"marked as never started", encode(gamedata{true, 40, 300, 4, true, true}),
         "gamedata.dat is marked as never started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServicesWorld t;
        // Set before the load, because the file is set aside while the store is being created.
        t.clock_seconds = 1'800'000'000;  // 2027-01-15, local time
        write_file_atomically(t.gamedata_path(), c.bytes);
        t.add_scene(0, "menu", kStoreScene);
        testing::internal::CaptureStderr();
        t.load(0);
        std::string err = testing::internal::GetCapturedStderr();
        auto kept = kept_files(t);
        // Must stop the test here: the checks below use `kept[0]`.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(t.bytes(t.folder.file(kept[0])), c.bytes) << "kept byte for byte";
        // Compares the whole of stderr, so a second message from the same start would fail too.
        EXPECT_EQ(err, "save: " + std::string(c.problem) + "; kept as " + kept[0] + ", starting a new save\n");
        expect_values(*data::instance, {5, 0, 0, true, true});
    }
}

// The best level counts bridges: 37 after the last bridge of level 9.
TEST(SaveData, TheBestLevelOfAWholeGameIsReadBack) {
    // The counterpart of the refused level 51: a range check tightened below 37 would throw away
    // the save of a player who finished the game.
    ServicesWorld t;
    write_file_atomically(t.gamedata_path(), encode(gamedata{false, 42, 9000, 37, true, true}));
    t.add_scene(0, "menu", kStoreScene);
    t.load(0);
    expect_values(*data::instance, {42, 9000, 37, true, true});
    EXPECT_TRUE(kept_files(t).empty());
}

// Extra bytes are treated differently from missing ones. The record before the added zero is
// complete, so its values are taken, cash 42 among them, and the file is not set aside.
TEST(SaveData, BytesAfterACompleteRecordKeepTheCash) {
    ServicesWorld t;
    std::vector<std::uint8_t> file = encode(gamedata{false, 42, 300, 4, true, true});
    file.push_back(0);
    write_file_atomically(t.gamedata_path(), file);
    t.add_scene(0, "menu", kStoreScene);
    t.load(0);
    EXPECT_EQ(t.lines(), std::vector<std::string>{" 2  time playing"});
    expect_values(*data::instance, {42, 300, 4, true, true});
    EXPECT_TRUE(kept_files(t).empty());
}

// The first start writes a good file, and only then is the folder switched to one where writing
// fails. Three saves in a row must give one line on stderr, not three, and a notice in the game.
TEST(SaveData, AFailedSaveIsToldToThePlayerOnceAndTheOldFileStays) {
    ServicesWorld t;
    t.add_scene(0, "menu", kStoreScene);
    t.load(0);
    std::vector<std::uint8_t> before = t.bytes(t.gamedata_path());
    // A folder in place of the save file: the new file cannot be renamed over it.
    std::string blocked = t.folder.file("blocked");
    // The file name is appended without a separator, as it brings its own. The inner folder keeps
    // the one in the way from being empty, so it cannot simply be replaced.
    std::filesystem::create_directories(blocked + std::string(gamedata_file_name) + "/inside");
    t.world->platform().data_folder = blocked;
    testing::internal::CaptureStderr();
    // Changing the cash makes sure that there is something new to write on each round.
    for (int cash : {6, 7, 8}) {
        data::instance->cash = cash;
        data::instance->save();
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("save: cannot write " + blocked + "/gamedata.dat; the earlier save is kept"),
              std::string::npos) << err;
    GameObject* shown = t.world->find_object(kPlayerNoticeName);
    ASSERT_NE(shown, nullptr) << "the player is told in the game";
    EXPECT_EQ(shown->get<TextLabel>()->text, "Cannot save: the disk is full or read-only");
    EXPECT_EQ(t.bytes(t.gamedata_path()), before);
    // 70 steps of 0.1 make 7 seconds, longer than the notice stays.
    for (int i = 0; i < 70; ++i) t.world->step(0.1);  // real time runs on; the notice goes
    EXPECT_EQ(t.world->find_object(kPlayerNoticeName), nullptr);
}

// The start must neither set the damaged file aside nor write defaults over it, and a later save
// must not touch it either. With can_save set after the load, the start would already have done
// both.
TEST(SaveData, NothingIsWrittenWhileAnotherGameHoldsTheFolder) {
    ServicesWorld t;
    t.world->platform().can_save = false;
    write_file_atomically(t.gamedata_path(), std::string("damaged"));
    t.add_scene(0, "menu", kStoreScene);
    t.load(0);
    data::instance->cash = 9;
    data::instance->save();
    EXPECT_EQ(t.bytes(t.gamedata_path()), (std::vector<std::uint8_t>{'d', 'a', 'm', 'a', 'g', 'e', 'd'}));
    EXPECT_TRUE(kept_files(t).empty()) << "another game's folder is left alone";
}

// A game that cannot save says so while it matters: a lasting sign, and a notice at each
// would-be save, long after the notice at the start has gone.
TEST(SaveData, WhileNothingIsSavedASignStaysAndEachSaveTellsThePlayerAgain) {
    // Differs from a failing disk, which is told once per run of failures: here the notice must
    // come back at each save. The first 7 seconds let the notice of the start run out, so that the
    // one found later can only come from the save.
    ServicesWorld t;
    t.world->platform().can_save = false;
    t.add_scene(0, "menu", kStoreScene);
    t.load(0);
    for (int i = 0; i < 70; ++i) t.world->step(0.1);
    EXPECT_EQ(t.world->find_object(kPlayerNoticeName), nullptr);
    // The second round shows that a notice already shown and gone does not hold back the next.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        data::instance->cash = 9 + round;
        data::instance->save();
        t.frames(1);
        GameObject* shown = t.world->find_object(kPlayerNoticeName);
        ASSERT_NE(shown, nullptr) << "each save that saves nothing is told";
        EXPECT_EQ(shown->get<TextLabel>()->text, "Cannot save: another game is using this save");
        // Found with ASSERT because the next line reads the label through the pointer.
        ASSERT_NE(t.world->find_object(kNotSavingSignName), nullptr);
        EXPECT_EQ(t.world->find_object(kNotSavingSignName)->get<TextLabel>()->text, "NOT SAVING");
        for (int i = 0; i < 70; ++i) t.world->step(0.1);
        EXPECT_EQ(t.world->find_object(kPlayerNoticeName), nullptr);
        EXPECT_NE(t.world->find_object(kNotSavingSignName), nullptr) << "the sign stays";
    }
}

// The sign stays while saves fail and goes with the first save that is written.
TEST(SaveData, TheNotSavingSignGoesWhenASaveIsWrittenAgain) {
    // Goes through one failure and one recovery by swapping the data folder. The first save fails
    // because the folder is a plain file; the second goes to the real folder and must take the
    // sign away by the next frame.
    ServicesWorld t;
    t.add_scene(0, "menu", kStoreScene);
    t.load(0);
    // A copy, not a reference, since the field is overwritten on the next line.
    std::string folder = t.world->platform().data_folder;
    t.world->platform().data_folder = t.folder.write("blocked", "not a folder");
    data::instance->save();
    t.frames(1);
    EXPECT_NE(t.world->find_object(kNotSavingSignName), nullptr);
    t.world->platform().data_folder = folder;
    data::instance->save();
    t.frames(1);
    EXPECT_EQ(t.world->find_object(kNotSavingSignName), nullptr);
}

// Behind a full-screen advert the world holds still but scene loads go on: the menu can come
// and go again before its store's first tick, which then finds its labels gone with it.
TEST(SaveData, AStoreWhoseLabelsWentBeforeItsFirstTickStartsWithoutThem) {
    ServicesWorld t;
    t.add_scene(0, "menu", kStoreScene);
    t.add_scene(1, "1", R"({"objects": [{"name": "river"}]})");
    t.load(0);
    // From here the store exists but has not ticked. It is persistent and survives the change to
    // scene 1, while its two labels go with the menu.
    t.world->set_suspended(true);
    ASSERT_TRUE(t.world->request_load(1));
    t.frames(3);
    // Proves that the load went through during the suspension; otherwise the labels would still be
    // there and the rest would test nothing.
    ASSERT_EQ(t.world->scene_index(), 1);
    t.world->set_suspended(false);
    testing::internal::CaptureStderr();
    // The delayed first tick happens here, with both label references gone; an error in it would
    // appear on stderr.
    t.frames(1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "") << "no behaviour error";
    EXPECT_TRUE(data::instance->had_first_tick());
    EXPECT_NO_THROW(data::instance->add_Highscore()) << "a control bound to it shows nothing";
}

// The store holds values twice: the working fields that the game changes, and the record last read
// or written. save goes from fields to record and file; load goes from file to record only. Code
// that wants loaded values in the fields must copy them itself.
TEST(SaveData, SaveWritesTheWorkingValuesAndLoadLeavesThemAlone) {
    ServicesWorld t;
    t.add_scene(0, "menu", kStoreScene);
    t.load(0);
    data& store = *data::instance;
    store.cash = 12;
    store.highscore = 480;
    store.save();
    EXPECT_EQ(load_gamedata_file(t.gamedata_path()), (gamedata{false, 12, 480, 0, true, true}));

    // Changes the file behind the store's back, with a value different from the working one, so
    // the two copies can be told apart.
    save_gamedata_file(t.gamedata_path(), gamedata{false, 99, 1, 1, false, false});
    store.load();
    EXPECT_EQ(store.cash, 12) << "load replaces only the record";
    EXPECT_EQ(store.record()->cash, 99);
}

// Silent here means the game log, which is what `lines()` returns; the line on stderr and the
// notice to the player are covered by the test of a failed save above.
TEST(SaveData, AFailedSaveIsSilentAndKeepsTheValues) {
    ServicesWorld t;
    t.add_scene(0, "menu", kStoreScene);
    t.load(0);
    // Drops the line logged by the first start, which would otherwise fail the last check.
    t.log.clear_captured();
    // The data folder becomes a plain file: nothing can be written below it.
    std::string blocked = t.folder.write("blocked", "not a folder");
    t.world->platform().data_folder = blocked;
    data::instance->cash = 3;
    data::instance->save();
    // Loading when there is no file to be found must leave the working cash at 3 too.
    data::instance->load();
    EXPECT_EQ(data::instance->cash, 3);
    EXPECT_TRUE(t.lines().empty());
}

TEST(SaveData, TheNewestStoreTakesOverTheInstance) {
    ServicesWorld t;
    t.add_scene(0, "menu", kStoreScene);
    t.add_scene(1, "1", kStoreScene);
    t.load(0);
    // Kept for its address only, to show that another store has become the instance.
    data* first = data::instance.get();
    // 8 differs from the default 5, so finding it in the new store proves that it read the file
    // and did not start afresh.
    data::instance->cash = 8;
    data::instance->save();
    t.load(1);
    ASSERT_NE(data::instance.get(), first);
    EXPECT_EQ(data::instance->cash, 8) << "the newcomer read the file again";
    EXPECT_TRUE(data::instance->object().persistent());
}

// Values go in through the prefrances functions and are read back by raw key name. That fixes the
// names in the file: a renamed key would make values stored earlier read as 0.
TEST(Preferences, KeysReadZeroUntilWrittenAndKeepTheirOwnValues) {
    ServicesWorld t;
    PreferenceStore& prefs = t.prefs;
    EXPECT_EQ(prefrances::Get_mode_1(prefs), 0);
    EXPECT_EQ(prefrances::Get_mode_2(prefs), 0);
    EXPECT_EQ(prefrances::get_level(prefs), 0);
    EXPECT_EQ(prefrances::get_restart_num(prefs), 0);

    prefrances::set_mode_1(prefs, 1);
    prefrances::set_mode_2(prefs, 0);
    prefrances::set_level(prefs, 7);
    // A negative number must come back as it is, not as the 0 of a missing key.
    prefrances::set_restart_num(prefs, -4);
    EXPECT_EQ(prefs.get_int("mode"), 1);
    EXPECT_EQ(prefs.get_int("mode_2"), 0);
    EXPECT_EQ(prefs.get_int("level"), 7);
    EXPECT_EQ(prefs.get_int("restart"), -4);
    EXPECT_EQ(prefrances::get_restart_num(prefs), -4);
    EXPECT_EQ(prefrances::Get_mode_1(prefs), 1) << "the restart count is a key of its own";
}

TEST(Preferences, ItsClassTableListsTheKeyNamesAndMakesNoInstances) {
    const ClassInfo& info = prefrances::klass();
    // No factory, so the class cannot be created as a component from a scene.
    EXPECT_FALSE(info.create);
    ASSERT_NE(info.field("Mode_1"), nullptr);
    // Printed without an instance, since the fields are constants of the class. The field name and
    // the key it holds differ, and both are fixed here, spelling included.
    EXPECT_EQ(info.field("Mode_1")->print(nullptr), "mode");
    EXPECT_EQ(info.field("restrat")->print(nullptr), "restart");
}

// A first start on a disk that takes nothing has no earlier save to speak of.
TEST(SaveData, AFirstStartThatCannotBeWrittenDoesNotSpeakOfAnEarlierSave) {
    // The folder is blocked before the load, so the very first write fails. The message must then
    // not claim that an earlier save is kept, as it does when a good file exists.
    ServicesWorld t;
    t.world->platform().data_folder = t.folder.write("blocked", "a file, not a folder");
    t.add_scene(0, "menu", kStoreScene);
    testing::internal::CaptureStderr();
    t.load(0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "save: cannot write " + t.folder.file("blocked") + "/gamedata.dat; there is no earlier save to keep\n");
}

// A run of failed writes (the disk full, the folder gone) is one line, not one per key set;
// a write that succeeds ends the run.
TEST(Preferences, ARunOfFailedWritesIsToldOnce) {
    TempFolder folder;
    std::string data = folder.file("data");
    std::filesystem::create_directories(data);
    PreferenceStore store(data + "/preferences.json");
    // Sets a key `count` times and returns how many lines that put on stderr. The capture opens
    // and closes inside, so each call counts only its own lines.
    auto writes = [&](int count) {
        testing::internal::CaptureStderr();
        for (int i = 0; i < count; ++i) store.set_int("level", i);
        std::string err = testing::internal::GetCapturedStderr();
        return std::count(err.begin(), err.end(), '\n');
    };
    std::filesystem::remove_all(data);
    // A plain file under the folder's name makes the writes fail without depending on access
    // rights, which do not bind every user.
    folder.write("data", "a file where the folder was");
    EXPECT_EQ(writes(8), 1);
    std::filesystem::remove(data);
    std::filesystem::create_directories(data);
    // Expects silence, and also ends the run of failures; without this step the last check would
    // still belong to the first run and find 0 lines.
    EXPECT_EQ(writes(2), 0);
    std::filesystem::remove_all(data);
    folder.write("data", "again");
    EXPECT_EQ(writes(3), 1) << "a new run of failures is told again";
}

}  // namespace
}  // namespace zv::test
