// The data folder as the game program meets it: one game at a time writes it, a lock left by a
// crashed game does not count, an unreadable save is kept aside rather than replaced, and
// special files in place of the data files are refused without waiting on them.
#include <sys/stat.h>

#include <filesystem>

#include "engine/folder_lock.h"
#include "services/save_format.h"
#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// A run that hangs is stopped, so a regression fails instead of blocking the tests.
ProgramResult run_game(const TempFolder& folder, const std::string& args = "--frames 5") {
    return run_program(ZORVATEL_BINARY, "--headless --data-dir " + folder.file("data") + " " + args,
                       folder.path(), "timeout 60");
}

std::string gamedata_path(const TempFolder& folder) {
    return folder.file("data") + std::string(gamedata_file_name);
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataFolder, ASecondGameSaysTheFolderIsInUseAndSavesNothing) {
    TempFolder folder;
    fs::create_directories(folder.file("data"));
    FolderLock first_game;
    ASSERT_TRUE(first_game.acquire(folder.file("data")));
    auto second = run_game(folder);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_NE(second.err.find("is in use by another game; this one runs without saving"),
              std::string::npos) << second.err;
    EXPECT_EQ(names_in(folder.file("data")), std::vector<std::string>{kFolderLockFileName})
        << "the second game wrote nothing";
}

// Long after the notice at the start has gone, a would-be save tells the player again, and a
// small sign stays while nothing is saved.
TEST(DataFolder, ASecondGameKeepsASignAndIsToldAgainAtEachSave) {
    TempFolder folder;
    fs::create_directories(folder.file("data"));
    FolderLock first_game;
    ASSERT_TRUE(first_game.acquire(folder.file("data")));
    std::string script = folder.write("input.txt",
                                      "7 print not saving sign:text\n"
                                      "8 call data.save\n"
                                      "8.1 print player notice:text\n");
    auto second = run_game(folder, "--seconds 9 --input " + script);
    EXPECT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(second.out, "not saving sign:text=\"NOT SAVING\"\n"
                          "player notice:text=\"Cannot save: another game is using this save\"\n");
    EXPECT_EQ(names_in(folder.file("data")), std::vector<std::string>{kFolderLockFileName});
}

// A folder the game cannot write (not even its lock file) is not "another game".
TEST(DataFolder, AFolderThatCannotBeLockedIsToldAsSuchInTheGame) {
    TempFolder folder;
    auto result = run_program(ZORVATEL_BINARY,
                              "--headless --data-dir /proc/self --frames 5 --print \"player notice:text\""
                              " --print \"not saving sign:active\"",
                              folder.path(), "timeout 60");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find("cannot lock the data folder"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "player notice:text=\"Cannot save: the data\nfolder cannot be written\"\n"
                          "not saving sign:active=true\n");
}

// A lock file that is no lock does not stop saving for ever: it is kept aside, as a damaged
// save is, and the game takes a fresh lock and saves.
TEST(DataFolder, AnOddLockFileIsKeptAsideAndAFreshLockTaken) {
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        bool (*still_there)(const struct stat& info);
    } cases[] = {
        {"is a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); },
         [](const struct stat& i) { return S_ISDIR(i.st_mode); }},
        {"is a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0644); },
         [](const struct stat& i) { return S_ISFIFO(i.st_mode); }},
        {"is a symbolic link", [](const std::string& p) { fs::create_symlink("/etc/hostname", p); },
         [](const struct stat& i) { return S_ISLNK(i.st_mode); }},
        {"is a symbolic link", [](const std::string& p) { fs::create_symlink("/nonexistent/lock", p); },
         [](const struct stat& i) { return S_ISLNK(i.st_mode); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        fs::create_directories(folder.file("data"));
        c.make(folder.file("data/zorvatel.lock"));
        auto result = run_game(folder);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        std::vector<std::string> kept;
        for (auto& name : names_in(folder.file("data")))
            if (name.rfind("zorvatel.lock.bad-", 0) == 0) kept.push_back(name);
        ASSERT_EQ(kept.size(), 1u) << result.err;
        EXPECT_EQ(result.err, "save: zorvatel.lock " + std::string(c.what) + "; kept as " + kept[0] +
                                  ", and a fresh lock taken\n");
        struct stat info {};
        ASSERT_EQ(lstat(folder.file("data/" + kept[0]).c_str(), &info), 0);
        EXPECT_TRUE(c.still_there(info)) << "kept as it was";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.file("data/zorvatel.lock"))));
        EXPECT_TRUE(load_gamedata_file(gamedata_path(folder))) << "the game saves";
    }
}

