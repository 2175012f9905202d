// The audio devices on OpenAL Soft: the default output device for the game, and a loopback
// device that mixes into memory, faster than real time, for tests and headless runs.
#pragma once

#include "platform/audio.h"

#include <memory>
#include <vector>

namespace zv {

// Opens the default output device. Without one, says "audio: no device, running silently"
// once on standard error and returns the silent device.
std::unique_ptr<AudioDevice> make_openal_audio_device();

// An audio device whose mix is rendered on request instead of by a sound card. Voices advance
// only as frames are rendered, so sounds end in step with the caller's clock.
class LoopbackAudio final : public AudioDevice {
public:
    static constexpr int channels = 2;  // rendered frames are interleaved stereo

    struct Impl;
    explicit LoopbackAudio(std::unique_ptr<Impl> impl);
    ~LoopbackAudio() override;
    LoopbackAudio(const LoopbackAudio&) = delete;
    LoopbackAudio& operator=(const LoopbackAudio&) = delete;

    int sample_rate() const;

    // Mixes the next `frames` frames: channels * frames floats in -1..1.
    std::vector<float> render(int frames);

    // Mixes `seconds` of sound and drops it (a headless frame). Fractions of a frame carry
    // over, so sixty calls of 1/60 s render exactly one second.
    void advance(double seconds);

    bool has_output() const override { return true; }
    ClipId load_clip(const std::string& path) override;
    VoiceId create_voice() override;
    void destroy_voice(VoiceId voice) override;
    void play(VoiceId voice, ClipId clip) override;
    void stop(VoiceId voice) override;
    bool is_playing(VoiceId voice) const override;
    void set_volume(VoiceId voice, float volume) override;
    void set_pitch(VoiceId voice, float pitch) override;
    void set_loop(VoiceId voice, bool loop) override;
    void set_pan(VoiceId voice, float pan) override;
    void pause_all(bool paused) override;

private:
    std::unique_ptr<Impl> impl_;
};

// Opens a loopback device (OpenAL Soft's ALC_SOFT_loopback) mixing stereo floats at
// sample_rate. Null, after one notice "audio: no loopback device, running silently", when the
// extension or the format is unavailable; the caller then uses the silent device.
std::unique_ptr<LoopbackAudio> make_loopback_audio_device(int sample_rate = 44100);

}  // namespace zv
