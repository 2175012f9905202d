/*
 * Checks the binary save codec for two small records, gamedata and soundsavedata, and the
 * functions that store them on disk. The SaveFormat tests work in memory: expected bytes are
 * spelled out by hand and compared with encode, while decode is fed records assembled by
 * RecordBuilder or encoder output patched by with_library_bytes. RecordBuilder does not call
 * encode, so a mistake shared by encode and decode cannot hide itself there. The SaveFileTest
 * tests use real files in a folder made for each test and cover missing, empty, special, failed
 * and concurrent cases.
 */
#include "services/save_format.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// Byte positions after the library name are written as a number plus L, so the layout checks hold
// when the name changes length. The helpers that write or cut a single length byte need L below
// 128; from there on the prefix takes two bytes.
const std::size_t L = zv::save_library_name.size();

void append(Bytes& bytes, std::initializer_list<int> values) {
    for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
}

void append(Bytes& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Stores the value low byte first whatever the machine's own byte order: 0x01020304 becomes 04 03
// 02 01. Working on the unsigned form makes the right shifts fill with zeros, so -1 gives FF four
// times.
void append_int32(Bytes& bytes, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    append(bytes,
           {int(bits & 0xFF), int(bits >> 8 & 0xFF), int(bits >> 16 & 0xFF), int(bits >> 24)});
}

// A length-prefixed string as any conforming writer puts it: 7-bit groups, low first.
void append_string(Bytes& bytes, std::string_view text) {
    std::size_t n = text.size();
    // While more than seven bits are left, the low seven go out with the top bit set as a sign
    // that another byte follows. For 300 (0x12C) the cast keeps AC, the shift leaves 2, and the
    // loop ends.
    for (; n >= 0x80; n >>= 7) bytes.push_back(static_cast<std::uint8_t>(n | 0x80));
    // The last group is below 0x80, so its clear top bit ends the number; an empty text still gets
    // a single 0 byte.
    bytes.push_back(static_cast<std::uint8_t>(n));
    append(bytes, text);
}

// The main record as another writer might produce it; every part can be changed on its own.
struct RecordBuilder {
    // Has to equal object_id, and object_id has to differ from library_id; the malformed cases
    // break each of these rules in turn.
    std::int32_t root_id = 1;
    std::int32_t major = 1, minor = 0;
    std::int32_t library_id = 2;
    std::string library = std::string(zv::save_library_name);
    std::int32_t object_id = 1;
    std::string class_name = "gamedata";
    // Names, kinds and types run in parallel, one entry per member. The member count is taken from
    // names alone, so removing a member means shortening all three lists and the values.
    std::vector<std::string> names = {
        "isgamestartedfor_1_time", "cash", "highscore", "highlevel", "sound_ON", "ADS"};
    std::vector<int> kinds = {0, 0, 0, 0, 0, 0};
    std::vector<int> types = {1, 8, 8, 8, 1, 1};
    std::int32_t class_library_id = 2;
    Bytes values = gamedata_values(0, 5, 0, 0, 1, 1);
    int end_record = 11;

    // Fifteen bytes: one for the flag, four for each of the three numbers, one each for sound and
    // ads. The flags are int rather than bool so that a test can store a byte such as 2 or 0xFF.
    static Bytes gamedata_values(int flag, std::int32_t cash, std::int32_t score,
                                 std::int32_t level, int sound, int ads) {
        Bytes v = {static_cast<std::uint8_t>(flag)};
        append_int32(v, cash);
        append_int32(v, score);
        append_int32(v, level);
        append(v, {sound, ads});
        return v;
    }

    // Writes the fields in file order and checks nothing, so count, kinds, types and values may
    // disagree if a test wants them to.
    Bytes bytes() const {
        Bytes b = {0};
        append_int32(b, root_id);
        append_int32(b, -1);
        append_int32(b, major);
        append_int32(b, minor);
        b.push_back(12);
        append_int32(b, library_id);
        append_string(b, library);
        b.push_back(5);
        append_int32(b, object_id);
        append_string(b, class_name);
        append_int32(b, static_cast<std::int32_t>(names.size()));
        for (const auto& name : names) append_string(b, name);
        for (int kind : kinds) b.push_back(static_cast<std::uint8_t>(kind));
        for (int type : types) b.push_back(static_cast<std::uint8_t>(type));
        append_int32(b, class_library_id);
        b.insert(b.end(), values.begin(), values.end());
        b.push_back(static_cast<std::uint8_t>(end_record));
        return b;
    }
};

// The first 17 bytes are the header, then come the byte 12, the four-byte library id and, at
// offset 22, the length byte of the name. The class part therefore starts at 23 + L.
Bytes header_and_library() {
    Bytes b = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0};
    b.push_back(static_cast<std::uint8_t>(L));
    append(b, zv::save_library_name);
    return b;
}

