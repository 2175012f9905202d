// The game's mix, as the scenes set it and the player's default settings play it: every
// effect and the music at about one listening level, the loudest moment (an explosion over the
// low-fuel alarm and the music) below -1 dBFS, and explosions panned to where they happen.
// Mixed through a loopback device, so the figures are OpenAL Soft's own output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/settings.h"
#include "backends/openal/openal_audio.h"
#include "support/run_program.h"

namespace zv::test {
namespace {

constexpr int kRate = 44100;
constexpr double kListenWindow = 0.4;  // seconds: how long an ear takes to judge loudness

// One source as the scenes configure it: its clip, its volume and whether it is music.
struct Source {
    std::string clip;
    float volume = 1;
    bool music = false;
};

nlohmann::json scene(const std::string& name) {
    return nlohmann::json::parse(read_text(std::string(ZORVATEL_SOURCE_DIR) + "/scenes/" + name));
}

const nlohmann::json* object_named(const nlohmann::json& objects, const std::string& name) {
    for (const auto& o : objects)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

// The named sound table of the flight and the sound manager's sources, by name.
std::map<std::string, Source> game_sources() {
    std::map<std::string, Source> out;
    const nlohmann::json flight = scene("shared/flight_world.json"), menu = scene("menu.json");
    const nlohmann::json* table = object_named(flight["objects"], "sound_table");
    for (const auto& c : table->at("components"))
        for (const auto& entry : c.value("sounds", nlohmann::json::array()))
            out[entry["name"]] = {entry["clip"], entry.value("volume", 1.0f), false};
    // The alarm comes back with `Unmute`, which sets volume 1 whatever the entry says.
    out["fuel_low"].volume = 1;
    const nlohmann::json* manager = object_named(menu["objects"], "soundManger");
    int n = 0;
    for (const auto& c : manager->at("components"))
        if (c["type"] == "AudioSource")
            out["source " + std::to_string(n++) + " " + c["clip"].get<std::string>()] = {
                c["clip"], c.value("volume", 1.0f), c.value("music", false)};
    // Each place's track plays through that music source (the first one), at its volume.
    Source music_source = out.begin()->second;
    for (const auto& [name, source] : out)
        if (source.music) music_source = source;
    for (int level = 1; level <= 9; ++level) {
        const nlohmann::json level_scene = scene("level_" + std::to_string(level) + ".json");
        const nlohmann::json* place = object_named(level_scene["objects"], "place_music");
        if (!place) continue;
        std::string clip = place->at("components")[0]["clip"];
        out["place music " + clip] = {clip, music_source.volume, true};
    }
    return out;
}

// Stereo frames of the sources played together from the same moment, at the default settings.
std::vector<float> mix(LoopbackAudio& audio, const std::vector<Source>& sources, double seconds,
                       float pan = 0) {
    PlayerSettings defaults;
    std::vector<VoiceId> voices;
    for (const Source& s : sources) {
        VoiceId voice = audio.create_voice();
        ClipId clip = audio.load_clip(std::string(ZORVATEL_SOURCE_DIR) + "/assets/" + s.clip);
        EXPECT_GE(clip, 0) << s.clip;
        audio.set_volume(voice, s.volume * (s.music ? defaults.music_volume : defaults.effects_volume));
        audio.set_pan(voice, pan);
        audio.play(voice, clip);
        voices.push_back(voice);
    }
    std::vector<float> out = audio.render(static_cast<int>(seconds * kRate));
    for (VoiceId v : voices) audio.destroy_voice(v);
    return out;
}

double decibels(double power) { return 10 * std::log10(std::max(power, 1e-12)); }

// The loudest stretch of kListenWindow (or the whole sound, if it is shorter), dBFS; `channel`
// 0 is the left, 1 the right, -1 both averaged.
double listen_level(const std::vector<float>& stereo, int channel = -1) {
    std::size_t frames = stereo.size() / 2;
    std::vector<double> power(frames);
    std::size_t audible = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        double l = stereo[2 * i], r = stereo[2 * i + 1];
        power[i] = channel < 0 ? (l * l + r * r) / 2 : channel == 0 ? l * l : r * r;
        if (std::fabs(l) + std::fabs(r) > 1e-4) audible = i + 1;
    }
    std::size_t window = std::clamp<std::size_t>(audible, 1, static_cast<std::size_t>(kListenWindow * kRate));
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        sum += power[i];
        if (i >= window) sum -= power[i - window];
        best = std::max(best, sum);
    }
    return decibels(best / static_cast<double>(window));
}

double peak_dbfs(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return 20 * std::log10(std::max(peak, 1e-6f));
}

class SoundMix : public ::testing::Test {
protected:
    void SetUp() override {
        audio = make_loopback_audio_device(kRate);
        if (!audio) GTEST_SKIP() << "no loopback device";
        sources = game_sources();
    }
    std::unique_ptr<LoopbackAudio> audio;
    std::map<std::string, Source> sources;
};

TEST_F(SoundMix, EveryEffectSitsWithinSixDecibelsOfTheOthersAndOfTheMusic) {
    std::map<std::string, double> effects, tracks;
    for (const auto& [name, source] : sources) {
        double level = listen_level(mix(*audio, {source}, source.music ? 3.0 : 1.8));
        std::cout << "  " << name << ": " << level << " dBFS\n";
        (source.music ? tracks : effects)[name] = level;
    }
    ASSERT_GE(tracks.size(), 5u) << "the menu's track and one for each place after the first";
    auto [quietest, loudest] = std::minmax_element(effects.begin(), effects.end(),
                                                   [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_LE(loudest->second - quietest->second, 6.0) << loudest->first << " over " << quietest->first;
    for (const auto& [track, music] : tracks) {
        for (const auto& [name, level] : effects) EXPECT_NEAR(level, music, 6.0) << name << " against " << track;
        // One place's track is not louder or quieter than another's.
        EXPECT_NEAR(music, tracks.begin()->second, 1.5) << track;
    }
}

TEST_F(SoundMix, AnExplosionOverTheAlarmAndTheMusicPeaksBelowMinusOneDecibel) {
    int tracks = 0;
    for (const auto& [name, music] : sources) {
        if (!music.music) continue;
        ++tracks;
        for (const char* blast : {"explosion", "explosion_enemy"}) {
            std::vector<float> loud = mix(*audio, {sources[blast], sources["fuel_low"], music}, 1.5);
            EXPECT_LT(peak_dbfs(loud), -1.0) << blast << " over " << name;
        }
    }
    EXPECT_GE(tracks, 5);
}

TEST_F(SoundMix, AnExplosionOnTheLeftSoundsFromTheLeft) {
    struct Case {
        float pan;
        double left_over_right;  // dB, at least (or at most, when negative)
    };
    for (Case c : {Case{-0.9f, 6.0}, Case{0.9f, -6.0}}) {
        std::vector<float> blast = mix(*audio, {sources["explosion"]}, 1.4, c.pan);
        double difference = listen_level(blast, 0) - listen_level(blast, 1);
        if (c.left_over_right > 0) EXPECT_GE(difference, c.left_over_right) << "pan " << c.pan;
        else EXPECT_LE(difference, c.left_over_right) << "pan " << c.pan;
    }
    std::vector<float> centred = mix(*audio, {sources["explosion"]}, 1.4);
    EXPECT_NEAR(listen_level(centred, 0), listen_level(centred, 1), 0.5);
}

}  // namespace
}  // namespace zv::test
