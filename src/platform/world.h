// The world: every scene object, the frame loop, time, delayed calls, timed sequences,
// spawning and removal, lookups, shared instances and scene loads. This is the façade the game
// is written against; the engine keeps the state behind it in parts of its own
// (engine/world_parts.h).
//
// One frame, in this order: (input was read by the backend) -> the services' timers and the
// frame hooks -> first ticks -> pointer events of UI controls -> first ticks of behaviours
// created since the frame began -> physics steps (0.02 s of game time each: first ticks of
// behaviours the step before created, behaviours' physics steps, bodies move, contact
// callbacks) -> first ticks of behaviours the last step created -> frame ticks -> due delayed
// calls -> due timed sequences -> removals -> a requested scene load. Drawing follows, in the
// backend.
//
// Input and the steps: what the backend read before a frame (the stick, keys, presses of UI
// controls) is what that frame's physics steps see, from the first one on; a frame without a
// step hands it to the next step, whichever frame that falls in. Game rules act on the steps,
// so the same input at the same game time plays out the same at any frame rate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/key_chooser.h"
#include "platform/object.h"
#include "platform/sequence.h"
#include "platform/template.h"

namespace zv {

class AudioDevice;
class DebugLog;
class PreferenceStore;
class PhysicsWorld;
class SceneLoader;
class AdSdk;
class BannerService;
class NotificationService;
struct SceneCatalog;
struct WorldParts;

// The platform services the world hands to behaviours. The world does not own them.
struct Platform {
    AudioDevice* audio = nullptr;
    DebugLog* log = nullptr;
    PreferenceStore* prefs = nullptr;
    std::string data_folder;    // created on first use by whoever writes there
    // False while another game holds the data folder: this one reads it but writes nothing.
    bool can_save = true;
    // Why, while can_save is false, as the player is told at each save ("another game is
    // using this save").
    std::string not_saving_reason = "another game is using this save";
    // Called before each write to the data folder: false when this game may not write it
    // (another game took the folder). None: the folder is always ours.
    std::function<bool()> claim_data_folder;
    std::string assets_folder;  // pictures, sounds, font
    // The player's volumes (settings file), applied on top of each source's own volume.
    float music_volume = 1;
    float effects_volume = 1;
    bool sound_on = true;       // false: every source is silent
    bool adverts = true;        // the player's own switch (the settings file)
    bool fullscreen = false;    // what the window should show; the app follows it
    bool flash_and_shake = true;  // false: a crash neither flashes the screen nor shakes the view
    bool larger_text = false;   // texts a quarter larger where they still fit their frames
    // Changes the keys from inside the game (the desktop's keyboard); null where there is none.
    KeyChooser* key_chooser = nullptr;
    // Called after the game changed one of the player's settings above: the app saves them.
    std::function<void()> settings_changed;
    AdSdk* ads = nullptr;
    BannerService* banners = nullptr;
    NotificationService* notifications = nullptr;
    // Local wall-clock time, seconds since the epoch (tests set a fixed clock).
    std::function<std::int64_t()> clock;
    // What decides how a recorded run plays out: the game's version and a hash of its scenes
    // ("0.1 scenes 0123456789abcdef"). Empty where nobody set it (tests).
    std::string build_id;
    // A recorded run is being watched: the game writes no file and shows no advert, and
    // whatever the run does to the player's cash, scores and keys is put back afterwards.
    bool watching_replay = false;
};

// A press of the pointer or a finger in this frame, and the UI control it landed on (empty when
// it landed on none). A press on a switched-off or non-interactive button still names it.
struct PointerPress {
    Vec2 at;  // reference pixels
    Ref<GameObject> control;
    bool primary = false;  // the primary pointer's press
};

struct TimeState {
    static constexpr double kPhysicsStep = 0.02;
    static constexpr double kMaxFrameTime = 0.1;
    static constexpr int kMaxStepsPerFrame = 8;

    double game_time = 0;   // seconds, advances by real time x time scale
    double real_time = 0;   // seconds since start-up
    float time_scale = 1;
    float frame_delta = 0;  // game time of the current frame
    float delta = 0;        // what behaviours see: physics step or frame delta
    std::uint64_t frame = 0;
    std::uint64_t steps = 0;  // physics steps run since start-up
};

// The three ways a class fills its class-wide `instance` slot.
enum class InstanceRule {
    PersistentFirstWins,   // later objects remove their own object
    PersistentNewestWins,  // the newest takes over
    SceneFirstWins,        // not persistent; the slot is empty once its object is gone
};

class World {
public:
    World(const ClassRegistry& classes, Platform platform);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- the frame -------------------------------------------------------------------------
    // Runs one frame of `real_seconds` (capped at 0.1 s) of real time, without drawing.
    void step(double real_seconds);

