// The world's façade: each call hands over to the part that keeps its state (engine/world_parts.h).
#include "platform/world.h"

#include <utility>

#include "engine/physics.h"
#include "engine/world_parts.h"
#include "platform/audio.h"
#include "platform/components.h"
#include "platform/log.h"

namespace zv {

// ---- objects ---------------------------------------------------------------------------------

void World::remove_behind(float y) { parts_->rest.remove_below(y, *this); }

void World::make_persistent(GameObject& object) { parts_->store.make_persistent(object); }

// A reference into the store, not a snapshot: creating or removing objects during a walk over it
// can invalidate the walk.
const std::vector<std::shared_ptr<GameObject>>& World::objects() const { return parts_->store.objects(); }

// ---- lookups ---------------------------------------------------------------------------------

Component* World::find_by_type(std::type_index type) const { return parts_->store.find_by_type(type); }

// The vector is the caller's, but its pointers own nothing. A removal pass can destroy the
// components, so do not keep them across frames.
std::vector<Component*> World::find_all_by_type(std::type_index type) const {
    return parts_->store.find_all_by_type(type);
}

GameObject* World::find_object(std::string_view name) const { return parts_->store.find_object(name); }

GameObject* World::find_with_tag(std::string_view tag) const { return parts_->store.find_with_tag(tag); }

std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    return parts_->store.find_all_with_tag(tag);
}

Camera* World::main_camera() const {
    GameObject* object = find_with_tag("MainCamera");
    // Null both when no object has the tag and when the tagged one carries no camera.
    return object ? object->get<Camera>() : nullptr;
}

// ---- scenes ----------------------------------------------------------------------------------

void World::set_scenes(const SceneCatalog* catalog, SceneLoader* loader) {
    parts_->stage.set_scenes(catalog, loader);
}

const SceneCatalog* World::scenes() const { return parts_->stage.catalog(); }
// The load does not happen in this call: World::step takes the request after the frame's removals
// and builds the scene over one or more frames, while the old one plays on.
bool World::request_load(int build_index) { return parts_->stage.request(build_index); }
bool World::request_load(const std::string& name) { return parts_->stage.request(name); }
void World::set_scene_files_check(std::function<bool(int)> ready) {
    parts_->stage.set_files_check(std::move(ready));
}
int World::scene_index() const { return parts_->stage.index(); }
std::string World::scene_name() const { return parts_->stage.name(); }
// Concerns the loads that World::step builds; a failed one leaves the old scene in play. load_now
// returns its error to its caller instead.
const std::string& World::load_error() const { return parts_->stage.load_error(); }

// ---- time, suspension, hooks -----------------------------------------------------------------

const TimeState& World::time() const { return parts_->clock.state(); }

// A negative scale and NaN both become 0, as neither compares greater than 0. At 0 take_step_input
// keeps no presses waiting for a later step.
void World::set_time_scale(float scale) { parts_->clock.state().time_scale = scale > 0 ? scale : 0; }

float World::draw_fraction() const { return parts_->clock.draw_fraction(); }

double World::step_backlog() const { return parts_->clock.step_backlog(); }
void World::set_step_backlog(double seconds) { parts_->clock.set_step_backlog(seconds); }
bool World::frame_takes_step() const { return parts_->clock.frame_takes_step(); }

// Joins two parts: the clock gives the fraction, the blend the position from what was recorded for
// the object.
Vec3 World::draw_position(const GameObject& object) const {
    return parts_->blend.position(object, draw_fraction());
}

// The live state. World::step copies it to step_input before the physics steps, so a change made
// after that copy reaches the steps in a later frame.
InputState& World::input() { return parts_->input; }
const InputState& World::input() const { return parts_->input; }
// Holds this frame's input plus the presses and releases of earlier frames that ran no step. The
// edges are dropped after a frame's first step, so a second step does not see the same press
// again.
const InputState& World::step_input() const { return parts_->step_input; }
// Stays at the first of several frames without a step while their edges wait, and moves on when
// take_step_input starts afresh.
std::uint64_t World::step_input_frame() const { return parts_->step_input_frame; }
const std::vector<PointerPress>& World::step_presses() const { return parts_->step_presses; }

const std::vector<PointerPress>& World::frame_presses() const { return parts_->ui.frame_presses; }

// Run in the order added, after the service timers and before the first ticks, also in frames
// where the world is held.
void World::add_frame_hook(std::function<void()> hook) { parts_->frame_hooks.push_back(std::move(hook)); }
// Run last in World::step, once the blend has its record of the frame; held frames run them too.
void World::add_frame_end_hook(std::function<void()> hook) { parts_->frame_end_hooks.push_back(std::move(hook)); }

void World::set_suspended(bool on) {
    // A repeated call ends here, so the audio device hears of real changes only.
    if (parts_->app.suspended == on) return;
    parts_->app.suspended = on;
    audio().pause_all(on);
}

bool World::suspended() const { return parts_->app.suspended; }

// ---- the scheduler ---------------------------------------------------------------------------

void World::invoke(Behaviour& target, const std::string& method, double delay) {
    parts_->scheduler.invoke(target, method, delay);
}
void World::cancel_invokes(Behaviour& target) { parts_->scheduler.cancel_invokes(target); }
// Sequences run in World::step after the delayed calls. Switching off the owner's object, or one
// above it, stops them.
void World::start_sequence(Behaviour& owner, Sequence sequence) {
    parts_->scheduler.start_sequence(owner, std::move(sequence));
}
void World::stop_sequences(Behaviour& owner) { parts_->scheduler.stop_sequences(owner); }
void World::after_real_seconds(double seconds, std::function<void()> action) {
    parts_->scheduler.after_real_seconds(seconds, std::move(action));
}

// ---- quitting --------------------------------------------------------------------------------

void World::request_quit() { parts_->app.quit_requested = true; }
// request_quit sets just this flag; the behaviours' quit callbacks run from run_quit_callbacks, at
// most once.
bool World::quit_requested() const { return parts_->app.quit_requested; }

// ---- services --------------------------------------------------------------------------------

const ClassRegistry& World::classes() const { return parts_->classes; }
Platform& World::platform() { return parts_->platform; }
const Platform& World::platform() const { return parts_->platform; }
// Dereferenced without a test, as are the log and the preferences: the WorldParts constructor
// fills in each service the caller left null. Code that changes them through platform() must leave
// them set.
AudioDevice& World::audio() const { return *parts_->platform.audio; }
DebugLog& World::log() const { return *parts_->platform.log; }
PreferenceStore& World::prefs() const { return *parts_->platform.prefs; }
// ~World resets this pointer after clearing the object list, so it still holds while the objects
// are destroyed.
PhysicsWorld& World::physics() { return *parts_->physics; }

// ---- the engine's accessors -------------------------------------------------------------------

UiInput& ui_input(World& world) { return world.parts().ui; }
const UiInput& ui_input(const World& world) { return world.parts().ui; }
DrawBlend& draw_blend(World& world) { return world.parts().blend; }
GameClock& game_clock(World& world) { return world.parts().clock; }

// ---- behaviour helpers -----------------------------------------------------------------------

void Behaviour::invoke(const std::string& method, double delay) { world().invoke(*this, method, delay); }
void Behaviour::start_sequence(Sequence sequence) { world().start_sequence(*this, std::move(sequence)); }
void Behaviour::stop_sequences() { world().stop_sequences(*this); }
// The first-tick and frame-tick passes each set this value before they call behaviours, so read it
// afresh in a callback rather than keep it.
float Behaviour::delta_time() const { return world().time().delta; }
void Behaviour::log(std::string_view line) const { world().log().write(line); }

}  // namespace zv
