#include "platform/class_info.h"

namespace zv {

const FieldInfo* ClassInfo::field(const std::string& field_name) const {
    for (auto& f : fields)
        if (f.name == field_name) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::method(const std::string& method_name) const {
    for (auto& m : methods)
        if (m.name == method_name) return &m;
    return nullptr;
}

void ClassRegistry::add(const ClassInfo& info) {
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

}  // namespace zv