// A file written by encode with its library name, length prefix included, replaced by other bytes.
Bytes with_library_bytes(Bytes file, const Bytes& library) {
    // Offset 22 is where the length byte sits, and 1 + L bytes cover it and the name. The erase
    // invalidates name_start, which is why the insert asks for begin() + 22 again.
    auto name_start = file.begin() + 22;
    file.erase(name_start, name_start + 1 + static_cast<long>(L));
    file.insert(file.begin() + 22, library.begin(), library.end());
    return file;
}

// A round trip would not notice a change made to encode and decode alike; comparing with
// hand-written bytes does.
TEST(SaveFormat, FirstStartGamedataHasTheExactLayout) {
    zv::gamedata first_start{false, 5, 0, 0, true, true};
    Bytes expected = header_and_library();
    append(expected, {5, 1, 0, 0, 0, 8});
    append(expected, "gamedata");
    append(expected, {6, 0, 0, 0, 23});
    append(expected, "isgamestartedfor_1_time");
    append(expected, {4});
    append(expected, "cash");
    append(expected, {9});
    append(expected, "highscore");
    append(expected, {9});
    append(expected, "highlevel");
    append(expected, {8});
    append(expected, "sound_ON");
    append(expected, {3});
    append(expected, "ADS");
    append(expected, {0, 0, 0, 0, 0, 0, 1, 8, 8, 8, 1, 1, 2, 0, 0, 0});
    append(expected, {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 11});

    Bytes bytes = zv::encode(first_start);
    EXPECT_EQ(bytes, expected);
    // The size is asserted before single bytes are read, since an index past the end of the vector
    // is undefined. It adds up as 23 + L for header and library, 96 for the class description and
    // 16 for the values and the end byte.
    ASSERT_EQ(bytes.size(), 135 + L);
    EXPECT_EQ(bytes[23 + L], 5);
    EXPECT_EQ(bytes[37 + L], 6);   // member count
    EXPECT_EQ(bytes[115 + L], 2);  // library id of the class
    EXPECT_EQ(bytes[119 + L], 0);  // first-start flag
    EXPECT_EQ(bytes[120 + L], 5);  // cash
    EXPECT_EQ(bytes[134 + L], 11);
}

// With two Boolean members the class description takes 63 bytes and the values two: 23 + 63 + 2 +
// 1 = 89, plus L.
TEST(SaveFormat, SoundsavedataHasTheExactLayout) {
    zv::soundsavedata first_start{true, false};
    Bytes expected = header_and_library();
    append(expected, {5, 1, 0, 0, 0, 13});
    append(expected, "soundsavedata");
    append(expected, {2, 0, 0, 0, 7});
    append(expected, "soundon");
    append(expected, {23});
    append(expected, "isgamestartedfor_1_time");
    append(expected, {0, 0, 1, 1, 2, 0, 0, 0, 1, 0, 11});

    Bytes bytes = zv::encode(first_start);
    EXPECT_EQ(bytes, expected);
    ASSERT_EQ(bytes.size(), 89 + L);
    EXPECT_EQ(bytes[42 + L], 2);  // member count
    EXPECT_EQ(bytes[82 + L], 2);  // library id of the class
}

// The numbers cover both ends of the int32 range, negative values and 0x01020304, whose four bytes
// all differ, so a swapped byte order or a swapped field would show.
TEST(SaveFormat, GamedataRoundTripsExtremeValues) {
    const zv::gamedata cases[] = {
        {false, 5, 0, 0, true, true},
        {true, -1, INT32_MAX, INT32_MIN, false, false},
        {false, INT32_MIN, INT32_MIN, INT32_MAX, true, false},
        {true, -123456, 0x01020304, -0x01020304, false, true},
    };
    for (const auto& record : cases) {
        auto decoded = zv::decode_gamedata(zv::encode(record));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, record);
    }
}

TEST(SaveFormat, SoundsavedataRoundTripsEveryValue) {
    for (bool soundon : {false, true}) {
        for (bool flag : {false, true}) {
            zv::soundsavedata record{soundon, flag};
            EXPECT_EQ(zv::decode_soundsavedata(zv::encode(record)), record);
        }
    }
}

