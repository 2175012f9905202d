/*
 * Runs at the start of every frame that is not suspended and either writes down what changed in
 * the input or puts a recorded input in its place. Both ways count the run's physics steps from
 * the first frame of its first flight scene, with the same stamp, life and scene fields, which is
 * why recording and watching exclude each other. Recording captures the game's state on that
 * frame, gathers changes and events, and writes the file when the run ends in first place.
 * Watching checks the record, takes a snapshot of what the player owns, waits for the scene, puts
 * the state back and feeds the input until the end or the way out. Ending a watch gives the
 * snapshot back.
 */
#include "run/run_recorder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/player_notice.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "run/hud.h"
#include "run/run_lives.h"
#include "run/run_score.h"
#include "run/run_state.h"
#include "services/best_runs.h"
#include "services/save_data.h"
#include "services/sound_manager.h"

namespace zv {

namespace {

constexpr double kEndShownSeconds = 3;  // a watched run's end stays on screen this long
// A watched run that goes this many steps past its recorded end and its last input without
// ending went another way (a record that is not what it says): it stops.
constexpr std::uint64_t kStepsPastTheEnd = 3000;
// These two names share the record's list with the CLASS.FIELD names but belong to no class, so
// put_back_state has to test for them before it looks a field up.
constexpr const char* kTimeScaleField = "time.scale";
constexpr const char* kBacklogField = "time.step_backlog";  // the game time owed to the next step

// The preference keys the game reads in play.
std::vector<std::string> played_keys() {
    // The record and the snapshot of a watch both take their keys from this list: a key left out
    // is neither recorded nor given back.
    return {prefrances::Mode_1, prefrances::mode_2, prefrances::level, prefrances::restrat};
}

// find_field applies the same test to names read from a file, so field_value and set_field can
// take whatever is not a bool or an int for a float.
bool recorded_kind(const FieldInfo& field) {
    FieldKind kind = field.type->kind;
    return field.class_wide && (kind == FieldKind::kBool || kind == FieldKind::kInt || kind == FieldKind::kFloat);
}

std::string field_value(const FieldInfo& field) {
    // A class-wide field belongs to no object, hence the null.
    void* at = field.address(nullptr);
    switch (field.type->kind) {
        case FieldKind::kBool: return *static_cast<bool*>(at) ? "1" : "0";
        case FieldKind::kInt: return std::to_string(*static_cast<int*>(at));
        default: {
            char text[32];
            // Nine significant digits bring a float back to the same bits: 0.1f is written as
            // 0.100000001. Fewer could start the replay from a slightly different value.
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*static_cast<float*>(at)));
            return text;
        }
    }
}

// Writes a value as field_value wrote it; false when it is not one of the field's kind.
bool set_field(const FieldInfo& field, const std::string& text, bool apply) {
    // With apply false the text is parsed and judged in the same way but nothing is written, so a
    // record can be checked before the game is touched.
    char* end = nullptr;
    void* at = field.address(nullptr);
    switch (field.type->kind) {
        case FieldKind::kBool:
            if (text != "0" && text != "1") return false;
            if (apply) *static_cast<bool*>(at) = text == "1";
            return true;
        case FieldKind::kInt: {
            long long value = std::strtoll(text.c_str(), &end, 10);
            // The value is read wider than an int so that 3000000000 is refused here and not cut
            // to another number. Text left over after the digits is refused too.
            if (end != text.c_str() + text.size() || value < INT32_MIN || value > INT32_MAX) return false;
            if (apply) *static_cast<int*>(at) = static_cast<int>(value);
            return true;
        }
        default: {
            float value = std::strtof(text.c_str(), &end);
            // strtof stops at once on empty text, where the start is also the end, so the end test
            // alone would take it for 0.
            if (text.empty() || end != text.c_str() + text.size()) return false;
            if (apply) *static_cast<float*>(at) = value;
            return true;
        }
    }
}

// Splits at the first dot: "moveupautomatic.speed" is field "speed" of class "moveupautomatic".
// Null for a name without a dot, an unknown class or field, or a field of a kind that is not
// recorded.
const FieldInfo* find_field(const ClassRegistry& classes, const std::string& name) {
    std::size_t dot = name.find('.');
    if (dot == std::string::npos) return nullptr;
    const ClassInfo* info = classes.find(name.substr(0, dot));
    const FieldInfo* field = info ? info->field(name.substr(dot + 1)) : nullptr;
    return field && recorded_kind(*field) ? field : nullptr;
}