TEST(DataFolder, ALockLeftByACrashedGameDoesNotBlockTheNextStart) {
    TempFolder folder;
    {
        FolderLock crashed;  // its file stays behind, as after a crash; the lock goes with the process
        ASSERT_TRUE((fs::create_directories(folder.file("data")), crashed.acquire(folder.file("data"))));
    }
    // A save killed before its rename leaves a temporary file; the next game clears it.
    folder.write("data/gamedata.dat.new-999999-0", "half a save");
    auto next = run_game(folder);
    EXPECT_EQ(next.exit_code, 0) << next.err;
    EXPECT_EQ(next.err.find("in use"), std::string::npos) << next.err;
    EXPECT_TRUE(load_gamedata_file(gamedata_path(folder)));
    EXPECT_FALSE(fs::exists(folder.file("data/gamedata.dat.new-999999-0")));
}

TEST(DataFolder, AnUnreadableSaveIsKeptAsideWithOneLine) {
    TempFolder folder;
    folder.write("data/gamedata.dat", "not a save at all");
    auto result = run_game(folder);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> kept;
    for (auto& name : names_in(folder.file("data")))
        if (name.rfind("gamedata.dat.bad-", 0) == 0) kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read_text(folder.file("data/" + kept[0])), "not a save at all");
    EXPECT_NE(result.err.find("save: gamedata.dat is not a valid save record; kept as " + kept[0] +
                              ", starting a new save\n"),
              std::string::npos) << result.err;
    EXPECT_EQ(load_gamedata_file(gamedata_path(folder)), (gamedata{false, 5, 0, 0, true, true}));
}

TEST(DataFolder, SpecialFilesInPlaceOfDataFilesAreRefusedWithoutWaiting) {
    for (const char* name : {"gamedata.dat", "preferences.json", "notifications.json",
                             "ads.json", "zorvatel.lock"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        fs::create_directories(folder.file("data"));
        ASSERT_EQ(mkfifo(folder.file(std::string("data/") + name).c_str(), 0644), 0);
        auto result = run_game(folder);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_NE(result.err.find("is a FIFO"), std::string::npos) << result.err;
    }
}

// Defaults with one notice: a file read by several parts of the game is told of once.
TEST(DataFolder, EachDamagedDataFileIsToldOfInOneLine) {
    for (const char* name : {"preferences.json", "notifications.json", "ads.json"}) {
        for (bool fifo : {false, true}) {
            SCOPED_TRACE(std::string(name) + (fifo ? " as a FIFO" : " broken"));
            TempFolder folder;
            std::string path = folder.file(std::string("data/") + name);
            if (fifo) ASSERT_EQ((fs::create_directories(folder.file("data")), mkfifo(path.c_str(), 0644)), 0);
            else folder.write(std::string("data/") + name, "{ broken");
            auto result = run_game(folder);
            EXPECT_EQ(result.exit_code, 0) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            EXPECT_NE(result.err.find(name), std::string::npos) << result.err;
        }
    }
}

// An unusable preference file is kept aside as the saves are, with one line, and the store
// starts again beside it.
TEST(DataFolder, AnUnusablePreferenceFileIsKeptAsideWithOneLine) {
    for (bool folder_in_place : {false, true}) {
        SCOPED_TRACE(folder_in_place ? "a folder" : "broken");
        TempFolder folder;
        std::string path = folder.file("data/preferences.json");
        if (folder_in_place) fs::create_directories(path + "/inside");
        else folder.write("data/preferences.json", "{\"mode\": 1, broken");
        auto result = run_game(folder, "--scene 1 --frames 30");
        EXPECT_EQ(result.exit_code, 0) << result.err;
        std::vector<std::string> kept;
        for (auto& name : names_in(folder.file("data")))
            if (name.rfind("preferences.json.bad-", 0) == 0) kept.push_back(name);
        ASSERT_EQ(kept.size(), 1u) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_NE(result.err.find("; kept as " + kept[0] + ", starting empty"), std::string::npos) << result.err;
        if (folder_in_place) EXPECT_TRUE(fs::is_directory(folder.file("data/" + kept[0])));
        else EXPECT_EQ(read_text(folder.file("data/" + kept[0])), "{\"mode\": 1, broken");
        EXPECT_EQ(read_text(path).front(), '{') << "a new store was written";
    }
}

}  // namespace
}  // namespace zv::test
