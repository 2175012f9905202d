// A run as it was played: what the game was at its start, the player's input frame by frame
// (changes only, each stamped by the physics step it came at), and what happened (lives lost,
// levels reached, the end). A replay gives the same input back on the same steps and the game
// plays the run out again; the events let a replay be checked against the run.
//
// The file is text, a few kB a minute of play:
//
//   zorvatel run record 1
//   build 0.1 scenes 0123456789abcdef
//   start 1 cash 5
//   pref mode 1
//   field moveupautomatic.speed 3.5
//   input
//   0 dev=1
//   31 fire=1
//   32/1 fire=0 stick=1,0
//   events
//   412 life 2
//   1990 scene 2
//   end 3456 score 12840 level 4 bridges 7 cash 1
//
// A stamp "S" is the first frame that begins after S physics steps of the run, "S/N" the N-th
// frame after it that still begins after S steps (frames that take no step: a short frame, a
// paused game). Input tokens give what changed since the frame before:
//   ACTION=H[,P,U]  an action held (1) or not (0), with its presses and its going up this frame
//                   when they are not what the change of H tells (a tap between two frames)
//   ptr=H[,D,U]     the primary pointer held, and its going down and up likewise
//   at=X,Y  fid=ID|-  tc=N  stick=X,Y  acc=X,Y,Z  dev=N
//   fingers=ID:X:Y:FLAGS;...  the other fingers (flags: 1 down, 2 up, 4 held this frame)
//   reward=N        a rewarded video paid N cash (adverts do not show in a replay)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace zv {

// Where in a run a frame begins: after `steps` physics steps, `frames` frames after the first
// frame that began there.
struct RunStamp {
    std::uint64_t steps = 0;
    std::uint32_t frames = 0;
    bool operator==(const RunStamp&) const = default;
    bool operator<(const RunStamp& other) const {
        return steps != other.steps ? steps < other.steps : frames < other.frames;
    }
    bool operator<=(const RunStamp& other) const { return !(other < *this); }
};

// One frame's changes, as tokens ("fire=1", "at=360,600").
struct InputChange {
    RunStamp at;
    std::vector<std::string> tokens;
    bool operator==(const InputChange&) const = default;
};

// Something the run did, to check a replay against: "life 2", "scene 2".
struct RunEvent {
    std::uint64_t step = 0;
    std::string what;
    bool operator==(const RunEvent&) const = default;
};

// Whether a replay's events are the run's: the same events in the same order, each life lost on
// the same step. A scene is built over as many frames as its loading takes, so the step it shows
// on follows the display rate; the new level waits for START, which comes on its recorded step.
bool same_events(const std::vector<RunEvent>& run, const std::vector<RunEvent>& replay);

struct RunEnd {
    std::uint64_t step = 0;
    int score = 0;
    int level = 0;
    int bridges = 0;
    int cash = 0;  // earned during the run
    bool operator==(const RunEnd&) const = default;
};

struct RunRecord {
    std::string build;      // the build that recorded it (Platform::build_id)
    int first_level = 1;    // the scene the run started in
    int cash = 0;           // the player's cash at the start
    std::vector<std::pair<std::string, int>> prefs;            // preference keys read in play
    std::vector<std::pair<std::string, std::string>> fields;  // class-wide fields, CLASS.FIELD
    std::vector<InputChange> input;
    std::vector<RunEvent> events;
    std::optional<RunEnd> end;  // empty while the run goes on
};

// The file's text.
std::string run_record_text(const RunRecord& record);
// The record a file's text holds; empty with `problem` set (a line number and what is wrong)
// when it is not one.
std::optional<RunRecord> parse_run_record(std::string_view text, std::string& problem);

// The largest record file read: hours of play.
inline constexpr std::size_t kLargestRunRecord = 16u << 20;

// The tokens that take `before` (the last frame's input, its edges cleared) to `now`; empty
// when nothing changed.
std::vector<std::string> input_changes(const InputState& before, const InputState& now);
// Applies a frame's tokens to `input` (whose edges the caller cleared); false for a token that
// is not one. A "reward=N" token adds N to `reward`. The changes of several frames applied in
// one add their presses up (a replay at a lower frame rate than the run's).
bool apply_input_changes(const std::vector<std::string>& tokens, InputState& input, int& reward);

// The line text of a stamp and of an end, as the file and a replay's report write them.
std::string stamp_text(RunStamp stamp);
std::string end_text(const RunEnd& end);

}  // namespace zv
