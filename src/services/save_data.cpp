/*
 * Loads, checks and writes the player's main save record and wraps the integer preferences. On
 * creation `data` claims the shared instance and reads the file into `Data`; a usable record is
 * copied to the working fields, otherwise starting values are set and saved. Later `save` packs
 * the working fields into `Data` again and passes the encoded bytes to `write_save`. A file that
 * cannot be used is first moved aside, and `may_write_` remembers whether that worked. The
 * preference functions at the end keep no state beyond their key names.
 */
#include "services/save_data.h"

#include <ctime>
#include <string>

#include "platform/files.h"
#include "platform/local_time.h"
#include "platform/log.h"
#include "platform/player_notice.h"
#include "platform/prefs.h"

namespace zv {

// Both level bounds are inclusive: 50 passes and 51 does not. Cash is not looked at.
bool is_reachable(const gamedata& record) {
    return record.highscore >= 0 && record.highlevel >= 0 && record.highlevel <= kHighestLevel;
}

namespace {

// Without a slash `rfind` gives `npos`, which wraps to 0 when 1 is added, so the whole path is
// returned.
std::string file_name_of(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// "20261223-203512": sorts by time and is valid in any file name.
std::string local_time_tag(std::int64_t seconds) { return local_time_text(seconds, "%Y%m%d-%H%M%S"); }

}  // namespace

// True means that the path is free for a new save, which is why a missing file counts as success
// before any other test.
bool keep_unreadable_save(World& world, const std::string& path, const std::string& problem) {
    if (!path_exists(path)) return true;
    const Platform& platform = world.platform();
    if (platform.watching_replay) return false;  // a watched run touches no file
    if (!platform.can_save) return false;  // another game's folder: touch nothing
    std::int64_t now = platform.clock ? platform.clock() : std::int64_t(std::time(nullptr));
    std::string kept = move_aside(path, "bad-" + local_time_tag(now));
    // An empty name means that the move failed, so the caller must not write over the file.
    if (kept.empty()) {
        notice("save", file_name_of(path) + " " + problem +
                           " and cannot be moved aside; it is left as it is and not saved over");
        return false;
    }
    notice("save", file_name_of(path) + " " + problem + "; kept as " + file_name_of(kept) +
                       ", starting a new save");
    return true;
}

// The notice is shown at each call, while the sign stays up until `write_save` succeeds and takes
// it down.
void tell_not_saved(World& world, const std::string& why) {
    show_player_notice(world, "Cannot save: " + why);
    show_not_saving_sign(world, true);
}

void write_save(World& world, const std::string& path, std::span<const std::uint8_t> bytes,
                bool& told) {
    const Platform& platform = world.platform();
    if (platform.watching_replay) return;  // a watched run changes nothing of the player's
    if (!platform.can_save) return tell_not_saved(world, platform.not_saving_reason);
    make_folders(platform.data_folder);
    if (platform.claim_data_folder && !platform.claim_data_folder()) return;
    // Asked before the write, so that the failure line can say whether an earlier save was there
    // to keep.
    bool had_save = path_exists(path);
    if (write_file_atomically(path, bytes)) {
        show_not_saving_sign(world, false);
        return;
    }
    tell_not_saved(world, "the disk is full or read-only");
    // Limits only the line below; the player has already been told above. The flag belongs to the
    // caller, and a later successful write does not clear it.
    if (told) return;
    told = true;
    notice("save", "cannot write " + path +
                       (had_save ? "; the earlier save is kept" : "; there is no earlier save to keep"));
}

const ClassInfo& data::klass() {
    static const ClassInfo info = ClassBuilder<data>("data")
                                      .class_field("instance", &data::instance)
                                      .field("isgamestartedfor_1_time", &data::isgamestartedfor_1_time)
                                      .field("cash", &data::cash)
                                      .field("highscore", &data::highscore)
                                      .field("highlevel", &data::highlevel)
                                      .field("sound_ON", &data::sound_ON)
                                      .field("ADS", &data::ADS)
                                      .field("Highscore", &data::Highscore)
                                      .field("HighLevel", &data::HighLevel)
                                      .method("save", &data::save)
                                      .method("load", &data::load)
                                      .method("add_Highscore", &data::add_Highscore)
                                      .build();
    return info;
}

// The working fields are filled here, at creation, so they are ready when the first tick puts them
// into the labels.
void data::on_create() {
    MakeSingleton();
    initializGAMEvariable();
}

// The labels belong to the scene that made this store, which may have gone before its first
// tick (a scene load behind a full-screen advert); the store lives on without them.
void data::on_first_tick() {
    if (HighLevel) HighLevel->text = std::to_string(highlevel);
    if (Highscore) Highscore->text = std::to_string(highscore);
}

// Adds nothing to the score: it copies the working values into the labels again, which is needed
// after they change because the first tick fills them only once.
void data::add_Highscore() {
    if (Highscore) Highscore->text = std::to_string(highscore);
    if (HighLevel) HighLevel->text = std::to_string(highlevel);
}

// The newest `data` takes over the slot, without a test.
void data::MakeSingleton() { world().claim_instance(instance, *this, InstanceRule::PersistentNewestWins); }

void data::initializGAMEvariable() {
    // Leaves `Data` empty when there is no usable file; `load_problem_` then tells a file that was
    // refused from one that is simply not there.
    load();
    if (!Data && !load_problem_.empty())
        may_write_ = keep_unreadable_save(world(), file_path(), load_problem_);
    // A record marked as never started makes a first start; what it holds is kept aside first.
    if (Data && Data->isgamestartedfor_1_time)
        may_write_ = keep_unreadable_save(world(), file_path(), "is marked as never started");
    // No record counts as a first start, so the other branch can rely on `Data` being present.
    isgamestartedfor_1_time = Data ? Data->isgamestartedfor_1_time : true;
    if (isgamestartedfor_1_time) {
        log(" first time playing");
        // Cleared before the record is built, so that the saved file makes the next run take the
        // other branch.
        isgamestartedfor_1_time = false;
        highlevel = 0;
        sound_ON = true;
        ADS = true;
        cash = kStartCash;
        highscore = 0;
        Data = gamedata{isgamestartedfor_1_time, cash, highscore, highlevel, sound_ON, ADS};
        save();
        load();
    } else {
        log(" 2  time playing");
        isgamestartedfor_1_time = Data->isgamestartedfor_1_time;
        cash = Data->cash;
        highscore = Data->highscore;
        highlevel = Data->highlevel;
        sound_ON = Data->sound_ON;
        ADS = Data->ADS;
    }
}

// Plain concatenation, as the file names carry their own separator.
std::string data::file_path() const {
    return world().platform().data_folder + std::string(gamedata_file_name);
}

void data::save() {
    // The record is refreshed before the checks, so it matches the working fields even when
    // nothing can be written.
    Data = gamedata{isgamestartedfor_1_time, cash, highscore, highlevel, sound_ON, ADS};
    // may_write_ is false too in another game's folder, which write_save tells as such.
    if (may_write_ || !world().platform().can_save) write_save(world(), file_path(), encode(*Data), told_save_failure_);
    else tell_not_saved(world(), "the damaged save could not be moved aside");
}

// Updates only `Data` and `load_problem_`; the working fields keep their values until someone
// copies them over.
void data::load() {
    auto read = load_gamedata_file(file_path(), &load_problem_);
    // The file decoded well here, so the reason has to be set by hand. A best level of 51, for
    // example, is refused like a damaged file, and the reason quotes both numbers.
    if (read && !is_reachable(*read)) {
        load_problem_ = "holds values no game reaches (best score " + std::to_string(read->highscore) +
                        ", best level " + std::to_string(read->highlevel) + ")";
        read.reset();
    }
    if (read) Data = *read;
}

// ---- prefrances ------------------------------------------------------------------------

const ClassInfo& prefrances::klass() {
    static const ClassInfo info = ClassBuilder<prefrances>("prefrances")
                                      .class_field("Mode_1", &prefrances::Mode_1)
                                      .class_field("mode_2", &prefrances::mode_2)
                                      .class_field("level", &prefrances::level)
                                      .class_field("restrat", &prefrances::restrat)
                                      .build();
    return info;
}

// Setter and getter share one key string, so the two stay in step if the key is changed. The store
// is the caller's, and the value is passed on unchecked.
void prefrances::set_mode_1(PreferenceStore& store, int mode) { store.set_int(Mode_1, mode); }
int prefrances::Get_mode_1(const PreferenceStore& store) { return store.get_int(Mode_1); }

// Stored as a plain integer: the parameter name asks for 1 or 0, but nothing here enforces it.
void prefrances::set_mode_2(PreferenceStore& store, int if_ok_1_if_no_0) {
    store.set_int(mode_2, if_ok_1_if_no_0);
}
int prefrances::Get_mode_2(const PreferenceStore& store) { return store.get_int(mode_2); }

void prefrances::set_level(PreferenceStore& store, int level_num) { store.set_int(level, level_num); }
int prefrances::get_level(const PreferenceStore& store) { return store.get_int(level); }

void prefrances::set_restart_num(PreferenceStore& store, int restarted_num) {
    store.set_int(restrat, restarted_num);
}
int prefrances::get_restart_num(const PreferenceStore& store) { return store.get_int(restrat); }

}  // namespace zv
