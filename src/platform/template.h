// A stored object that a behaviour spawns into the scene (an explosion, a bullet). The scene
// names it; the engine keeps what it holds.
#pragma once

#include <memory>
#include <string>
#include <utility>

namespace zv {

struct ObjectTemplate;

// Empty when unset.
class Template {
public:
    Template() = default;
    explicit Template(std::shared_ptr<const ObjectTemplate> stored) : stored_(std::move(stored)) {}
    const ObjectTemplate* get() const { return stored_.get(); }
    explicit operator bool() const { return stored_ != nullptr; }
    const std::string& name() const;

private:
    std::shared_ptr<const ObjectTemplate> stored_;
};

}  // namespace zv
