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

struct World::DelayedCall {
    Ref<Behaviour> target;
    std::string method;
    double due = 0;
    std::uint64_t scheduled_in_frame = 0;
    bool next_frame = false;
    bool done = false;
};

struct World::RunningSequence {
    Ref<Behaviour> owner;
    Sequence sequence;
    bool cancelled = false;
    std::uint64_t suspended_in_frame = 0;
    double due_game = 0;
    double due_real = 0;
};

struct World::TimedRemoval {
    Ref<GameObject> object;
    double due = 0;
};

namespace {

// Parents before children, children in their order: the load order of a subtree.
void collect_subtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (GameObject* child : root.children()) collect_subtree(*child, out);
}

bool comes_first(const GameObject* a, const GameObject* b) {
    if (a->persistent() != b->persistent()) return a->persistent();
    return a->load_order() < b->load_order();
}

}  // namespace

World::World(const ClassRegistry& classes, Platform platform)
    : parts_(std::make_unique<WorldParts>()),
      classes_(classes),
      platform_(std::move(platform)), physics_(std::make_unique<PhysicsWorld>()) {
    if (!platform_.audio) {
        own_audio_ = make_silent_audio_device();
        platform_.audio = own_audio_.get();
    }
    if (!platform_.log) {
        own_log_ = std::make_unique<DebugLog>();
        platform_.log = own_log_.get();
    }
    if (!platform_.prefs) {
        own_prefs_ = std::make_unique<PreferenceStore>();
        platform_.prefs = own_prefs_.get();
    }
}

World::~World() {
    sequences_.clear();
    delayed_.clear();
    // Children are destroyed with the list; bodies go with the physics world afterwards.
    objects_.clear();
    physics_.reset();
}

// ---- objects ---------------------------------------------------------------------------------

void World::attach(GameObject& object) {
    object.in_world_ = true;
    draw_blend_.wake(object);
    for (auto& component : object.components()) attach_component(*component);
}

void World::attach_component(Component& component) {
    by_type_[typeid(component)].push_back(&component);
    GameObject& object = component.object();
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) join_walks(object, *behaviour);
    if (dynamic_cast<BoxCollider*>(&component) || dynamic_cast<RigidBody*>(&component))
        physics_->add_object(object);
    if (!adopting_ && object.active_in_scene()) run_creation(object);
}

GameObject& World::create_object(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    if (parent) object->set_parent(parent);
    if (parent && parent->persistent()) object->persistent_ = true;
    append_object(object);
    return *object;
}

void World::adopt(const std::vector<std::shared_ptr<GameObject>>& loaded) {
    adopting_ = true;
    for (auto& object : loaded) {
        if (object->parent() && object->parent()->persistent()) object->persistent_ = true;
        append_object(object);
    }
    adopting_ = false;
    for (auto& object : loaded)
        if (object->in_world_ && object->active_in_scene()) run_creation(*object);
}

// New objects come last in load order, so appending keeps the list sorted; only a persistent
// newcomer (persistent objects come first) calls for a sort before the next frame.
void World::append_object(const std::shared_ptr<GameObject>& object) {
    object->load_order_ = next_load_order_++;
    if (!objects_.empty() && comes_first(object.get(), objects_.back().get())) order_dirty_ = true;
    objects_.push_back(object);
    attach(*object);
}

void World::join_walks(GameObject& object, const Behaviour& behaviour) {
    join_walk(object, kAnyBehaviour);
    if (behaviour.class_info().physics_steps) join_walk(object, kPhysicsSteps);
    if (behaviour.class_info().frame_ticks) join_walk(object, kFrameTicks);
}

// Keeps a walk list in the order of the object list: appended when the object is the newest,
// else rebuilt before the next walk.
void World::join_walk(GameObject& object, Walk walk) {
    auto bit = static_cast<std::uint8_t>(1u << walk);
    if (object.walks_ & bit) return;
    object.walks_ |= bit;
    WalkList& list = walks_[walk];
    if (!list.dirty && !objects_.empty() && objects_.back().get() == &object)
        list.objects.push_back(&object);
    else
        list.dirty = true;
}

void World::rebuild_walk(Walk walk) {
    auto bit = static_cast<std::uint8_t>(1u << walk);
    WalkList& list = walks_[walk];
    list.objects.clear();
    for (auto& o : objects_)
        if (o->walks_ & bit) list.objects.push_back(o.get());
    list.dirty = false;
}

