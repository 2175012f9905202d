// Audio sources play their clip from the start, stop, report whether they play, and have
// volume, pitch and loop; without a device the game runs silently. The OpenAL cases mix
// through a loopback device, so "is it audible" is a question about rendered samples and
// "how long" is counted in rendered frames.
#include "backends/openal/openal_audio.h"
#include "platform/audio.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The sizes are chosen to fit: a tone is 44100 / 4 = 11025 frames, exactly 25 chunks of 441.
constexpr int rate = 44100;
constexpr int tone_frames = rate / 4;  // a quarter-second tone
constexpr int chunk = 441;             // 10 ms of mixing per step

fs::path make_temp_folder() {
    auto* test = testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    fs::path folder = fs::temp_directory_path() /
                      ("zv_audio_" + std::to_string(getpid()) + "_" + test->name());
    fs::create_directories(folder);
    return folder;
}

// A 440 Hz sine at half scale, written the way an asset would be: a 16-bit wav file (or, for
// the browser's package, Ogg Vorbis).
void write_tone(const fs::path& path, int frames, int channels,
                int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A fatal check leaves this helper but not its caller, so the callers check the loaded clip id
    // themselves.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        float value = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * i / rate);
        // Samples are interleaved: each frame holds the same value once per channel. A stereo tone
        // of 11025 frames is thus 22050 floats, while the write below counts frames.
        samples.insert(samples.end(), static_cast<std::size_t>(channels), value);
    }
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
}

// The measure of loudness in these tests. A sine at half scale has a mean square of 0.5 * 0.5 / 2
// = 0.125, so the threshold of 0.01 leaves plenty of room for a lower gain. No samples count as
// silence, which also avoids dividing by zero.
double mean_square(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += double{s} * s;
    return samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
}

// What a case does to one voice, in order; the tables below read as scripts.
enum class Step { play, play_nothing, stop, loop, unloop, mute, negative_volume, pause, destroy };

void apply(zv::AudioDevice& audio, zv::VoiceId voice, zv::ClipId clip, Step step) {
    switch (step) {
    case Step::play: audio.play(voice, clip); break;
    case Step::play_nothing: audio.play(voice, -1); break;
    case Step::stop: audio.stop(voice); break;
    case Step::loop: audio.set_loop(voice, true); break;
    case Step::unloop: audio.set_loop(voice, false); break;
    case Step::mute: audio.set_volume(voice, 0.0f); break;
    case Step::negative_volume: audio.set_volume(voice, -2.0f); break;
    // Unlike the other steps this one acts on the whole device, so it reaches voices beyond the
    // one passed in.
    case Step::pause: audio.pause_all(true); break;
    case Step::destroy: audio.destroy_voice(voice); break;
    }
}

struct VoiceCase {
    const char* name;
    std::vector<Step> steps;
    bool playing;  // is_playing afterwards
};

class LoopbackAudioTest : public testing::Test {
protected:
    void SetUp() override {
        audio_ = zv::make_loopback_audio_device(rate);
        // Skipping here leaves folder_ empty, and TearDown still runs; that is why it tests the
        // path before removing anything.
        if (!audio_) GTEST_SKIP() << "OpenAL Soft offers no loopback device (ALC_SOFT_loopback)";
        folder_ = make_temp_folder();
        write_tone(folder_ / "tone.wav", tone_frames, 1);
        tone_ = audio_->load_clip((folder_ / "tone.wav").string());
        ASSERT_GE(tone_, 0);
        voice_ = audio_->create_voice();
        ASSERT_GE(voice_, 0);
    }

