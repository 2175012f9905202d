// Checked weak references. Every link from one scene object or component to another is a Ref:
// once the target's object has been removed, the Ref reads as empty instead of dangling.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace zv {

class GameObject;

// Thrown when code follows a Ref that is empty. The world catches it around every callback,
// reports it once and carries on, so a broken scene never takes the game down.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::weak_ptr<GameObject> weak_owner_of(const GameObject& object);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }  // NOLINT: a plain pointer converts implicitly

    void reset(T* target = nullptr) {
        target_ = target;
        owner_ = target ? weak_owner_of(owner_of(*target)) : std::weak_ptr<GameObject>();
    }

    // The target, or nullptr once its object has been removed.
    T* get() const { return owner_.expired() ? nullptr : target_; }
    explicit operator bool() const { return get() != nullptr; }

    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T& deref() const {
        T* target = get();
        if (!target) throw MissingReference("a reference to an object that does not exist");
        return *target;
    }
    static const GameObject& owner_of(const T& target);

    T* target_ = nullptr;
    std::weak_ptr<GameObject> owner_;
};

}  // namespace zv