void World::run_creation(GameObject& object) {
    for (std::size_t i = 0; i < object.behaviours().size(); ++i) {
        Behaviour* behaviour = object.behaviours()[i];
        if (behaviour->created_) continue;
        behaviour->created_ = true;
        awaiting_first_tick_.emplace_back(behaviour);
        behaviour->created_in_frame_ = time_.frame;
        guarded(*behaviour, "creation", [behaviour] { behaviour->on_create(); });
        if (!object.active_in_scene()) return;  // switched itself off: the rest waits
    }
    for (auto& component : object.components())
        if (auto* source = dynamic_cast<AudioSource*>(component.get()))
            if (source->play_on_awake && !source->is_playing()) source->play();
}

void World::on_activated(GameObject& object) {
    std::vector<GameObject*> subtree;
    collect_subtree(object, subtree);
    for (GameObject* o : subtree)
        if (o->active_in_scene()) run_creation(*o);
}

void World::on_deactivated(GameObject& object) {
    std::vector<GameObject*> subtree;
    collect_subtree(object, subtree);
    for (auto& running : sequences_) {
        Behaviour* owner = running->owner.get();
        if (owner && std::find(subtree.begin(), subtree.end(), &owner->object()) != subtree.end())
            running->cancelled = true;
    }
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
        timed_removals_.push_back({&object, time_.game_time + delay});
        return;
    }
    std::vector<GameObject*> subtree;
    collect_subtree(object, subtree);
    for (GameObject* o : subtree) o->removal_requested_ = true;
    removals_pending_ = true;
}

void World::make_persistent(GameObject& object) {
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    std::vector<GameObject*> subtree;
    collect_subtree(*root, subtree);
    for (GameObject* o : subtree) o->persistent_ = true;
    order_dirty_ = true;
}

// Lookups by type pick or sort their own results, so only the object list is kept in order.
void World::sort_objects() {
    std::stable_sort(objects_.begin(), objects_.end(),
                     [](const auto& a, const auto& b) { return comes_first(a.get(), b.get()); });
    order_dirty_ = false;
    for (WalkList& list : walks_) list.dirty = true;
}

// ---- lookups ---------------------------------------------------------------------------------

Component* World::find_by_type(std::type_index type) const {
    auto found = by_type_.find(type);
    if (found == by_type_.end()) return nullptr;
    Component* best = nullptr;
    for (Component* c : found->second)
        if (c->object().active_in_scene() && (!best || comes_first(&c->object(), &best->object())))
            best = c;
    return best;
}

std::vector<Component*> World::find_all_by_type(std::type_index type) const {
    std::vector<Component*> out;
    auto found = by_type_.find(type);
    if (found == by_type_.end()) return out;
    for (Component* c : found->second)
        if (c->object().active_in_scene()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Component* a, Component* b) { return comes_first(&a->object(), &b->object()); });
    return out;
}

GameObject* World::find_object(std::string_view name) const {
    GameObject* best = nullptr;
    for (auto& o : objects_)
        if (o->name == name && o->active_in_scene() && (!best || comes_first(o.get(), best)))
            best = o.get();
    return best;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    GameObject* best = nullptr;
    for (auto& o : objects_)
        if (o->tag == tag && o->active_in_scene() && (!best || comes_first(o.get(), best)))
            best = o.get();
    return best;
}

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && o->active_in_scene()) out.push_back(o.get());
    std::stable_sort(out.begin(), out.end(), comes_first);
    return out;
}

Camera* World::main_camera() const {
    GameObject* object = find_with_tag("MainCamera");
    return object ? object->get<Camera>() : nullptr;
}

// ---- calling behaviours ----------------------------------------------------------------------

// Reports a failing callback once per class and callback.
void World::report_failure(Behaviour& behaviour, const char* callback, const std::exception& error) {
    std::string key = behaviour.class_info().name + "." + callback;
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(key);
    notice("game", key + " on \"" + behaviour.object().name + "\": " + error.what());
}

bool World::call_method(Behaviour& behaviour, const std::string& method) {
    const MethodInfo* info = behaviour.class_info().method(method);
    if (!info) {
        std::string key = behaviour.class_info().name + "." + method + " (missing)";
        if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
            reported_.push_back(key);
            notice("game", behaviour.class_info().name + " has no method \"" + method + "\"");
        }
        return false;
    }
    guarded(behaviour, method.c_str(), [&] { info->call(behaviour); });
    return true;
}