    void TearDown() override {
        // The device goes before the folder, so it holds no clip file by the time the files are
        // deleted.
        audio_.reset();
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    // Frames mixed, in whole chunks, until the voice no longer plays.
    int frames_until_stopped(zv::VoiceId voice, int limit = 10 * rate) {
        int frames = 0;
        // The limit, 10 s of frames by default, ends the loop for a voice that never stops. The
        // result is rounded up to whole chunks, which is why the callers allow a chunk of
        // difference.
        while (audio_->is_playing(voice) && frames < limit) {
            audio_->render(chunk);
            frames += chunk;
        }
        return frames;
    }

    std::unique_ptr<zv::LoopbackAudio> audio_;
    fs::path folder_;
    zv::ClipId tone_ = -1;
    zv::VoiceId voice_ = -1;
};

TEST_F(LoopbackAudioTest, PlayedClipReachesTheOutput) {
    EXPECT_TRUE(audio_->has_output());
    audio_->play(voice_, tone_);
    EXPECT_TRUE(audio_->is_playing(voice_));
    auto samples = audio_->render(rate / 10);
    // A frame has one sample per channel, so a tenth of a second is 4410 frames times the channel
    // count.
    ASSERT_EQ(samples.size(), std::size_t{rate / 10 * zv::LoopbackAudio::channels});
    EXPECT_GT(mean_square(samples), 0.01);
}

TEST_F(LoopbackAudioTest, StereoClipReachesTheOutput) {
    write_tone(folder_ / "stereo.wav", tone_frames, 2);
    zv::ClipId stereo = audio_->load_clip((folder_ / "stereo.wav").string());
    ASSERT_GE(stereo, 0);
    EXPECT_NE(stereo, tone_);
    audio_->play(voice_, stereo);
    EXPECT_GT(mean_square(audio_->render(rate / 10)), 0.01);
}

// Each case leaves the voice inaudible; the mix after it must hold no sound at all.
TEST_F(LoopbackAudioTest, InaudibleVoicesAddNothingToTheMix) {
    using enum Step;
    const VoiceCase cases[] = {
        {"stopped", {play, stop}, false},
        {"muted", {mute, play}, true},
        {"negative volume", {negative_volume, play}, true},
        {"no clip", {play_nothing}, false},
        {"paused", {play, pause}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own voice is never played in this test, so what the mix holds can come
        // from the case's voice alone.
        zv::VoiceId voice = audio_->create_voice();
        for (Step step : c.steps) apply(*audio_, voice, tone_, step);
        EXPECT_EQ(audio_->is_playing(voice), c.playing);
        EXPECT_EQ(mean_square(audio_->render(rate / 10)), 0.0);
        // The pause covers the device and would silence later cases for the wrong reason, so it is
        // lifted after each one.
        audio_->pause_all(false);
        audio_->destroy_voice(voice);
    }
}

TEST_F(LoopbackAudioTest, ClipPlaysForItsLengthAndDoublePitchForHalf) {
    audio_->play(voice_, tone_);
    int normal = frames_until_stopped(voice_);
    EXPECT_NEAR(normal, tone_frames, chunk);

    audio_->set_pitch(voice_, 2.0f);
    audio_->play(voice_, tone_);
    int doubled = frames_until_stopped(voice_);
    // At double pitch the 11025 frames are used up in about 5512, give or take a chunk.
    EXPECT_NEAR(doubled, tone_frames / 2, chunk);
}

TEST_F(LoopbackAudioTest, PitchOutsideTheRangeStillPlays) {
    for (float pitch : {0.0f, -3.0f, NAN, 1000.0f}) {
        SCOPED_TRACE(pitch);
        audio_->set_pitch(voice_, pitch);
        audio_->play(voice_, tone_);
        EXPECT_TRUE(audio_->is_playing(voice_));
        // Asks for any sound at all instead of 0.01, because at a very low pitch 10 ms may cover
        // no more than the quiet start of the sine.
        EXPECT_GT(mean_square(audio_->render(chunk)), 0.0);
    }
}

TEST_F(LoopbackAudioTest, PlayingAgainStartsFromTheTopOfTheNewClip) {
    write_tone(folder_ / "blip.wav", tone_frames / 5, 1);
    zv::ClipId blip = audio_->load_clip((folder_ / "blip.wav").string());
    ASSERT_GE(blip, 0);
    for (auto [clip, frames] : {std::pair{tone_, tone_frames}, std::pair{blip, tone_frames / 5}}) {
        SCOPED_TRACE(clip);
        audio_->play(voice_, tone_);
        // Plays 5512 frames, half the tone, before the switch. Replaying the tone must then last
        // the full 11025 again; a voice that merely carried on would stop after about half of
        // that. The blip must last its own 2205.
        audio_->render(tone_frames / 2);
        audio_->play(voice_, clip);
        EXPECT_NEAR(frames_until_stopped(voice_), frames, chunk);
    }
}

TEST_F(LoopbackAudioTest, LoopingVoiceKeepsPlayingUntilUnlooped) {
    audio_->set_loop(voice_, true);
    audio_->play(voice_, tone_);
    // Four tone lengths make one second, far past the end of a single pass.
    audio_->render(4 * tone_frames);
    EXPECT_TRUE(audio_->is_playing(voice_));
    EXPECT_GT(mean_square(audio_->render(chunk)), 0.01);

    audio_->set_loop(voice_, false);  // finishes the pass it is in
    // At most one whole pass can be left when the loop is switched off, plus a chunk for rounding.
    EXPECT_LE(frames_until_stopped(voice_), tone_frames + chunk);
}

TEST_F(LoopbackAudioTest, PauseHoldsVoicesWhereTheyAre) {
    zv::VoiceId stopped = audio_->create_voice();
    audio_->play(voice_, tone_);
    audio_->render(tone_frames / 4);
    audio_->pause_all(true);
    audio_->pause_all(true);  // a second pause changes nothing
    EXPECT_FALSE(audio_->is_playing(voice_));
    // Twice the tone's length goes by during the pause, so a voice that kept moving would have
    // finished.
    audio_->render(2 * tone_frames);

    audio_->pause_all(false);
    EXPECT_TRUE(audio_->is_playing(voice_));
    // Lifting the pause must resume what was playing without starting a voice that never played.
    EXPECT_FALSE(audio_->is_playing(stopped));
    // A quarter was played before the pause, which leaves about 8268 of the 11025 frames.
    EXPECT_NEAR(frames_until_stopped(voice_), tone_frames * 3 / 4, chunk);
}

TEST_F(LoopbackAudioTest, AdvanceMovesVoicesWithTheFrameClock) {
    audio_->play(voice_, tone_);
    // A step of 1/60 s is 735 frames: 14 steps make 10290, short of the tone's 11025, and 16 make
    // 11760, past it.
    for (int frame = 0; frame < 14; ++frame) audio_->advance(1.0 / 60.0);  // 0.233 s
    EXPECT_TRUE(audio_->is_playing(voice_));
    for (int frame = 0; frame < 2; ++frame) audio_->advance(1.0 / 60.0);   // 0.267 s
    EXPECT_FALSE(audio_->is_playing(voice_));
}

TEST_F(LoopbackAudioTest, SamePathGivesTheSameClip) {
    EXPECT_EQ(audio_->load_clip((folder_ / "tone.wav").string()), tone_);
}

TEST_F(LoopbackAudioTest, AnOggBesideAClipPlaysInItsPlace) {
    // The browser's package ships long clips compressed under the scenes' wav names.
    write_tone(folder_ / "long.wav", tone_frames, 1);
    // Twice as long as the wav, so the length tells which file was played: about 22050 frames for
    // the Ogg against 11025 for the wav.
    write_tone(folder_ / "long.ogg", 2 * tone_frames, 1, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    zv::ClipId clip = audio_->load_clip((folder_ / "long.wav").string());
    ASSERT_GE(clip, 0);
    audio_->play(voice_, clip);
    EXPECT_NEAR(frames_until_stopped(voice_), 2 * tone_frames, 2 * chunk);
}

TEST_F(LoopbackAudioTest, UnreadableFilesGiveNoClip) {
    std::ofstream(folder_ / "empty.wav").close();
    std::ofstream(folder_ / "noise.wav") << "RIFF but not really a wave file";
    // A well-formed wav with no frames in it; it has nothing to play and must be refused like the
    // damaged files.
    write_tone(folder_ / "silence.wav", 0, 1);
    for (const char* name : {"missing.wav", "empty.wav", "noise.wav", "silence.wav", ""}) {
        SCOPED_TRACE(name);
        std::string path = (folder_ / name).string();
        EXPECT_EQ(audio_->load_clip(path), -1);
        // Asked a second time because a known path gives back its earlier clip: a failed load must
        // not turn into a valid id that way.
        EXPECT_EQ(audio_->load_clip(path), -1);
    }
    audio_->play(voice_, -1);
    EXPECT_FALSE(audio_->is_playing(voice_));
}

TEST_F(LoopbackAudioTest, UnknownIdsAreIgnored) {
    zv::VoiceId gone = audio_->create_voice();
    audio_->destroy_voice(gone);
    // Three kinds of bad id: a negative one, one whose voice was destroyed, and one far above
    // those handed out. No voice is created after the destroy, so the old id cannot have been
    // given to a new one.
    for (zv::VoiceId voice : {-1, gone, 9999}) {
        SCOPED_TRACE(voice);
        audio_->play(voice, tone_);
        audio_->set_volume(voice, 1.0f);
        audio_->set_pitch(voice, 1.0f);
        audio_->set_loop(voice, true);
        audio_->stop(voice);
        audio_->destroy_voice(voice);
        EXPECT_FALSE(audio_->is_playing(voice));
    }
    audio_->play(voice_, 9999);
    EXPECT_FALSE(audio_->is_playing(voice_));
    // The fixture's voice is the one that could still sound here, and playing an unknown clip must
    // leave it silent.
    EXPECT_EQ(mean_square(audio_->render(chunk)), 0.0);
}

TEST(OpenAlAudioTest, WithoutADeviceRunsSilentlyAndSaysSoOnce) {
    // Effective only if OpenAL has not yet chosen its drivers in this process (ctest runs each
    // test alone).
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    // Capturing has to start before the device is made, since the notice is expected during its
    // creation. The captured text is taken before the skip below, so stderr is restored on that
    // path too.
    testing::internal::CaptureStderr();
    auto audio = zv::make_openal_audio_device();
    std::istringstream output(testing::internal::GetCapturedStderr());
    if (audio->has_output()) GTEST_SKIP() << "an output device opened after all";
    std::vector<std::string> ours;
    for (std::string line; std::getline(output, line);)
        if (line.starts_with("audio: ")) ours.push_back(line);
    EXPECT_EQ(ours, std::vector<std::string>{"audio: no device, running silently"});
}

// Without output a voice plays only while it repeats, so "is the music playing" keeps its
// answer: a one-shot sound has already ended, a looping one plays until stopped.
TEST(SilentAudioTest, IsPlayingFollowsPlayStopAndLoop) {
    using enum Step;
    // Two answers differ from the loopback device: a paused loop still counts as playing, and
    // switching the loop off ends it at once, with no pass to finish.
    const VoiceCase cases[] = {
        {"one-shot", {play}, false},
        {"looping", {loop, play}, true},
        {"looping, stopped", {loop, play, stop}, false},
        {"looping, unlooped", {loop, play, unloop}, false},
        {"looping, paused", {loop, play, pause}, true},
        {"looping, muted", {loop, mute, play}, true},
        {"looping, no clip", {loop, play_nothing}, false},
        {"looping, destroyed", {loop, play, destroy}, false},
        {"never played", {}, false},
    };
    fs::path folder = make_temp_folder();
    // These bytes are not a sound, yet the load must succeed: the silent device needs a readable
    // file, not one it can decode.
    std::ofstream(folder / "clip.wav") << "any bytes";
    auto audio = zv::make_silent_audio_device();
    EXPECT_FALSE(audio->has_output());
    zv::ClipId clip = audio->load_clip((folder / "clip.wav").string());
    ASSERT_GE(clip, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zv::VoiceId voice = audio->create_voice();
        for (Step step : c.steps) apply(*audio, voice, clip, step);
        // The pause is not lifted between cases here, so those after the paused one run on a
        // paused device; their expected answers hold either way.
        EXPECT_EQ(audio->is_playing(voice), c.playing);
    }
    fs::remove_all(folder);
}

TEST(SilentAudioTest, ClipsExistForReadableFilesOnly) {
    fs::path folder = make_temp_folder();
    std::ofstream(folder / "a.wav") << "a";
    std::ofstream(folder / "b.wav") << "b";
    auto audio = zv::make_silent_audio_device();
    zv::ClipId a = audio->load_clip((folder / "a.wav").string());
    zv::ClipId b = audio->load_clip((folder / "b.wav").string());
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    EXPECT_NE(a, b);
    // Loading a path again gives its first id back, as with the loopback device, even after
    // another clip was loaded in between.
    EXPECT_EQ(audio->load_clip((folder / "a.wav").string()), a);
    EXPECT_EQ(audio->load_clip((folder / "missing.wav").string()), -1);
    fs::remove_all(folder);
}

}  // namespace
