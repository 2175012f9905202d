// The world's frame, in the order documented in platform/world.h, and the objects' lifecycle:
// creation, first ticks, contacts, removal and scene loads. The façade's plain hand-overs to
// the parts are in world_facade.cpp.
#include "platform/world.h"

#include <algorithm>

#include "engine/physics.h"
#include "engine/scene_loader.h"
#include "engine/ui.h"
#include "engine/world_parts.h"
#include "platform/audio.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace zv {

// The world's own work on its parts: the frame's passes and the objects' lifecycle. A member
// of World, so it reaches what objects and behaviours keep for the world.
class World::Engine {
public:
    // Only two references are held, so an Engine is built on the stack for a single call; whatever
    // must last between calls belongs in WorldParts.
    explicit Engine(World& world) : world_(world), parts_(*world.parts_) {}

    void attach(GameObject& object);
    void attach_component(Component& component);
    void run_creation(GameObject& object);
    void run_first_ticks(bool only_created_this_frame);
    int run_physics_steps();
    void take_step_input();
    void seen_step_input();
    void run_frame_ticks();
    void run_removals();
    void run_scene_load();
    void unload_scene_objects();
    void show_scene(int build_index, const std::vector<std::shared_ptr<GameObject>>& staged,
                    std::vector<LaterEntry> waiting);
    void run_quit_callbacks();

private:
    void dispatch_contacts(const std::vector<ContactEvent>& events);
    void deliver_contact(GameObject& receiver, BoxCollider& other, bool begin);
    void erase_marked();

    World& world_;
    WorldParts& parts_;
};

// The scheduler is handed the clock's time state, which works because WorldParts declares clock
// ahead of scheduler and members are built in declaration order. The world's parts_ is still empty
// while this runs, so no step here may go through it.
WorldParts::WorldParts(World& world, const ClassRegistry& class_registry, Platform given)
    : classes(class_registry),
      platform(std::move(given)),
      physics(std::make_unique<PhysicsWorld>()),
      scheduler(world, clock.state()) {
    // A missing audio device, log or preference store is replaced by an owned one, so the
    // accessors can dereference the platform pointers without a test.
    if (!platform.audio) {
        own_audio = make_silent_audio_device();
        platform.audio = own_audio.get();
    }
    if (!platform.log) {
        own_log = std::make_unique<DebugLog>();
        platform.log = own_log.get();
    }
    if (!platform.prefs) {
        own_prefs = std::make_unique<PreferenceStore>();
        platform.prefs = own_prefs.get();
    }
}

World::World(const ClassRegistry& classes, Platform platform)
    : parts_(std::make_unique<WorldParts>(*this, classes, std::move(platform))) {}

World::~World() {
    parts_->scheduler.clear();
    // Children are destroyed with the list; bodies go with the physics world afterwards.
    parts_->store.clear();
    parts_->physics.reset();
}

// ---- the frame -------------------------------------------------------------------------------

void World::step(double real_seconds) {
    Engine engine(*this);
    WorldParts& p = *parts_;
    p.store.sort_if_needed();
    // A scene waiting for its files holds the world still: the old scene must not play on
    // unseen behind the page's download.
    bool held = p.app.suspended || p.stage.waiting_for_files();
    p.clock.begin_frame(real_seconds, held);
    p.scheduler.run_service_timers();
    for (std::size_t i = 0; i < p.frame_hooks.size(); ++i) p.frame_hooks[i]();
    if (held) {
        p.step_edges_waiting = false;
        dispatch_ui_pointer(*this, false);
        engine.run_removals();
        engine.run_scene_load();
        p.blend.record(time().frame, 0);
        for (std::size_t i = 0; i < p.frame_end_hooks.size(); ++i) p.frame_end_hooks[i]();
        return;
    }
    engine.run_first_ticks(false);
    // The frame's input acts from its first physics step on: the presses of UI controls (the
    // fire button, START) are handed out before the steps, as the stick is read in them.
    dispatch_ui_pointer(*this, true);
    engine.take_step_input();
    engine.run_first_ticks(true);
    int steps = engine.run_physics_steps();
    engine.run_first_ticks(true);
    engine.run_frame_ticks();
    p.scheduler.run_delayed_calls();
    p.scheduler.run_sequences();
    engine.run_removals();
    p.rest.update(*this, p);
    engine.run_scene_load();
    for (Component* c : p.store.of_type(typeid(AudioSource))) static_cast<AudioSource*>(c)->sync();
    p.blend.record(time().frame, steps);
    for (std::size_t i = 0; i < p.frame_end_hooks.size(); ++i) p.frame_end_hooks[i]();
}

