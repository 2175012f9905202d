/*
 * Turns a scene-filled table of sounds into audio sources and plays, silences or loops them by
 * name. On creation each entry gets a source of its own, set from the entry, and keeps a reference
 * to it. Later calls find the entry by name and change that source alone, so the entry's volume
 * and loop values stay as they were.
 */
#include "services/named_sounds.h"

#include <algorithm>
#include <cmath>

namespace zv {

const FieldType& FieldTypeOf<sound>::get() {
    static const FieldType type = RecordBuilder<sound>("sound entry")
                                      .member("name", &sound::name)
                                      .member("clip", &sound::clip)
                                      .member("volume", &sound::volume)
                                      .member("pitch", &sound::pitch)
                                      .member("loop", &sound::loop)
                                      .member("play_on_Awake", &sound::play_on_Awake)
                                      .member("mute", &sound::mute)
                                      .label("name")
                                      .build();
    return type;
}

const ClassInfo& AudioManager::klass() {
    static const ClassInfo info = ClassBuilder<AudioManager>("AudioManager")
                                      .field("sounds", &AudioManager::sounds)
                                      .build();
    return info;
}

void AudioManager::on_create() {
    for (sound& entry : sounds) {
        AudioSource& source = object().add<AudioSource>();
        entry.source = &source;
        source.clip = entry.clip;
        source.name = entry.name;
        source.volume = entry.volume;
        source.pitch = entry.pitch;
        source.loop = entry.loop;
        source.play_on_awake = entry.play_on_Awake;
        source.mute = entry.mute;
    }
}

AudioSource* AudioManager::source_named(const std::string& name) {
    for (sound& entry : sounds)
        if (entry.name == name) return entry.source.get();
    return nullptr;
}

// Takes the camera's size as half the view's height, so size times the reference width over height
// is half its width. With centre 2 and half width 8, x = 6 gives (6 - 2) / 8 = 0.5, and x = 20
// gives 2.25, clamped to 1.
float screen_pan(const World& world, Vec3 where) {
    const Camera* camera = world.main_camera();
    // The negated test refuses a NaN size along with zero and negative ones.
    if (!camera || !(camera->size > 0)) return 0;
    float centre = camera->object().position().x + camera->offset.x;
    float half_width = camera->size * static_cast<float>(kReferenceWidth) / static_cast<float>(kReferenceHeight);
    float pan = (where.x - centre) / half_width;
    // std::clamp would let a NaN through, so a result that is not finite becomes the centre.
    return std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
}

void AudioManager::play(const std::string& name) {
    if (AudioSource* source = source_named(name)) {
        // An earlier play_at leaves its pan on the source, so it is reset here.
        source->pan = 0;
        source->play();
    }
}

void AudioManager::play_at(const std::string& name, Vec3 where) {
    if (AudioSource* source = source_named(name)) {
        source->pan = screen_pan(world(), where);
        source->play();
    }
}

void AudioManager::mute(const std::string& name) {
    // Works through the volume; the source's mute flag is left alone.
    if (AudioSource* source = source_named(name)) source->volume = 0;
}

void AudioManager::Unmute(const std::string& name) {
    if (AudioSource* source = source_named(name)) source->volume = 1;
}

void AudioManager::loop(const std::string& name) {
    if (AudioSource* source = source_named(name)) source->loop = true;
}

void AudioManager::Unloop(const std::string& name) {
    if (AudioSource* source = source_named(name)) source->loop = false;
}

AudioManager& AudioManager::of(const World& world) {
    AudioManager* found = world.find<AudioManager>();
    if (!found) throw MissingReference("no AudioManager in the loaded scene");
    return *found;
}

}  // namespace zv
