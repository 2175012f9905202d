// Every run recorded as it is played, and the best one watched again. A new run (PLAY, QUICK,
// continue, RESTART) is recorded from the first frame of its first flight scene until it ends
// (game over or victory); a run that becomes the best of the table of best runs keeps its
// record beside the table ("best_run_record.txt"). Watching a record plays it in the real game:
// the same state at its start, the recorded input on the same physics steps, the player's
// own input only for the way out (the LEAVE button, Escape, a pad's B or Start). Nothing the
// replay does stays: it writes no file, shows no advert, and the player's cash and keys are
// put back when it ends.
// Holds `run_recorder` (the recorder and player of runs) and `replay_banner` (the flight
// scenes' bar that says a run is being watched).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/world.h"
#include "run/run_record.h"

namespace zv {

class run_tally;

inline constexpr const char* kBestRunRecordFile = "best_run_record.txt";

// The record of the best run in the data folder.
std::string best_run_record_path(World& world);

// Reads a record file and checks that this build can replay it; empty with a clear problem
// ("... was recorded by another version of the game ...") when it cannot. A damaged file in
// the data folder is moved aside when `keep_aside` is set.
std::optional<RunRecord> read_run_record(World& world, const std::string& path, std::string& problem,
                                         bool keep_aside);

// How a replay went, for whoever started it.
struct ReplayReport {
    std::vector<RunEvent> events;
    std::optional<RunEnd> end;  // empty: it was left before the end
    bool went_past_end = false;  // it went on well past the run's recorded end without ending
};

class run_recorder : public Behaviour {
public:
    ZV_CLASS(run_recorder)

    static inline Ref<run_recorder> instance;
    // A new run began: its record starts with its first flight scene.
    static void arm();

    void on_create() override;

    // Starts watching a record (it must be this build's): the run's first scene loads at the
    // end of the frame. False with a problem when it cannot be watched.
    bool watch(const RunRecord& record, std::string& problem);
    // WATCH BEST RUN: reads the best run's record and watches it; a record that cannot be
    // watched is told in a notice.
    void watch_best_run();
    // The way out: back to the menu, everything put back.
    void leave();
    bool watching() const { return replay_.has_value(); }
    bool recording() const { return recording_; }
    // Called once when a replay ends or is left (before the menu loads). Headless runs set it.
    std::function<void(const ReplayReport&)> on_replay_end;
    // Whether a replay goes back to the menu at its end (a window) or stays (a headless run).
    bool back_to_menu_at_end = true;

    // A rewarded video paid cash: a replay, which shows no video, pays it on the same frame.
    static void note_reward(int cash);

    // The record so far (tests).
    const RunRecord& record() const { return record_; }

private:
    struct Snapshot;
    void frame_start();
    void frame_end();
    bool entered_flight_scene();
    RunStamp next_stamp();
    void note_events(std::vector<RunEvent>& events);
    void capture_state(RunRecord& record) const;
    bool restore_state(const RunRecord& record, std::string& problem);
    RunEnd run_end(std::uint64_t step) const;

    void record_frame(bool new_scene);
    void finish_record();
    void replay_frame(bool new_scene);
    bool way_out_pressed() const;
    void end_replay(bool reached_end);

    // Shared by both: where the run is.
    std::uint64_t base_steps_ = 0;
    RunStamp stamp_;
    bool first_frame_ = true;
    int last_life_ = 0;
    int last_scene_ = -1;
    Ref<run_tally> last_tally_;

    bool recording_ = false;
    RunRecord record_;
    InputState last_input_;
    std::size_t record_bytes_ = 0;

    std::optional<RunRecord> replay_;
    bool replay_started_ = false;  // its first scene is shown
    std::size_t next_change_ = 0;
    InputState replayed_;
    std::optional<InputState> live_;  // the devices' input of this frame while a run is watched
    ReplayReport report_;
    double ended_at_ = -1;  // real time the replayed run ended; -1: not yet
    std::unique_ptr<Snapshot> snapshot_;

    static inline int pending_reward_ = 0;
};

// The flight scenes' bar over the HUD while a run is watched: "WATCHING BEST RUN" and LEAVE.
class replay_banner : public Behaviour {
public:
    ZV_CLASS(replay_banner)
    Ref<GameObject> bar;
    void on_frame() override;
};

// The menu's WATCH BEST RUN: shown only when a best run's record exists.
class watch_best_run : public Behaviour {
public:
    ZV_CLASS(watch_best_run)
    Ref<GameObject> button;
    void on_first_tick() override;
    void watch();
};

}  // namespace zv
