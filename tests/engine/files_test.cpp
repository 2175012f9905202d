// The after-write hook: a browser copies the data folder to lasting storage after each save,
// so every file written or moved aside must call it, and a change that failed must not.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

int writes_seen = 0;
void count_write() { ++writes_seen; }

TEST(FilesTest, EveryWrittenOrMovedFileCallsTheHookAndAFailedChangeDoesNot) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("zv_files_" + std::to_string(getpid()));
    fs::create_directories(folder);
    writes_seen = 0;
    zv::set_after_write_hook(count_write);
    EXPECT_TRUE(zv::write_file_atomically((folder / "a.json").string(), std::string("{}")));
    EXPECT_TRUE(zv::write_file_atomically((folder / "a.json").string(), std::string("{\"x\":1}")));
    EXPECT_EQ(writes_seen, 2);
    EXPECT_FALSE(zv::write_file_atomically((folder / "missing" / "b.json").string(), std::string("{}")));
    EXPECT_EQ(writes_seen, 2);
    EXPECT_TRUE(zv::move_aside((folder / "missing.json").string(), "bad").empty());
    EXPECT_EQ(writes_seen, 2);
    EXPECT_FALSE(zv::move_aside((folder / "a.json").string(), "bad").empty());
    EXPECT_EQ(writes_seen, 3);
    zv::set_after_write_hook(nullptr);
    EXPECT_TRUE(zv::write_file_atomically((folder / "a.json").string(), std::string("{}")));
    EXPECT_EQ(writes_seen, 3);
    fs::remove_all(folder);
}

}  // namespace
