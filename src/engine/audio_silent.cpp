// The silent device: it keeps the bookkeeping of clips and voices but plays nothing, so the
// game asks "does the music play?" and gets the same answers it would get with sound.
#include "platform/audio.h"

#include <fstream>
#include <unordered_map>

namespace zv {
namespace {

class SilentAudioDevice final : public AudioDevice {
public:
    bool has_output() const override { return false; }

    // A clip exists when its file can be opened; nothing is decoded. A missing file gives -1,
    // as it does on a device with output.
    ClipId load_clip(const std::string& path) override {
        if (auto found = clips_.find(path); found != clips_.end()) return found->second;
        if (!std::ifstream(path, std::ios::binary).is_open()) return -1;
        ClipId id = static_cast<ClipId>(clips_.size());
        clips_.emplace(path, id);
        return id;
    }

    VoiceId create_voice() override {
        VoiceId id = next_voice_++;
        voices_.emplace(id, Voice{});
        return id;
    }

    void destroy_voice(VoiceId voice) override { voices_.erase(voice); }

    // Without output a clip ends the moment it starts, unless it repeats.
    void play(VoiceId voice, ClipId clip) override {
        if (Voice* v = find(voice)) v->playing = clip >= 0 && v->looping;
    }

    void stop(VoiceId voice) override {
        if (Voice* v = find(voice)) v->playing = false;
    }

    bool is_playing(VoiceId voice) const override {
        auto found = voices_.find(voice);
        return found != voices_.end() && found->second.playing;
    }

    void set_volume(VoiceId, float) override {}
    void set_pitch(VoiceId, float) override {}

    // A voice that stops repeating has nothing left to play.
    void set_loop(VoiceId voice, bool loop) override {
        if (Voice* v = find(voice)) {
            v->looping = loop;
            if (!loop) v->playing = false;
        }
    }

    void pause_all(bool) override {}

private:
    struct Voice {
        bool looping = false;
        bool playing = false;
    };

    Voice* find(VoiceId voice) {
        auto found = voices_.find(voice);
        return found == voices_.end() ? nullptr : &found->second;
    }

    std::unordered_map<std::string, ClipId> clips_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_voice_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> make_silent_audio_device() {
    return std::make_unique<SilentAudioDevice>();
}

}  // namespace zv
