#include "world/collectors.h"

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

void collect_if_tagged(GameObject& other) {
    // Every test is made, in this order, as the other contact handlers do.
    if (other.tag == "b") other.set_active(false);
    if (other.tag == "ship") other.set_active(false);
    if (other.tag == "fuel") other.set_active(false);
}

const ClassInfo& c::klass() {
    static const ClassInfo info = ClassBuilder<c>("c").build();
    return info;
}

void c::on_contact_enter(BoxCollider& other) { collect_if_tagged(other.object()); }

const ClassInfo& collecter::klass() {
    static const ClassInfo info = ClassBuilder<collecter>("collecter").build();
    return info;
}

void collecter::on_contact_enter(BoxCollider& other) { collect_if_tagged(other.object()); }

}  // namespace zv
