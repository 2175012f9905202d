// Starting the waiting aircraft, played headless on a straight test river: after START, after
// RESUME and after a respawn, by keys, a pad's buttons or a tap.
#include <cstdio>

#include "support/script_text.h"
#include "support/test_river.h"

namespace zv::test {
namespace {

float x_of(const std::string& printed_position) {
    float x = 0;
    std::sscanf(printed_position.c_str(), "%*[^(](%f", &x);
    return x;
}

// Into the left bank, RESUME by Enter: the aircraft waits on the river.
const std::string kCrashAndResume =
    "0.5 click start_button\n1.2 stick -1 0\n2.5 stick 0 0\n" + key(3.0, "return");

TEST(FlightStart, AfterResumeSpaceStartsWithoutFiringAndTheArrowsSteer) {
    TestRiver river("");
    auto result = river.fly_text(kCrashAndResume + "3.6 print player:active\n"
                                 "3.6 print playermovement.start_game\n3.6 print shoot.numofpullet\n" +
                                 key(3.7, "space") + "4.0 print playermovement.start_game\n"
                                 "4.0 print shoot.numofpullet\n4.0 print player:position\n"
                                 "4.0 key right down\n4.6 key right up\n4.6 print player:position\n",
                                 4.7);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::vector<std::string> out = lines(result.out);
    ASSERT_EQ(out.size(), 7u) << result.out;
    EXPECT_EQ(out[0], "player:active=true");
    EXPECT_EQ(out[1], "playermovement.start_game=false") << "it waits after RESUME";
    EXPECT_EQ(out[3], "playermovement.start_game=true");
    EXPECT_EQ(out[4], out[2]) << "the Space that started it fired nothing";
    EXPECT_GT(x_of(out[6]), x_of(out[5]) + 1.0f) << out[5] << " -> " << out[6];
}

// While the aircraft waits to fly again a prompt over it says what to press, in the words of
// the device last used; it goes once the aircraft flies.
TEST(FlightStart, TheWaitingAircraftSaysWhatToPressOnTheDeviceInUse) {
    struct Case {
        const char* how;
        std::string resume;  // RESUME pressed by this device
        const char* prompt;
    } cases[] = {
        {"keys", key(3.0, "return"), "start_prompt:text=\"PRESS SPACE\""},
        {"touch", "3.0 tap 360 580\n", "start_prompt:text=\"TAP TO FLY\""},
    };
    for (const Case& k : cases) {
        TestRiver river("");
        auto result = river.fly_text("0.5 click start_button\n0.9 print start_prompt.shown\n1.2 stick -1 0\n"
                                     "2.5 stick 0 0\n2.6 print start_prompt.shown\n" + k.resume +
                                     "3.5 print start_prompt.shown\n3.5 print start_prompt:text\n" +
                                     key(3.7, "space") + "4.0 print start_prompt.shown\n",
                                     4.1);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(result.out, std::string("start_prompt.shown=false\nstart_prompt.shown=false\n"
                                          "start_prompt.shown=true\n") + k.prompt + "\nstart_prompt.shown=false\n")
            << k.how;
    }
}

// The first level's hints name the controls of the device in use.
TEST(FlightStart, TheHintsNameTheDeviceInUse) {
    TempFolder folder;
    std::string input = folder.write("input.txt", "0.5 click start_button\n0.8 print hint_0:text\n"
                                                  "0.8 print hint_2:text\n" + key(1.0, "left") +
                                                  "1.2 print hint_0:text\n1.2 print hint_2:text\n");
    auto result = run_game(folder, "--scene 1 --seconds 1.3 --input " + input);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "hint_0:text=\"STEER\nDRAG ANYWHERE OR TILT\"\nhint_2:text=\"FIRE\nTAP GUN\"\n"
                          "hint_0:text=\"STEER\nARROW KEYS OR A/D\"\nhint_2:text=\"FIRE\nPRESS SPACE\"\n");
}

// A hint is read ahead of the aircraft: it and its dark back show while it lies above, and hide
// once the aircraft comes within its clearance (row 13: gone by the time the aircraft nears it).
TEST(FlightStart, AHintHidesBeforeTheAircraftReachesIt) {
    TempFolder folder;
    std::string input = folder.write("input.txt", "0.5 click start_button\n"
                                                  "0.8 print hint_0_back:active\n2.0 print hint_0_back:active\n"
                                                  "2.0 print hint_1_back:active\n");
    auto result = run_game(folder, "--scene 1 --seconds 2.1 --input " + input);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "hint_0_back:active=true\nhint_0_back:active=false\nhint_1_back:active=true\n");
}

// A tap on a button that clicks something of its own (here the video that earns cash) keeps its
// press: the aircraft waiting after RESUME does not start with it; a tap on the river does.
TEST(FlightStart, ATapOnAButtonOfItsOwnDoesNotStartTheWaitingAircraft) {
    TestRiver river("");
    river.folder.write("data/ads.json", R"({"enabled": false})");  // no video covers the river
    auto result = river.fly_text(kCrashAndResume + "3.6 click video_button\n3.9 print playermovement.start_game\n"
                                 "4.6 tap 360 900\n4.8 print playermovement.start_game\n",
                                 4.9);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.out, "playermovement.start_game=false\nplayermovement.start_game=true\n");
}

}  // namespace
}  // namespace zv::test
