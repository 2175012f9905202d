// The engine's fixture scene run headless through the automation interface: a moving sprite,
// a trigger contact, a delayed call, a timed sequence and a button click, then a screenshot.
#include <SDL2/SDL_image.h>
#include <sys/stat.h>

#include "support/run_program.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

// An environment setting put in front of the command; it picks the app folder whose scenes are
// loaded. The broken scene test gives a root of its own instead.
const std::string kFixtureEnv =
    std::string("ZORVATEL_ROOT=") + ZORVATEL_SOURCE_DIR + "/tests/fixture_app";

// A run that hangs is stopped after a minute, so a regression fails instead of blocking.
ProgramResult run_fixture(const TempFolder& folder, const std::string& args) {
    // The setting has to stand before timeout, which hands it on to the program; after it, it
    // would be taken as an argument. A run that timeout stops ends with 124, which is neither of
    // the codes the tests expect.
    return run_program(ZORVATEL_FIXTURE_BINARY, "--headless --data-dir " + folder.file("data") + " " + args,
                       folder.path(), kFixtureEnv + " timeout 60");
}

TEST(EngineFixture, ScriptedRunPrintsValuesInEventOrderAndLogsExactLines) {
    TempFolder folder;
    // The click count is printed by a line above the click and must still be 1, so file order
    // cannot decide. Comments, on a line of their own or after a command, are skipped.
    std::string script = folder.write("input.txt",
                                      "# press the button half a second in\n"
                                      "1.0 print Timers.clicks   # after the click\n"
                                      "0.5 click button          # lines run in time order\n"
                                      "1.0 print mover:position\n"
                                      "1.0 print scene\n");
    // Four seconds are just enough: from x = -2 at 1 unit a second the sprite needs 3.75 s to
    // reach 1.75, where the last log line is written.
    auto result = run_fixture(folder, "--seconds 4 --input " + script + " --log " + folder.file("log.txt") +
                                          " --print mover:position --print ContactLogger.contacts"
                                          " --print gate:active --print timescale");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The first three lines come from the script at 1.0 s, where events of equal time keep their
    // file order. The other four are the --print values in argument order, read at the end of the
    // run. The mover is at -2 + 1 = -1 after one second and at -2 + 4 = 2 after four.
    EXPECT_EQ(result.out,
              "Timers.clicks=1\n"
              "mover:position=(-1, 0, 0)\n"
              "scene=0 fixture\n"
              "mover:position=(2, 0, 0)\n"
              "ContactLogger.contacts=1\n"
              "gate:active=true\n"
              "timescale=1\n");
    // The sequence waits 0.5 s; the delayed call, scheduled at the first tick for 1 s, runs in
    // frame 61; the sprite touches the gate at x = 0.25 and leaves it at x = 1.75.
    EXPECT_EQ(read_text(folder.file("log.txt")),
              "sequence start\nclicked\nsequence end\ndelayed call at 61\nenter gate\nexit gate\n");
}

TEST(EngineFixture, AScriptLoadsAScene) {
    TempFolder folder;
    // The first print shares its time with the load but stands above it, so it describes the old
    // scene. The load also comes before the sequence's 0.5 s wait is over, so the log opens with
    // two starts and no end between them.
    std::string script = folder.write("input.txt",
                                      "0.2 print objects\n"
                                      "0.2 load fixture\n"
                                      "0.3 print objects\n"
                                      "0.3 print scene\n");
    auto result = run_fixture(folder, "--seconds 1 --input " + script + " --log " + folder.file("log.txt"));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The first line, newline included, becomes the pattern for the second, so the test need not
    // know what the fixture holds. With no output at all, npos + 1 wraps to 0, the pattern is
    // empty and the next check fails.
    std::string objects = result.out.substr(0, result.out.find('\n') + 1);
    EXPECT_EQ(objects.rfind("objects=", 0), 0u) << result.out;
    EXPECT_EQ(result.out, objects + objects + "scene=0 fixture\n") << "the same objects, made again";
    // The sequence that the first tick starts begins again in the new scene.
    EXPECT_EQ(read_text(folder.file("log.txt")).rfind("sequence start\nsequence start\n", 0), 0u)
        << read_text(folder.file("log.txt"));
}

