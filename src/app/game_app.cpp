/*
 * Builds the parts of one run in dependency order and owns them until the end. start() finds the
 * game's files, locks the data folder, reads settings, opens audio, and then creates the world on
 * a Platform that points at those parts; adverts are attached last. enter() needs a successful
 * start(), since it uses the scene list and the world. While the game runs, the stores ask
 * claim_data_folder() before writing, and it can turn saving off for the rest of the run; changed
 * settings flow back through the keep_ methods.
 */
#include "app/game_app.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "backends/local/local_ads.h"
#include "backends/local/local_notifications.h"
#include "backends/openal/openal_audio.h"
#include "game_registry.h"
#include "engine/user_folders.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/player_notice.h"

namespace zv {

namespace {

// With the error_code overload a folder that can't be examined counts as no game root instead of
// throwing.
bool is_game_root(const std::filesystem::path& folder) {
    std::error_code ignored;
    return std::filesystem::exists(folder / "scenes" / "index.json", ignored);
}

// FNV-1a, 64 bits: a record needs to tell scenes apart, not to withstand an attacker.
void fnv1a(std::uint64_t& hash, const void* bytes, std::size_t count) {
    // The hash is carried in and out by reference, so several calls act as one over the joined
    // bytes. The multiplication wraps modulo 2^64, which is well defined for unsigned numbers.
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= static_cast<const std::uint8_t*>(bytes)[i];
        hash *= 1099511628211ull;
    }
}

// The game's version and a hash of every scene file (their names and bytes, in name order):
// a recorded run replays the same only on the same rules and the same rivers.
std::string build_id(const std::string& scenes_folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(scenes_folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->path().extension() == ".json")
            files.push_back(std::filesystem::relative(it->path(), scenes_folder, error).generic_string());
    // Directory iteration has no set order, so without the sort the same scenes could give
    // different ids on two machines. The names are relative with forward slashes for the same
    // reason.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string& name : files) {
        // The extra byte is the string's closing null. It parts the name from the contents, so
        // name "a" with bytes "bc" doesn't hash like name "ab" with byte "c".
        fnv1a(hash, name.data(), name.size() + 1);
        if (auto bytes = read_file(scenes_folder + "/" + name)) fnv1a(hash, bytes->data(), bytes->size());
    }
    // Sixteen hex digits, padded with zeros, and the closing null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(ZORVATEL_VERSION) + " scenes " + text;
}

}  // namespace

// ZORVATEL_ROOT wins without a check, and the source folder is the unchecked last resort; the
// places between must hold scenes/index.json. A wrong root therefore shows up when start() loads
// the scene list.
std::string find_game_root() {
    if (std::string root = environment_variable("ZORVATEL_ROOT"); !root.empty()) return root;
    // A Windows folder (or zip) holds the program beside its scenes and assets.
    std::filesystem::path program = program_folder();
    if (is_game_root(program)) return program.string();
    // A program in /opt/game/bin looks in /opt/game/share/zorvatel.
    auto installed = program.parent_path() / "share" / "zorvatel";
    if (is_game_root(installed)) return installed.string();
    if (is_game_root(ZORVATEL_INSTALL_DATA_DIR)) return ZORVATEL_INSTALL_DATA_DIR;
    return ZORVATEL_SOURCE_DIR;
}

// Defined here, like the destructor, because the header only declares the advert and notification
// classes, and a unique_ptr needs the full type to delete its object.
GameApp::GameApp() = default;

GameApp::~GameApp() {
    world_.reset();  // objects release their voices and adverts before those services go
}

