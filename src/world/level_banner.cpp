/*
 * While the shared start_fader flag is up, each frame copies the stored level into the banner's
 * texts and queues the rest by method name: show at once, load the scene after 1.5 s, hide after 2
 * s. The flag is a reference to flight_switches::announce_level, so code outside this class can
 * raise it. For levels 2 to 9 the load comes due before the hide; for other levels end_fading
 * alone ends the announcement.
 */
#include "world/level_banner.h"

#include "platform/world.h"
#include "services/save_data.h"

namespace zv {

const ClassInfo& fader::klass() {
    // The strings passed to invoke are looked up as method names, so a renamed method needs the
    // same change here and in on_frame.
    static const ClassInfo info = ClassBuilder<fader>("fader")
                                      .class_field("instance", &fader::instance)
                                      .field("leveltxt", &fader::leveltxt)
                                      .field("placetxt", &fader::placetxt)
                                      .field("places", &fader::places)
                                      .field("faaader", &fader::faaader)
                                      .class_field("start_fader", &fader::start_fader)
                                      .method("start_fading", &fader::start_fading)
                                      .method("end_fading", &fader::end_fading)
                                      .method("level_num_2", &fader::level_num_2)
                                      .method("level_num_3", &fader::level_num_3)
                                      .method("level_num_4", &fader::level_num_4)
                                      .method("level_num_5", &fader::level_num_5)
                                      .method("level_num_6", &fader::level_num_6)
                                      .method("level_num_7", &fader::level_num_7)
                                      .method("level_num_8", &fader::level_num_8)
                                      .method("level_num_9", &fader::level_num_9)
                                      .method("level_num_10", &fader::level_num_10)
                                      .method("RESET", &fader::RESET)
                                      .build();
    return info;
}

void fader::on_create() { MakeInstarnce(); }

void fader::MakeInstarnce() { world().claim_instance(instance, *this, InstanceRule::SceneFirstWins); }

// The flag is static and outlives the scene. A load at 1.5 s comes before end_fading at 2 s, so
// without this the new scene would start with the flag still up and announce again.
void fader::on_first_tick() { start_fader = false; }

void fader::on_frame() {
    if (!start_fader) return;
    // Runs on every frame until end_fading clears the flag, so the calls pile up; the first
    // level load to come due takes the banner and every pending call with its scene.
    int stored_level = prefrances::get_level(world().prefs());
    leveltxt->text = std::to_string(stored_level);
    if (placetxt) {
        // Levels count from 1 and places from 0: level 3 reads places[2]. A level of 0 or one past
        // the list blanks the text instead of reading out of range.
        bool known = stored_level >= 1 && stored_level <= static_cast<int>(places.size());
        placetxt->text = known ? places[static_cast<std::size_t>(stored_level - 1)] : std::string();
    }
    invoke("start_fading", 0);
    invoke("end_fading", kBannerTime);
    if (stored_level >= 2 && stored_level <= 9)
        invoke("level_num_" + std::to_string(stored_level), kLoadDelay);
}

void fader::start_fading() { faaader->set_active(true); }

void fader::end_fading() {
    faaader->set_active(false);
    start_fader = false;
}

// One method per scene, because invoke is given a name and a delay here, with no room for the
// level.
void fader::level_num_2() { world().request_load(2); }
void fader::level_num_3() { world().request_load(3); }
void fader::level_num_4() { world().request_load(4); }
void fader::level_num_5() { world().request_load(5); }
void fader::level_num_6() { world().request_load(6); }
void fader::level_num_7() { world().request_load(7); }
void fader::level_num_8() { world().request_load(8); }
void fader::level_num_9() { world().request_load(9); }
void fader::level_num_10() { world().request_load(10); }

// Zeroes both stored modes and leaves the stored level as it is.
void fader::RESET() {
    prefrances::set_mode_1(world().prefs(), 0);
    prefrances::set_mode_2(world().prefs(), 0);
}

}  // namespace zv
