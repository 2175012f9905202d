// The floor: the same bodies on Box2D with nothing around it, as LÖVE drives them.
#include <box2d/box2d.h>

#include <chrono>

#include "river.h"

namespace zv::river {

namespace {

class Counter : public b2ContactListener {
public:
    // Neither callback checks which fixtures met, because the filter bits given to add_box let
    // only a mover and a trigger make a contact.
    long begins = 0, ends = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
};

// centre is relative to the body's origin, not the world. SetAsBox takes half extents, so a bank
// of 1 by 2 is passed as 0.5 and 1.
b2Fixture* add_box(b2Body* body, const Box& box, b2Vec2 centre, bool sensor, unsigned category,
                   unsigned mask) {
    b2PolygonShape shape;
    shape.SetAsBox(box.w / 2, box.h / 2, centre, 0);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.isSensor = sensor;
    def.filter.categoryBits = static_cast<uint16>(category);
    def.filter.maskBits = static_cast<uint16>(mask);
    return body->CreateFixture(&def);
}

b2Body* add_body(b2World& world, b2BodyType type, b2Vec2 at) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    // Boxes stay aligned to the axes, so overlaps depend on position alone.
    def.fixedRotation = true;
    def.gravityScale = 0;
    return world.CreateBody(&def);
}

b2Body* add_mover(b2World& world, const Box& box, unsigned category) {
    b2Body* body = add_body(world, b2_dynamicBody, {box.x, box.y});
    add_box(body, box, {0, 0}, false, category, kTriggerLayer);
    return body;
}

}  // namespace

Result run_box2d(const Layout& layout, int steps, bool shared_static) {
    b2World world(b2Vec2(0, 0));
    Counter counter;
    world.SetContactListener(&counter);
    unsigned movers = kAircraftLayer | kEnemyLayer;
    // The shared body sits at the origin, so each trigger's world position serves unchanged as its
    // fixture's local centre.
    b2Body* shared = shared_static ? add_body(world, b2_staticBody, {0, 0}) : nullptr;
    for (const Box& t : layout.triggers) {
        if (shared)
            add_box(shared, t, {t.x, t.y}, true, kTriggerLayer, movers);
        else
            add_box(add_body(world, b2_staticBody, {t.x, t.y}), t, {0, 0}, true, kTriggerLayer, movers);
    }
    std::vector<b2Body*> enemies;
    std::vector<int> dirs;
    for (const Enemy& e : layout.enemies) {
        b2Body* body = add_mover(world, e.box, kEnemyLayer);
        // The starting velocity has to be set here, since the loop touches an enemy's velocity
        // only when it turns.
        body->SetLinearVelocity({kEnemySpeed * static_cast<float>(e.dir), 0});
        enemies.push_back(body);
        dirs.push_back(e.dir);
    }
    b2Body* aircraft = add_mover(world, layout.aircraft, kAircraftLayer);

    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < steps; ++n) {
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            // Decided from the position before the step: an enemy moving right at x = 2.01 gets -1
            // and heads back during this step.
            int dir = patrol_direction(dirs[i], enemies[i]->GetPosition().x);
            if (dir == dirs[i]) continue;
            dirs[i] = dir;
            enemies[i]->SetLinearVelocity({kEnemySpeed * static_cast<float>(dir), 0});
        }
        // Set on every step, as aircraft_vx(n) holds for step n alone.
        aircraft->SetLinearVelocity({aircraft_vx(n), kAircraftClimb});
        world.Step(static_cast<float>(kStep), 8, 3);
    }
    std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return {took.count(), counter.begins, counter.ends};
}

}  // namespace zv::river