void pay_reward(int cash) {
    if (!manager::instance) return;
    // The sum stops at the limit of its type instead of wrapping, and the result is copied to the
    // saved data's cash so that the two agree.
    manager::instance->dollar = saturating_add(manager::instance->dollar, cash);
    if (data::instance) data::instance->cash = manager::instance->dollar;
}

// Looks at presses that begin this frame, by the primary pointer or another finger; one that is
// held and slides onto the control does not count.
bool went_down_on(World& world, const InputState& in, std::string_view name) {
    auto on_it = [&](Vec2 at) {
        GameObject* control = ui_control_at(world, at);
        return control && control->name == name;
    };
    if (in.pointer_went_down && on_it(in.pointer)) return true;
    return std::any_of(in.other_fingers.begin(), in.other_fingers.end(),
                       [&](const Finger& f) { return f.went_down && on_it(f.at); });
}

}  // namespace

std::string best_run_record_path(World& world) {
    return world.platform().data_folder + "/" + kBestRunRecordFile;
}

std::optional<RunRecord> read_run_record(World& world, const std::string& path, std::string& problem,
                                         bool keep_aside) {
    std::string read_problem;
    std::optional<std::vector<std::uint8_t>> bytes = read_data_file(path, kLargestRunRecord, &read_problem);
    if (!bytes) {
        // No bytes and no read problem mean there is no such file, which is told in other words
        // than a file that could not be read.
        problem = read_problem.empty() ? "there is no record of a run" : "the record " + read_problem;
        return std::nullopt;
    }
    std::string parse_problem;
    std::optional<RunRecord> record =
        parse_run_record(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), parse_problem);
    if (!record) {
        // The details follow in brackets because watch_best_run cuts the player's notice at the
        // first " (": the player reads "the record is damaged", the log has the rest.
        problem = "the record is damaged (" + parse_problem + ")";
        if (keep_aside) keep_unreadable_save(world, path, "is not a record of a run (" + parse_problem + ")");
        return std::nullopt;
    }
    const std::string& build = world.platform().build_id;
    // A record of another build is refused but stays where it is, even with keep_aside: it is
    // readable, just not for this build.
    if (record->build != build) {
        problem = "the run was recorded by another version of the game (" + record->build + "; this is " +
                  (build.empty() ? std::string("a build without a version") : build) + ")";
        return std::nullopt;
    }
    return record;
}

// What a replay borrows from the player and gives back.
struct run_recorder::Snapshot {
    int cash = 0, highscore = 0, highlevel = 0;
    std::vector<std::pair<std::string, int>> keys;
    bool prefs_read_only = false;
};

const ClassInfo& run_recorder::klass() {
    using C = run_recorder;
    static const ClassInfo info = ClassBuilder<C>("run_recorder")
                                      .class_field("instance", &C::instance)
                                      .method("watch_best_run", &C::watch_best_run)
                                      .method("leave", &C::leave)
                                      .build();
    return info;
}

namespace {
bool armed = false;  // a new run began and its first flight scene has not shown yet
}  // namespace

void run_recorder::arm() { armed = true; }

void run_recorder::note_reward(int cash) { pending_reward_ = saturating_add(pending_reward_, cash); }

void run_recorder::on_create() {
    // A recorder that does not win the claim adds no hooks; a second set would stamp and record
    // every frame twice.
    if (!world().claim_instance(instance, *this, InstanceRule::PersistentFirstWins)) return;
    // The hooks hold a Ref and test it, so they do nothing once the recorder is gone.
    Ref<run_recorder> self(this);
    world().add_frame_hook([self] {
        if (self) self->frame_start();
    });
    world().add_frame_end_hook([self] {
        if (self) self->frame_end();
    });
}

