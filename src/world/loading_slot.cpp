/*
 * Copies the loading bar's static starting_game flag onto a linked object every frame; an empty
 * link is skipped.
 */
#include "world/loading_slot.h"

#include "world/level_flow.h"

namespace zv {

const ClassInfo& loading_slot::klass() {
    static const ClassInfo info = ClassBuilder<loading_slot>("loading_slot").field("slot", &loading_slot::slot).build();
    return info;
}

void loading_slot::on_frame() {
    if (slot) slot->set_active(Looding_bar::starting_game);
}

}  // namespace zv
