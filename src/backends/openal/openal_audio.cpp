/*
 * Opens the two kinds of OpenAL device and leaves clips and voices to an AlAudioDevice in both
 * cases. LoopbackAudio forwards the voice calls to the one inside its Impl and adds the mixing:
 * render and advance pull frames from the same device, so what advance drops is not returned by a
 * later render. Failing to open a device is not fatal: the output maker falls back to the silent
 * device, while the loopback maker returns null.
 */
#include "backends/openal/openal_audio.h"

#include "backends/openal/al_audio_device.h"
#include "platform/log.h"

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define ZV_HAVE_LOOPBACK 1
#else
// An OpenAL without OpenAL Soft's extensions (a browser's, on WebAudio) has no loopback device.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#endif

#include <algorithm>
#include <cmath>
#include <utility>

namespace zv {

std::unique_ptr<AudioDevice> make_openal_audio_device() {
    ALCdevice* device = alcOpenDevice(nullptr);
    // The device can open and the context still fail, so the device is closed before falling back.
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context) {
        if (device) alcCloseDevice(device);
        notice("audio", "no device, running silently");
        return make_silent_audio_device();
    }
    return std::make_unique<AlAudioDevice>(device, context);
}

struct LoopbackAudio::Impl {
    AlAudioDevice audio;
    LPALCRENDERSAMPLESSOFT render_samples;
    int sample_rate;
    double frames_owed = 0.0;  // the fraction of a frame that advance has not yet rendered
    std::vector<float> scratch;
};

namespace {

template <typename Function>
Function alc_function(ALCdevice* device, const char* name) {
    // The lookup gives an untyped pointer, null for an unknown name, so open_loopback checks all
    // three results before using them.
    return reinterpret_cast<Function>(alcGetProcAddress(device, name));
}

std::unique_ptr<LoopbackAudio::Impl> open_loopback([[maybe_unused]] int sample_rate) {
#ifndef ZV_HAVE_LOOPBACK
    return nullptr;
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open_device =
        alc_function<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    auto supported =
        alc_function<LPALCISRENDERFORMATSUPPORTEDSOFT>(nullptr, "alcIsRenderFormatSupportedSOFT");
    auto render = alc_function<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    if (!open_device || !supported || !render) return nullptr;
    ALCdevice* device = open_device(nullptr);
    if (!device) return nullptr;
    const ALCint attributes[] = {ALC_FREQUENCY, sample_rate, ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, 0};
    ALCcontext* context = nullptr;
    // An unsupported format leaves the context null, so it takes the same way out as a failed
    // creation.
    if (supported(device, sample_rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
        context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    // AlAudioDevice can be neither copied nor moved, so it is built in place inside the braces;
    // make_unique would need to move it.
    return std::unique_ptr<LoopbackAudio::Impl>(
        new LoopbackAudio::Impl{AlAudioDevice(device, context), render, sample_rate, 0.0, {}});
#endif
}

}  // namespace

std::unique_ptr<LoopbackAudio> make_loopback_audio_device(int sample_rate) {
    // A rate of zero or less never reaches OpenAL.
    auto impl = sample_rate > 0 ? open_loopback(sample_rate) : nullptr;
    if (!impl) {
        notice("audio", "no loopback device, running silently");
        return nullptr;
    }
    return std::make_unique<LoopbackAudio>(std::move(impl));
}

LoopbackAudio::LoopbackAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the header only declares Impl, and unique_ptr needs the complete type to
// delete it.
LoopbackAudio::~LoopbackAudio() = default;

int LoopbackAudio::sample_rate() const { return impl_->sample_rate; }

std::vector<float> LoopbackAudio::render(int frames) {
    if (frames <= 0) return {};
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    impl_->render_samples(impl_->audio.device(), samples.data(), frames);
    return samples;
}

void LoopbackAudio::advance(double seconds) {
    // A stalled or corrupt clock must not make one frame mix for minutes.
    constexpr double longest_step = 1.0;
    // Written this way round so that NaN returns here too, along with zero and negative times.
    if (!(seconds > 0.0)) return;
    // At 44100 Hz a step of 1/64 s is 689.0625 frames: 689 are mixed now and 0.0625 stays owed, so
    // every sixteenth such call mixes 690.
    impl_->frames_owed += std::min(seconds, longest_step) * impl_->sample_rate;
    double whole = std::floor(impl_->frames_owed);
    impl_->frames_owed -= whole;
    // The samples are thrown away, so one small buffer serves all chunks and calls. A full second
    // at 44100 Hz takes ten chunks of 4096 frames and a last one of 3140.
    constexpr int chunk_frames = 4096;
    impl_->scratch.resize(std::size_t{chunk_frames} * channels);
    for (auto left = static_cast<int>(whole); left > 0; left -= chunk_frames)
        impl_->render_samples(impl_->audio.device(), impl_->scratch.data(),
                              std::min(left, chunk_frames));
}

ClipId LoopbackAudio::load_clip(const std::string& path) { return impl_->audio.load_clip(path); }
VoiceId LoopbackAudio::create_voice() { return impl_->audio.create_voice(); }
void LoopbackAudio::destroy_voice(VoiceId voice) { impl_->audio.destroy_voice(voice); }
void LoopbackAudio::play(VoiceId voice, ClipId clip) { impl_->audio.play(voice, clip); }
void LoopbackAudio::stop(VoiceId voice) { impl_->audio.stop(voice); }
bool LoopbackAudio::is_playing(VoiceId voice) const { return impl_->audio.is_playing(voice); }
void LoopbackAudio::set_volume(VoiceId voice, float volume) {
    impl_->audio.set_volume(voice, volume);
}
void LoopbackAudio::set_pitch(VoiceId voice, float pitch) { impl_->audio.set_pitch(voice, pitch); }
void LoopbackAudio::set_loop(VoiceId voice, bool loop) { impl_->audio.set_loop(voice, loop); }
void LoopbackAudio::set_pan(VoiceId voice, float pan) { impl_->audio.set_pan(voice, pan); }
void LoopbackAudio::pause_all(bool paused) { impl_->audio.pause_all(paused); }

}  // namespace zv