TEST(SaveFormat, AcceptsAnotherWritersEncoding) {
    RecordBuilder other;
    other.library = "OtherGame";
    // Ids may take other values as long as the references still agree: the root points at the
    // object and the class at the library.
    other.root_id = other.object_id = 7;
    other.library_id = other.class_library_id = 3;
    other.values = RecordBuilder::gamedata_values(0, -42, 900, 4, 2, 0xFF);  // non-zero is true
    EXPECT_EQ(zv::decode_gamedata(other.bytes()), (zv::gamedata{false, -42, 900, 4, true, true}));

    RecordBuilder long_name;
    long_name.library = std::string(300, 'x');  // two-byte length prefix AC 02
    Bytes bytes = long_name.bytes();
    ASSERT_EQ(bytes[22], 0xAC);
    ASSERT_EQ(bytes[23], 0x02);
    EXPECT_EQ(zv::decode_gamedata(bytes), (zv::gamedata{false, 5, 0, 0, true, true}));

    // A writer that does not shorten its length prefixes: 3 as 83 80 00.
    Bytes padded = with_library_bytes(zv::encode(zv::soundsavedata{false, true}),
                                      {0x83, 0x80, 0x00, 'A', 'b', 'c'});
    // The groups 3, 0 and 0 add up to 3, so the name is read as three letters and the class part
    // begins right after them.
    EXPECT_EQ(zv::decode_soundsavedata(padded), (zv::soundsavedata{false, true}));

    // A reader stops at the message end: what follows a complete record (a stray byte, a
    // block of zero padding, a second record) does not make the record unreadable.
    zv::gamedata kept{false, 42, 1200, 3, true, false};
    for (Bytes tail : {Bytes{11}, Bytes(512, 0), zv::encode(zv::gamedata{})}) {
        Bytes file = zv::encode(kept);
        file.insert(file.end(), tail.begin(), tail.end());
        EXPECT_EQ(zv::decode_gamedata(file), kept) << tail.size() << " bytes after the end";
    }
}

TEST(SaveFormat, RejectsMalformedRecords) {
    // A case is one change to an otherwise readable record, so a refusal can be put down to that
    // change. The lambdas capture nothing, which is what lets them convert to plain function
    // pointers.
    struct Case {
        const char* what;
        void (*change)(RecordBuilder&);
    };
    const Case cases[] = {
        {"other major version", [](RecordBuilder& r) { r.major = 2; }},
        {"other minor version", [](RecordBuilder& r) { r.minor = 1; }},
        {"root is not the class object", [](RecordBuilder& r) { r.root_id = 3; }},
        {"null object id", [](RecordBuilder& r) { r.root_id = r.object_id = 0; }},
        {"library id not positive",
         [](RecordBuilder& r) { r.library_id = r.class_library_id = 0; }},
        {"library and object share an id",
         [](RecordBuilder& r) { r.library_id = r.class_library_id = 1; }},
        {"class names an unknown library", [](RecordBuilder& r) { r.class_library_id = 5; }},
        {"empty library name", [](RecordBuilder& r) { r.library.clear(); }},
        {"other class", [](RecordBuilder& r) { r.class_name = "soundsavedata"; }},
        {"class name in other case", [](RecordBuilder& r) { r.class_name = "GameData"; }},
        {"namespaced class", [](RecordBuilder& r) { r.class_name = "Zorvatel.gamedata"; }},
        {"wrong member name", [](RecordBuilder& r) { r.names[1] = "money"; }},
        {"members swapped", [](RecordBuilder& r) { std::swap(r.names[2], r.names[3]); }},
        {"member missing",
         [](RecordBuilder& r) {
             // Name, kind, type and value go together, so the record is consistent with five
             // members and fails only because ADS is absent.
             r.names.pop_back();
             r.kinds.pop_back();
             r.types.pop_back();
             r.values.pop_back();
         }},
        {"member kind not primitive", [](RecordBuilder& r) { r.kinds[0] = 1; }},
        {"Int32 stored as Int64", [](RecordBuilder& r) { r.types[1] = 9; }},
        {"Boolean stored as Byte", [](RecordBuilder& r) { r.types[5] = 2; }},
        {"no message end", [](RecordBuilder& r) { r.end_record = 10; }},
        {"an extra value before the message end", [](RecordBuilder& r) { r.values.push_back(0); }},
    };
    for (const auto& c : cases) {
        RecordBuilder record;
        c.change(record);
        EXPECT_FALSE(zv::decode_gamedata(record.bytes())) << c.what;
    }
}