// At the start of every frame, before anything reads the input: a frame of the run.
void run_recorder::frame_start() {
    if (world().suspended()) return;  // an advert holds the game: nothing of the run happens
    // Asked on every frame that gets here, recording or not, because it also remembers the tally;
    // a skipped frame could make an old scene look new later.
    bool new_scene = entered_flight_scene();
    if (replay_) replay_frame(new_scene);
    else record_frame(new_scene);
}

// While a run is watched the game reads the replayed input; the devices' own goes back to the
// backend, which builds the next frame's on it.
void run_recorder::frame_end() {
    // Set by replay_frame alone, so while a run is recorded the input is left as it is.
    if (live_) world().input() = std::move(*live_);
    live_.reset();
}

// The first frame of a flight scene: its run tally is a new one.
bool run_recorder::entered_flight_scene() {
    run_tally* tally = world().find<run_tally>();
    // Compares the tally object and not the level, so the same level loaded again counts as a new
    // scene. A scene without a tally clears the memory.
    bool fresh = tally && tally != last_tally_.get() && tally->level >= 1;
    last_tally_ = tally;
    return fresh;
}

RunStamp run_recorder::next_stamp() {
    // With base_steps_ 1000, frames that begin at world steps 1000, 1000 and 1031 get the stamps
    // 0, 0/1 and 31. Call it once a frame, as each call counts one. first_frame_ keeps a stamp
    // left from an earlier run, perhaps also at step 0, from being counted on.
    std::uint64_t steps = world().time().steps - base_steps_;
    if (first_frame_ || steps != stamp_.steps) stamp_ = {steps, 0};
    else ++stamp_.frames;
    first_frame_ = false;
    return stamp_;
}

void run_recorder::note_events(std::vector<RunEvent>& events) {
    // Uses stamp_, so next_stamp must have run this frame. The starting life and scene are set
    // when the run begins and therefore give no event. When both change in one frame, the life
    // comes first.
    if (datacontroler::life != last_life_) {
        last_life_ = datacontroler::life;
        events.push_back({stamp_.steps, "life " + std::to_string(last_life_)});
    }
    if (world().scene_index() != last_scene_) {
        last_scene_ = world().scene_index();
        events.push_back({stamp_.steps, "scene " + std::to_string(last_scene_)});
    }
}

RunEnd run_recorder::run_end(std::uint64_t step) const {
    // The level is at least the one the run started at: a start at 3 with levels still 0 gives 3.
    return {step, run_tally::score, std::max(run_tally::levels, run_tally::first_level), run_tally::bridges,
            run_tally::cash_earned};
}

// Everything a run starts from that is not in its scene: the class-wide fields, the keys the
// game reads in play, the time scale.
void run_recorder::capture_state(RunRecord& record) const {
    World& w = const_cast<run_recorder*>(this)->world();
    for (const std::string& key : played_keys()) record.prefs.emplace_back(key, w.prefs().get_int(key));
    for (const ClassInfo* info : w.classes().all()) {
        // The recorder's own fields are not part of the game being recorded.
        if (info->name == "run_recorder") continue;
        for (const FieldInfo& field : info->fields)
            if (recorded_kind(field)) record.fields.emplace_back(info->name + "." + field.name, field_value(field));
    }
    char scale[32];
    std::snprintf(scale, sizeof scale, "%.9g", static_cast<double>(w.time().time_scale));
    record.fields.emplace_back(kTimeScaleField, scale);
    char backlog[40];
    // A double needs 17 digits to come back exactly. The backlog helps decide which frame takes
    // the next step, so a rounded one could shift the steps against the frames.
    std::snprintf(backlog, sizeof backlog, "%.17g", w.step_backlog());
    record.fields.emplace_back(kBacklogField, backlog);
}