TEST(EngineFixture, ScreenshotShowsTheSpriteWhereItIs) {
    TempFolder folder;
    // One frame moves the sprite by about 1/60 unit, some 2 pixels, so it can still be looked for
    // at its starting place.
    auto result = run_fixture(folder, "--frames 1 --screenshot " + folder.file("shot.png"));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    SDL_Surface* loaded = IMG_Load(folder.file("shot.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A PNG may load in several pixel layouts. RGBA32 fixes the bytes as red, green, blue, alpha
    // on any machine, which the reader below depends on. The result is a new surface, so the
    // loaded one can be freed at once.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 720);
    EXPECT_EQ(shot->h, 1280);
    // Rows are stepped by pitch, the row length in bytes, since it may be larger than width * 4.
    // Alpha is left out of the comparison.
    auto pixel = [&](int x, int y) {
        auto* p = static_cast<std::uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The camera shows 10 units of height: 128 pixels a unit. The red sprite starts at x = -2.
    EXPECT_EQ(pixel(360 - 2 * 128, 640), (std::array<int, 3>{255, 0, 0}));
    // The middle of the picture is world x = 0. Red here would mean that the sprite's position was
    // ignored or the whole picture was filled.
    EXPECT_NE(pixel(360, 640), (std::array<int, 3>{255, 0, 0}));
    SDL_FreeSurface(shot);
}

TEST(EngineFixture, BadInputEndsWithExitCodeTwoAndOneClearMessage) {
    struct Case {
        std::string args;
        std::string script;  // written to input.txt when not empty
        std::string message;
    } cases[] = {
        {"--frames", "", "--frames needs a value"},
        {"--bogus", "", "unknown argument \"--bogus\""},
        {"--frames 2 --seconds 1", "", "not both"},
        {"--scene 9", "", "no scene \"9\""},
        {"--print Nope.x", "", "no class named Nope"},
        {"--print Timers.nothing", "", "Timers has no field nothing"},
        {"--print ghost:active", "", "no object named \"ghost\""},
        {"--input INPUT", "0.1 jump\n", "input.txt:1: unknown action \"jump\""},
        {"--input INPUT", "x click button\n", "input.txt:1: expected a time"},
        {"--input INPUT", "0 stick 1\n", "input.txt:1: stick takes 2"},
        {"--input INPUT", "0 click ghost\n", "no UI control named \"ghost\""},
        {"--input INPUT", "0 call Timers.missing\n", "no method Timers.missing"},
        {"--input INPUT", "0 load nowhere\n", "line 1: load: no scene named \"nowhere\""},
        {"--input INPUT", "0 load\n", "input.txt:1: load takes 1"},
        {"--input /nonexistent/input.txt", "", "cannot read the input file"},
        // Numbers are checked as what they become, and nothing that is not finite gets in.
        {"--input INPUT", "0 stick 1e39 0\n", "input.txt:1: stick: expected a deflection from -1 to 1, found \"1e39\""},
        {"--input INPUT", "0 stick 0.5 nan\n", "stick: expected a deflection"},
        {"--input INPUT", "0 tilt nan\n", "tilt: expected an acceleration"},
        {"--input INPUT", "0 tilt inf 0\n", "tilt: expected an acceleration"},
        {"--input INPUT", "0 timescale nan\n", "timescale: expected a time scale"},
        {"--input INPUT", "0 timescale -1\n", "timescale: expected a time scale"},
        {"--input INPUT", "0 touches 2147483648\n", "touches: expected a whole number of touches"},
        {"--input INPUT", "0 touches 1.5\n", "touches: expected a whole number of touches"},
        {"--input INPUT", "0 down 1e39 0\n", "down: expected a screen position"},
        {"--input INPUT", "nan click button\n", "input.txt:1: expected a time"},
        {"--input INPUT", "1e400 quit\n", "input.txt:1: expected a time"},
        // Bad bytes are shown escaped, never sent to the terminal as they are.
        {"--input INPUT", "0 \x1b[31m\x01\xff\n", "unknown action \"\\x1B[31m\\x01\\xFF\""},
        {"--frame-time 1e-300", "", "--frame-time: expected seconds from 0.0001 to 1"},
        {"--frames 1e300", "", "--frames: expected a whole number from 0 to 1000000000"},
        {"--seconds 1e300", "", "--seconds: expected at most"},
        {"--data-dir ''", "", "--data-dir: expected a folder, found an empty value"},
        {"--scene 2147483648", "", "no scene \"2147483648\""},
        {"--input DIR", "", ": it is a folder"},
        {"--input /dev/zero", "", "cannot read the input file /dev/zero: it is a device"},
        {"--input FIFO", "", "fifo: it is a FIFO"},
        // An option where a value belongs is a value left out, not a file's name.
        {"--input --data-dir DIR", "", "--input needs a value, found the option --data-dir"},
        {"--log --print timescale", "", "--log needs a value, found the option --print"},
        // What cannot be written is said, not lost in silence.
        {"--log /dev/full", "", "cannot write the log file /dev/full"},
        {"--screenshot /dev/full", "", "cannot write screenshot /dev/full"},
        {"--bogus" + std::string(100000, 'x'), "", "unknown argument \"--bogusxxxxxxxx"},
        // A script read from standard input as it comes: the same checks, and its lines in
        // time order, since a piece read later cannot be sorted into those already run.
        {"--input - < INPUT", "0 jump\n", "standard input:1: unknown action \"jump\""},
        {"--input - < INPUT", "0 print Nope.x\n", "standard input:1: \"Nope.x\": no class named Nope"},
        {"--input - < INPUT", [] {
             std::string lines;
             for (int i = 0; i < 5000; ++i) lines += "0.01 print timescale\n";
             return lines + "0 print timescale\n";
         }(), "standard input:5001: a script read as it comes keeps its lines in time order"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string args = c.args;
        if (!c.script.empty()) args.replace(args.find("INPUT"), 5, folder.write("input.txt", c.script));
        if (auto at = args.find("DIR"); at != std::string::npos) args.replace(at, 3, folder.path());
        if (auto at = args.find("FIFO"); at != std::string::npos) {
            mkfifo(folder.file("fifo").c_str(), 0644);
            args.replace(at, 4, folder.file("fifo"));
        }
        auto result = run_fixture(folder, "--frames 3 " + args);
        EXPECT_EQ(result.exit_code, 2) << c.args;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args << "\n" << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_LT(result.err.size(), 400u) << "a short line, whatever was given";
    }
}

// A soak of hours feeds its pilot through standard input: far more script than a file may
// hold, read as the frames come.
TEST(EngineFixture, AScriptFromStandardInputRunsAsItComesBeyondTheFileCap) {
    TempFolder folder;
    std::string script = "0.5 click button\n";
    std::string padding = "# " + std::string(1000, '-') + "\n";
    for (int i = 0; i < 9000; ++i) script += padding;  // 9 MB: more than a script file may hold
    script += "1.0 print Timers.clicks\n1.5 print scene\n";
    std::string path = folder.write("input.txt", script);
    auto from_file = run_fixture(folder, "--seconds 2 --input " + path);
    EXPECT_EQ(from_file.exit_code, 2) << "a file this large is refused";
    auto streamed = run_fixture(folder, "--seconds 2 --input - < " + path);
    EXPECT_EQ(streamed.exit_code, 0) << streamed.err;
    EXPECT_EQ(streamed.out, "Timers.clicks=1\nscene=0 fixture\n");
}

TEST(EngineFixture, WithoutADisplayTheGameSaysToUseHeadless) {
    TempFolder folder;
    // Calls run_program directly because run_fixture would add --headless. env -u removes the
    // variables for this run alone, whatever the machine running the tests has set.
    auto result = run_program("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                  std::string(ZORVATEL_FIXTURE_BINARY),
                              "--data-dir " + folder.file("data"), folder.path(), kFixtureEnv);
    EXPECT_EQ(result.exit_code, 2);
    // Other lines may come before the game's own, so the text is taken from its last "zorvatel:"
    // prefix. Without that prefix substr throws and the test fails.
    std::string last_line = result.err.substr(result.err.rfind("zorvatel:"));
    EXPECT_NE(last_line.find("--headless"), std::string::npos) << result.err;
}

TEST(EngineFixture, ABrokenSceneFailsBeforeItStarts) {
    TempFolder folder;
    folder.write("root/scenes/index.json", R"({"scenes": [{"index": 0, "name": "x", "file": "x.json"}]})");
    // The misspelt "velocty" is the point of the test: a field that no component knows must stop
    // the start, as ignoring it would only leave a mover without its speed.
    folder.write("root/scenes/x.json", R"({"objects": [{"name": "a", "components": [{"type": "Mover", "velocty": [1, 0]}]}]})");
    auto result = run_program(ZORVATEL_FIXTURE_BINARY, "--headless --frames 1 --data-dir " + folder.file("data"),
                              folder.path(), "ZORVATEL_ROOT=" + folder.file("root"));
    EXPECT_EQ(result.exit_code, 2);
    // The message has to lead to the spot: the file, the object, then the component and its field.
    EXPECT_NE(result.err.find("x.json: object \"a\": Mover.velocty: unknown field"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace zv::test
