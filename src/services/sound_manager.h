// The sound manager: a persistent object holding the game's six fixed audio sources, and the
// owner of the sound save file.
// Holds `soundManger`, the sound manager (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include <optional>
#include <string>

#include "platform/components.h"
#include "platform/world.h"
#include "services/save_format.h"

namespace zv {

class soundManger : public Behaviour {
public:
    ZV_CLASS(soundManger)

    static inline Ref<soundManger> instance;

    bool soundon = false;
    bool isgamestartedfor_1_time = false;
    // The first six audio sources of the object, in the order it carries them.
    Ref<AudioSource> bgMusic;
    Ref<AudioSource> shoot;
    Ref<AudioSource> die;
    Ref<AudioSource> fuel;
    Ref<AudioSource> fule_low;
    Ref<AudioSource> click;

    void on_create() override;

    // Copies the two working flags into the record and writes the sound save file. With no
    // record held yet it writes nothing, so an existing file is never replaced by blanks.
    void save();
    // Reads the sound save file into the record; on any failure the record stays as it was.
    void load();

    const std::optional<soundsavedata>& record() const { return data0; }

private:
    // False when this object was a duplicate and removes itself.
    bool MakeSingleton();
    void take_sources();
    void rest();
    void initializGAMEvariable();
    std::string file_path() const;

    std::optional<soundsavedata> data0;
    std::string load_problem_;  // why the file that exists could not be taken, else empty
    bool may_write_ = true;     // false: an unreadable file could not be moved aside
    bool told_save_failure_ = false;
};

}  // namespace zv
