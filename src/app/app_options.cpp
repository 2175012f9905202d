/*
 * Turns the command-line words into one AppOptions, or into an error text and no options. One pass
 * walks the words by index; two small helpers inside it fetch an option's value and, for numeric
 * options, convert and bound it, moving the shared index past the word they used. Rules that tie
 * options together are checked only after the pass, so the order in which options are given
 * doesn't matter. The first problem ends the parse.
 */
#include "app/app_options.h"

#include <cmath>

#include "platform/log.h"

namespace zv {

// Plain text that nothing ties to the parser: the 1/60 default is set in AppOptions and the
// accepted options in parse_options, so a change there has to be repeated here by hand.
const char* const kUsage =
    "usage: zorvatel [--headless] [--data-dir DIR] [--scene INDEX|NAME] [--frames N | --seconds S]\n"
    "                [--frame-time S] [--input FILE] [--log FILE] [--screenshot FILE]\n"
    "                [--print EXPR]... [--trace FILE [--watch EXPR]...] [--pilot] [--reminders]\n"
    "                [--replay FILE] [--help]\n"
    "\n"
    "  --headless        run without a window (fixed frame time, scripted input)\n"
    "  --data-dir DIR    where saves and settings live (default $ZORVATEL_DATA_DIR,\n"
    "                    $XDG_DATA_HOME/zorvatel or ~/.local/share/zorvatel)\n"
    "  --scene S         start in scene S (build index or name) as if coming from the menu\n"
    "  --frames N        stop after N frames;  --seconds S  stop after S seconds of frames\n"
    "  --frame-time S    seconds per headless frame (default 1/60)\n"
    "  --input FILE      input script: one 'TIME ACTION ARGS' event a line; '-' reads it\n"
    "                    from standard input as it comes (its lines in time order)\n"
    "  --log FILE        write every debug-log line to FILE\n"
    "  --screenshot FILE write a PNG of the last frame (headless)\n"
    "  --print EXPR      print Class.field, OBJECT:active|position|rotation, timescale or\n"
    "                    scene at the end of the run\n"
    "  --trace FILE      write what every tagged collider object does, frame by frame, and\n"
    "                    the value of each --watch EXPR whenever it changes (headless)\n"
    "  --pilot           the test pilot flies (headless): it steers, fires and taps from what\n"
    "                    the screen shows ahead of the aircraft, 0.35 s late\n"
    "  --reminders       list the pending reminder notifications and exit\n"
    "  --replay FILE     play a recorded run (best_run_record.txt) headless and print what it\n"
    "                    did: its lives lost, its scenes and its end (score, level, bridges)\n";

namespace {

// Bounds that keep every count the run derives from them finite and exact.
constexpr double kMaxFrames = 1e9;
// At the shortest frame time this gives 1e7 / 1e-4 = 1e11 frames, far below 2^53, up to which a
// double holds each whole number exactly.
constexpr double kMaxSeconds = 1e7;
constexpr double kMinFrameTime = 1e-4;

// Accepts text only if std::stod uses all of it: "10s" stops after two characters and is refused,
// while "1e3" is 1000. The finite check matters because stod also reads "inf" and "nan", and a nan
// would slip past the later range comparisons.
bool parse_number(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        // stod throws on empty or non-numeric text and on numbers beyond a double, such as
        // "1e999"; each counts as not a number.
        return false;
    }
}

}  // namespace

std::optional<AppOptions> parse_options(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Fetches the word after the option. Only a leading "--" is refused, so "-" for standard
        // input and negative numbers get through, the latter to be judged by number().
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            // "--input --data-dir D" left out the file: the next option is not its value (a
            // file of such a name is still reached as ./--name).
            if (args[i + 1].rfind("--", 0) == 0) {
                error = arg + " needs a value, found the option " + args[i + 1];
                return false;
            }
            // Moving the loop's own index makes the pass skip the value. arg was bound before
            // this, so later error texts still name the option.
            out = args[++i];
            return true;
        };
        // On failure out may already hold the refused number; callers return at once, so it never
        // leaves the parser.
        auto number = [&](double& out, double min) {
            std::string text;
            if (!value(text)) return false;
            if (!parse_number(text, out) || out < min) {
                error = arg + ": expected a number, found \"" + text + "\"";
                return false;
            }
            return true;
        };
        // A repeated single-value option overwrites the earlier one, while --print and --watch add
        // to their lists in the order given.
        double n = 0;
        std::string text;
        if (arg == "--headless") options.headless = true;
        else if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--reminders") options.reminders = true;
        else if (arg == "--pilot") options.pilot = true;
        else if (arg == "--data-dir") {
            if (!value(options.data_dir)) return std::nullopt;
            if (options.data_dir.empty()) {
                // Not the default folder: an empty value is a mistake, such as an unset variable.
                error = "--data-dir: expected a folder, found an empty value";
                return std::nullopt;
            }
        }
        else if (arg == "--scene") { if (!value(options.scene)) return std::nullopt; }
        else if (arg == "--input") { if (!value(options.input)) return std::nullopt; }
        else if (arg == "--replay") {
            if (!value(options.replay)) return std::nullopt;
            // A replay implies headless, so --replay with --pilot passes the pilot check below and
            // is refused by the replay check instead.
            options.headless = true;
        }
        else if (arg == "--log") { if (!value(options.log)) return std::nullopt; }
        else if (arg == "--screenshot") { if (!value(options.screenshot)) return std::nullopt; }
        else if (arg == "--trace") { if (!value(options.trace)) return std::nullopt; }
        else if (arg == "--watch") {
            if (!value(text)) return std::nullopt;
            options.watches.push_back(text);
        } else if (arg == "--print") {
            if (!value(text)) return std::nullopt;
            options.prints.push_back(text);
        } else if (arg == "--frames") {
            // The minimum of 0 keeps a user from entering -1, which marks the option as not given.
            if (!number(n, 0)) return std::nullopt;
            // Whole values up to 1e9 convert to long long without loss; "2.5" is refused, not
            // rounded.
            if (n != std::floor(n) || n > kMaxFrames) {
                error = "--frames: expected a whole number from 0 to 1000000000";
                return std::nullopt;
            }
            options.frames = static_cast<long long>(n);
        } else if (arg == "--seconds") {
            if (!number(options.seconds, 0)) return std::nullopt;
            if (options.seconds > kMaxSeconds) {
                error = "--seconds: expected at most 10000000 seconds";
                return std::nullopt;
            }
        } else if (arg == "--frame-time") {
            if (!number(options.frame_time, 0)) return std::nullopt;
            if (options.frame_time < kMinFrameTime || options.frame_time > 1) {
                error = "--frame-time: expected seconds from 0.0001 to 1";
                return std::nullopt;
            }
        } else {
            error = "unknown argument \"" + shortened(arg) + "\"";
            return std::nullopt;
        }
    }
    if (options.pilot && !options.headless) {
        error = "--pilot needs --headless";
        return std::nullopt;
    }
    if (!options.replay.empty() && (options.pilot || !options.input.empty() || !options.scene.empty())) {
        error = "--replay plays the record's own input from the menu: no --input, --pilot or --scene";
        return std::nullopt;
    }
    // Zero counts as given, so "--frames 0 --seconds 5" is refused too.
    if (options.frames >= 0 && options.seconds >= 0) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    return options;
}

}  // namespace zv
