// A drifting mine's fuse: the mine goes off when the aircraft touches it (the crash itself is
// the aircraft's own rule for the banks' tag). Without it the mine, which keeps drifting, would
// still sit where the aircraft resumes and take every life in turn.
#pragma once

#include "platform/behaviour.h"
#include "platform/template.h"

namespace zv {

class mine_fuse : public Behaviour {
public:
    ZV_CLASS(mine_fuse)

    Template blast;                   // the explosion left where the mine was, if any
    std::string player = "player";    // the name of the object that sets it off

    void on_contact_enter(BoxCollider& other) override;
};

}  // namespace zv
