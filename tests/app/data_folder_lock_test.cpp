// The data folder's lock follows the folder: a folder removed while the game runs is made and
// locked again before the game writes it, and a game that finds the new folder taken by
// another one stops saving rather than write beside it.
#include <filesystem>

#include "app/game_app.h"
#include "engine/folder_lock.h"
#include "services/save_data.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no set order, so the names are sorted to make comparisons with a fixed
// list dependable.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A started game that has run one frame on a data folder of its own. The member order matters:
// folder is built first, since data takes its path from it, and destroyed last, after the app. An
// empty string from start and enter means success.
struct RunningGame {
    TempFolder folder;
    GameApp app;
    std::string data = folder.file("data");
    RunningGame() {
        EXPECT_EQ(app.start({data, "", true}), "");
        EXPECT_EQ(app.enter(""), "");
        app.world().step(1.0 / 60);
    }
};

TEST(DataFolderLock, AFolderRemovedWhileTheGameRunsIsLockedAgainBeforeItIsWritten) {
    // The two cases differ: a deleted folder is gone, while a moved one lives on under another
    // name along with its files.
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved away" : "deleted");
        RunningGame game;
        if (moved) fs::rename(game.data, game.folder.file("elsewhere"));
        else fs::remove_all(game.data);
        data::instance->cash = 11;
        data::instance->save();
        // Reading the value back from the original path shows that the save went to the remade
        // folder, not to the one moved away.
        EXPECT_EQ(load_gamedata_file(game.data + std::string(gamedata_file_name))->cash, 11);
        FolderLock second_game;
        EXPECT_FALSE(second_game.acquire(game.data)) << "the running game holds the new folder's lock";
        EXPECT_TRUE(game.app.saving());
    }
}

TEST(DataFolderLock, AGameWhoseNewFolderAnotherGameHoldsSavesNothingAndSaysSo) {
    RunningGame game;
    fs::remove_all(game.data);
    fs::create_directories(game.data);
    // A lock refused to a second holder is the evidence that the game took the new folder's lock.
    FolderLock second_game;
    // The other game must hold the remade folder before the save below, or the running game could
    // lock it first.
    ASSERT_TRUE(second_game.acquire(game.data));
    testing::internal::CaptureStderr();
    data::instance->cash = 11;
    data::instance->save();
    // A second kind of write, a changed preference followed by a frame, has to be held back as
    // well as save().
    game.app.world().platform().prefs->set_int("mode", 1);
    game.app.world().step(1.0 / 60);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(names_in(game.data), std::vector<std::string>{kFolderLockFileName}) << "nothing written beside it";
    EXPECT_FALSE(game.app.saving());
    // Two writes were attempted, yet one line is expected: the message is not repeated for each.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("another game"), std::string::npos) << err;
    EXPECT_NE(game.app.world().find_object("not saving sign"), nullptr);
    ASSERT_NE(game.app.world().find_object("player notice"), nullptr);
    EXPECT_EQ(game.app.world().find_object("player notice")->get<TextLabel>()->text,
              "Cannot save: another game is using this save");
}

}  // namespace
}  // namespace zv::test