    // The world's time, read-only: the game changes only the time scale (set_time_scale); the
    // engine's clock (engine/game_clock.h) owns the rest.
    const TimeState& time() const;
    // Anything not above 0 (NaN included) holds the game.
    void set_time_scale(float scale);
    // How far (0..1) the frame's time has gone into the next physics step: drawing shows
    // objects that far between their last two stepped positions.
    float draw_fraction() const;
    // Where drawing shows the object this frame (rules use position()).
    Vec3 draw_position(const GameObject& object) const;
    // The game time earlier frames have paid towards the next physics step, and setting it: a
    // replay of a recorded run starts with the run's, so that both take their steps in the
    // same frames.
    double step_backlog() const;
    void set_step_backlog(double seconds);
    // Whether this frame's physics steps will take at least one step (before they run): a
    // replay at another frame rate gives a step the input recorded for it in time.
    bool frame_takes_step() const;

    InputState& input();
    const InputState& input() const;
    // The input as physics steps see it: the frame's, and the presses and releases of the
    // frames before it that ran no step (at a high frame rate most frames run none), each
    // seen by one step only: the first step after it came. Rules decided on the steps read
    // this, so a tap is neither lost nor taken twice at any frame rate.
    const InputState& step_input() const;
    // The frame whose input step_input() holds the oldest of (this frame unless frames without
    // a step came before it): a rule that ignores presses made before some frame asks this.
    std::uint64_t step_input_frame() const;

    // ---- objects ---------------------------------------------------------------------------
    // A new object, added to the scene at once (its creation callbacks run when components are
    // added through add_behaviour or after adopt). Used by tests and code that builds objects.
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    // Adds objects built by the loader, in load order, then runs their creation callbacks.
    void adopt(const std::vector<std::shared_ptr<GameObject>>& loaded);
    // Spawns a copy of a template (components with their scene values, children included) at a
    // world position, with no rotation unless given. Creation callbacks run inside the call.
    GameObject* spawn(const Template& stored, Vec3 position, std::optional<Vec3> euler = {});
    // Removes the object (and its children) at the end of the frame, or after `delay` seconds
    // of game time.
    void remove(GameObject& object, double delay = 0);
    // The object survives scene loads. Only root objects can be persistent; a child's root is
    // made persistent instead.
    void make_persistent(GameObject& object);
    // Fills a class's `instance` slot under one of the three rules. Returns false when the
    // rule removed this behaviour's object.
    template <class T>
    bool claim_instance(Ref<T>& slot, T& self, InstanceRule rule);

    // All objects: persistent first, then in load order.
    const std::vector<std::shared_ptr<GameObject>>& objects() const;

    // ---- lookups (active objects only; persistent first, then load order) -----------------
    template <class T>
    T* find() const {
        return static_cast<T*>(find_by_type(typeid(T)));
    }
    template <class T>
    std::vector<T*> find_all() const {
        std::vector<T*> out;
        for (Component* c : find_all_by_type(typeid(T))) out.push_back(static_cast<T*>(c));
        return out;
    }
    Component* find_by_type(std::type_index type) const;
    std::vector<Component*> find_all_by_type(std::type_index type) const;
    GameObject* find_object(std::string_view name) const;
    // The first component of type T on the object named `object_name`; empty when either is
    // missing (following it then reports the missing partner).
    template <class T>
    Ref<T> find_on(std::string_view object_name) const {
        GameObject* holder = find_object(object_name);
        return holder ? holder->get<T>() : nullptr;
    }
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    // The camera on the object tagged "MainCamera".
    class Camera* main_camera() const;

    // ---- delayed calls and sequences -------------------------------------------------------
    void invoke(Behaviour& target, const std::string& method, double delay);
    void cancel_invokes(Behaviour& target);
    void start_sequence(Behaviour& owner, Sequence sequence);
    void stop_sequences(Behaviour& owner);
    // Runs `action` once `seconds` of real time have passed, at the start of a frame, before
    // anything else and whether the world is suspended or not: where platform services do the
    // work they promised (an advert loaded, a countdown) and hand their events to the game, on
    // the main thread, between frames. A timer set while the timers run waits for a later frame.
    void after_real_seconds(double seconds, std::function<void()> action);