void World::Engine::run_first_ticks(bool only_created_this_frame) {
    TimeState& time = parts_.clock.state();
    time.delta = time.frame_delta;
    auto& awaiting = parts_.lifecycle.awaiting_first_tick;
    std::erase_if(awaiting, [](const Ref<Behaviour>& b) { return !b || b->started_; });
    if (awaiting.empty()) return;
    // In the order of the object list, as every walk; behaviours created during the pass wait.
    std::vector<Behaviour*> due;
    for (const Ref<Behaviour>& b : awaiting) due.push_back(b.get());
    std::stable_sort(due.begin(), due.end(), [](Behaviour* a, Behaviour* b) {
        return ObjectStore::comes_first(&a->object(), &b->object());
    });
    for (Behaviour* b : due) {
        if (b->started_ || !b->enabled() || !b->object().active_in_scene()) continue;
        if (only_created_this_frame && b->created_in_frame_ != time.frame) continue;
        b->started_ = true;
        world_.guarded(*b, "first tick", [b] { b->on_first_tick(); });
    }
}

int World::Engine::run_physics_steps() {
    GameClock& clock = parts_.clock;
    PhysicsWorld& physics = *parts_.physics;
    if (!clock.begin_steps()) return 0;
    int steps = 0;
    while (clock.next_step()) {
        // What a step created (a bullet fired) has its first tick before the next step, so it
        // acts from that step on whether or not the next step falls in the same frame.
        if (steps > 0) run_first_ticks(true);
        clock.resume_step();
        ++steps;
        parts_.store.for_each_behaviour(ObjectStore::kPhysicsSteps, [](Behaviour& b) {
            if (b.started_) b.world().guarded(b, "physics step", [&b] { b.on_physics_step(); });
        });
        physics.push_to_bodies();
        physics.step(static_cast<float>(TimeState::kPhysicsStep));
        physics.read_back();
        dispatch_contacts(physics.take_events());
        // What the step removed (a bullet that hit) takes no part in the next one, whether
        // or not that falls in the same frame.
        run_removals();
        if (steps == 1) seen_step_input();
    }
    clock.end_steps();
    return steps;
}

// The steps see the frame's input together with the presses and releases of frames that ran
// no step; what the game held back (time scale 0, the world suspended) is not kept for later.
void World::Engine::take_step_input() {
    InputState& seen = parts_.step_input;
    InputState waiting = std::move(seen);
    seen = parts_.input;
    if (parts_.step_edges_waiting) {
        seen.add_edges_of(waiting);
    } else {
        parts_.step_presses.clear();
        parts_.step_input_frame = parts_.clock.state().frame;
    }
    const std::vector<PointerPress>& presses = parts_.ui.frame_presses;
    parts_.step_presses.insert(parts_.step_presses.end(), presses.begin(), presses.end());
    parts_.step_edges_waiting = parts_.clock.state().time_scale > 0;
}

// The first step of a frame has seen its presses and releases; later steps see the state only.
void World::Engine::seen_step_input() {
    parts_.step_input.begin_frame();
    parts_.step_presses.clear();
    parts_.step_edges_waiting = false;
}

void World::Engine::deliver_contact(GameObject& receiver, BoxCollider& other, bool begin) {
    std::size_t count = receiver.behaviours().size();
    for (std::size_t i = 0; i < count; ++i) {
        // An object switched off inside a callback gets no more callbacks of this dispatch.
        if (!receiver.active_in_scene()) return;
        Behaviour* b = receiver.behaviours()[i];
        if (!b->enabled() || !b->created_) continue;
        if (begin)
            world_.guarded(*b, "contact enter", [&] { b->on_contact_enter(other); });
        else
            world_.guarded(*b, "contact exit", [&] { b->on_contact_exit(other); });
    }
}

void World::Engine::dispatch_contacts(const std::vector<ContactEvent>& events) {
    bool removing = parts_.lifecycle.removing;
    for (const ContactEvent& event : events) {
        GameObject& a = event.a->object();
        GameObject& b = event.b->object();
        if (!event.a->trigger() && !event.b->trigger()) continue;  // solid pairs are Box2D's
        if (!event.a_moves && !event.b_moves) continue;
        // While removing, the removed objects themselves hear nothing.
        if (!(removing && a.removal_requested())) deliver_contact(a, *event.b, event.begin);
        if (!(removing && b.removal_requested())) deliver_contact(b, *event.a, event.begin);
    }
}

void World::Engine::run_frame_ticks() {
    TimeState& time = parts_.clock.state();
    time.delta = time.frame_delta;
    parts_.rest.log_tick(time.frame_delta);
    parts_.store.for_each_behaviour(ObjectStore::kFrameTicks, [](Behaviour& b) {
        // Behaviours created during this walk have not started, so they begin with the next
        // frame's first ticks.
        if (b.started_) b.world().guarded(b, "frame tick", [&b] { b.on_frame(); });
    });
}

