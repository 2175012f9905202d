// How a life ends, for every kind of death and with the shields that change it: a transcript
// of the debug lines and of everything the player and the other behaviours can see (the
// aircraft, camera and steering, hearts and panel, both fuel displays and every fuel sound),
// right after the contact and again once the respawn's wait is over (or, for a level wall,
// before the next level loads), compared line by line
// with the transcripts in life_end_transcripts.txt.
//
// ZORVATEL_WRITE_TRANSCRIPTS=1 writes that file anew from the game as it is.
#include "run/life_end.h"
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "combat/shields.h"
#include "support/run_support.h"
#include "world/bridges.h"
#include "world/tilt.h"

namespace zv::test {
namespace {

const std::string kTranscripts = std::string(ZORVATEL_SOURCE_DIR) + "/tests/game/life_end_transcripts.txt";

// A bridge beside the river, moved onto the aircraft when the test flies into it.
const std::string kBridge = R"({"name": "bridge", "tag": "b2", "position": [40, 0], "components": [
    {"type": "BoxCollider", "trigger": true},
    {"type": "bridge", "distroyEffect": "boom", "bridge_open": [false, false, false, false, false]}]},)";

struct Death {
    const char* name;
    const char* shield;  // the shield object switched on before, or ""
    // What ends the life: a tag touched through the physics world, "needle" (the gauge at E),
    // "tank" (the countdown run dry) or "bridge".
    const char* cause;
    double wait = 2.1;  // seconds until the second look (the level wall's next level loads at 1.5)
};

const Death kDeaths[] = {
    {"bank", "", "wall"},
    {"pier", "", "rightthin"},
    {"block", "", "midleblock"},
    {"block, yellow shield", "yellow", "midleblock"},
    {"ship", "", "ship"},
    {"ship, red shield", "red", "ship"},
    {"helicopter", "", "plan"},
    {"black jet", "", "blackplane"},
    {"black jet, yellow shield", "yellow", "blackplane"},
    {"bridge", "", "bridge"},
    {"level wall", "", "levelwall1", 1.2},
    {"dry gauge", "", "needle"},
    {"dry gauge, blue shield", "blue", "needle"},
    {"dry tank", "", "tank"},
    {"dry tank, blue shield", "blue", "tank"},
};

struct Transcript : Flight {
    explicit Transcript(const AircraftSetup& setup) : Flight(setup) {
        for (int level = 2; level <= 9; ++level)
            t.add_scene(level, "level" + std::to_string(level), R"({"objects": []})");
        t.frames(3);
        settings_menu_controler::mode2_ok = false;
        tap();
        t.frames(2);
    }

    void cause(const Death& death) {
        if (*death.shield) t.object(death.shield).set_active(true);
        t.frames(1);
        forget_log();
        const std::string cause = death.cause;
        if (cause == "needle") {
            needle().indexSpeed = 0.13f;
            needle().object().set_position({-99.99f, -5, 0});
        } else if (cause == "tank") {
            fuel_timer::timeleft = 0.01f;
        } else if (cause == "bridge") {
            t.object("bridge").set_position(aircraft().position());
        } else {
            thing("thing", cause, aircraft().position());
        }
        t.steps(2);
    }

    static std::string flag(bool on) { return on ? "on" : "off"; }
    static std::string number(float value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }
    std::string active(const char* name) { return flag(t.object(name).active_self()); }
    std::string playing(const Ref<AudioSource>& source) { return flag(source && source->is_playing()); }
    int count_named(const std::string& name) {
        int n = 0;
        for (auto& o : t.world->objects()) n += o->name == name && !o->removal_requested() ? 1 : 0;
        return n;
    }