// Checks (apply false) or puts back (apply true) what capture_state wrote.
static bool put_back_state(World& w, const RunRecord& record, bool apply, std::string& problem) {
    // Stops at the first bad entry. With apply true the entries before it are already written, so
    // a pass with apply false comes first.
    for (const auto& [name, value] : record.fields) {
        if (name == kTimeScaleField) {
            char* end = nullptr;
            float scale = std::strtof(value.c_str(), &end);
            if (end != value.c_str() + value.size()) return problem = "its time scale is not a number", false;
            if (apply) w.set_time_scale(scale);
            continue;
        }
        if (name == kBacklogField) {
            char* end = nullptr;
            double backlog = std::strtod(value.c_str(), &end);
            // Written as a negated range so that a NaN, which fails both comparisons, is refused
            // as well.
            if (end != value.c_str() + value.size() || !(backlog >= 0 && backlog <= TimeState::kPhysicsStep))
                return problem = "its step backlog is not one", false;
            if (apply) w.set_step_backlog(backlog);
            continue;
        }
        const FieldInfo* field = find_field(w.classes(), name);
        if (!field) return problem = "it names " + name + ", which this game does not have", false;
        if (!set_field(*field, value, apply)) return problem = "its value of " + name + " is not one", false;
    }
    if (apply)
        for (const auto& [key, value] : record.prefs) w.prefs().set_int(key, value);
    return true;
}

bool run_recorder::restore_state(const RunRecord& record, std::string& problem) {
    return put_back_state(world(), record, true, problem);
}

// ---- recording -------------------------------------------------------------------------------

void run_recorder::record_frame(bool new_scene) {
    World& w = world();
    // Both are needed: arm() marks a new run and the new scene gives its first frame. Later scenes
    // of the same run find armed false and go on in the same record.
    if (armed && new_scene) {
        armed = false;
        recording_ = true;
        record_ = {};
        record_.build = w.platform().build_id;
        // entered_flight_scene has just stored this tally and found its level to be 1 or more, so
        // it is there to read.
        record_.first_level = last_tally_->level;
        record_.cash = data::instance ? data::instance->cash : 0;
        capture_state(record_);
        base_steps_ = w.time().steps;
        first_frame_ = true;
        last_life_ = datacontroler::life;
        last_scene_ = w.scene_index();
        // Starting from an empty input makes the first frame's tokens name whatever is already
        // held or set, and replay_frame starts from the same empty input.
        last_input_ = {};
        record_bytes_ = 0;
        pending_reward_ = 0;
    }
    if (!recording_) return;
    if (w.scene_index() == 0) {  // back in the menu: the run was left, not finished
        recording_ = false;
        return;
    }
    RunStamp stamp = next_stamp();
    note_events(record_.events);
    // Comes after note_events, so a life lost on the last frame is in the record. This frame's
    // input is not, as the run is over.
    if (run_tally::over) return finish_record();
    std::vector<std::string> tokens = input_changes(last_input_, w.input());
    // A reward goes in as a token of this frame, even when no input changed.
    if (pending_reward_ > 0) tokens.push_back("reward=" + std::to_string(pending_reward_));
    pending_reward_ = 0;
    last_input_ = w.input();
    // Clears the presses and releases but keeps what is held, so the next comparison starts from
    // what a replay has after its own begin_frame.
    last_input_.begin_frame();
    // A frame without changes writes no line, but next_stamp has counted it, so later stamps still
    // fit.
    if (tokens.empty()) return;
    for (const std::string& token : tokens) record_bytes_ += token.size() + 1;
    // A rough size: each token with its space, and 12 for the stamp and line end. "fire=1" counts
    // 6 + 1 + 12 = 19.
    record_bytes_ += 12;
    record_.input.push_back({stamp, std::move(tokens)});
    // Stopping at half the largest file that can be read leaves room for the fields and events,
    // which are not counted. The run then never reaches finish_record, so the best run's stored
    // record stays as it was.
    if (record_bytes_ > kLargestRunRecord / 2) {
        recording_ = false;
        notice("replay", "this run is too long to keep as a record; it is not recorded further");
    }
}

// The run ended: the best run of the table keeps its record.
void run_recorder::finish_record() {
    recording_ = false;
    record_.end = run_end(stamp_.steps);
    // Place 0 is the top of the table; a run at another place leaves the stored file alone.
    if (run_tally::place != 0) return;
    static bool told = false;
    const std::string text = run_record_text(record_);
    write_save(world(), best_run_record_path(world()),
               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), told);
}

// ---- watching --------------------------------------------------------------------------------

