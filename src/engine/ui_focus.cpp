#include "engine/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/ui.h"
#include "engine/ui_input.h"
#include "platform/components.h"
#include "platform/world.h"

namespace zv {

namespace {

constexpr float kPush = 0.5f;  // a stick deflection from this on is a push

bool takes_focus(const GameObject& object) {
    const Button* button = object.get<Button>();
    return button && button->focus && button->enabled() && button->interactive &&
           object.active_in_scene() && object.get<UiRect>();
}

bool holds_a_button(const GameObject& object) {
    if (object.get<Button>() && object.active_in_scene()) return true;
    for (const GameObject* child : object.children())
        if (holds_a_button(*child)) return true;
    return false;
}

// The objects with a component T (each once, for its first T), active ones, in the order of
// the object list: the world's lists by type, not a walk over every object of the level.
template <class T>
std::vector<GameObject*> objects_with(World& world) {
    std::vector<GameObject*> out;
    for (T* component : world.find_all<T>())
        if (component->object().template get<T>() == component) out.push_back(&component->object());
    return out;
}

// The topmost blocking panel that has buttons (a banner without any is no screen).
GameObject* screen_panel(World& world) {
    GameObject* best = nullptr;
    for (GameObject* o : objects_with<UiRect>(world)) {
        if (!o->get<UiRect>()->blocks_pointer || !holds_a_button(*o)) continue;
        if (!best || ui_draw_order(*o) >= ui_draw_order(*best)) best = o;
    }
    return best;
}

bool went_down(const InputState& in, Action a) { return in.went_down[static_cast<int>(a)]; }
bool went_up(const InputState& in, Action a) { return in.went_up[static_cast<int>(a)]; }

// Half the size of a control on the screen.
Vec2 half_size(const GameObject& object) {
    const UiRect* rect = object.get<UiRect>();
    return {rect->size.x * std::fabs(object.transform.scale().x) * 0.5f,
            rect->size.y * std::fabs(object.transform.scale().y) * 0.5f};
}

// Two controls share a row when their heights overlap.
bool same_row(const GameObject& a, const GameObject& b) {
    return std::fabs(ui_centre(a).y - ui_centre(b).y) < half_size(a).y + half_size(b).y;
}

// The nearest candidate in the pushed direction; distance across it counts double, so the
// focus keeps to a column or row. A push sideways stays in the row: with no neighbour there
// the focus stays put rather than jump to a button of another row.
GameObject* neighbour(const std::vector<GameObject*>& candidates, const GameObject& from, Vec2 push) {
    Vec2 at = ui_centre(from);
    GameObject* best = nullptr;
    float best_cost = std::numeric_limits<float>::max();
    for (GameObject* c : candidates) {
        if (c == &from) continue;
        if (push.x != 0 && !same_row(from, *c)) continue;
        Vec2 d{ui_centre(*c).x - at.x, ui_centre(*c).y - at.y};
        float along = d.x * push.x + d.y * push.y;
        if (along <= 1) continue;
        float across = std::fabs(d.x * push.y - d.y * push.x);
        float cost = along + 2 * across;
        if (cost < best_cost) {
            best = c;
            best_cost = cost;
        }
    }
    return best;
}

// The direction keys and what each press moves the focus by, in screen directions (y down).
constexpr std::pair<Action, Vec2> kDirections[] = {
    {Action::Up, {0, -1}}, {Action::Down, {0, 1}}, {Action::Left, {-1, 0}}, {Action::Right, {1, 0}}};

// This frame's pushes: one per press of a direction key, however short (a press and release
// between two frames still counts); else one when a stick without keys (a pad's analog stick,
// a script's) crosses into a direction.
std::vector<Vec2> pushes(KeyFocus& focus, const InputState& in) {
    std::vector<Vec2> out;
    bool keys = false;
    for (auto [action, push] : kDirections) {
        int i = static_cast<int>(action);
        keys = keys || in.held[i] || in.presses[i] > 0;
        for (int n = 0; n < in.presses[i]; ++n) out.push_back(push);
    }
    Vec2 axes = in.stick_axes;
    if (!keys) {
        if (std::fabs(axes.x) >= kPush && std::fabs(focus.last_axes.x) < kPush)
            out.push_back({axes.x > 0 ? 1.0f : -1.0f, 0});
        else if (std::fabs(axes.y) >= kPush && std::fabs(focus.last_axes.y) < kPush)
            out.push_back({0, axes.y > 0 ? -1.0f : 1.0f});
    }
    focus.last_axes = axes;
    return out;
}

void release_held(World& world) {
    KeyFocus& focus = ui_input(world).key_focus;
    if (GameObject* held = focus.held.get()) release_control(world, *held, true);
    focus.held.reset();
    focus.held_by = -1;
    focus.release_pending = false;
}

// A key goes down on a control: it is pressed now and released when that key goes up. A key
// pressed and released within one frame is released in the next, as a finger's tap would be.
void press_with(World& world, GameObject& control, Action key) {
    release_held(world);
    KeyFocus& focus = ui_input(world).key_focus;
    focus.held = &control;
    focus.held_by = static_cast<int>(key);
    press_control(world, control);
    if (went_up(world.input(), key)) focus.release_pending = true;
}

void take(InputState& in, Action a) {
    in.went_down[static_cast<int>(a)] = false;
    in.went_up[static_cast<int>(a)] = false;
}

constexpr std::size_t kCoveredKept = 8;

bool is_candidate(const std::vector<GameObject*>& candidates, const GameObject* object) {
    return object && std::find(candidates.begin(), candidates.end(), object) != candidates.end();
}

// Where the focus goes when its button is no longer on the screen: a button that was covered
// and shows again takes it back; otherwise the screen's first button. A button that is still
// there, only covered by a panel, is remembered; one hidden or switched off is not.
GameObject* refocus(KeyFocus& focus, GameObject* lost, const std::vector<GameObject*>& candidates) {
    std::erase_if(focus.covered, [](const Ref<GameObject>& c) { return !c || !takes_focus(*c); });
    if (lost && takes_focus(*lost)) {
        std::erase_if(focus.covered, [&](const Ref<GameObject>& c) { return c.get() == lost; });
        focus.covered.push_back(lost);
        if (focus.covered.size() > kCoveredKept) focus.covered.erase(focus.covered.begin());
    }
    for (auto it = focus.covered.rbegin(); it != focus.covered.rend(); ++it)
        if (GameObject* back = it->get(); is_candidate(candidates, back)) {
            focus.covered.erase(std::next(it).base());
            return back;
        }
    return candidates.front();
}

GameObject* back_button(const std::vector<GameObject*>& candidates) {
    for (GameObject* c : candidates)
        if (c->get<Button>()->back) return c;
    return nullptr;
}

}  // namespace

std::vector<GameObject*> focus_candidates(World& world) {
    GameObject* panel = screen_panel(world);
    std::vector<GameObject*> out;
    int top = std::numeric_limits<int>::min();
    for (GameObject* o : objects_with<Button>(world))
        if (takes_focus(*o) && (!panel || ui_within(*o, *panel))) {
            out.push_back(o);
            top = std::max(top, ui_draw_order(*o));
        }
    // Buttons drawn over others (the settings menu's entries over START) are the screen.
    std::erase_if(out, [&](const GameObject* o) { return ui_draw_order(*o) < top; });
    return out;
}

void dispatch_key_focus(World& world) {
    KeyFocus& focus = ui_input(world).key_focus;
    InputState& in = world.input();
    if (focus.release_pending) release_held(world);
    if (focus.held_by >= 0 && in.went_up[focus.held_by]) {
        take(in, static_cast<Action>(focus.held_by));
        release_held(world);
    }
    if (in.pointer_went_down) focus.visible = false;

    std::vector<GameObject*> candidates = focus_candidates(world);
    std::vector<Vec2> moves = pushes(focus, in);
    if (candidates.empty()) {
        focus.focused.reset();
        return;
    }
    GameObject* focused = focus.focused.get();
    if (!is_candidate(candidates, focused)) focused = refocus(focus, focused, candidates);
    for (Vec2 push : moves) {
        // The first push shows where the focus is; the next ones move it.
        if (focus.visible)
            if (GameObject* next = neighbour(candidates, *focused, push)) focused = next;
        focus.visible = true;
    }
    focus.focused = focused;

    for (Action key : {Action::Confirm, Action::Fire})
        if (went_down(in, key)) {
            press_with(world, *focused, key);
            focus.visible = true;
            take(in, key);
            break;
        }
    for (Action key : {Action::Back, Action::Settings})
        if (went_down(in, key))
            if (GameObject* back = back_button(candidates)) {
                press_with(world, *back, key);
                take(in, key);
                break;
            }
}

}  // namespace zv
