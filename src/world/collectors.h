// Collectors: switch off every object tagged "b", "ship" or "fuel" that enters their trigger.
// Holds `c` and `collecter` (the names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include "platform/behaviour.h"

namespace zv {

class c : public Behaviour {
public:
    ZV_CLASS(c)
    void on_contact_enter(BoxCollider& other) override;
};

class collecter : public Behaviour {
public:
    ZV_CLASS(collecter)
    void on_contact_enter(BoxCollider& other) override;
};

// The collectors' rule: switches `other` off when its tag is one they collect.
void collect_if_tagged(GameObject& other);

}  // namespace zv