bool run_recorder::watch(const RunRecord& record, std::string& problem) {
    // Every check comes before the first change, so a false return leaves the game as it was.
    World& w = world();
    const std::string& build = w.platform().build_id;
    // A second watch would take its snapshot from the replay's cash and keys and lose the
    // player's.
    if (replay_) return problem = "a run is being watched already", false;
    if (record.build != build)
        return problem = "the run was recorded by another version of the game (" + record.build + "; this is " +
                         (build.empty() ? std::string("a build without a version") : build) + ")",
               false;
    if (!record.end) return problem = "the record holds no end of the run", false;
    if (record.first_level < 1 || record.first_level > kLastLevel)
        return problem = "the run starts at a level the game does not have", false;
    // The pass that writes nothing; replay_frame relies on it when it puts the state back without
    // looking at the problem.
    if (!put_back_state(w, record, false, problem)) return false;

    snapshot_ = std::make_unique<Snapshot>();
    if (data::instance)
        *snapshot_ = {data::instance->cash, data::instance->highscore, data::instance->highlevel, {}, false};
    // The keys are added after the assignment above, which replaces the whole snapshot, and before
    // anything of the record is put in their place.
    for (const std::string& key : played_keys()) snapshot_->keys.emplace_back(key, w.prefs().get_int(key));
    snapshot_->prefs_read_only = w.prefs().read_only();
    w.prefs().set_read_only(true);
    w.platform().watching_replay = true;
    if (data::instance) data::instance->cash = record.cash;

    // A run being recorded is dropped here without a file.
    recording_ = false;
    start_new_run(w);
    run_tally::start_over(record.first_level);
    // Cleared after the new run is set up, so that the watched run is not taken for one to record
    // once the watch is over.
    armed = false;
    w.request_load(record.first_level);
    // From here watching() is true and the next frames go to replay_frame, which waits for the
    // scene requested above.
    replay_ = record;
    replay_started_ = false;
    next_change_ = 0;
    replayed_ = {};
    report_ = {};
    ended_at_ = -1;
    return true;
}

void run_recorder::watch_best_run() {
    if (soundManger::instance && soundManger::instance->click) soundManger::instance->click->play();
    std::string problem;
    std::optional<RunRecord> record = read_run_record(world(), best_run_record_path(world()), problem, true);
    // Either step fills the same problem text, and a successful watch keeps its own copy of the
    // record.
    if (record && watch(*record, problem)) return;
    log("cannot watch the best run: " + problem);
    // The player hears what is wrong; the log keeps the details (in brackets).
    show_player_notice(world(), "Cannot watch the best run: " + problem.substr(0, problem.find(" (")));
}

void run_recorder::leave() {
    if (replay_) end_replay(false);
}

bool run_recorder::way_out_pressed() const {
    World& w = const_cast<run_recorder*>(this)->world();
    // Must be read before replay_frame replaces the input, or the recorded presses could end the
    // watch.
    const InputState& live = w.input();
    if (live.went_down[static_cast<int>(Action::Back)] || live.went_down[static_cast<int>(Action::Settings)])
        return true;
    return went_down_on(w, live, "replay_leave");
}