// ---- objects ---------------------------------------------------------------------------------

void World::Engine::attach(GameObject& object) {
    object.in_world_ = true;
    for (auto& component : object.components()) attach_component(*component);
}

void World::Engine::attach_component(Component& component) {
    parts_.store.file(component);
    GameObject& object = component.object();
    if (DrawBlend::draws(component)) parts_.blend.wake(object);
    if (dynamic_cast<BoxCollider*>(&component) || dynamic_cast<RigidBody*>(&component))
        parts_.physics->add_object(object);
    if (!parts_.lifecycle.adopting && object.active_in_scene()) run_creation(object);
}

void World::Engine::run_creation(GameObject& object) {
    for (std::size_t i = 0; i < object.behaviours().size(); ++i) {
        Behaviour* behaviour = object.behaviours()[i];
        if (behaviour->created_) continue;
        behaviour->created_ = true;
        parts_.lifecycle.awaiting_first_tick.emplace_back(behaviour);
        behaviour->created_in_frame_ = parts_.clock.state().frame;
        world_.guarded(*behaviour, "creation", [behaviour] { behaviour->on_create(); });
        if (!object.active_in_scene()) return;  // switched itself off: the rest waits
    }
    for (auto& component : object.components())
        if (auto* source = dynamic_cast<AudioSource*>(component.get()))
            if (source->play_on_awake && !source->is_playing()) source->play();
}

GameObject& World::create_object(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    if (parent) object->set_parent(parent);
    parts_->store.append(object);
    Engine(*this).attach(*object);
    return *object;
}

void World::adopt(const std::vector<std::shared_ptr<GameObject>>& loaded) {
    Engine engine(*this);
    parts_->lifecycle.adopting = true;
    for (auto& object : loaded) {
        parts_->store.append(object);
        engine.attach(*object);
    }
    parts_->lifecycle.adopting = false;
    for (auto& object : loaded)
        if (object->in_world_ && object->active_in_scene()) engine.run_creation(*object);
}

void World::attach_component(Component& component) { Engine(*this).attach_component(component); }

void World::on_activated(GameObject& object) {
    std::vector<GameObject*> subtree;
    collect_subtree(object, subtree);
    Engine engine(*this);
    for (GameObject* o : subtree)
        if (o->active_in_scene()) engine.run_creation(*o);
}

// Only what moved is brought up to date: its body and its drawing record, and its children's.
void World::on_moved(GameObject& object) {
    parts_->physics->touch(object);
    parts_->blend.moved(object);
    for (GameObject* child : object.children()) on_moved(*child);
}

void World::on_deactivated(GameObject& object) {
    std::vector<GameObject*> subtree;
    collect_subtree(object, subtree);
    parts_->scheduler.stop_sequences_on(subtree);
}

GameObject* World::spawn(const Template& stored, Vec3 position, std::optional<Vec3> euler) {
    if (!stored) {
        notice("world", "spawn of an empty template");
        return nullptr;
    }
    std::string error;
    GameObject* root = spawn_template(*stored.get(), *this, position, euler, error);
    if (!root) notice("world", "cannot spawn template \"" + stored.name() + "\": " + error);
    return root;
}


void World::remove(GameObject& object, double delay) {
    if (delay > 0) {
        parts_->scheduler.remove_later(object, delay);
        return;
    }
    ObjectStore::mark_for_removal(object);
    parts_->lifecycle.removals_pending = true;
}



void World::Engine::run_removals() {
    parts_.scheduler.run_timed_removals();

    if (!parts_.lifecycle.removals_pending) return;  // no walk over every object in frames that remove nothing
    parts_.lifecycle.removals_pending = false;
    std::vector<GameObject*> doomed = parts_.store.marked();
    if (doomed.empty()) return;

    let_go_of_leaving_controls(world_);
    // Partners of removed colliders see their contacts end.
    for (GameObject* o : doomed) parts_.physics->disable_object(*o);
    parts_.lifecycle.removing = true;
    dispatch_contacts(parts_.physics->take_events());
    parts_.lifecycle.removing = false;

    erase_marked();
}

// Shared by removals and scene changes: each object leaves physics, the press state and the blend.
// It is unlinked from a parent that stays; when the parent is going too, the link is left alone.
void World::Engine::erase_marked() {
    parts_.store.erase_marked([this](GameObject& object) {
        parts_.physics->remove_object(object);
        if (object.parent() && !object.parent()->removal_requested()) object.set_parent(nullptr);
        parts_.ui.forget(object);
        parts_.blend.forget(object);
    });
}

