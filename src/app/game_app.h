// Everything one run of the game needs, set up once: the class registry, the data folder and
// its preference store, the debug log, the audio device, the scene list and the world.
#pragma once

#include <memory>
#include <string>

#include "app/settings.h"
#include "engine/folder_lock.h"
#include "engine/scene_loader.h"
#include "platform/audio.h"
#include "platform/class_info.h"
#include "platform/key_chooser.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace zv {

class LoopbackAudio;
class LocalAdSdk;
class LocalBannerService;
class LocalNotificationService;

// The folder holding scenes/index.json and assets/: $ZORVATEL_ROOT, else the installed data
// folder next to the program, else the source tree it was built from.
std::string find_game_root();

struct GameSetup {
    std::string data_dir;  // empty: the default data folder
    std::string log_file;
    bool headless = false;
};

class GameApp {
public:
    // Empty error on success.
    std::string start(const GameSetup& setup, void (*register_more)(ClassRegistry&) = nullptr);
    // Loads the menu scene, then, unless it is the menu, the scene `scene` (index or name) as
    // if the player came from the menu. Empty error on success.
    std::string enter(const std::string& scene);

    World& world() { return *world_; }
    LoopbackAudio* loopback() { return loopback_; }
    AudioDevice& audio() { return *audio_; }
    const std::string& data_folder() const { return data_folder_; }
    // False when another game held the data folder at the start: this one saves nothing.
    bool saving() const { return world_->platform().can_save; }
    // The player's settings (defaults in headless runs, which never read the settings file).
    const PlayerSettings& settings() const { return settings_; }
    // Takes the settings the game changed (the settings menu, the window's full-screen keys)
    // into effect and into the settings file (not in headless runs).
    void keep_player_settings();
    // Closes the --log file at the end of a run: an error when some line could not be written
    // to it (a full disk), else empty.
    std::string close_log();
    // A key or pad button chosen in the game for a control: its only one from now on, in the
    // settings file.
    void keep_binding(const std::string& control, BindingKind kind, const std::string& name);

    GameApp();
    ~GameApp();

private:
    // Before each write to the data folder: true while this game holds the folder's lock,
    // taking it again when the folder was made anew; false (and saving stops, told once)
    // when another game holds it now.
    bool claim_data_folder();

    ClassRegistry classes_;
    DebugLog log_;
    std::string log_file_;
    std::string root_;
    std::string data_folder_;
    FolderLock folder_lock_;  // held while this game writes the data folder
    PlayerSettings settings_;
    std::string settings_path_;  // empty: headless, never written
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<AudioDevice> audio_;
    LoopbackAudio* loopback_ = nullptr;
    SceneCatalog catalog_;
    SceneLoader loader_;
    // The local stand-ins for the phone's advertising and notification services; they outlive
    // the world, which points at them.
    std::unique_ptr<LocalAdSdk> ads_;
    std::unique_ptr<LocalBannerService> banners_;
    std::unique_ptr<LocalNotificationService> notifications_;
    std::unique_ptr<World> world_;
};

}  // namespace zv