    // ---- scenes ----------------------------------------------------------------------------
    void set_scenes(const SceneCatalog* catalog, SceneLoader* loader);
    // The scenes set up, or nullptr.
    const SceneCatalog* scenes() const;
    // Loads at the end of the frame; the last request of a frame wins. False for an unknown
    // scene.
    bool request_load(int build_index);
    bool request_load(const std::string& name);
    // Loads now (start-up, tests). Returns an error text, empty on success.
    std::string load_now(int build_index);
    // Where a scene's files may not all be here yet (a browser fetches a level's files when it
    // is first needed): a scene asked for waits until `ready` says its files are here, asked
    // again every frame, and meanwhile the world holds still as when suspended (the page shows
    // the download). Without a check every scene's files are here.
    void set_scene_files_check(std::function<bool(int build_index)> ready);
    // The awake band is on unless switched off here: then the scenes that load_now loads are
    // built whole, every object awake in every frame (for benchmarks of what the band buys;
    // loads during play keep it).
    void set_awake_band(bool on);
    int scene_index() const;
    std::string scene_name() const;
    // A failed load of a scene during play (a broken scene file): the error, else empty.
    const std::string& load_error() const;
    // Removes the loaded scene's level pieces placed below `y` (world units): what lies behind
    // the point the game never comes back before.
    void remove_behind(float y);

    // Runs at the start of every frame, right after the service timers, suspended or not
    // (tools and tests that watch every frame).
    void add_frame_hook(std::function<void()> hook);
    // Runs at the end of every frame, after its scene load (a replay hands the devices' input
    // back to the backend, which goes on from it).
    void add_frame_end_hook(std::function<void()> hook);

    // A suspended world holds still, as a phone game does behind a full-screen advert: no
    // ticks, no game time, no physics, sound paused; service timers, frame hooks, real time,
    // UI presses and removals go on, so the advert counts down and its close button works.
    void set_suspended(bool on);
    bool suspended() const;
    // The game holds still: its time scale is 0 (a menu or panel paused it) or the world is
    // suspended. Controls then fire, spawn and queue nothing.
    bool game_held() const { return suspended() || !(time().time_scale > 0); }

    // ---- the application away and back -----------------------------------------------------
    // Tells every behaviour that the application went away (true) or came back (false). The
    // caller holds the frames while it is away (the engine's pause: no ticks, audio paused).
    void application_paused(bool paused);

    // ---- quitting --------------------------------------------------------------------------
    void request_quit();
    bool quit_requested() const;
    // Calls every behaviour's on_quit once.
    void run_quit_callbacks();

    // ---- services --------------------------------------------------------------------------
    const ClassRegistry& classes() const;
    Platform& platform();
    const Platform& platform() const;
    AudioDevice& audio() const;
    DebugLog& log() const;
    PreferenceStore& prefs() const;
    PhysicsWorld& physics();

    // Calls fn on a behaviour, reporting (once per class and callback) and swallowing errors
    // such as a missing reference, so a broken scene never takes the game down.
    template <class Fn>
    void guarded(Behaviour& behaviour, const char* callback, Fn&& fn) {
        try {
            fn();
        } catch (const std::exception& error) {
            report_failure(behaviour, callback, error);
        }
    }
    // Calls a method by name from the behaviour's class table; false if it has none.
    bool call_method(Behaviour& behaviour, const std::string& method);
    // Runs the behaviour's first tick now when it is due and has not run: a control pressed in
    // the frame its panel was switched on (during the physics steps) reaches a behaviour that
    // has found its partners.
    void run_first_tick_if_due(Behaviour& behaviour);

    // Every press of this frame, with the control under it (filled before the physics steps).
    const std::vector<PointerPress>& frame_presses() const;
    // The presses as physics steps see them: this frame's and those of the frames before it
    // that ran no step, each seen by one step only (see step_input).
    const std::vector<PointerPress>& step_presses() const;

    // The engine's parts of the world (engine/world_parts.h); the game sees no further.
    WorldParts& parts() { return *parts_; }
    const WorldParts& parts() const { return *parts_; }

private:
    friend class GameObject;
    // The frame's work and the objects' lifecycle: the engine's side of the world
    // (engine/world.cpp).
    class Engine;

    // What objects tell the world of themselves.
    void attach_component(Component& component);
    void on_activated(GameObject& object);
    void on_deactivated(GameObject& object);
    // The object's pose, switch or colliders changed (its children's world poses with it).
    void on_moved(GameObject& object);
    void report_failure(Behaviour& behaviour, const char* callback, const std::exception& error);

    std::unique_ptr<WorldParts> parts_;
};

template <class T>
bool World::claim_instance(Ref<T>& slot, T& self, InstanceRule rule) {
    switch (rule) {
        case InstanceRule::PersistentFirstWins:
            if (slot && slot.get() != &self) {
                remove(self.object());
                return false;
            }
            slot = &self;
            make_persistent(self.object());
            return true;
        case InstanceRule::PersistentNewestWins:
            slot = &self;
            make_persistent(self.object());
            return true;
        case InstanceRule::SceneFirstWins:
            if (!slot) slot = &self;
            return true;
    }
    return true;
}

}  // namespace zv