TEST(SaveFormat, RejectsGarbageAndForeignFiles) {
    Bytes game = zv::encode(zv::gamedata{});
    Bytes sound = zv::encode(zv::soundsavedata{});
    Bytes huge_count = with_library_bytes(game, {0xFF, 0xFF, 0xFF, 0xFF, 0x07});  // 2^31 - 1
    // Counts that, cut down to 32 bits, would read as 3: a fifth byte above 7, a sixth byte.
    Bytes over_31_bits = with_library_bytes(game, {0x83, 0x80, 0x80, 0x80, 0x10, 'A', 'b', 'c'});
    Bytes six_bytes = with_library_bytes(game, {0x83, 0x80, 0x80, 0x80, 0x80, 0x00, 'A', 'b', 'c'});
    // The control case: the same padded count with a fifth byte of 0 is accepted, which shows that
    // the refusals of the two longer counts come from the count and not from the name Abc. A fifth
    // byte of 0x10 adds 2^32, which 32 bits would drop.
    ASSERT_TRUE(zv::decode_gamedata(
        with_library_bytes(game, {0x83, 0x80, 0x80, 0x80, 0x00, 'A', 'b', 'c'})));

    EXPECT_FALSE(zv::decode_gamedata(Bytes{}));
    EXPECT_FALSE(zv::decode_soundsavedata(Bytes{}));
    EXPECT_FALSE(zv::decode_gamedata(Bytes(200, 0xFF)));
    EXPECT_FALSE(zv::decode_gamedata(Bytes(200, 0x00)));
    EXPECT_FALSE(zv::decode_gamedata(sound));
    EXPECT_FALSE(zv::decode_soundsavedata(game));
    EXPECT_FALSE(zv::decode_gamedata(huge_count));
    EXPECT_FALSE(zv::decode_gamedata(over_31_bits));
    EXPECT_FALSE(zv::decode_gamedata(six_bytes));
}

// Every proper prefix is tried, from no bytes up to one short of the whole. The last one lacks
// only the end byte, so all values are there and the record must still be refused.
TEST(SaveFormat, RejectsEveryTruncation) {
    Bytes game = zv::encode(zv::gamedata{true, -7, 100, 3, false, true});
    for (std::size_t n = 0; n < game.size(); ++n) {
        EXPECT_FALSE(zv::decode_gamedata(std::span(game.data(), n))) << n;
    }
    Bytes sound = zv::encode(zv::soundsavedata{});
    for (std::size_t n = 0; n < sound.size(); ++n) {
        EXPECT_FALSE(zv::decode_soundsavedata(std::span(sound.data(), n))) << n;
    }
}

