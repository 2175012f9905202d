// How each kind of scene field prints for the automation interface, by the field's
// description (platform/field_type.h): "true", "3", "(1, 2.5)", "[a, b]", "null".
#pragma once

#include <string>

#include "platform/field_type.h"

namespace zv {

std::string print_value(const FieldType& type, const void* at);

template <class F>
std::string print_value(const F& value) {
    return print_value(field_type<F>(), &value);
}

}  // namespace zv
