#include "services/place_music.h"

#include "services/sound_manager.h"

namespace zv {

const ClassInfo& place_music::klass() {
    static const ClassInfo info = ClassBuilder<place_music>("place_music").field("clip", &place_music::clip).build();
    return info;
}

void place_music::on_first_tick() {
    if (!soundManger::instance || clip.empty()) return;
    AudioSource* music = soundManger::instance->bgMusic.get();
    if (!music || music->clip == clip) return;
    // A track of another place: the same source plays the new clip from its start, so volume,
    // mute and the player's music setting carry over.
    bool playing = music->is_playing();
    music->stop();
    music->clip = clip;
    if (playing) music->play();
}

}  // namespace zv