// ---- calling behaviours ----------------------------------------------------------------------

// Reports a failing callback once per class and callback.
void World::report_failure(Behaviour& behaviour, const char* callback, const std::exception& error) {
    // The key leaves the object out: a frame tick failing in a class Foo gives "Foo.frame tick",
    // and further Foo objects failing there stay silent.
    std::string key = behaviour.class_info().name + "." + callback;
    auto& reported = parts_->reported;
    if (std::find(reported.begin(), reported.end(), key) != reported.end()) return;
    reported.push_back(key);
    notice("game", key + " on \"" + behaviour.object().name + "\": " + error.what());
}

void World::run_first_tick_if_due(Behaviour& behaviour) {
    if (behaviour.started_ || !behaviour.enabled() || !behaviour.object().active_in_scene()) return;
    behaviour.started_ = true;
    guarded(behaviour, "first tick", [&behaviour] { behaviour.on_first_tick(); });
}

bool World::call_method(Behaviour& behaviour, const std::string& method) {
    const MethodInfo* info = behaviour.class_info().method(method);
    if (!info) {
        std::string key = behaviour.class_info().name + "." + method + " (missing)";
        auto& reported = parts_->reported;
        if (std::find(reported.begin(), reported.end(), key) == reported.end()) {
            reported.push_back(key);
            notice("game", behaviour.class_info().name + " has no method \"" + method + "\"");
        }
        return false;
    }
    guarded(behaviour, method.c_str(), [&] { info->call(behaviour); });
    return true;
}

// ---- scenes ----------------------------------------------------------------------------------


// The old scene plays on while the new one is built, a share a frame; it goes in the frame the
// new one is ready.
void World::Engine::run_scene_load() {
    // A negative index means nothing was asked for. Each frame does one share of the build, the
    // first in the frame that takes the request, and returns here until the last share is done.
    int index = parts_.stage.take_request();
    if (index >= 0) parts_.stage.begin_build(index, world_);
    if (!parts_.stage.building() || !parts_.stage.step_build()) return;
    std::vector<std::shared_ptr<GameObject>> staged;
    std::vector<LaterEntry> waiting;
    int built = -1;
    std::string error = parts_.stage.finish_build(built, staged, waiting);
    // Nothing of the old scene has been touched yet, so after a failed build it plays on.
    if (!error.empty()) {
        parts_.stage.failed(error);
        return;
    }
    show_scene(built, staged, std::move(waiting));
}

void World::Engine::show_scene(int build_index, const std::vector<std::shared_ptr<GameObject>>& staged,
                               std::vector<LaterEntry> waiting) {
    unload_scene_objects();
    parts_.stage.showing(build_index);
    world_.adopt(staged);
    // A load during play leaves pieces waiting, band or not: they must be tracked to be built.
    if (parts_.awake_band || !waiting.empty()) parts_.rest.track(staged, std::move(waiting));
}

void World::Engine::unload_scene_objects() {
    parts_.store.mark_scene_objects();
    let_go_of_leaving_controls(world_);
    erase_marked();
    parts_.rest.clear();
    parts_.scheduler.forget_gone();
    // Contacts with the unloaded objects end silently.
    (void)parts_.physics->take_events();
    parts_.ui.pressed_control.reset();
}

std::string World::load_now(int build_index) {
    // Check the new scene before anything of the old one goes.
    std::vector<std::shared_ptr<GameObject>> staged;
    std::vector<LaterEntry> waiting;
    std::string error = parts_->stage.build(build_index, *this, staged, parts_->awake_band ? &waiting : nullptr);
    if (!error.empty()) return error;
    parts_->stage.cancel_build();
    Engine(*this).show_scene(build_index, staged, std::move(waiting));
    return {};
}

void World::set_awake_band(bool on) { parts_->awake_band = on; }

// ---- quitting --------------------------------------------------------------------------------

void World::application_paused(bool paused) {
    parts_->store.for_each_behaviour(ObjectStore::kAnyBehaviour, [paused](Behaviour& b) {
        if (b.started_) b.world().guarded(b, "application pause", [&b, paused] { b.on_application_pause(paused); });
    });
}

void World::run_quit_callbacks() { Engine(*this).run_quit_callbacks(); }

void World::Engine::run_quit_callbacks() {
    if (parts_.app.quit_callbacks_ran) return;
    parts_.app.quit_callbacks_ran = true;
    parts_.store.for_each_behaviour(ObjectStore::kAnyBehaviour,
                                    [](Behaviour& b) { b.world().guarded(b, "quit", [&b] { b.on_quit(); }); });
}

}  // namespace zv