void run_recorder::replay_frame(bool new_scene) {
    World& w = world();
    // Kept first, so that frame_end can hand the devices' input back whichever way this function
    // returns.
    live_ = w.input();
    if (way_out_pressed()) return end_replay(false);
    if (!replay_started_) {
        w.input() = {};  // the player's presses do not reach the menu while the run's scene loads
        if (!new_scene) return;
        replay_started_ = true;
        std::string problem;
        // Put back on the first frame of the scene, the same point at which record_frame captured
        // it, so values changed while the scene loaded do not count.
        restore_state(*replay_, problem);  // checked when the watch began
        if (data::instance) data::instance->cash = replay_->cash;
        base_steps_ = w.time().steps;
        first_frame_ = true;
        last_life_ = datacontroler::life;
        last_scene_ = w.scene_index();
    }
    // Stamp, then events, then the end, as in record_frame, so that both runs note an event in the
    // same way.
    RunStamp stamp = next_stamp();
    note_events(report_.events);
    if (run_tally::over && !report_.end) {
        report_.end = run_end(stamp.steps);
        ended_at_ = w.time().real_time;
        if (!back_to_menu_at_end) return end_replay(true);
    }
    if (report_.end) {
        // The end is shown with no input for the game. The wait is in real time, so the game's
        // time scale does not stretch it.
        w.input() = {};
        if (w.time().real_time - ended_at_ >= kEndShownSeconds) end_replay(true);
        return;
    }
    const std::uint64_t last_input = replay_->input.empty() ? 0 : replay_->input.back().at.steps;
    // With the end at step 3456 and the last input at 3400, the watch stops at the first frame
    // past step 6456.
    if (stamp.steps > std::max(replay_->end->step, last_input) + kStepsPastTheEnd) {
        log("watched run went past its recorded end");
        report_.went_past_end = true;
        return end_replay(false);
    }
    // The edges go and the holds stay: a button recorded as held remains so until a change
    // releases it.
    replayed_.begin_frame();
    int reward = 0;
    // A frame of the run came after as many steps as this one: its input, and at a lower frame
    // rate than the run's, that of every frame of the run before the next step, which this
    // frame is about to take.
    const std::vector<InputChange>& input = replay_->input;
    const bool takes_step = w.frame_takes_step();
    auto due = [&](const InputChange& change) {
        // With changes at 32 and 32/1, a frame stamped 32 that takes a step applies both, since
        // the next frame begins after more steps. If it takes none, 32/1 waits for the following
        // frame.
        return change.at <= stamp || (takes_step && change.at.steps <= stamp.steps);
    };
    // next_change_ moves on past what is applied, so a change is given once, and the loop stops at
    // the first that is not due.
    for (; next_change_ < input.size() && due(input[next_change_]); ++next_change_)
        apply_input_changes(input[next_change_].tokens, replayed_, reward);  // checked when read
    if (reward > 0) pay_reward(reward);
    w.input() = replayed_;
}

// Gives back what the replay borrowed and leaves for the menu (a headless run ends instead).
void run_recorder::end_replay(bool reached_end) {
    World& w = world();
    ReplayReport report = std::move(report_);
    // Leaving while the end is still on screen counts as leaving: the report then holds no end
    // although the run had one.
    if (!reached_end) report.end.reset();
    log(report.end ? "watched run: " + end_text(*report.end) : std::string("watched run left"));
    // The keys go back before the read-only setting does, so this happens under the replay's own
    // setting.
    for (const auto& [key, value] : snapshot_->keys) w.prefs().set_int(key, value);
    w.prefs().set_read_only(snapshot_->prefs_read_only);
    if (data::instance) {
        data::instance->cash = snapshot_->cash;
        data::instance->highscore = snapshot_->highscore;
        data::instance->highlevel = snapshot_->highlevel;
    }
    w.platform().watching_replay = false;
    replay_.reset();
    snapshot_.reset();
    if (live_) {  // the way out's press is the replay's: the menu hears nothing of it
        InputState quiet = *live_;
        quiet.begin_frame();
        w.input() = quiet;
    }
    start_new_run(w);
    run_tally::start_over();
    armed = false;
    w.set_time_scale(1);
    if (back_to_menu_at_end) w.request_load(0);
    // Comes last, when the player's things are back and watching() is false. The report is a local
    // copy, as report_ was moved from.
    if (on_replay_end) on_replay_end(report);
}

// ---- replay_banner, watch_best_run -----------------------------------------------------------

const ClassInfo& replay_banner::klass() {
    static const ClassInfo info =
        ClassBuilder<replay_banner>("replay_banner").field("bar", &replay_banner::bar).build();
    return info;
}

void replay_banner::on_frame() {
    bool shown = run_recorder::instance && run_recorder::instance->watching();
    // Sets the bar on a change alone, not on every frame.
    if (bar->active_self() != shown) bar->set_active(shown);
}

const ClassInfo& watch_best_run::klass() {
    static const ClassInfo info = ClassBuilder<watch_best_run>("watch_best_run")
                                      .field("button", &watch_best_run::button)
                                      .method("watch", &watch_best_run::watch)
                                      .build();
    return info;
}

// Looks once, and just for the file: a record that turns out to be damaged or of another build is
// told when the button is pressed.
void watch_best_run::on_first_tick() { button->set_active(path_exists(best_run_record_path(world()))); }

void watch_best_run::watch() {
    if (run_recorder::instance) run_recorder::instance->watch_best_run();
}

}  // namespace zv