// ---- the frame -------------------------------------------------------------------------------

void World::step(double real_seconds) {
    real_seconds = std::clamp(real_seconds, 0.0, TimeState::kMaxFrameTime);
    if (order_dirty_) sort_objects();
    time_.frame++;
    time_.real_time += real_seconds;
    double scale = suspended_ ? 0.0 : time_.time_scale;
    time_.frame_delta = static_cast<float>(real_seconds * scale);
    time_.game_time += real_seconds * scale;
    time_.delta = time_.frame_delta;
    frame_game_seconds_ = real_seconds * scale;  // kept in double for the steps

    for (std::size_t i = 0; i < frame_hooks_.size(); ++i) frame_hooks_[i]();
    if (suspended_) {
        dispatch_ui_pointer(*this, false);
        run_removals();
        run_scene_load();
        draw_blend_.record(objects_, time_.frame, 0);
        return;
    }
    run_first_ticks(false);
    int steps = run_physics_steps();
    dispatch_ui_pointer(*this, true);
    run_first_ticks(true);
    run_frame_ticks();
    run_delayed_calls();
    run_sequences();
    run_removals();
    run_scene_load();
    for (Component* c : by_type_[typeid(AudioSource)]) static_cast<AudioSource*>(c)->sync();
    draw_blend_.record(objects_, time_.frame, steps);
}

float World::draw_fraction() const {
    double fraction = time_.physics_accumulator / TimeState::kPhysicsStep;
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

void World::run_first_ticks(bool only_created_this_frame) {
    time_.delta = time_.frame_delta;
    std::erase_if(awaiting_first_tick_, [](const Ref<Behaviour>& b) { return !b || b->started_; });
    if (awaiting_first_tick_.empty()) return;
    // In the order of the object list, as every walk; behaviours created during the pass wait.
    std::vector<Behaviour*> due;
    for (const Ref<Behaviour>& b : awaiting_first_tick_) due.push_back(b.get());
    std::stable_sort(due.begin(), due.end(),
                     [](Behaviour* a, Behaviour* b) { return comes_first(&a->object(), &b->object()); });
    for (Behaviour* b : due) {
        if (b->started_ || !b->enabled || !b->object().active_in_scene()) continue;
        if (only_created_this_frame && b->created_in_frame_ != time_.frame) continue;
        b->started_ = true;
        guarded(*b, "first tick", [b] { b->on_first_tick(); });
    }
}

int World::run_physics_steps() {
    if (time_.time_scale <= 0) return 0;
    time_.physics_accumulator += frame_game_seconds_;
    int steps = 0;
    while (time_.physics_accumulator >= TimeState::kPhysicsStep - 1e-9) {
        if (steps == TimeState::kMaxStepsPerFrame) {
            time_.physics_accumulator = 0;  // drop a backlog instead of spiralling
            break;
        }
        time_.physics_accumulator -= TimeState::kPhysicsStep;
        ++steps;
        time_.delta = static_cast<float>(TimeState::kPhysicsStep);
        for_each_behaviour(kPhysicsSteps, [](Behaviour& b) {
            if (b.started_) b.world().guarded(b, "physics step", [&b] { b.on_physics_step(); });
        });
        physics_->push_to_bodies();
        physics_->step(static_cast<float>(TimeState::kPhysicsStep));
        physics_->read_back();
        dispatch_contacts(physics_->take_events());
    }
    time_.delta = time_.frame_delta;
    return steps;
}

void World::deliver_contact(GameObject& receiver, BoxCollider& other, bool begin) {
    std::size_t count = receiver.behaviours().size();
    for (std::size_t i = 0; i < count; ++i) {
        // An object switched off inside a callback gets no more callbacks of this dispatch.
        if (!receiver.active_in_scene()) return;
        Behaviour* b = receiver.behaviours()[i];
        if (!b->enabled || !b->created_) continue;
        if (begin)
            guarded(*b, "contact enter", [&] { b->on_contact_enter(other); });
        else
            guarded(*b, "contact exit", [&] { b->on_contact_exit(other); });
    }
}

void World::dispatch_contacts(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& event : events) {
        GameObject& a = event.a->object();
        GameObject& b = event.b->object();
        if (!event.a->trigger && !event.b->trigger) continue;  // solid pairs are Box2D's
        if (!a.get<RigidBody>() && !b.get<RigidBody>()) continue;
        // While removing, the removed objects themselves hear nothing.
        if (!(removing_ && a.removal_requested_)) deliver_contact(a, *event.b, event.begin);
        if (!(removing_ && b.removal_requested_)) deliver_contact(b, *event.a, event.begin);
    }
}

