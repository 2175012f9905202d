// The audio device on one OpenAL context: clips are AL buffers (cached by path), voices are AL
// sources. Shared by the default output device and the loopback device.
#pragma once

#include "platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <string_view>
#include <unordered_map>
#include <vector>

namespace zv {

class AlAudioDevice final : public AudioDevice {
public:
    // Takes ownership of both; the context belongs to the device.
    AlAudioDevice(ALCdevice* device, ALCcontext* context);
    ~AlAudioDevice() override;
    AlAudioDevice(const AlAudioDevice&) = delete;
    AlAudioDevice& operator=(const AlAudioDevice&) = delete;

    ALCdevice* device() const { return device_; }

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
    // Several devices may be open at once (tests); OpenAL calls act on the current context.
    void make_current() const;
    // The source of a voice, or 0 for -1 and for unknown ids (reported once).
    ALuint source_of(VoiceId voice) const;
    ALuint buffer_of(ClipId clip);
    ClipId upload_clip(const std::string& path);
    void report_once(bool& reported, std::string_view message) const;

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<std::string, ClipId> clip_ids_;  // failed paths map to -1
    std::vector<ALuint> buffers_;                       // indexed by ClipId
    std::unordered_map<VoiceId, ALuint> sources_;
    VoiceId next_voice_ = 0;
    bool paused_ = false;
    mutable bool reported_unknown_voice_ = false;
    bool reported_unknown_clip_ = false;
    bool reported_no_source_ = false;
};

}  // namespace zv
