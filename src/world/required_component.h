// A component that a scene must provide on an object. A missing one is reported like an empty
// partner link (the world catches MissingReference per callback), never followed as null.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/ref.h"

namespace zv {

template <class T>
T& required(const GameObject& object) {
    T* component = object.get<T>();
    if (!component)
        throw MissingReference("object \"" + object.name + "\" lacks a component it needs");
    return *component;
}

}  // namespace zv