void World::run_frame_ticks() {
    time_.delta = time_.frame_delta;
    for_each_behaviour(kFrameTicks, [](Behaviour& b) {
        if (b.started_) b.world().guarded(b, "frame tick", [&b] { b.on_frame(); });
    });
}

void World::invoke(Behaviour& target, const std::string& method, double delay) {
    DelayedCall call;
    call.target = &target;
    call.method = method;
    call.next_frame = delay <= 0;
    call.due = time_.game_time + std::max(delay, 0.0);
    call.scheduled_in_frame = time_.frame;
    delayed_.push_back(std::move(call));
}

void World::cancel_invokes(Behaviour& target) {
    for (auto& call : delayed_)
        if (call.target.get() == &target) call.done = true;
}

void World::run_delayed_calls() {
    std::size_t count = delayed_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (delayed_[i].done) continue;
        Behaviour* target = delayed_[i].target.get();
        if (!target) {
            delayed_[i].done = true;
            continue;
        }
        bool due = delayed_[i].next_frame ? delayed_[i].scheduled_in_frame < time_.frame
                                          : time_.game_time >= delayed_[i].due;
        if (!due) continue;
        delayed_[i].done = true;
        std::string method = delayed_[i].method;  // the list may grow during the call
        call_method(*target, method);
    }
    std::erase_if(delayed_, [](const DelayedCall& c) { return c.done; });
}

void World::start_sequence(Behaviour& owner, Sequence sequence) {
    auto running = std::make_unique<RunningSequence>();
    running->owner = &owner;
    running->sequence = std::move(sequence);
    RunningSequence* raw = running.get();
    sequences_.push_back(std::move(running));
    if (!owner.object().active_in_scene()) {
        raw->cancelled = true;  // a switched-off object cannot start sequences
        return;
    }
    resume_sequence(*raw);
}

void World::stop_sequences(Behaviour& owner) {
    for (auto& running : sequences_)
        if (running->owner.get() == &owner) running->cancelled = true;
}

void World::resume_sequence(RunningSequence& running) {
    Behaviour* owner = running.owner.get();
    guarded(*owner, "sequence", [&] {
        running.sequence.resume();
        if (auto error = running.sequence.error()) std::rethrow_exception(error);
    });
    if (running.sequence.done() || running.sequence.error()) {
        running.cancelled = true;
        return;
    }
    const WaitRequest& wait = running.sequence.wait();
    running.suspended_in_frame = time_.frame;
    running.due_game = time_.game_time + wait.seconds;
    running.due_real = time_.real_time + wait.seconds;
}

void World::run_sequences() {
    std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RunningSequence& running = *sequences_[i];
        if (running.cancelled) continue;
        Behaviour* owner = running.owner.get();
        if (!owner || !owner->object().active_in_scene()) {
            running.cancelled = true;
            continue;
        }
        // A wait lasts at least until the next frame.
        if (running.suspended_in_frame >= time_.frame) continue;
        const WaitRequest& wait = running.sequence.wait();
        bool due = wait.kind == WaitKind::GameSeconds   ? time_.game_time >= running.due_game
                   : wait.kind == WaitKind::RealSeconds ? time_.real_time >= running.due_real
                                                        : true;
        if (due) resume_sequence(running);
    }
    std::erase_if(sequences_, [](const auto& r) { return r->cancelled; });
}

void World::run_removals() {
    for (auto& timed : timed_removals_)
        if (GameObject* object = timed.object.get(); object && time_.game_time >= timed.due) {
            remove(*object);
            timed.object.reset();
        }
    std::erase_if(timed_removals_, [](const TimedRemoval& t) { return !t.object; });

    if (!removals_pending_) return;  // no walk over every object in frames that remove nothing
    removals_pending_ = false;
    std::vector<GameObject*> doomed;
    for (auto& o : objects_)
        if (o->removal_requested_) doomed.push_back(o.get());
    if (doomed.empty()) return;

    // Partners of removed colliders see their contacts end.
    for (GameObject* o : doomed) physics_->disable_object(*o);
    removing_ = true;
    dispatch_contacts(physics_->take_events());
    removing_ = false;

    erase_doomed();
}

