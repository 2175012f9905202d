#include "run/wake_up.h"

namespace zv {

const ClassInfo& wakeUp::klass() {
    static const ClassInfo info = ClassBuilder<wakeUp>("wakeUp")
                                      .class_field("instance", &wakeUp::instance)
                                      .field("sp", &wakeUp::sp)
                                      .field("bx", &wakeUp::bx)
                                      .method("wake_up_all", &wakeUp::wake_up_all)
                                      .build();
    return info;
}

void wakeUp::on_create() { world().claim_instance(instance, *this, InstanceRule::SceneFirstWins); }

// Pictures and colliders of the own object and of every object below it, switched on or off.
template <class T>
static void collect(const GameObject& object, std::vector<Ref<T>>& out) {
    for (const auto& component : object.components())
        if (auto* typed = dynamic_cast<T*>(component.get())) out.emplace_back(typed);
    for (const GameObject* child : object.children()) collect(*child, out);
}

void wakeUp::on_first_tick() {
    sp.clear();
    bx.clear();
    collect(object(), sp);
    collect(object(), bx);
}

// Both lists are switched off in full, so a collider without a picture of the same index is
// switched off too.
void wakeUp::wake_up_all() {
    for (auto& renderer : sp)
        if (renderer) renderer->set_enabled(false);
    for (auto& collider : bx)
        if (collider) collider->set_enabled(false);
}

}  // namespace zv
