/*
 * Looks up class descriptions by name or C++ type, finds fields and methods within them, and
 * resets the fields shared by a whole class. The registry keeps pointers to descriptions owned
 * elsewhere, so each must outlive it and stay at its address. Resets follow the order in which
 * classes were added.
 */
#include "platform/class_info.h"

#include "engine/field_codec.h"

namespace zv {

const FieldInfo* ClassInfo::field(const std::string& field_name) const {
    for (auto& f : fields)
        if (f.name == field_name) return &f;
    return nullptr;
}

std::string FieldInfo::print(const Component* owner) const {
    return print_value(*type, address(owner));
}

const Component* FieldInfo::linked(const Component* owner) const {
    return links_component() ? type->linked(address(owner)) : nullptr;
}

const MethodInfo* ClassInfo::method(const std::string& method_name) const {
    for (auto& m : methods)
        if (m.name == method_name) return &m;
    return nullptr;
}

void ClassRegistry::add(const ClassInfo& info) {
    // The first description under a name wins. Adding the name again changes nothing, so its
    // fields are not reset twice in one pass.
    if (by_name_.count(info.name)) return;
    by_name_[info.name] = &info;
    by_type_.emplace(info.type, &info);
    order_.push_back(&info);
}

const ClassInfo* ClassRegistry::find(const std::string& name) const {
    auto found = by_name_.find(name);
    return found == by_name_.end() ? nullptr : found->second;
}

const ClassInfo* ClassRegistry::find(std::type_index type) const {
    auto found = by_type_.find(type);
    return found == by_type_.end() ? nullptr : found->second;
}

void ClassRegistry::reset_class_wide_fields() const {
    for (const ClassInfo* info : order_)
        for (const FieldInfo& field : info->fields)
            if (field.class_wide) field.reset();
}

// Narrower than reset_class_wide_fields: shared fields not marked run_state keep their values.
void ClassRegistry::reset_run_state() const {
    for (const ClassInfo* info : order_)
        for (const FieldInfo& field : info->fields)
            if (field.class_wide && field.run_state) field.reset();
}

}  // namespace zv
