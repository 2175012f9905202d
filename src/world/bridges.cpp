#include "world/bridges.h"

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

const ClassInfo& bridge::klass() {
    static const ClassInfo info = ClassBuilder<bridge>("bridge")
                                      .field("level", &bridge::level)
                                      .field("level0", &bridge::level0)
                                      .field("distroyEffect", &bridge::distroyEffect)
                                      .field("levelnum", &bridge::levelnum)
                                      .field("position", &bridge::position)
                                      .field("bridge_open", &bridge::bridge_open)
                                      .field("zabtupdat", &bridge::zabtupdat)
                                      .build();
    return info;
}

int bridge_number_of(const std::string& tag) {
    if (tag.size() < 2 || tag.size() > 3 || tag[0] != 'b' || tag[1] == '0') return 0;
    int number = 0;
    for (std::size_t i = 1; i < tag.size(); ++i) {
        if (tag[i] < '0' || tag[i] > '9') return 0;
        number = number * 10 + (tag[i] - '0');
    }
    return number <= 50 ? number : 0;
}

void bridge::on_create() {}

void bridge::on_contact_enter(BoxCollider& other) { (void)other; }

void bridge::bridgelevel(const std::string& b) { (void)b; }

void bridge::hit_by_bullet(GameObject& bullet) { (void)bullet; }

void bridge::flown_into(GameObject& aircraft) { (void)aircraft; }

}  // namespace zv
