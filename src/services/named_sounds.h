// The named sound table: sounds that any behaviour plays, silences or loops by name. The
// first entry whose name matches is the one used.
// Holds `AudioManager`, the named sound table (the names are the game's own: see "Names" in
// scenes/README.md).
#pragma once

#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

// How far across the main camera's view `where` shows: -1 at its left edge, 1 at its right,
// clamped; 0 without a camera.
float screen_pan(const World& world, Vec3 where);

// One entry of the table, set in the scene (all but `source`, which is made on creation).
struct sound {
    std::string name;
    std::string clip;
    float volume = 1;
    float pitch = 1;
    Ref<AudioSource> source;
    bool loop = false;
    bool play_on_Awake = false;
    bool mute = false;
};

// A scene entry is an object: {"name": "fire", "clip": "sounds/fire.wav", "volume": 0.8, ...},
// printed as its name.
template <>
struct FieldTypeOf<sound> {
    static const FieldType& get();
};

class AudioManager : public Behaviour {
public:
    ZV_CLASS(AudioManager)

    std::vector<sound> sounds;

    // Makes one audio source per entry on this object, set from the entry.
    void on_create() override;

    // Each acts on the source of the first entry named `name`; an unknown name does nothing.
    void play(const std::string& name);
    // Plays it panned to where `where` shows across the main camera's view (`play` plays it
    // centred): an explosion on the left sounds from the left.
    void play_at(const std::string& name, Vec3 where);
    void mute(const std::string& name);    // volume 0; a playing source goes on silently
    void Unmute(const std::string& name);  // volume 1, whatever the entry's volume
    void loop(const std::string& name);
    void Unloop(const std::string& name);  // a playing source stops at the end of its clip

    // The AudioManager of the loaded scene (the first the engine finds). Throws
    // MissingReference when there is none, which the world reports for the calling callback.
    static AudioManager& of(const World& world);

    // The source of the first entry named `name`, or nullptr (to stop or inspect it).
    AudioSource* source_named(const std::string& name);
};

}  // namespace zv
