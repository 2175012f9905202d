// The command line, the choice of backend, and the loop.
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "app/run_app.h"
#include "app/app_options.h"
#include "app/game_app.h"
#include "app/game_loop.h"
#include "app/test_pilot.h"
#include "backends/local/local_notifications.h"
#include "backends/openal/openal_audio.h"
#include "backends/sdl/draw.h"
#include "backends/sdl/key_chooser.h"
#include "backends/sdl/sdl_app.h"
#include "harness/automation.h"
#include "harness/headless_runner.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/log.h"
#include "run/run_recorder.h"

namespace {

void (*error_reporter)(const std::string& line) = nullptr;

int fail(const std::string& message) {
    std::string line = "zorvatel: " + zv::printable(message);
    std::fprintf(stderr, "%s\n", line.c_str());
    if (error_reporter) error_reporter(line);
    return 2;
}

// The longest headless run: about 190 days of frames at 60 a second. More is a mistake (or a
// frame time so short that the count would overflow).
constexpr double kMaxHeadlessFrames = 1e9;
// An input script is text written by hand or by a tool: a few megabytes at most.
constexpr std::size_t kMaxScriptBytes = 8u << 20;

// A script read from a stream as it comes, a few thousand lines at a time, so that a soak of
// hours needs neither a file of that size nor the memory for all of it. Its lines must be in
// time order (a piece cannot be sorted into the ones already run).
class StreamedScript {
public:
    StreamedScript(std::FILE* in, std::string name) : in_(in), name_(std::move(name)) {}

    // The next piece, empty at the end of the stream or with `error` set.
    std::vector<zv::ScriptEvent> next_piece(const zv::ClassRegistry& classes, std::string& error) {
        // Pieces of comments only are read past: an empty piece is the end of the stream.
        std::vector<zv::ScriptEvent> piece;
        while (piece.empty() && !ended_ && error.empty()) piece = read_piece(classes, error);
        return piece;
    }

private:
    std::vector<zv::ScriptEvent> read_piece(const zv::ClassRegistry& classes, std::string& error) {
        std::string text;
        int first_line = next_line_;
        for (int lines = 0; lines < kPieceLines; ++lines) {
            std::string line;
            if (!read_line(line, error)) {
                ended_ = true;
                break;
            }
            text += line;
            text += '\n';
            ++next_line_;
        }
        if (!error.empty() || text.empty()) return {};
        auto piece = zv::parse_script(text, name_, error, first_line);
        if (!piece) return {};
        for (auto& event : *piece) {
            if (event.time < last_time_) {
                error = name_ + ":" + std::to_string(event.line) + ": a script read as it comes keeps its lines in time order";
                return {};
            }
            last_time_ = event.time;
            if (event.action == "print" && !zv::check_expression(event.args[0], classes, error)) {
                error = name_ + ":" + std::to_string(event.line) + ": " + error;
                return {};
            }
        }
        return std::move(*piece);
    }

    static constexpr int kPieceLines = 4096;
    static constexpr std::size_t kMaxLineBytes = 64u << 10;

    // False at the end of the stream, or with `error` set for a line too long to be a script's.
    bool read_line(std::string& line, std::string& error) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, in_)) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                return true;
            }
            if (line.size() > kMaxLineBytes) {
                error = name_ + ":" + std::to_string(next_line_) + ": a line longer than 65536 bytes";
                return false;
            }
        }
        return !line.empty();  // a last line without its newline
    }

    std::FILE* in_;
    std::string name_;
    int next_line_ = 1;
    double last_time_ = 0;
    bool ended_ = false;
};

int run_game_headless(zv::GameApp& app, const zv::AppOptions& options) {
    zv::HeadlessRun run;
    run.frame_time = options.frame_time;
    double frames = options.frames >= 0   ? static_cast<double>(options.frames)
                    : options.seconds >= 0 ? std::floor(options.seconds / options.frame_time + 0.5)
                                           : -1;
    if (frames > kMaxHeadlessFrames)
        return fail("the run would take more than 1e9 frames; give fewer --frames or --seconds");
    run.frames = static_cast<long long>(frames);
    run.prints_at_end = options.prints;
    run.screenshot_at_end = options.screenshot;
    run.screenshot = [](zv::World& world, const std::string& path, std::string& reason) {
        return zv::screenshot(world, zv::kReferenceWidth, zv::kReferenceHeight, path, reason);
    };
    if (zv::LoopbackAudio* loopback = app.loopback())
        run.advance_audio = [loopback](double seconds) { loopback->advance(seconds); };
    run.trace_file = options.trace;
    run.watches = options.watches;
    if (options.pilot) {
        auto pilot = std::make_shared<zv::TestPilot>(options.frame_time);
        run.pilot = [pilot](zv::World& world) { return pilot->act(world); };
    }
    std::string error;
    for (auto& expr : options.prints)
        if (!zv::check_expression(expr, app.world().classes(), error)) return fail("--print " + error);
    for (auto& expr : options.watches)
        if (!zv::check_expression(expr, app.world().classes(), error)) return fail("--watch " + error);
    if (!options.watches.empty() && options.trace.empty()) return fail("--watch needs --trace FILE");
    if (options.input == "-") {
        run.more_script = [&app, reader = std::make_shared<StreamedScript>(stdin, "standard input")](std::string& e) {
            return reader->next_piece(app.world().classes(), e);
        };
    } else if (!options.input.empty()) {
        std::string problem;
        auto bytes = zv::read_file(options.input, kMaxScriptBytes, &problem);
        if (!bytes)
            return fail("cannot read the input file " + options.input +
                        (problem.empty() ? ": no such file" : ": it " + problem));
        std::string text(bytes->begin(), bytes->end());
        auto script = zv::parse_script(text, options.input, error);
        if (!script) return fail(error);
        for (auto& event : *script)
            if (event.action == "print" && !zv::check_expression(event.args[0], app.world().classes(), error))
                return fail(options.input + ":" + std::to_string(event.line) + ": " + error);
        run.script = std::move(*script);
    }
    bool script_quits = false;
    for (auto& event : run.script) script_quits = script_quits || event.action == "quit";
    if (run.frames < 0 && !script_quits) run.frames = static_cast<long long>(std::ceil(60 / run.frame_time));
    zv::DefaultKeysShown keys_shown;
    app.world().platform().key_chooser = &keys_shown;
    int code = zv::run_headless(app.world(), run);
    app.world().platform().key_chooser = nullptr;
    return code;
}

