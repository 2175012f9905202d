#include "world/pause_panel.h"

#include "platform/world.h"

namespace zv {

const ClassInfo& panle::klass() {
    static const ClassInfo info = ClassBuilder<panle>("panle")
                                      .field("restartednum", &panle::restartednum)
                                      .field("player", &panle::player)
                                      .field("mode1", &panle::mode1)
                                      .field("mode2", &panle::mode2)
                                      .field("Resume", &panle::Resume)
                                      .field("Quit", &panle::Quit)
                                      .method("resume", &panle::resume)
                                      .method("restart", &panle::restart)
                                      .method("disappear_1", &panle::disappear_1)
                                      .method("disappear_2", &panle::disappear_2)
                                      .method("disappear_3", &panle::disappear_3)
                                      .method("disappear_4", &panle::disappear_4)
                                      .method("WAIT", &panle::WAIT)
                                      .build();
    return info;
}

void panle::on_first_tick() { restartednum = 0; }

void panle::resume() {}

void panle::restart() {}

void panle::bring_aircraft_back() {}

void panle::disappear_1() { mode1->set_active(false); }
void panle::disappear_2() { mode2->set_active(false); }
void panle::disappear_3() { Resume->set_active(false); }
void panle::disappear_4() { Quit->set_active(false); }

void panle::WAIT() {}

}  // namespace zv