class SaveFileTest : public ::testing::Test {
protected:
    // The process id and the test name keep tests that run side by side in separate folders.
    // Clearing the folder first removes what an earlier run with the same id may have left.
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zv_save_format_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The strings are joined as they stand. Without a leading slash in the name constant the
        // file would land beside the folder, where TearDown would miss it.
        path_ = folder_.string() + std::string(zv::gamedata_file_name);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(SaveFileTest, SavesAndLoadsBothFiles) {
    EXPECT_FALSE(zv::load_gamedata_file(path_));
    zv::gamedata record{false, -3, INT32_MAX, 9, false, true};
    ASSERT_TRUE(zv::save_gamedata_file(path_, record));
    EXPECT_EQ(zv::load_gamedata_file(path_), record);
    EXPECT_EQ(std::filesystem::file_size(path_), 135 + L);

    std::string sound_path = folder_.string() + std::string(zv::soundsavedata_file_name);
    ASSERT_TRUE(zv::save_soundsavedata_file(sound_path, zv::soundsavedata{true, false}));
    EXPECT_EQ(zv::load_soundsavedata_file(sound_path), (zv::soundsavedata{true, false}));
    EXPECT_FALSE(zv::load_soundsavedata_file(path_));  // the other record's file
}

TEST_F(SaveFileTest, EmptyFileLoadsAsMissing) {
    // Opening for output creates the file, and the temporary stream closes it at the end of the
    // statement, leaving zero bytes.
    std::ofstream(path_, std::ios::binary).flush();
    EXPECT_FALSE(zv::load_gamedata_file(path_));
}

TEST_F(SaveFileTest, SaveKilledBeforeTheRenameLeavesTheOldFile) {
    zv::gamedata old_record{false, 12, 345, 6, true, false};
    ASSERT_TRUE(zv::save_gamedata_file(path_, old_record));
    // What a save killed half-way leaves behind: a cut-short temporary file beside the old one.
    Bytes half = zv::encode(zv::gamedata{false, 99, 99, 99, true, true});
    half.resize(half.size() / 2);
    std::ofstream(path_ + ".new", std::ios::binary)
        .write(reinterpret_cast<const char*>(half.data()),
               static_cast<std::streamsize>(half.size()));

    // The old record comes back, so the load did not turn to the cut-short neighbour.
    EXPECT_EQ(zv::load_gamedata_file(path_), old_record);
    zv::gamedata new_record{false, 13, 345, 6, true, false};
    ASSERT_TRUE(zv::save_gamedata_file(path_, new_record));  // the leftover is simply replaced
    EXPECT_EQ(zv::load_gamedata_file(path_), new_record);
}

TEST_F(SaveFileTest, FailedSaveLeavesTheOldFile) {
    zv::gamedata old_record{false, 12, 345, 6, true, false};
    ASSERT_TRUE(zv::save_gamedata_file(path_, old_record));
    // A full disk, as a file size limit shows it even to root: every write fails.
    std::signal(SIGXFSZ, SIG_IGN);
    // Writing past the limit normally ends the process with SIGXFSZ; with the signal ignored the
    // write fails with EFBIG, which the save can report.
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit tiny = old_limit;
    // Sixteen bytes is less than the 135 + L a record takes. Only the soft limit is lowered,
    // because a process without privileges could not raise a lowered hard limit again.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and judged after the limit is back, so the checks, their output and later
    // tests do not run under it.
    bool saved = zv::save_gamedata_file(path_, zv::gamedata{false, 0, 0, 0, true, true});
    setrlimit(RLIMIT_FSIZE, &old_limit);
    EXPECT_FALSE(saved);
    EXPECT_EQ(zv::load_gamedata_file(path_), old_record);
    for (auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().string(), path_) << "no temporary file is left behind";
}

TEST_F(SaveFileTest, SpecialFilesAndLinksAreRefusedWithoutWaiting) {
    zv::gamedata elsewhere{false, 77, 0, 0, true, true};
    std::string outside = folder_.string() + "/outside.dat";
    // The link target holds a good record, so a refusal of the link cannot be blamed on its
    // content.
    ASSERT_TRUE(zv::save_gamedata_file(outside, elsewhere));
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never reaches an end,
    // so a plain read of either could hang the test. The device case goes through a link and so
    // reports the link; the device itself is read directly at the end.
    struct Case {
        const char* what;
        void (*make)(const std::string& path, const std::string& outside);
        const char* problem;
    } cases[] = {
        {"FIFO", [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "is a FIFO"},
        {"folder", [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); },
         "is a folder"},
        {"link", [](const std::string& p, const std::string& o) { std::filesystem::create_symlink(o, p); },
         "is a symbolic link"},
        {"device", [](const std::string& p, const std::string&) { std::filesystem::create_symlink("/dev/zero", p); },
         "is a symbolic link"},
    };
    for (const Case& c : cases) {
        // remove_all deletes a link itself and not its target, so outside.dat survives from case
        // to case.
        std::filesystem::remove_all(path_);
        c.make(path_, outside);
        std::string problem;
        EXPECT_FALSE(zv::load_gamedata_file(path_, &problem)) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
    }
    // The starting text shows that loading a missing file clears the message.
    std::string problem = "unchanged";
    std::filesystem::remove_all(path_);
    EXPECT_FALSE(zv::load_gamedata_file(path_, &problem));
    EXPECT_EQ(problem, "") << "a missing file is no problem";
    std::string device_problem;
    EXPECT_FALSE(zv::read_file("/dev/zero", 1024, &device_problem));
    EXPECT_EQ(device_problem, "is a device");
}

TEST_F(SaveFileTest, WritersNeverShareATemporaryFile) {
    // Four writers at once on one file: each writes its own temporary file, so every read in
    // between sees one whole record, never a half-written or empty one.
    std::vector<std::thread> writers;
    std::atomic<int> bad_reads{0};
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&, w] {
            // w is captured by value because the loop variable moves on while the thread starts.
            // It also gives each save its own cash: writer 2 stores 203 in round 3.
            for (int i = 0; i < 25; ++i) {
                zv::save_gamedata_file(path_, zv::gamedata{false, w * 100 + i, 0, 0, true, true});
                if (!zv::load_gamedata_file(path_)) ++bad_reads;
            }
        });
    // Joining makes the count final before it is checked, and a std::thread destroyed while still
    // joinable would end the program.
    for (auto& t : writers) t.join();
    EXPECT_EQ(bad_reads, 0);
}

}  // namespace