    // Everything a life's end shows, one line each.
    std::string snapshot(const std::string& when) {
        std::ostringstream out;
        out << "-- " << when << "\n";
        for (const std::string& line : t.lines()) out << "log '" << line << "'\n";
        forget_log();
        GameObject& plane = aircraft();
        const auto& camera = *t.object("camera").get<followtheplayer>();
        const playermovement& move = movement();
        out << "aircraft " << active("player") << " picture " << flag(plane.get<SpriteRenderer>()->enabled())
            << " collider " << flag(plane.get<BoxCollider>()->enabled()) << " at " << number(plane.position().x) << ","
            << number(plane.position().y) << "\n";
        out << "camera follow " << flag(camera.enabled()) << " moving " << flag(camera.camiramove) << "\n";
        out << "steering ready " << flag(move.isready) << " flying " << flag(move.start_game) << " guns "
            << flag(move.canshoot) << "\n";
        out << "player CAN_GO " << field_text(lives(), "CAN_GO") << " lifedown " << field_text(lives(), "lifedown")
            << " gamestarted " << field_text(lives(), "gamestarted") << "\n";
        out << "lives " << datacontroler::life << " hearts " << lives().life << " hud '"
            << t.object("life_label").get<TextLabel>()->text << "' display '"
            << t.object("g_life").get<TextLabel>()->text << "'\n";
        out << "panel " << active("death_panel") << " resume " << active("resume") << " game over "
            << active("game_over_panel") << "/" << active("game_over_text") << " screen " << active("game_over")
            << "\n";
        out << "explosion " << active("death_effect") << " copies " << count_named("boom") << "\n";
        out << "tank " << number(fuel_timer::timeleft) << " counting " << flag(fuel_timer::start_time) << " run "
            << flag(fuel_timer::Run) << "\n";
        out << "gauge " << number(needle().object().position().x) << " running " << flag(needle().barRun)
            << " filling " << flag(needle().fueling) << "\n";
        out << "climb " << flag(moveupautomatic::run) << " tilt " << flag(accelermeter::run) << "\n";
        const soundManger& sounds = *soundManger::instance;
        out << "sounds music " << playing(sounds.bgMusic) << " die " << playing(sounds.die) << " fuel "
            << playing(sounds.fuel) << " alarm " << playing(sounds.fule_low) << "\n";
        out << "checkpoint " << levelmanager::instance->level << " time scale " << t.world->time().time_scale << "\n";
        return out.str();
    }
};

std::string transcript_of(const Death& death) {
    AircraftSetup setup;
    setup.more_objects = kBridge;
    Transcript f(setup);
    f.cause(death);
    std::string text = "== " + std::string(death.name) + "\n" + f.snapshot("after the contact");
    f.t.run_seconds(death.wait);
    return text + f.snapshot(Transcript::number(static_cast<float>(death.wait)) + " s later");
}

// The file's transcripts by their death's name.
std::map<std::string, std::string> recorded() {
    std::ifstream in(kTranscripts);
    std::map<std::string, std::string> out;
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.rfind("== ", 0) == 0) name = line.substr(3);
        out[name] += line + "\n";
    }
    return out;
}

TEST(LifeEnd, EveryKindOfDeathTellsTheSameStoryAsBefore) {
    if (const char* write = std::getenv("ZORVATEL_WRITE_TRANSCRIPTS"); write && *write == '1') {
        std::ofstream out(kTranscripts);
        for (const Death& death : kDeaths) out << transcript_of(death);
        GTEST_SKIP() << "written " << kTranscripts;
    }
    const auto expected = recorded();
    for (const Death& death : kDeaths) {
        SCOPED_TRACE(death.name);
        auto found = expected.find(death.name);
        ASSERT_NE(found, expected.end()) << "no transcript for it in " << kTranscripts;
        EXPECT_EQ(transcript_of(death), found->second);
    }
}

// The one table of which flow each death takes.
TEST(LifeEnd, EachKindOfDeathTakesItsFlow) {
    const std::pair<zv::Death, LifeFlow> table[] = {
        {zv::Death::RiverBlock, LifeFlow::Respawn},     {zv::Death::BlackJet, LifeFlow::Respawn},
        {zv::Death::Ship, LifeFlow::Respawn},           {zv::Death::BridgeFlownInto, LifeFlow::Respawn},
        {zv::Death::GaugeEmpty, LifeFlow::Respawn},     {zv::Death::Bank, LifeFlow::DeathPanel},
        {zv::Death::LevelWall, LifeFlow::DeathPanel},   {zv::Death::Enemy, LifeFlow::DeathPanel},
        {zv::Death::TankDry, LifeFlow::DeathPanel},
    };
    for (auto [death, flow] : table) EXPECT_EQ(flow_of(death), flow) << static_cast<int>(death);
}

}  // namespace
}  // namespace zv::test
