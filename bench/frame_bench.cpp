// The cost of one frame of the world (one physics step and one frame tick of simple moving
// behaviours) against a bare Box2D world stepping the same bodies, for 100 to 10 000 objects.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>

#include "platform/components.h"
#include "platform/world.h"

namespace zv {
namespace {

// Steers its body on each physics step and counts frames, as the game's movers do.
class Drifter : public Behaviour {
public:
    ZV_CLASS(Drifter)
    float phase = 0;
    int frames = 0;
    void on_first_tick() override { body = object().get<RigidBody>(); }
    void on_physics_step() override { body->velocity = {std::sin(phase), 1.0f}; }
    void on_frame() override { ++frames; }
    Ref<RigidBody> body;
};

const ClassInfo& Drifter::klass() {
    static const ClassInfo info = ClassBuilder<Drifter>("Drifter").build();
    return info;
}

constexpr float kSpacing = 2.0f;  // bodies never touch

Vec2 grid_position(int i, int count) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    return {static_cast<float>(i % side) * kSpacing, static_cast<float>(i / side) * kSpacing};
}

void BM_WorldFrame(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    ClassRegistry classes;
    register_engine_classes(classes);
    classes.add(Drifter::klass());
    World world(classes, Platform{});
    for (int i = 0; i < count; ++i) {
        GameObject& object = world.create_object("body");
        Vec2 at = grid_position(i, count);
        object.transform.set_position({at.x, at.y, 0});
        object.add<BoxCollider>();
        object.add<RigidBody>();
        object.add<Drifter>().phase = static_cast<float>(i);
    }
    world.step(0.02);  // first ticks
    for (auto _ : state) world.step(0.02);  // exactly one physics step a frame
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_BareBox2DStep(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0, 0));
    world.SetAllowSleeping(false);
    std::vector<b2Body*> bodies;
    for (int i = 0; i < count; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        Vec2 at = grid_position(i, count);
        def.position.Set(at.x, at.y);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        body->CreateFixture(&box, 0);
        b2MassData mass{};
        mass.center.SetZero();
        mass.mass = 1;
        body->SetMassData(&mass);
        bodies.push_back(body);
    }
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            bodies[i]->SetLinearVelocity(b2Vec2(std::sin(static_cast<float>(i)), 1.0f));
        world.Step(0.02f, 8, 3);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_WorldFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2DStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv

BENCHMARK_MAIN();
