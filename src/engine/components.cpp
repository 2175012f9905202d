/*
 * Describes the engine's component classes by field name, and carries out what the stick and the
 * audio source do. Each klass() builds its description on the first call and returns the same
 * object afterwards; register_engine_classes() hands them all to a registry. An audio source owns
 * at most one device voice, made by its first play(). Its public settings reach that voice only
 * through sync(), which play() runs before it starts the clip.
 */
#include "platform/components.h"

#include <algorithm>

#include "engine/tile_layer.h"
#include "platform/world.h"

namespace zv {

// The static local is built once and lives until the program ends, so references and pointers to
// it stay valid. The other klass() methods work the same way. A member left out of the chain is
// not part of the description.
const ClassInfo& SpriteRenderer::klass() {
    static const ClassInfo info = ClassBuilder<SpriteRenderer>("SpriteRenderer")
                                      .field("sprite", &SpriteRenderer::sprite)
                                      .field("color", &SpriteRenderer::color)
                                      .field("size", &SpriteRenderer::size)
                                      .field("order", &SpriteRenderer::order)
                                      .field("tile", &SpriteRenderer::tile)
                                      .build();
    return info;
}

// The described names carry no trailing underscore, unlike the members behind them, so a member
// can be renamed without changing the name others look up.
const ClassInfo& BoxCollider::klass() {
    static const ClassInfo info = ClassBuilder<BoxCollider>("BoxCollider")
                                      .field("trigger", &BoxCollider::trigger_)
                                      .field("size", &BoxCollider::size_)
                                      .field("offset", &BoxCollider::offset_)
                                      .field("category", &BoxCollider::category_)
                                      .field("mask", &BoxCollider::mask_)
                                      .build();
    return info;
}

const ClassInfo& RigidBody::klass() {
    static const ClassInfo info = ClassBuilder<RigidBody>("RigidBody")
                                      .field("velocity", &RigidBody::velocity)
                                      .field("mass", &RigidBody::mass)
                                      .build();
    return info;
}

const ClassInfo& Image::klass() {
    static const ClassInfo info = ClassBuilder<Image>("Image")
                                      .field("sprite", &Image::sprite)
                                      .field("color", &Image::color)
                                      .field("fill_amount", &Image::fill_amount)
                                      .field("vertical", &Image::vertical)
                                      .field("order", &Image::order)
                                      .build();
    return info;
}

const ClassInfo& TextLabel::klass() {
    static const ClassInfo info = ClassBuilder<TextLabel>("TextLabel")
                                      .field("text", &TextLabel::text)
                                      .field("color", &TextLabel::color)
                                      .field("font_size", &TextLabel::font_size)
                                      .field("align", &TextLabel::align)
                                      .field("order", &TextLabel::order)
                                      .field("world", &TextLabel::world)
                                      .build();
    return info;
}

const ClassInfo& Button::klass() {
    static const ClassInfo info = ClassBuilder<Button>("Button")
                                      .field("interactive", &Button::interactive)
                                      .field("on_click", &Button::on_click)
                                      .field("on_press", &Button::on_press)
                                      .field("on_release", &Button::on_release)
                                      .field("action", &Button::action)
                                      .field("label", &Button::label)
                                      .field("focus", &Button::focus)
                                      .field("back", &Button::back)
                                      .build();
    return info;
}

// No fields: the drag state that horizontal() and vertical() read is not described.
const ClassInfo& Stick::klass() {
    static const ClassInfo info = ClassBuilder<Stick>("Stick").build();
    return info;
}

// A drag replaces the input's stick axes entirely; the two are not added. The result stays within
// -1 to 1, so a drag of 1.4 reads as 1.
float Stick::horizontal() const {
    float value = dragging ? drag.x : object().world().input().stick_axes.x;
    return std::clamp(value, -1.0f, 1.0f);
}

// Chooses its source as horizontal() does, so both axes come from the drag or both from the input.
float Stick::vertical() const {
    float value = dragging ? drag.y : object().world().input().stick_axes.y;
    return std::clamp(value, -1.0f, 1.0f);
}

const ClassInfo& AudioSource::klass() {
    static const ClassInfo info = ClassBuilder<AudioSource>("AudioSource")
                                      .field("clip", &AudioSource::clip)
                                      .field("volume", &AudioSource::volume)
                                      .field("pitch", &AudioSource::pitch)
                                      .field("loop", &AudioSource::loop)
                                      .field("mute", &AudioSource::mute)
                                      .field("play_on_awake", &AudioSource::play_on_awake)
                                      .field("music", &AudioSource::music)
                                      .field("pan", &AudioSource::pan)
                                      .build();
    return info;
}

// The device is reached through the object and its world, so both must still exist here if a voice
// was made. A source that never played touches neither.
AudioSource::~AudioSource() {
    if (voice_ >= 0) device()->destroy_voice(voice_);
}

AudioDevice* AudioSource::device() const { return &object().world().audio(); }

// Makes the voice if needed, loads the clip if its name changed, passes on the settings and then
// starts. Calling it again reuses the voice.
void AudioSource::play() {
    AudioDevice* audio = device();
    if (voice_ < 0) voice_ = audio->create_voice();
    // The name is remembered even when loading gave -1, so a missing file is not tried again until
    // clip changes.
    if (loaded_clip_ != clip) {
        const std::string& assets = object().world().platform().assets_folder;
        // Folder "assets" and clip "a.ogg" give "assets/a.ogg"; without a folder the clip's name
        // is the whole path. An empty name never reaches the device.
        clip_id_ = clip.empty() ? -1 : audio->load_clip(assets.empty() ? clip : assets + "/" + clip);
        loaded_clip_ = clip;
    }
    // Must come before the start: the silent device looks at the loop flag at the moment of
    // play(), so a repeating clip whose flag arrived later would count as ended.
    sync();
    if (clip_id_ >= 0) audio->play(voice_, clip_id_);
}

// The voice is kept for the next play(); before the first one there is nothing to stop.
void AudioSource::stop() {
    if (voice_ >= 0) device()->stop(voice_);
}

bool AudioSource::is_playing() const { return voice_ >= 0 && device()->is_playing(voice_); }

// Copies the current settings to the voice. A change to volume, mute or loop after play() has no
// effect on the device until this runs again.
void AudioSource::sync() {
    if (voice_ < 0) return;
    AudioDevice* audio = device();
    const Platform& platform = object().world().platform();
    // Sound switched off wins over both volumes. It only makes the voice mute; the clip is not
    // stopped.
    float master = !platform.sound_on ? 0.0f : music ? platform.music_volume : platform.effects_volume;
    // Both factors are limited before they are multiplied: volume 0.5 with master 0.6 gives 0.3,
    // and volume 1.5 counts as 1, so it cannot make up for a low master.
    audio->set_volume(voice_, mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::clamp(master, 0.0f, 1.0f));
    audio->set_pitch(voice_, pitch);
    // On the silent device, clearing the flag also ends a voice that was playing.
    audio->set_loop(voice_, loop);
    audio->set_pan(voice_, pan);
}

const ClassInfo& Animator::klass() {
    static const ClassInfo info = ClassBuilder<Animator>("Animator").build();
    return info;
}

const ClassInfo& Camera::klass() {
    static const ClassInfo info = ClassBuilder<Camera>("Camera")
                                      .field("size", &Camera::size)
                                      .field("background", &Camera::background)
                                      .field("offset", &Camera::offset)
                                      .build();
    return info;
}

const ClassInfo& UiRect::klass() {
    static const ClassInfo info = ClassBuilder<UiRect>("UiRect")
                                      .field("size", &UiRect::size)
                                      .field("blocks_pointer", &UiRect::blocks_pointer)
                                      .field("modal", &UiRect::modal)
                                      .build();
    return info;
}

// The list is written out by hand: a new engine component has to be added here, or this function
// will not register it.
void register_engine_classes(ClassRegistry& registry) {
    for (const ClassInfo* info :
         {&SpriteRenderer::klass(), &BoxCollider::klass(), &RigidBody::klass(), &Image::klass(),
          &TextLabel::klass(), &Button::klass(), &Stick::klass(), &AudioSource::klass(),
          &Animator::klass(), &Camera::klass(), &UiRect::klass(), &TileLayer::klass()})
        registry.add(*info);
}

}  // namespace zv
