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

// A folder the game cannot lock (here its lock file is a folder) is not "another game".
TEST(DataFolder, AFolderThatCannotBeLockedIsToldAsSuchInTheGame) {
    TempFolder folder;
    fs::create_directories(folder.file("data/zorvatel.lock"));
    auto result = run_game(folder, "--frames 5 --print \"player notice:text\"");
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_NE(result.err.find("cannot lock the data folder"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "player notice:text=\"Cannot save: the data folder cannot be written\"\n");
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

}  // namespace
}  // namespace zv::test
