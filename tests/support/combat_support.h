// Fixtures for the combat behaviours: a test world that knows every game class and records
// what its audio sources play, and scene pieces for the partners the combat behaviours use.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game_registry.h"
#include "platform/audio.h"
#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {

inline void register_combat_fixture(ClassRegistry& registry) {
    register_game_classes(registry);
    register_probe(registry);
}

// An audio device that plays nothing but remembers every clip started. A started voice plays
// until it is stopped (or its repetition is switched off), like a long clip.
class RecordingAudio final : public AudioDevice {
public:
    bool has_output() const override { return false; }
    ClipId load_clip(const std::string& path) override {
        auto found = clip_ids_.find(path);
        if (found != clip_ids_.end()) return found->second;
        clips_.push_back(path);
        return clip_ids_[path] = static_cast<ClipId>(clips_.size() - 1);
    }
    VoiceId create_voice() override { return next_voice_++; }
    void destroy_voice(VoiceId voice) override { playing_.erase(voice); }
    void play(VoiceId voice, ClipId clip) override {
        played.push_back(clips_[static_cast<std::size_t>(clip)]);
        playing_[voice] = true;
    }
    void stop(VoiceId voice) override { playing_[voice] = false; }
    bool is_playing(VoiceId voice) const override {
        auto found = playing_.find(voice);
        return found != playing_.end() && found->second;
    }
    void set_volume(VoiceId, float) override {}
    void set_pitch(VoiceId, float) override {}
    void set_loop(VoiceId, bool) override {}
    void pause_all(bool) override {}

    int plays_of(const std::string& clip) const {
        int n = 0;
        for (const std::string& p : played) n += p == clip ? 1 : 0;
        return n;
    }

    std::vector<std::string> played;  // clips in the order they were started

private:
    std::vector<std::string> clips_;
    std::map<std::string, ClipId> clip_ids_;
    std::map<VoiceId, bool> playing_;
    VoiceId next_voice_ = 0;
};

// A test world with one scene (build index 1, "1") made of the given JSON text, loaded.
class CombatWorld : public TestWorld {
public:
    explicit CombatWorld(const std::string& scene_json) : TestWorld(register_combat_fixture) {
        Platform platform;
        platform.log = &log;
        platform.prefs = &prefs;
        platform.audio = &audio;
        platform.data_folder = folder.path();
        platform.clock = [this] { return clock_seconds; };
        world = std::make_unique<World>(classes, platform);
        world->set_scenes(&catalog, &loader);
        add_scene(1, "1", scene_json);
        load(1);
    }
    // The world goes first: its audio sources give their voices back to the device.
    ~CombatWorld() { world.reset(); }
    CombatWorld(const CombatWorld&) = delete;
    CombatWorld& operator=(const CombatWorld&) = delete;

    // The first component of type T on the named object.
    template <class T>
    T& get(const std::string& name) {
        T* found = object(name).get<T>();
        if (!found) throw std::runtime_error("no such component on " + name);
        return *found;
    }

    int count_named(const std::string& name) const {
        int n = 0;
        for (auto& o : world->objects())
            if (o->name == name && !o->removal_requested()) ++n;
        return n;
    }
    std::vector<GameObject*> all_named(const std::string& name) const {
        std::vector<GameObject*> out;
        for (auto& o : world->objects())
            if (o->name == name && !o->removal_requested()) out.push_back(o.get());
        return out;
    }

    RecordingAudio audio;
};

// A scene text from a list of objects and a map of templates (each JSON text).
inline std::string scene(const std::string& objects, const std::string& templates = "{}") {
    return R"({"templates": )" + templates + R"(, "objects": [)" + objects + "]}";
}

// The sound manager with its six sources; clip names are the source names plus ".wav".
inline std::string sound_manager_object() {
    std::string sources;
    for (const char* clip : {"bgMusic", "shoot", "die", "fuel", "fule_low", "click"})
        sources += R"({"type": "AudioSource", "clip": ")" + std::string(clip) + R"(.wav"},)";
    return R"({"name": "sound manager", "components": [)" + sources +
           R"({"type": "soundManger"}]})";
}

// The named sound table with the game's six names; clips are "named_" plus the name.
inline std::string named_sounds_object() {
    std::string entries;
    for (const char* name : {"explosion", "explosion_enemy", "fire", "fuel", "fuel_low", "buble"}) {
        if (!entries.empty()) entries += ",";
        entries += R"({"name": ")" + std::string(name) + R"(", "clip": "named_)" + name + R"("})";
    }
    return R"({"name": "named sounds", "components": [{"type": "AudioManager", "sounds": [)" +
           entries + "]}]}";
}

}  // namespace zv::test
