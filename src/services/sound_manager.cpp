#include "services/sound_manager.h"

#include <vector>

#include "platform/files.h"
#include "services/save_data.h"

namespace zv {

const ClassInfo& soundManger::klass() {
    static const ClassInfo info =
        ClassBuilder<soundManger>("soundManger")
            .class_field("instance", &soundManger::instance)
            .field("soundon", &soundManger::soundon)
            .field("isgamestartedfor_1_time", &soundManger::isgamestartedfor_1_time)
            .field("bgMusic", &soundManger::bgMusic)
            .field("shoot", &soundManger::shoot)
            .field("die", &soundManger::die)
            .field("fuel", &soundManger::fuel)
            .field("fule_low", &soundManger::fule_low)
            .field("click", &soundManger::click)
            .method("save", &soundManger::save)
            .method("load", &soundManger::load)
            // Not called by the game; listed so that a scene control (or a test) can run them.
            .method("rest", &soundManger::rest)
            .method("initializGAMEvariable", &soundManger::initializGAMEvariable)
            .build();
    return info;
}

// A duplicate still takes its own sources before its object goes at the end of the frame.
void soundManger::on_create() {
    MakeSingleton();
    take_sources();
}

bool soundManger::MakeSingleton() {
    return world().claim_instance(instance, *this, InstanceRule::PersistentFirstWins);
}

// The first six audio sources of the object, in the order the object carries them. A scene
// with fewer leaves the rest empty: using one then is reported as a missing reference.
void soundManger::take_sources() {
    std::vector<AudioSource*> sources;
    for (auto& component : object().components())
        if (auto* source = dynamic_cast<AudioSource*>(component.get())) sources.push_back(source);
    Ref<AudioSource>* slots[] = {&bgMusic, &shoot, &die, &fuel, &fule_low, &click};
    for (std::size_t i = 0; i < std::size(slots); ++i)
        slots[i]->reset(i < sources.size() ? sources[i] : nullptr);
}

void soundManger::initializGAMEvariable() {
    load();
    if (!data0 && !load_problem_.empty())
        may_write_ = keep_unreadable_save(world(), file_path(), load_problem_);
    if (data0) {
        isgamestartedfor_1_time = data0->isgamestartedfor_1_time;
        log(" 2nd time in game sound manager ");
    } else {
        isgamestartedfor_1_time = true;
        log(" sound manager has been run for the firt time ");
    }
    if (isgamestartedfor_1_time) {
        isgamestartedfor_1_time = false;
        soundon = true;
        data0 = soundsavedata{soundon, isgamestartedfor_1_time};
        save();
        load();
    } else {
        isgamestartedfor_1_time = data0->isgamestartedfor_1_time;
        soundon = data0->soundon;
    }
}

std::string soundManger::file_path() const {
    return world().platform().data_folder + std::string(soundsavedata_file_name);
}

void soundManger::save() {
    if (!data0) return;  // nothing read or built yet: leave any existing file as it is
    data0->soundon = soundon;
    data0->isgamestartedfor_1_time = isgamestartedfor_1_time;
    if (may_write_) write_save(world(), file_path(), encode(*data0), told_save_failure_);
}

void soundManger::rest() { save(); }

void soundManger::load() {
    if (auto read = load_soundsavedata_file(file_path(), &load_problem_)) data0 = *read;
}

}  // namespace zv
