// Looking partners up by object name. A missing object or component gives an empty link, which
// reports itself when followed (the world catches MissingReference per callback).
#pragma once

#include <string_view>

#include "platform/world.h"

namespace zv {

template <class T>
Ref<T> component_on(const World& world, std::string_view object_name) {
    GameObject* holder = world.find_object(object_name);
    return holder ? holder->get<T>() : nullptr;
}

}  // namespace zv
