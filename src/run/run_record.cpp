/*
 * Turns a recorded run into lines of text and back, and turns the difference between two input
 * states into short "key=value" tokens that can be applied again. Writing goes through
 * run_record_text and input_changes; reading goes through parse_run_record, which checks each line
 * with Parser, and later through apply_input_changes, which replays the tokens on a live state.
 * The two directions mirror each other, so a change to a token or a line must be made on both
 * sides. Tokens hold changes, not whole states, so they must be applied in order, from the state
 * the writer started with.
 */
#include "run/run_record.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zv {

namespace {

// Parser compares the whole first line with this text, so a record that differs here by one
// character is refused.
constexpr std::string_view kFirstLine = "zorvatel run record 1";
// The longest run a record holds: 50 hours of physics steps.
constexpr long long kLongestRunSteps = 50LL * 3600 * 50;
// Sizes the name table below. A name too many does not compile, but a missing one leaves a null
// pointer at the end of the table, so a new Action needs its name at the same place.
constexpr int kActions = static_cast<int>(Action::Count);

// The record's names of the actions, in the order of Action.
constexpr const char* kActionNames[kActions] = {
    "fire", "settings", "tilt_left", "tilt_right", "confirm", "back", "shield_blue", "shield_red",
    "shield_yellow", "aircraft_1", "aircraft_2", "aircraft_3", "aircraft_4", "video",
    "up", "down", "left", "right"};

// Floats written so that they read back to the same value.
std::string number(float value) {
    // Nine significant digits are enough to tell any two floats apart: 0.1f is written as
    // 0.100000001. The longest such text, with sign and exponent, fits well inside the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Gives at least one part even for an empty text, so callers may read parts[0] unchecked. Empty
// parts are kept: "5,,7" gives "5", "" and "7". The parts are views into the given text and must
// not outlive it.
std::vector<std::string_view> split(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t at = text.find(by);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// A whole number in [low, high]; the whole text must be it.
template <class N>
std::optional<N> whole(std::string_view text, long long low, long long high) {
    // Twenty characters are just enough for the lowest 64-bit number, a minus sign and 19 digits.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::string s(text);
    // strtoll would skip leading spaces and take a plus sign; this test refuses both.
    if (!(s[0] == '-' || (s[0] >= '0' && s[0] <= '9'))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(s.c_str(), &end, 10);
    // errno tells of overflow, and the end pointer of trailing characters or a lone "-". The range
    // is checked before the cast, so a narrower N loses nothing.
    if (errno != 0 || end != s.c_str() + s.size() || value < low || value > high) return std::nullopt;
    return static_cast<N>(value);
}

std::optional<float> finite(std::string_view text) {
    // An empty text must be refused here: strtof would return 0 with its end pointer at the end of
    // the text, which would pass for a number.
    if (text.empty() || text.size() > 31) return std::nullopt;
    std::string s(text);
    char* end = nullptr;
    float value = std::strtof(s.c_str(), &end);
    // strtof also reads "nan" and "inf", and turns "1e99" into infinity; isfinite refuses these.
    if (end != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "X,Y" or "X,Y,Z" into floats.
bool floats(std::string_view text, float* out, std::size_t count) {
    // On failure the first elements of out may already be written, so callers read into a local
    // array and use it only after true.
    std::vector<std::string_view> parts = split(text, ',');
    if (parts.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<float> value = finite(parts[i]);
        if (!value) return false;
        out[i] = *value;
    }
    return true;
}

// A held flag with its edges: "H" when the change of H tells them, else "H,D,U".
std::string edge_token(bool was, bool held, bool down, bool up, int presses, bool with_presses) {
    // A press from rest that stays held is just "1". A press and release within one frame leaves
    // the flag unchanged, so H alone would hide it, and "0,1,1" is written: not held, one press,
    // released.
    const bool told_down = !was && held, told_up = was && !held;
    const bool plain = down == told_down && up == told_up && (!with_presses || presses == (down ? 1 : 0));
    std::string text = held ? "1" : "0";
    if (plain) return text;
    // Without with_presses the middle number is only the down flag, 0 or 1, and the presses
    // argument is ignored.
    return text + "," + std::to_string(with_presses ? presses : (down ? 1 : 0)) + "," + (up ? "1" : "0");
}

// Reads "H" or "H,P,U" as written by edge_token.
bool read_edges(std::string_view text, bool was, bool& held, int& presses, bool& up) {
    // The short form is worked out from `was`, which must be the flag the writer compared with:
    // "0" means a release after a held flag, and nothing new after a free one.
    std::vector<std::string_view> parts = split(text, ',');
    if (parts.size() != 1 && parts.size() != 3) return false;
    std::optional<int> h = whole<int>(parts[0], 0, 1);
    if (!h) return false;
    held = *h == 1;
    if (parts.size() == 1) {
        presses = !was && held ? 1 : 0;
        up = was && !held;
        return true;
    }
    std::optional<int> p = whole<int>(parts[1], 0, 1000), u = whole<int>(parts[2], 0, 1);
    if (!p || !u) return false;
    presses = *p;
    up = *u == 1;
    return true;
}

// One finger is "id:x:y:flags", where flags adds 1 for went down, 2 for went up and 4 for held.
// Finger 3, just put down at 0.5, 2, gives "3:0.5:2:5".
std::string fingers_text(const std::vector<Finger>& fingers) {
    std::string text;
    for (const Finger& f : fingers) {
        if (!text.empty()) text += ';';
        int flags = (f.went_down ? 1 : 0) | (f.went_up ? 2 : 0) | (f.held ? 4 : 0);
        text += std::to_string(f.id) + ":" + number(f.at.x) + ":" + number(f.at.y) + ":" + std::to_string(flags);
    }
    return text;
}

// Replaces the whole list rather than adding to it, so an empty text means that no other finger is
// left. A bad item returns false with the items before it already in the list.
bool read_fingers(std::string_view text, std::vector<Finger>& fingers) {
    fingers.clear();
    if (text.empty()) return true;
    std::vector<std::string_view> items = split(text, ';');
    if (items.size() > 64) return false;  // more fingers than hands
    for (std::string_view item : items) {
        std::vector<std::string_view> parts = split(item, ':');
        if (parts.size() != 4) return false;
        auto id = whole<std::int64_t>(parts[0], INT64_MIN + 1, INT64_MAX);
        auto x = finite(parts[1]), y = finite(parts[2]);
        auto flags = whole<int>(parts[3], 0, 7);
        if (!id || !x || !y || !flags) return false;
        fingers.push_back({*id, {*x, *y}, (*flags & 1) != 0, (*flags & 2) != 0, (*flags & 4) != 0});
    }
    return true;
}

// Comparing the written form makes a change count exactly when the token would differ, flags
// included: a finger going from 5 (down and held) to 4 (held) is a change.
bool same_fingers(const std::vector<Finger>& a, const std::vector<Finger>& b) {
    return fingers_text(a) == fingers_text(b);
}

// Applies one "key=value" token to the state, and returns false for an unknown key or a value out
// of range. The action names are tried first, so a new key of another kind must not share a name
// with an action.
bool apply_token(std::string_view token, InputState& in, int& reward) {
    std::size_t eq = token.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view key = token.substr(0, eq), value = token.substr(eq + 1);
    for (int i = 0; i < kActions; ++i) {
        if (key != kActionNames[i]) continue;
        bool held = false, up = false;
        int presses = 0;
        if (!read_edges(value, in.held[i], held, presses, up)) return false;
        in.held[i] = held;
        in.presses[i] += presses;  // a later frame's changes given in the same frame add up
        // Edges and presses only build up here. The caller must clear them between frames, or an
        // old press would count again.
        in.went_down[i] = in.went_down[i] || presses > 0;
        in.went_up[i] = in.went_up[i] || up;
        return true;
    }
    if (key == "ptr") {
        bool held = false, up = false;
        int down = 0;
        // The pointer keeps flags and no count of presses, so a middle number above 1 has no
        // meaning and is refused.
        if (!read_edges(value, in.pointer_held, held, down, up) || down > 1) return false;
        in.pointer_held = held;
        in.pointer_went_down = in.pointer_went_down || down == 1;
        in.pointer_went_up = in.pointer_went_up || up;
        return true;
    }
    if (key == "at") {
        float xy[2];
        if (!floats(value, xy, 2)) return false;
        in.pointer = {xy[0], xy[1]};
        return true;
    }
    if (key == "stick") {
        float xy[2];
        if (!floats(value, xy, 2)) return false;
        in.stick_axes = {xy[0], xy[1]};
        return true;
    }
    if (key == "acc") {
        float xyz[3];
        if (!floats(value, xyz, 3)) return false;
        in.acceleration = {xyz[0], xyz[1], xyz[2]};
        return true;
    }
    if (key == "fid") {
        // A lone "-" stands for no pointer finger, as input_changes writes it for an empty
        // optional.
        if (value == "-") {
            in.pointer_finger.reset();
            return true;
        }
        auto id = whole<std::int64_t>(value, INT64_MIN + 1, INT64_MAX);
        if (!id) return false;
        in.pointer_finger = *id;
        return true;
    }
    if (key == "tc") {
        auto count = whole<int>(value, 0, 64);
        if (!count) return false;
        in.touch_count = *count;
        return true;
    }
    if (key == "dev") {
        // Gamepad is taken as the highest device value; a device added after it in the enum would
        // be refused until this bound moves.
        auto device = whole<int>(value, 0, static_cast<int>(InputDevice::Gamepad));
        if (!device) return false;
        in.device = static_cast<InputDevice>(*device);
        return true;
    }
    if (key == "fingers") return read_fingers(value, in.other_fingers);
    // Cash does not go into the input state: it is added to the caller's total. input_changes
    // never makes this token, so whoever records a reward must add it to the frame's tokens.
    if (key == "reward") {
        auto cash = whole<int>(value, 1, 1000000);
        if (!cash) return false;
        reward += *cash;
        return true;
    }
    return false;
}

// A stamp "S" or "S/N".
std::optional<RunStamp> read_stamp(std::string_view text) {
    // "120/2" is 120 steps and 2 frames, and "120" is the same step with 0 frames. "120/0" is
    // refused, since stamp_text leaves out a zero: each stamp has one form.
    std::vector<std::string_view> parts = split(text, '/');
    if (parts.size() > 2) return std::nullopt;
    auto steps = whole<std::uint64_t>(parts[0], 0, kLongestRunSteps);
    if (!steps) return std::nullopt;
    RunStamp stamp{*steps, 0};
    if (parts.size() == 2) {
        auto frames = whole<std::uint32_t>(parts[1], 1, 1000000000LL);
        if (!frames) return std::nullopt;
        stamp.frames = *frames;
    }
    return stamp;
}

// A name of a preference key or a class-wide field: letters, digits, '_', '.', ' '.
bool is_name(std::string_view text) {
    // A space cannot pass, and must not: state lines are split at spaces, so a name with one would
    // break into two words.
    if (text.empty() || text.size() > 80) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'))
            return false;
    return true;
}

// Takes just the line that end_text writes, such as "end 900 score 50 level 2 bridges 1 cash 30":
// ten words, with the labels in fixed places. One bad number refuses the whole end.
std::optional<RunEnd> read_end(const std::vector<std::string_view>& w) {
    // end STEP score S level L bridges B cash C
    if (w.size() != 10 || w[0] != "end" || w[2] != "score" || w[4] != "level" || w[6] != "bridges" ||
        w[8] != "cash")
        return std::nullopt;
    auto step = whole<std::uint64_t>(w[1], 0, kLongestRunSteps);
    auto score = whole<int>(w[3], 0, INT32_MAX), level = whole<int>(w[5], 0, 1000);
    auto bridges = whole<int>(w[7], 0, 1000), cash = whole<int>(w[9], 0, INT32_MAX);
    if (!step || !score || !level || !bridges || !cash) return std::nullopt;
    return RunEnd{*step, *score, *level, *bridges, *cash};
}

// Reads one record, line by line, and is used once: parse moves the finished record out. It keeps
// only a view, so the text must live until parse returns.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<RunRecord> parse(std::string& problem) {
        // The closing newline shows that the last line is whole, and next() relies on it.
        if (text_.empty() || text_.back() != '\n') return fail(problem, "it is cut short");
        std::string_view line;
        if (!next(line) || line != kFirstLine) return fail(problem, "it is not a run record");
        if (!next(line) || !line.starts_with("build ")) return fail(problem, "expected the build line");
        // The rest of the line after the six characters of "build " is kept as it stands, spaces
        // included.
        record_.build = std::string(line.substr(6));
        if (!next(line) || !read_start(line)) return fail(problem, "expected \"start LEVEL cash N\"");
        // The part only moves forward: state lines up to "input", frames up to "events", then
        // events up to an optional end line.
        enum class Part { State, Input, Events, Done } part = Part::State;
        while (next(line)) {
            std::vector<std::string_view> words = split(line, ' ');
            if (part == Part::Done) return fail(problem, "a line after the end");
            if (part == Part::State && line == "input") {
                part = Part::Input;
            } else if (part == Part::State) {
                if (!read_state(words)) return fail(problem, "not a preference key or a field");
            } else if (part == Part::Input && line == "events") {
                part = Part::Events;
            } else if (part == Part::Input) {
                if (!read_input(words)) return fail(problem, "not a frame of input");
            } else if (words[0] == "end") {
                record_.end = read_end(words);
                if (!record_.end) return fail(problem, "not the run's end");
                part = Part::Done;
            } else if (!read_event(words)) {
                return fail(problem, "not an event");
            }
        }
        // A text that stops before "events" is incomplete. One that stops among the events is
        // accepted, with record_.end left empty.
        if (part == Part::State || part == Part::Input) return fail(problem, "it is cut short");
        return std::move(record_);
    }

private:
    std::optional<RunRecord> fail(std::string& problem, const std::string& what) {
        problem = "line " + std::to_string(line_number_) + ": " + what;
        return std::nullopt;
    }

    // Gives the next line without its newline. parse has checked that the text ends in a newline,
    // so find succeeds here; otherwise end + 1 would wrap to 0 and reading would start over.
    bool next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', at_);
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++line_number_;
        return true;
    }

    bool read_start(std::string_view line) {
        std::vector<std::string_view> w = split(line, ' ');
        if (w.size() != 4 || w[0] != "start" || w[2] != "cash") return false;
        auto level = whole<int>(w[1], 1, 1000), cash = whole<int>(w[3], INT32_MIN, INT32_MAX);
        if (!level || !cash) return false;
        record_.first_level = *level;
        record_.cash = *cash;
        return true;
    }

    // A "pref" value becomes a number, while a "field" value stays text of 1 to 31 characters,
    // because its type is not known here. Repeated names are kept in the order of the file.
    bool read_state(const std::vector<std::string_view>& w) {
        if (w.size() != 3 || !is_name(w[1])) return false;
        if (w[0] == "pref") {
            auto value = whole<int>(w[2], INT32_MIN, INT32_MAX);
            if (!value) return false;
            record_.prefs.emplace_back(std::string(w[1]), *value);
            return true;
        }
        if (w[0] != "field" || w[2].empty() || w[2].size() > 31) return false;
        record_.fields.emplace_back(std::string(w[1]), std::string(w[2]));
        return true;
    }

    bool read_input(const std::vector<std::string_view>& w) {
        std::optional<RunStamp> stamp = read_stamp(w[0]);
        if (!stamp || w.size() < 2) return false;
        // Stamps must rise strictly: a second line for the same stamp is refused, so a frame's
        // tokens belong on one line.
        if (!record_.input.empty() && !(record_.input.back().at < *stamp)) return false;  // in order
        InputChange change{*stamp, {}};
        // The tokens are tried on a throwaway state just to check their form. The text itself is
        // stored, since what "1" or "0" means depends on the state at replay.
        InputState scratch;
        int reward = 0;
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (!apply_token(w[i], scratch, reward)) return false;
            change.tokens.emplace_back(w[i]);
        }
        record_.input.push_back(std::move(change));
        return true;
    }

    bool read_event(const std::vector<std::string_view>& w) {
        if (w.size() != 3 || (w[1] != "life" && w[1] != "scene")) return false;
        auto step = whole<std::uint64_t>(w[0], 0, kLongestRunSteps);
        auto value = whole<int>(w[2], 0, 1000);
        if (!step || !value) return false;
        // Several events may share a step, but none may go back in time.
        if (!record_.events.empty() && record_.events.back().step > *step) return false;
        // The text is rebuilt from the number, so "life 03" is stored as "life 3" and compares
        // equal to a freshly recorded event.
        record_.events.push_back({*step, std::string(w[1]) + " " + std::to_string(*value)});
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_number_ = 0;
    RunRecord record_;
};

}  // namespace

std::string stamp_text(RunStamp stamp) {
    std::string text = std::to_string(stamp.steps);
    if (stamp.frames > 0) text += "/" + std::to_string(stamp.frames);
    return text;
}

std::string end_text(const RunEnd& end) {
    return "end " + std::to_string(end.step) + " score " + std::to_string(end.score) + " level " +
           std::to_string(end.level) + " bridges " + std::to_string(end.bridges) + " cash " +
           std::to_string(end.cash);
}

// Writes the sections in the order Parser expects. The "input" and "events" lines appear even when
// nothing follows them, since Parser refuses a text without them. Names and values go in as they
// are, so they must hold no space or newline.
std::string run_record_text(const RunRecord& record) {
    std::string text(kFirstLine);
    text += "\nbuild " + record.build + "\nstart " + std::to_string(record.first_level) + " cash " +
            std::to_string(record.cash) + "\n";
    for (const auto& [key, value] : record.prefs) text += "pref " + key + " " + std::to_string(value) + "\n";
    for (const auto& [name, value] : record.fields) text += "field " + name + " " + value + "\n";
    text += "input\n";
    for (const InputChange& change : record.input) {
        text += stamp_text(change.at);
        for (const std::string& token : change.tokens) text += " " + token;
        text += "\n";
    }
    text += "events\n";
    for (const RunEvent& event : record.events) text += std::to_string(event.step) + " " + event.what + "\n";
    if (record.end) text += end_text(*record.end) + "\n";
    return text;
}

// Sets problem only on failure. The size is checked first, so an oversized text is refused before
// any of it is split or copied.
std::optional<RunRecord> parse_run_record(std::string_view text, std::string& problem) {
    if (text.size() > kLargestRunRecord) {
        problem = "it is larger than any run";
        return std::nullopt;
    }
    return Parser(text).parse(problem);
}

// Lists the tokens that lead from `before` to `now`; equal states without edges give an empty
// list. `before` must be the state a replay will have at that point, or the short edge forms are
// read wrongly.
std::vector<std::string> input_changes(const InputState& before, const InputState& now) {
    std::vector<std::string> tokens;
    for (int i = 0; i < kActions; ++i) {
        // The edges are tested as well as the held flag, because a tap within one frame leaves
        // held the same on both sides.
        if (before.held[i] == now.held[i] && !now.went_down[i] && !now.went_up[i]) continue;
        tokens.push_back(std::string(kActionNames[i]) + "=" +
                         edge_token(before.held[i], now.held[i], now.went_down[i], now.went_up[i],
                                    now.presses[i], true));
    }
    if (before.pointer_held != now.pointer_held || now.pointer_went_down || now.pointer_went_up)
        tokens.push_back("ptr=" + edge_token(before.pointer_held, now.pointer_held, now.pointer_went_down,
                                             now.pointer_went_up, 0, false));
    if (before.pointer.x != now.pointer.x || before.pointer.y != now.pointer.y)
        tokens.push_back("at=" + number(now.pointer.x) + "," + number(now.pointer.y));
    if (before.pointer_finger != now.pointer_finger)
        tokens.push_back("fid=" + (now.pointer_finger ? std::to_string(*now.pointer_finger) : std::string("-")));
    if (before.touch_count != now.touch_count) tokens.push_back("tc=" + std::to_string(now.touch_count));
    // When the last finger leaves, this writes "fingers=" with nothing after it, which
    // read_fingers takes as an empty list.
    if (!same_fingers(before.other_fingers, now.other_fingers))
        tokens.push_back("fingers=" + fingers_text(now.other_fingers));
    if (before.stick_axes.x != now.stick_axes.x || before.stick_axes.y != now.stick_axes.y)
        tokens.push_back("stick=" + number(now.stick_axes.x) + "," + number(now.stick_axes.y));
    const Vec3 a = before.acceleration, b = now.acceleration;
    if (a.x != b.x || a.y != b.y || a.z != b.z)
        tokens.push_back("acc=" + number(b.x) + "," + number(b.y) + "," + number(b.z));
    if (before.device != now.device) tokens.push_back("dev=" + std::to_string(static_cast<int>(now.device)));
    return tokens;
}

// Applies the tokens in order and stops at the first bad one; those before it stay applied, so
// after false the state and reward are half changed.
bool apply_input_changes(const std::vector<std::string>& tokens, InputState& input, int& reward) {
    for (const std::string& token : tokens)
        if (!apply_token(token, input, reward)) return false;
    return true;
}

bool same_events(const std::vector<RunEvent>& run, const std::vector<RunEvent>& replay) {
    auto same = [](const RunEvent& a, const RunEvent& b) {
        // A life event must fall on the same step in both runs, but a scene event may shift:
        // "scene 2" at steps 100 and 104 match, "life 2" at those steps does not.
        return a.what == b.what && (a.step == b.step || a.what.starts_with("scene "));
    };
    // With both ends given, std::equal also returns false when one list is longer, so a missing or
    // extra event counts as a difference.
    return std::equal(run.begin(), run.end(), replay.begin(), replay.end(), same);
}

}  // namespace zv