// Forgets every object marked for removal, each list swept once (not once per object, which
// made unloading a long level quadratic).
void World::erase_doomed() {
    std::vector<std::type_index> types;
    for (auto& o : objects_) {
        if (!o->removal_requested_) continue;
        erase_object(o.get());
        for (auto& component : o->components()) types.push_back(typeid(*component));
    }
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    for (std::type_index type : types)
        std::erase_if(by_type_[type], [](Component* c) { return c->object().removal_requested_; });
    for (WalkList& list : walks_)
        std::erase_if(list.objects, [](GameObject* o) { return o->removal_requested_; });
    std::erase_if(objects_, [](const auto& o) { return o->removal_requested_; });
}

void World::erase_object(GameObject* object) {
    physics_->remove_object(*object);
    if (object->parent() && !object->parent()->removal_requested_) object->set_parent(nullptr);
    parts_->ui.forget(*object);
}

// ---- scenes ----------------------------------------------------------------------------------

void World::set_scenes(const SceneCatalog* catalog, SceneLoader* loader) {
    catalog_ = catalog;
    loader_ = loader;
}

bool World::request_load(int build_index) {
    if (!catalog_ || !catalog_->find(build_index)) {
        notice("scenes", "no scene with build index " + std::to_string(build_index));
        return false;
    }
    requested_scene_ = build_index;
    return true;
}

bool World::request_load(const std::string& name) {
    const SceneEntry* entry = catalog_ ? catalog_->find(name) : nullptr;
    if (!entry) {
        notice("scenes", "no scene named \"" + name + "\"");
        return false;
    }
    requested_scene_ = entry->index;
    return true;
}

std::string World::scene_name() const {
    const SceneEntry* entry = catalog_ ? catalog_->find(scene_index_) : nullptr;
    return entry ? entry->name : std::string();
}

void World::run_scene_load() {
    if (requested_scene_ < 0) return;
    int index = requested_scene_;
    requested_scene_ = -1;
    std::string error = load_now(index);
    if (!error.empty()) {
        load_error_ = error;
        notice("scenes", error);
    }
}

void World::unload_scene_objects() {
    for (auto& o : objects_)
        if (!o->persistent_) o->removal_requested_ = true;
    erase_doomed();
    std::erase_if(timed_removals_, [](const TimedRemoval& t) { return !t.object; });
    std::erase_if(delayed_, [](const DelayedCall& c) { return !c.target; });
    std::erase_if(sequences_, [](const auto& r) { return !r->owner; });
    // Contacts with the unloaded objects end silently.
    (void)physics_->take_events();
    parts_->ui.pressed_control.reset();
}

std::string World::load_now(int build_index) {
    if (!catalog_ || !loader_) return "no scenes are set up";
    const SceneEntry* entry = catalog_->find(build_index);
    if (!entry) return "no scene with build index " + std::to_string(build_index);
    // Check the new scene before anything of the old one goes.
    std::vector<std::shared_ptr<GameObject>> staged;
    std::string error = loader_->build(*entry, *this, staged);
    if (!error.empty()) return error;
    unload_scene_objects();
    scene_index_ = build_index;
    adopt(staged);
    return {};
}

void World::set_suspended(bool on) {
    if (suspended_ == on) return;
    suspended_ = on;
    audio().pause_all(on);
}

const std::vector<PointerPress>& World::frame_presses() const { return parts_->ui.frame_presses; }

// ---- quitting --------------------------------------------------------------------------------

void World::run_quit_callbacks() {
    if (quit_callbacks_ran_) return;
    quit_callbacks_ran_ = true;
    for_each_behaviour(kAnyBehaviour, [](Behaviour& b) { b.world().guarded(b, "quit", [&b] { b.on_quit(); }); });
}

// ---- behaviour helpers -----------------------------------------------------------------------

void Behaviour::invoke(const std::string& method, double delay) { world().invoke(*this, method, delay); }
void Behaviour::start_sequence(Sequence sequence) { world().start_sequence(*this, std::move(sequence)); }
void Behaviour::stop_sequences() { world().stop_sequences(*this); }
float Behaviour::delta_time() const { return world().time().delta; }
void Behaviour::log(std::string_view line) const { world().log().write(line); }

}  // namespace zv
