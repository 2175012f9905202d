#include "world/mine_fuse.h"

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

const ClassInfo& mine_fuse::klass() {
    static const ClassInfo info = ClassBuilder<mine_fuse>("mine_fuse")
                                      .field("blast", &mine_fuse::blast)
                                      .field("player", &mine_fuse::player)
                                      .build();
    return info;
}

// Switched off, the mine also stops its patrol and its return after a while: it is spent.
void mine_fuse::on_contact_enter(BoxCollider& other) {
    if (other.object().name != player) return;
    if (blast) world().spawn(blast, object().position());
    object().set_active(false);
}

}  // namespace zv
