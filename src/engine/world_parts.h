// The parts of the world that the engine keeps behind the façade of platform/world.h. The
// engine and the backends see inside; the game's behaviours know the world by its façade only,
// so a change here rebuilds no behaviour.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_blend.h"
#include "engine/game_clock.h"
#include "engine/object_rest.h"
#include "engine/object_store.h"
#include "engine/scene_stage.h"
#include "engine/scheduler.h"
#include "engine/ui_input.h"
#include "platform/world.h"

namespace zv {

// The objects' way through the frame: behaviours waiting for their first tick, and the passes
// (a scene being adopted, objects being removed) that hold some callbacks back.
struct Lifecycle {
    // Behaviours created and not started yet: all the first-tick pass looks at (a behaviour
    // left disabled waits there for good, without making every frame walk every object).
    std::vector<Ref<Behaviour>> awaiting_first_tick;
    bool adopting = false;          // creation callbacks wait until the loaded scene is in
    bool removing = false;          // removed objects hear none of the contacts ending
    bool removals_pending = false;  // remove() was called since the last removals
};

// The application's hold on the world: suspended behind a full-screen advert, and quitting.
struct AppState {
    bool suspended = false;
    bool quit_requested = false;
    bool quit_callbacks_ran = false;
};

struct WorldParts {
    WorldParts(World& world, const ClassRegistry& class_registry, Platform given);

    const ClassRegistry& classes;
    Platform platform;
    // Stand-ins for services the caller did not give: silence, no log, keys in memory.
    std::unique_ptr<AudioDevice> own_audio;
    std::unique_ptr<DebugLog> own_log;
    std::unique_ptr<PreferenceStore> own_prefs;
    std::unique_ptr<PhysicsWorld> physics;
    InputState input;
    InputState step_input;     // what the steps see (World::step_input)
    std::vector<PointerPress> step_presses;  // and the presses (World::step_presses)
    bool step_edges_waiting = false;  // step_input holds edges no step has seen yet
    std::uint64_t step_input_frame = 0;  // the oldest frame whose edges step_input holds

    GameClock clock;
    Scheduler scheduler;
    ObjectStore store;
    SceneStage stage;
    UiInput ui;
    DrawBlend blend;
    ObjectRest rest;  // the awake band
    bool awake_band = true;  // off: scenes loaded now are built whole and never rest

    Lifecycle lifecycle;
    AppState app;
    std::vector<std::string> reported;  // failures already reported, as "class.callback"
    std::vector<std::function<void()>> frame_hooks;
    std::vector<std::function<void()>> frame_end_hooks;
};

}  // namespace zv
