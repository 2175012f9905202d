// The audio device: decoded clips and voices that play them. An audio source component owns
// one voice. Where no audio device exists the silent device stands in, so the game never fails
// for lack of sound.
#pragma once

#include <memory>
#include <string>

namespace zv {

using ClipId = int;   // -1: no clip
using VoiceId = int;  // -1: no voice

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // False for the silent device.
    virtual bool has_output() const = 0;

    // Decodes a sound file (wav, ogg, flac) once; later calls with the same path return the
    // same id. -1 when the file cannot be read.
    virtual ClipId load_clip(const std::string& path) = 0;

    virtual VoiceId create_voice() = 0;
    virtual void destroy_voice(VoiceId voice) = 0;

    // Plays the clip from its start, replacing whatever the voice played.
    virtual void play(VoiceId voice, ClipId clip) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual bool is_playing(VoiceId voice) const = 0;
    virtual void set_volume(VoiceId voice, float volume) = 0;  // 0..1, already muted if muted
    virtual void set_pitch(VoiceId voice, float pitch) = 0;    // 1 = normal
    virtual void set_loop(VoiceId voice, bool loop) = 0;
    // Where a mono clip sits between the speakers: -1 left, 0 centre, 1 right. Devices
    // without stereo ignore it.
    virtual void set_pan(VoiceId /*voice*/, float /*pan*/) {}

    // The engine's own pause (window lost focus): every voice holds where it is.
    virtual void pause_all(bool paused) = 0;
};

// A device that plays nothing; is_playing follows play/stop so game logic that asks whether
// the music plays behaves the same with and without sound (a non-looping voice stops at once).
std::unique_ptr<AudioDevice> make_silent_audio_device();

}  // namespace zv
