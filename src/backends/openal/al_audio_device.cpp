#include "backends/openal/al_audio_device.h"

#include "backends/openal/sound_file.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace zv {
namespace {

// OpenAL takes any pitch >= 0, but 0 would hold a voice forever; above 255 OpenAL Soft plays
// at its own limit anyway.
constexpr float min_pitch = 0.01f;
constexpr float max_pitch = 255.0f;

float valid_volume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // negative or NaN
    return std::min(volume, 1.0f);
}

float valid_pitch(float pitch) {
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, min_pitch, max_pitch);
}

ALenum buffer_format(int channels) {
    return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

// A package that ships a long clip compressed (the browser's) keeps "x.wav" in the scenes
// and puts "x.ogg" in its place.
std::string compressed_copy_or(const std::string& path) {
    std::filesystem::path ogg = std::filesystem::path(path).replace_extension(".ogg");
    std::error_code ignored;
    if (ogg != std::filesystem::path(path) && std::filesystem::is_regular_file(ogg, ignored))
        return ogg.string();
    return path;
}

}  // namespace

AlAudioDevice::AlAudioDevice(ALCdevice* device, ALCcontext* context)
    : device_(device), context_(context) {}

AlAudioDevice::~AlAudioDevice() {
    make_current();
    for (auto& [voice, source] : sources_) alDeleteSources(1, &source);
    for (ALuint buffer : buffers_) alDeleteBuffers(1, &buffer);
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

void AlAudioDevice::make_current() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AlAudioDevice::report_once(bool& reported, std::string_view message) const {
    if (reported) return;
    reported = true;
    notice("audio", message);
}

ALuint AlAudioDevice::source_of(VoiceId voice) const {
    if (voice < 0) return 0;
    auto found = sources_.find(voice);
    if (found != sources_.end()) return found->second;
    report_once(reported_unknown_voice_, "unknown voice " + std::to_string(voice) + " ignored");
    return 0;
}

ALuint AlAudioDevice::buffer_of(ClipId clip) {
    if (clip < 0) return 0;
    if (static_cast<std::size_t>(clip) < buffers_.size()) return buffers_[clip];
    report_once(reported_unknown_clip_, "unknown clip " + std::to_string(clip) + " ignored");
    return 0;
}

ClipId AlAudioDevice::load_clip(const std::string& path) {
    if (auto found = clip_ids_.find(path); found != clip_ids_.end()) return found->second;
    ClipId id = upload_clip(path);
    clip_ids_.emplace(path, id);
    return id;
}

ClipId AlAudioDevice::upload_clip(const std::string& path) {
    std::string error;
    auto sound = decode_sound_file(compressed_copy_or(path), error);
    if (!sound) {
        notice("audio", "cannot read \"" + path + "\": " + error);
        return -1;
    }
    make_current();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    auto bytes = static_cast<ALsizei>(sound->samples.size() * sizeof(std::int16_t));
    alBufferData(buffer, buffer_format(sound->channels), sound->samples.data(), bytes,
                 sound->sample_rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        notice("audio", "cannot keep \"" + path + "\" in an audio buffer");
        return -1;
    }
    buffers_.push_back(buffer);
    return static_cast<ClipId>(buffers_.size() - 1);
}

VoiceId AlAudioDevice::create_voice() {
    make_current();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        report_once(reported_no_source_, "out of voices, a sound will stay silent");
        return -1;
    }
    // A 2D game: every voice sits on the listener, so mono clips play centred and unattenuated.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    VoiceId id = next_voice_++;
    sources_.emplace(id, source);
    return id;
}

void AlAudioDevice::destroy_voice(VoiceId voice) {
    ALuint source = source_of(voice);
    if (!source) return;
    make_current();
    alDeleteSources(1, &source);  // a playing source stops first
    sources_.erase(voice);
}

void AlAudioDevice::play(VoiceId voice, ClipId clip) {
    ALuint source = source_of(voice);
    if (!source) return;
    ALuint buffer = buffer_of(clip);
    make_current();
    // A buffer can only be swapped on a stopped source; playing again starts from the top.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    if (buffer) alSourcePlay(source);
}

void AlAudioDevice::stop(VoiceId voice) {
    ALuint source = source_of(voice);
    if (!source) return;
    make_current();
    alSourceStop(source);
}

bool AlAudioDevice::is_playing(VoiceId voice) const {
    ALuint source = source_of(voice);
    if (!source) return false;
    make_current();
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void AlAudioDevice::set_volume(VoiceId voice, float volume) {
    ALuint source = source_of(voice);
    if (!source) return;
    make_current();
    alSourcef(source, AL_GAIN, valid_volume(volume));
}

void AlAudioDevice::set_pitch(VoiceId voice, float pitch) {
    ALuint source = source_of(voice);
    if (!source) return;
    make_current();
    alSourcef(source, AL_PITCH, valid_pitch(pitch));
}

void AlAudioDevice::set_loop(VoiceId voice, bool loop) {
    ALuint source = source_of(voice);
    if (!source) return;
    make_current();
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// The voice moves round the listener on a unit circle in front of it: at -1 hard left, at 0
// straight ahead, at 1 hard right; its distance, and so its loudness, stays the same.
void AlAudioDevice::set_pan(VoiceId voice, float pan) {
    ALuint source = source_of(voice);
    if (!source) return;
    float x = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    make_current();
    alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
}

// Only the engine's pause holds voices, so every paused source is one it held; a voice that
// was stopped or replayed meanwhile is no longer paused and is left alone on resuming.
void AlAudioDevice::pause_all(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    make_current();
    ALint wanted = paused ? AL_PLAYING : AL_PAUSED;
    std::vector<ALuint> chosen;
    for (auto& [voice, source] : sources_) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == wanted) chosen.push_back(source);
    }
    if (chosen.empty()) return;
    auto count = static_cast<ALsizei>(chosen.size());
    if (paused) alSourcePausev(count, chosen.data());
    else alSourcePlayv(count, chosen.data());
}

}  // namespace zv
