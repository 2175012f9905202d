// What survives between runs: the main save file, owned by the persistent `data` behaviour,
// and the four preference keys reached through the static class `prefrances`.
// Holds `data` (the save record's owner), `gamedata` and `prefrances` (the preference keys) (the
// names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/components.h"
#include "platform/world.h"
#include "services/save_format.h"

namespace zv {

class PreferenceStore;

// The best level is the count of bridges passed (the run's checkpoint), not a build index: a
// game holds at most 50 bridges ("b1" to "b50"), so no game reaches a best level above it.
inline constexpr int kHighestLevel = 50;

// True for a record that a game can have written: no negative best score and the best level
// of a level that exists. (Cash is never negative in play either; a negative cash is still
// read back as it stands.)
bool is_reachable(const gamedata& record);

// For a save file that exists but cannot be used: moves it aside as NAME.bad-<local time>, so
// that what it holds is never overwritten, and says so in one line on standard error. False
// when it stays where it is (then no new save may replace it).
bool keep_unreadable_save(World& world, const std::string& path, const std::string& problem);

// Tells the player that progress was not saved, and why: a notice, and the not-saving sign
// until a save succeeds.
void tell_not_saved(World& world, const std::string& why);

// Writes a save file. On failure the earlier file stays as it was, a line goes to standard
// error once while `told` stays set, and the player is told in the game at each failed save.
// Nothing is written while the game may not save (another game holds the data folder): the
// player is told so at each save.
void write_save(World& world, const std::string& path, std::span<const std::uint8_t> bytes,
                bool& told);

class data : public Behaviour {
public:
    ZV_CLASS(data)

    // First start: what a player begins with.
    static constexpr int kStartCash = 5;

    static inline Ref<data> instance;

    // Working copies: what the rest of the game reads and changes while it runs. `save`
    // writes them; `load` leaves them alone.
    bool isgamestartedfor_1_time = false;
    int cash = 0;
    int highscore = 0;
    int highlevel = 0;
    bool sound_ON = false;
    bool ADS = false;
    Ref<TextLabel> Highscore;
    Ref<TextLabel> HighLevel;

    void on_create() override;
    void on_first_tick() override;

    // Copies the working values into the record and writes the main save file. A failure keeps
    // the earlier file and is told to the player once.
    void save();
    // Reads the main save file into the record; on any failure the record stays as it was.
    void load();
    // Shows the best score and best level (bound to a control).
    void add_Highscore();

    // The record last read or built at the first start; present after creation.
    const std::optional<gamedata>& record() const { return Data; }

private:
    void MakeSingleton();
    void initializGAMEvariable();
    std::string file_path() const;

    std::optional<gamedata> Data;
    std::string load_problem_;   // why the file that exists could not be taken, else empty
    bool may_write_ = true;      // false: an unreadable file could not be moved aside
    bool told_save_failure_ = false;
};

// The preference keys. Static only: there are no instances. Each setter writes at once; a key
// never written reads as 0.
class prefrances {
public:
    // Its class table lists the key names; it has no create function.
    static const ClassInfo& klass();
    prefrances() = delete;

    static inline std::string Mode_1 = "mode";
    static inline std::string mode_2 = "mode_2";
    static inline std::string level = "level";
    static inline std::string restrat = "restart";

    static void set_mode_1(PreferenceStore& store, int mode);
    static int Get_mode_1(const PreferenceStore& store);
    static void set_mode_2(PreferenceStore& store, int if_ok_1_if_no_0);
    static int Get_mode_2(const PreferenceStore& store);
    static void set_level(PreferenceStore& store, int level_num);
    static int get_level(const PreferenceStore& store);
    static void set_restart_num(PreferenceStore& store, int restarted_num);
    static int get_restart_num(const PreferenceStore& store);
};

}  // namespace zv
