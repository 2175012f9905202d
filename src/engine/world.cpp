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
    : parts_(std::make_unique<WorldParts>(*this)),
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
    parts_->scheduler.clear();
    // Children are destroyed with the list; bodies go with the physics world afterwards.
    objects_.clear();
    physics_.reset();
}

// ---- objects ---------------------------------------------------------------------------------

void World::attach(GameObject& object) {
    object.in_world_ = true;
    parts_->blend.wake(object);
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
        behaviour->created_in_frame_ = time().frame;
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
    if (order_dirty_) sort_objects();
    parts_->clock.begin_frame(real_seconds, suspended_);
    parts_->scheduler.run_service_timers();
    for (std::size_t i = 0; i < frame_hooks_.size(); ++i) frame_hooks_[i]();
    if (suspended_) {
        dispatch_ui_pointer(*this, false);
        run_removals();
        run_scene_load();
        parts_->blend.record(objects_, time().frame, 0);
        return;
    }
    run_first_ticks(false);
    int steps = run_physics_steps();
    dispatch_ui_pointer(*this, true);
    run_first_ticks(true);
    run_frame_ticks();
    parts_->scheduler.run_delayed_calls();
    parts_->scheduler.run_sequences();
    run_removals();
    run_scene_load();
    for (Component* c : by_type_[typeid(AudioSource)]) static_cast<AudioSource*>(c)->sync();
    parts_->blend.record(objects_, time().frame, steps);
}

TimeState& World::time() { return parts_->clock.state(); }
const TimeState& World::time() const { return parts_->clock.state(); }

void World::set_time_scale(float scale) { time().time_scale = scale > 0 ? scale : 0; }

float World::draw_fraction() const { return parts_->clock.draw_fraction(); }

Vec3 World::draw_position(const GameObject& object) const {
    return parts_->blend.position(object, draw_fraction());
}

void World::run_first_ticks(bool only_created_this_frame) {
    time().delta = time().frame_delta;
    std::erase_if(awaiting_first_tick_, [](const Ref<Behaviour>& b) { return !b || b->started_; });
    if (awaiting_first_tick_.empty()) return;
    // In the order of the object list, as every walk; behaviours created during the pass wait.
    std::vector<Behaviour*> due;
    for (const Ref<Behaviour>& b : awaiting_first_tick_) due.push_back(b.get());
    std::stable_sort(due.begin(), due.end(),
                     [](Behaviour* a, Behaviour* b) { return comes_first(&a->object(), &b->object()); });
    for (Behaviour* b : due) {
        if (b->started_ || !b->enabled || !b->object().active_in_scene()) continue;
        if (only_created_this_frame && b->created_in_frame_ != time().frame) continue;
        b->started_ = true;
        guarded(*b, "first tick", [b] { b->on_first_tick(); });
    }
}

int World::run_physics_steps() {
    GameClock& clock = parts_->clock;
    if (!clock.begin_steps()) return 0;
    int steps = 0;
    while (clock.next_step()) {
        ++steps;
        for_each_behaviour(kPhysicsSteps, [](Behaviour& b) {
            if (b.started_) b.world().guarded(b, "physics step", [&b] { b.on_physics_step(); });
        });
        physics_->push_to_bodies();
        physics_->step(static_cast<float>(TimeState::kPhysicsStep));
        physics_->read_back();
        dispatch_contacts(physics_->take_events());
    }
    clock.end_steps();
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
    time().delta = time().frame_delta;
    for_each_behaviour(kFrameTicks, [](Behaviour& b) {
        if (b.started_) b.world().guarded(b, "frame tick", [&b] { b.on_frame(); });
    });
}

void World::run_removals() {
    parts_->scheduler.run_timed_removals();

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
    parts_->blend.forget(*object);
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
    parts_->scheduler.forget_gone();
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

// ---- the scheduler ---------------------------------------------------------------------------

void World::invoke(Behaviour& target, const std::string& method, double delay) {
    parts_->scheduler.invoke(target, method, delay);
}
void World::cancel_invokes(Behaviour& target) { parts_->scheduler.cancel_invokes(target); }
void World::start_sequence(Behaviour& owner, Sequence sequence) {
    parts_->scheduler.start_sequence(owner, std::move(sequence));
}
void World::stop_sequences(Behaviour& owner) { parts_->scheduler.stop_sequences(owner); }
void World::after_real_seconds(double seconds, std::function<void()> action) {
    parts_->scheduler.after_real_seconds(seconds, std::move(action));
}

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