// Each error return comes before world_ is made, so after an error text world(), saving() and the
// other methods that use it must not be called.
std::string GameApp::start(const GameSetup& setup, void (*register_more)(ClassRegistry&)) {
    root_ = find_game_root();
    data_folder_ = setup.data_dir.empty() ? default_data_folder() : setup.data_dir;
    if (!make_folders(data_folder_)) return "cannot create the data folder " + data_folder_;
    std::string lock_problem, lock_set_aside;
    // Two failures are told apart by lock_problem: empty means another game holds the folder, text
    // means locking itself failed. Either way the game goes on, without saving.
    bool saving = folder_lock_.acquire(data_folder_, &lock_problem, &lock_set_aside);
    if (!lock_set_aside.empty()) notice("save", lock_set_aside);
    if (!saving && lock_problem.empty())
        notice("save", "the data folder " + data_folder_ +
                           " is in use by another game; this one runs without saving");
    else if (!saving)
        notice("save", "cannot lock the data folder (" + lock_problem + "); this game runs without saving");
    log_file_ = setup.log_file;
    if (!setup.log_file.empty() && !log_.open_file(setup.log_file))
        return "cannot write the log file " + setup.log_file;

    std::string error;
    auto catalog = load_scene_catalog(root_ + "/scenes/index.json", error);
    if (!catalog) return error;
    catalog_ = std::move(*catalog);

    // Headless runs leave settings_path_ empty, which later stops the keep_ methods from writing a
    // file.
    if (!setup.headless) {
        std::string problem;
        settings_path_ = default_config_folder() + "/settings.json";
        settings_ = load_settings(settings_path_, problem);
        if (!problem.empty()) notice("settings", problem);
    }
    prefs_ = std::make_unique<PreferenceStore>(data_folder_ + "/preferences.json", !saving);
    if (setup.headless) {
        // Faster than real time, in step with the frames; silence if even that fails.
        auto loopback = make_loopback_audio_device();
        // Taken before the move below empties the unique_ptr. It stays null when the silent device
        // is used, so callers of loopback() must check it.
        loopback_ = loopback.get();
        audio_ = loopback ? std::move(loopback) : make_silent_audio_device();
    } else {
        audio_ = make_openal_audio_device();
    }

    register_game_classes(classes_);
    if (register_more) register_more(classes_);
    // The pointers set here aim at members of this object, and the callbacks capture this, so both
    // must outlive the world. Once the world exists, changes are made through world_->platform().
    Platform platform;
    platform.audio = audio_.get();
    platform.log = &log_;
    platform.prefs = prefs_.get();
    platform.data_folder = data_folder_;
    platform.can_save = saving;
    platform.assets_folder = root_ + "/assets";
    platform.music_volume = settings_.music_volume;
    platform.effects_volume = settings_.effects_volume;
    platform.sound_on = settings_.sound;
    platform.adverts = settings_.adverts;
    platform.fullscreen = settings_.fullscreen;
    platform.flash_and_shake = settings_.flash_and_shake;
    platform.larger_text = settings_.larger_text;
    platform.settings_changed = [this] { keep_player_settings(); };
    platform.clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    platform.build_id = build_id(root_ + "/scenes");
    notifications_ = std::make_unique<LocalNotificationService>(data_folder_, platform.clock);
    notifications_->set_read_only(!saving);
    platform.notifications = notifications_.get();
    world_ = std::make_unique<World>(classes_, platform);
    world_->set_scenes(&catalog_, &loader_);
    world_->platform().not_saving_reason =
        lock_problem.empty() ? "another game is using this save" : "the data folder cannot be written";
    world_->platform().claim_data_folder = [this] { return claim_data_folder(); };
    // The guards can only be set now, because claim_data_folder() reads the world's platform. From
    // here a write by either store first confirms the lock.
    prefs_->set_write_guard([this] { return claim_data_folder(); });
    notifications_->set_write_guard([this] { return claim_data_folder(); });
    if (!saving) {
        show_player_notice(*world_, lock_problem.empty() ? "Another game is using this save: nothing is saved"
                                                         : "Cannot save: the data folder cannot be written");
        show_not_saving_sign(*world_, true);
    }

    LocalAdOptions ad_options = local_ad_options(read_ad_settings(data_folder_));
    // Adverts need both the data folder's advert settings and the player's own switch; either one
    // turns them off.
    ad_options.enabled = ad_options.enabled && settings_.adverts;
    ads_ = std::make_unique<LocalAdSdk>(ad_options);
    ads_->attach(*world_);
    banners_ = std::make_unique<LocalBannerService>(ad_options);
    banners_->attach(*world_);
    return {};
}