// A recorded run played headless from the menu, as WATCH BEST RUN plays it in a window; prints
// what it did. Exit 1 when it went another way than the run it was recorded from.
int run_replay_headless(zv::GameApp& app, const zv::AppOptions& options) {
    zv::World& world = app.world();
    zv::run_recorder* recorder = zv::run_recorder::instance.get();
    if (!recorder) return fail("cannot replay: the menu scene has no recorder of runs");
    std::string problem;
    std::optional<zv::RunRecord> record = zv::read_run_record(world, options.replay, problem, false);
    if (!record) return fail("cannot replay " + options.replay + ": " + problem);
    std::optional<zv::ReplayReport> report;
    recorder->back_to_menu_at_end = false;
    recorder->on_replay_end = [&](const zv::ReplayReport& r) {
        report = r;
        world.request_quit();
    };
    if (!recorder->watch(*record, problem)) return fail("cannot replay " + options.replay + ": " + problem);
    zv::AppOptions run_options = options;
    if (run_options.frames < 0 && run_options.seconds < 0) {
        // The run's steps and a minute more for the loads, the banners and the pauses between.
        double seconds = static_cast<double>(record->end->step) * zv::TimeState::kPhysicsStep * 2 + 60;
        run_options.seconds = std::min(seconds, 1e7);
    }
    run_options.replay.clear();
    int code = run_game_headless(app, run_options);
    if (code != 0) return code;
    if (report && report->went_past_end) {
        std::fprintf(stderr, "zorvatel: the replay went another way than the recorded run, which ended: %s;"
                             " it went on a minute of steps past that without ending\n",
                     zv::end_text(*record->end).c_str());
        return 1;
    }
    if (!report || !report->end) return fail("the replay stopped before the run's end (give more --seconds?)");
    for (const zv::RunEvent& event : report->events)
        std::fprintf(stdout, "event %llu %s\n", static_cast<unsigned long long>(event.step), event.what.c_str());
    std::fprintf(stdout, "%s\n", zv::end_text(*report->end).c_str());
    if (!zv::same_events(record->events, report->events) || *report->end != *record->end) {
        std::fprintf(stderr, "zorvatel: the replay went another way than the recorded run, which ended: %s\n",
                     zv::end_text(*record->end).c_str());
        return 1;
    }
    return 0;
}

// The desktop loop: real time, frames paced by the display, the engine's pause while the
// window is away.
int run_game_desktop(zv::GameApp& app) {
    // Declared before the loop, which holds a reference to it, so the window is destroyed after
    // the loop.
    zv::DesktopWindow window;
    std::string why;
    if (!window.open(app.world().platform().assets_folder, why))
        return fail("cannot open a window (" + why + "); use --headless to run without one");
    zv::GameLoop loop(app, window);
    while (loop.run_frame()) loop.wait_while_paused();
    // A scene that failed to load leaves here with code 2, before finish(), so the quit callbacks
    // run only after an ordinary end.
    if (!loop.error().empty()) return fail(loop.error());
    loop.finish();
    return 0;
}

}  // namespace

namespace zv {

void set_error_reporter(void (*show)(const std::string& line)) { error_reporter = show; }

int run_app(int argc, char** argv, void (*register_more)(ClassRegistry&)) {
    std::string error;
    auto options = zv::parse_options(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        return fail(error + " (see --help)");
    }
    if (options->help) {
        std::fputs(zv::kUsage, stdout);
        return 0;
    }
    if (options->reminders) {
        std::string folder = options->data_dir.empty() ? zv::default_data_folder() : options->data_dir;
        zv::LocalNotificationService notifications(folder, [] { return std::int64_t(std::time(nullptr)); });
        std::string listing = zv::describe_pending(notifications);
        if (listing.empty() || listing.back() != '\n') listing += '\n';
        std::fputs(listing.c_str(), stdout);
        return 0;
    }
    zv::GameApp app;
    error = app.start({options->data_dir, options->log, options->headless}, register_more);
    if (!error.empty()) return fail(error);
    error = app.enter(options->scene);
    if (!error.empty()) return fail(error);
    int code = !options->replay.empty() ? run_replay_headless(app, *options)
               : options->headless         ? run_game_headless(app, *options)
                                           : run_game_desktop(app);
    if (std::string log_error = app.close_log(); !log_error.empty() && code == 0) return fail(log_error);
    return code;
}

}  // namespace zv
