// Short-range bullets: they live 0.4 s of physics steps, make a ship, a black plane or a fuel
// depot vanish and score into the HUD's score. pullet flies straight up; pullet1 also drifts
// right or left when its object is named "pulletR" or "pulletL".
// Holds `short_range_bullet` (the names are the game's own: see "Names" in scenes/README.md).
#pragma once

#include <string>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {

// What both kinds share: the lifetime and the hit.
class short_range_bullet : public Behaviour {
public:
    static constexpr double kLifetime = 0.4;

    Template distroyEffect;  // explosion spawned at a hit target
    float pulletSpeed = 5;   // upward speed, world units per second
    bool moveing = true;     // the bullet moves while true

    void on_create() override;
    // Flies one step while moving; the step that completes its 0.4 s ends it.
    void on_physics_step() override;
    void on_contact_enter(BoxCollider& other) override;

    // Ends the bullet: switched off for good and gone from the scene.
    void hide();

protected:
    virtual void fly() = 0;
    // pullet writes the tag of what it hit to the debug log.
    virtual void report_hit(const std::string& /*tag*/) {}

    Ref<SpriteRenderer> sr;
    Ref<BoxCollider> box;

private:
    void hit(BoxCollider& target_box, int points);

    double lived_ = 0;  // seconds of steps since its first
};

class pullet : public short_range_bullet {
public:
    ZV_CLASS(pullet)

protected:
    void fly() override;
    void report_hit(const std::string& tag) override;
};

class pullet1 : public short_range_bullet {
public:
    ZV_CLASS(pullet1)

    static constexpr float kTilt = 14;  // degrees toward the drift

    float direction = 5;  // sideways speed of the drifting bullets
    float d = 0;          // the tilt set on every step

    // One movement step; drifts by the object's name.
    void move();
    void change_direction(const std::string& p);

protected:
    void fly() override;
};

}  // namespace zv