bool GameApp::claim_data_folder() {
    Platform& platform = world_->platform();
    // Once saving has stopped, it stays stopped for this run, and the notices below are given only
    // once.
    if (!platform.can_save) return false;
    if (folder_lock_.holds_lock_in(data_folder_)) return true;
    // The folder was removed or moved while the game ran: make it again and lock it again
    // before writing, unless another game was quicker.
    std::string problem;
    // After a failed acquire, an empty problem again means that another game has the lock; a
    // failed make_folders fills problem itself, so the two cases part below.
    if (!make_folders(data_folder_)) problem = "it cannot be made again";
    else if (folder_lock_.acquire(data_folder_, &problem)) return true;
    // Both stores go read-only together, whichever one asked. This can run inside a store's own
    // write guard, so set_read_only() must not write through that guard.
    platform.can_save = false;
    prefs_->set_read_only(true);
    notifications_->set_read_only(true);
    if (problem.empty()) {
        platform.not_saving_reason = "another game is using this save";
        notice("save", "the data folder " + data_folder_ +
                           " was made again by another game, which now holds it; this one saves nothing more");
    } else {
        platform.not_saving_reason = "the data folder cannot be written";
        notice("save", "the data folder " + data_folder_ + " is gone and cannot be locked again (" + problem +
                           "); this game saves nothing more");
    }
    show_player_notice(*world_, "Cannot save: " + platform.not_saving_reason);
    show_not_saving_sign(*world_, true);
    return false;
}

std::string GameApp::close_log() {
    // Without a --log file the first test ends the expression, and nothing is closed.
    if (log_file_.empty() || log_.close_file()) return {};
    return "cannot write the log file " + log_file_ + ": some of its lines are lost (is the disk full?)";
}

void GameApp::keep_player_settings() {
    const Platform& p = world_->platform();
    if (p.watching_replay) return;  // a watched run's settings are not the player's
    bool adverts_allowed = local_ad_options(read_ad_settings(data_folder_)).enabled;
    // Must come before the copies below: once settings_.adverts is overwritten the two are equal
    // and a change would go unnoticed. The advert file is read again so that the player's switch
    // can't turn on what that file turns off.
    if (p.adverts != settings_.adverts) ads_->set_enabled(adverts_allowed && p.adverts);
    settings_.music_volume = p.music_volume;
    settings_.effects_volume = p.effects_volume;
    settings_.sound = p.sound_on;
    settings_.adverts = p.adverts;
    settings_.fullscreen = p.fullscreen;
    settings_.flash_and_shake = p.flash_and_shake;
    settings_.larger_text = p.larger_text;
    if (!settings_path_.empty() && !save_settings(settings_path_, settings_))
        notice("settings", "cannot write " + settings_path_);
}

// Takes effect in settings_ even when there is no file to write. Assigning replaces whatever the
// control had before, and kinds other than Key go to the pad buttons.
void GameApp::keep_binding(const std::string& control, BindingKind kind, const std::string& name) {
    (kind == BindingKind::Key ? settings_.keys : settings_.pad_buttons)[control] = {name};
    if (!settings_path_.empty() && !save_settings(settings_path_, settings_))
        notice("settings", "cannot write " + settings_path_);
}

std::string GameApp::enter(const std::string& scene) {
    int index = 0;
    if (!scene.empty()) {
        // The name is tried first, so a scene actually named "2" wins over build index 2.
        // Otherwise "0012" means index 12, while "12345" is too long for an index and gives the
        // error.
        const SceneEntry* entry = catalog_.find(scene);
        // A build index: a few digits, so the number always fits.
        bool digits = scene.size() <= 4 &&
                      std::all_of(scene.begin(), scene.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!entry && digits) entry = catalog_.find(std::stoi(scene));
        if (!entry) return "no scene \"" + scene + "\"";
        index = entry->index;
    }
    // The menu is loaded even when another scene is wanted; an unknown scene has already returned,
    // before anything was loaded.
    std::string error = world_->load_now(0);
    if (!error.empty() || index == 0) return error;
    // One frame in the menu creates what it makes persistent, as a player passing through it.
    world_->step(0);
    return world_->load_now(index);
}

}  // namespace zv
