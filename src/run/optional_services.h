// Sounds and adverts are services the flight can do without: with no sound manager, named
// sound table or advertising object in the loaded scenes (a flight scene started on its own,
// a build without adverts) the aircraft still dies, respawns and changes level, silently and
// without adverts, instead of stopping halfway through.
#pragma once

#include <string>

#include "platform/world.h"
#include "services/adverts.h"
#include "services/named_sounds.h"
#include "services/sound_manager.h"

namespace zv {

// One of the sound manager's six sources, or nullptr when there is no sound manager.
inline AudioSource* sound_manager_source(Ref<AudioSource> soundManger::*source) {
    soundManger* sounds = soundManger::instance.get();
    return sounds ? (sounds->*source).get() : nullptr;
}

inline void play_source(Ref<AudioSource> soundManger::*source) {
    if (AudioSource* found = sound_manager_source(source)) found->play();
}

inline void stop_source(Ref<AudioSource> soundManger::*source) {
    if (AudioSource* found = sound_manager_source(source)) found->stop();
}

// Plays a sound of the scene's named sound table, if the scene has one.
inline void play_named_sound(const World& world, const std::string& name) {
    if (auto* table = world.find<AudioManager>()) table->play(name);
}

// The same, panned to where `where` shows on the screen.
inline void play_named_sound_at(const World& world, const std::string& name, Vec3 where) {
    if (auto* table = world.find<AudioManager>()) table->play_at(name, where);
}

// The shared advertising behaviour, or nullptr.
inline ADS* adverts() { return ADS::instance.get(); }

}  // namespace zv
