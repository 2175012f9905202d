#include "engine/ui.h"

#include <algorithm>
#include <utility>

#include "engine/ui_focus.h"
#include "engine/ui_input.h"
#include "platform/components.h"
#include "platform/world.h"

namespace zv {

Vec2 ui_centre(const GameObject& object) {
    Vec3 p = object.position();
    return {p.x, p.y};
}

namespace {


bool is_ui_control(const GameObject& object) {
    const UiRect* rect = object.get<UiRect>();
    return rect && (object.get<Button>() || object.get<Stick>() || rect->blocks_pointer || rect->modal);
}

// The topmost modal panel shown, if any.
GameObject* modal_panel(World& world) {
    GameObject* top = nullptr;
    for (UiRect* rect : world.find_all<UiRect>()) {
        GameObject& o = rect->object();
        if (!rect->modal || !o.active_in_scene()) continue;
        if (!top || ui_draw_order(o) >= ui_draw_order(*top)) top = &o;
    }
    return top;
}

// Under a modal panel only its own controls and those drawn above it can be pressed.
bool reachable_beside(const GameObject& control, const GameObject* modal) {
    return !modal || ui_within(control, *modal) || ui_draw_order(control) > ui_draw_order(*modal);
}

bool contains(const GameObject& object, Vec2 point) {
    const UiRect* rect = object.get<UiRect>();
    Vec2 c = ui_centre(object);
    float half_w = rect->size.x * std::fabs(object.transform.scale().x) * 0.5f;
    float half_h = rect->size.y * std::fabs(object.transform.scale().y) * 0.5f;
    return std::fabs(point.x - c.x) <= half_w && std::fabs(point.y - c.y) <= half_h;
}

// A press's pointer down reaches the enabled behaviours of an object active in the scene. Its
// pointer up always reaches the control that took the press, even when the control was
// switched off meanwhile: the end of a press is never lost, so nothing stays held.
void send_pointer(GameObject& object, bool down) {
    std::size_t count = object.behaviours().size();
    for (std::size_t i = 0; i < count; ++i) {
        if (down && !object.active_in_scene()) return;
        Behaviour* b = object.behaviours()[i];
        if (!b->enabled()) continue;
        object.world().run_first_tick_if_due(*b);
        if (down)
            object.world().guarded(*b, "pointer down", [b] { b->on_pointer_down(); });
        else
            object.world().guarded(*b, "pointer up", [b] { b->on_pointer_up(); });
    }
}

void update_stick_drag(Stick& stick, Vec2 pointer) {
    const GameObject& object = stick.object();
    Vec2 c = ui_centre(object);
    const UiRect* rect = object.get<UiRect>();
    float radius = std::max(1.0f, std::min(rect->size.x, rect->size.y) * 0.5f);
    // Screen y grows downwards; pushing the stick up is a positive vertical deflection.
    Vec2 d{(pointer.x - c.x) / radius, (c.y - pointer.y) / radius};
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 1) d = {d.x / length, d.y / length};
    stick.drag = d;
}

void call_bindings(World& world, const std::vector<Binding>& bindings) {
    for (const Binding& binding : bindings) {
        GameObject* target = binding.target.get();
        if (!target) continue;
        for (Behaviour* b : target->behaviours())
            if (b->class_info().name == binding.behaviour) {
                world.run_first_tick_if_due(*b);
                world.call_method(*b, binding.method);
                break;
            }
    }
}

void press(World& world, GameObject& control) {
    if (auto* stick = control.get<Stick>()) stick->dragging = true;
    send_pointer(control, true);
    if (Button* button = control.get<Button>(); button && control.active_in_scene()) {
        std::vector<Binding> bindings = button->on_press;  // a call may change the button
        call_bindings(world, bindings);
    }
}

// The release bindings run even when the control was switched off meanwhile, so a held
// control never stays held.
void release(World& world, GameObject& control, bool click) {
    if (auto* stick = control.get<Stick>()) {
        stick->dragging = false;
        stick->drag = {};
    }
    send_pointer(control, false);
    Button* button = control.get<Button>();
    if (!button) return;
    std::vector<Binding> bindings = button->on_release;
    call_bindings(world, bindings);
    if (click && button->enabled() && button->interactive && control.active_in_scene())
        click_button(world, control);
}

GameObject* control_for_action(World& world, const char* action) {
    for (Component* c : world.find_all_by_type(typeid(Button))) {
        auto* button = static_cast<Button*>(c);
        if (button->action == action) return &button->object();
    }
    return nullptr;
}

// `as_tap`: the key presses its control only where a tap on the control's middle would reach
// it (shown, not under a panel); the flight's shortcuts stand for such taps.
void dispatch_action(World& world, Action action, const char* name, bool as_tap = false) {
    InputState& in = world.input();
    int i = static_cast<int>(action);
    auto release_control = [&] {
        if (GameObject* control = ui_input(world).action_control[i].get()) release(world, *control, true);
        ui_input(world).action_control[i].reset();
    };
    // A key pressed and released within one frame is released in the next, so the control
    // sees a whole frame of being held (as a finger on a screen always gives it).
    if (ui_input(world).action_release_pending[i]) {
        ui_input(world).action_release_pending[i] = false;
        release_control();
    }
    if (in.went_down[i]) {
        if (GameObject* control = control_for_action(world, name)) {
            Button* button = control->get<Button>();
            bool reached = !as_tap || ui_control_at(world, ui_centre(*control)) == control;
            if (button->interactive && reached) {
                ui_input(world).action_control[i] = control;
                press(world, *control);
            }
        }
    }
    if (in.went_up[i]) {
        if (in.went_down[i])
            ui_input(world).action_release_pending[i] = true;
        else
            release_control();
    }
}

// The flight's shortcut keys, each for the button whose action has its name.
constexpr std::pair<Action, const char*> kShortcuts[] = {
    {Action::ShieldBlue, "shield_blue"}, {Action::ShieldRed, "shield_red"},
    {Action::ShieldYellow, "shield_yellow"}, {Action::Aircraft1, "aircraft_1"},
    {Action::Aircraft2, "aircraft_2"}, {Action::Aircraft3, "aircraft_3"},
    {Action::Aircraft4, "aircraft_4"}, {Action::Video, "video"},
};

}  // namespace

void press_control(World& world, GameObject& control) { press(world, control); }

void release_control(World& world, GameObject& control, bool click) {
    release(world, control, click);
}

bool ui_within(const GameObject& object, const GameObject& panel) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o == &panel) return true;
    return false;
}

int ui_draw_order(const GameObject& object) {
    bool any = false;
    int order = 0;
    auto consider = [&](int o) {
        order = any ? std::max(order, o) : o;
        any = true;
    };
    if (auto* s = object.get<SpriteRenderer>()) consider(s->order);
    if (auto* i = object.get<Image>()) consider(i->order);
    if (auto* t = object.get<TextLabel>()) consider(t->order);
    return order;
}

GameObject* ui_control_at(World& world, Vec2 point) {
    GameObject* modal = modal_panel(world);
    GameObject* best = nullptr;
    int best_order = 0;
    // The UI objects in the order of the object list (each once, by its first UiRect).
    for (UiRect* rect : world.find_all<UiRect>()) {
        GameObject* o = &rect->object();
        if (o->get<UiRect>() != rect) continue;
        if (!o->active_in_scene() || !is_ui_control(*o) || !contains(*o, point)) continue;
        if (!reachable_beside(*o, modal)) continue;
        int order = ui_draw_order(*o);
        // Later objects draw over earlier ones of the same order.
        if (!best || order >= best_order) {
            best = o;
            best_order = order;
        }
    }
    return best ? best : modal;  // a modal panel takes every press beside it
}

void click_button(World& world, GameObject& button_object) {
    Button* button = button_object.get<Button>();
    if (!button) return;
    std::vector<Binding> bindings = button->on_click;  // a call may change the button
    call_bindings(world, bindings);
}

namespace {

// One finger's (or the mouse's) part of the frame: a press on the control under it, the
// stick it drags, and the release of what it pressed.
struct Contact {
    Vec2 at;
    bool went_down = false;
    bool held = false;
    bool went_up = false;
};

void dispatch_contact(World& world, Ref<GameObject>& pressed, const Contact& contact, bool primary) {
    if (contact.went_down) {
        GameObject* hit = ui_control_at(world, contact.at);
        ui_input(world).frame_presses.push_back({contact.at, hit, primary});
        Button* button = hit ? hit->get<Button>() : nullptr;
        if (hit && (!button || button->interactive)) {
            pressed = hit;
            press(world, *hit);
        }
    }
    if (GameObject* held = pressed.get()) {
        if (auto* stick = held->get<Stick>(); stick && contact.held)
            update_stick_drag(*stick, contact.at);
    }
    if (contact.went_up) {
        if (GameObject* held = pressed.get()) {
            bool still_over = ui_control_at(world, contact.at) == held;
            release(world, *held, still_over);
        }
        pressed.reset();
    }
}

}  // namespace

namespace {

// A panel (a backdrop that takes presses, not a control of its own) drawn over the middle of
// the control: the control can no longer be touched.
bool covered_by_panel(World& world, const GameObject& control) {
    GameObject* top = ui_control_at(world, ui_centre(control));
    return top && top != &control && !top->get<Button>() && !top->get<Stick>();
}

bool still_touchable(World& world, const GameObject& control) {
    return control.active_in_scene() && !control.removal_requested() && !covered_by_panel(world, control);
}

// Every control held by the pointer, a finger, an action key or the key focus.
template <class Fn>
void for_each_held(UiInput& ui, Fn&& fn) {
    fn(ui.pressed_control);
    for (auto& entry : ui.finger_controls) fn(entry.second);
    for (Ref<GameObject>& control : ui.action_control) fn(control);
    fn(ui.key_focus.held);
}

// Ends the press of every held control for which `lost` holds, as a lifted finger would end
// it but without a click.
template <class Lost>
void let_go_where(World& world, Lost&& lost) {
    UiInput& ui = ui_input(world);
    std::vector<GameObject*> lost_controls;
    for_each_held(ui, [&](Ref<GameObject>& held) {
        GameObject* control = held.get();
        if (!control || !lost(*control)) return;
        held.reset();
        if (std::find(lost_controls.begin(), lost_controls.end(), control) == lost_controls.end())
            lost_controls.push_back(control);
    });
    if (!ui.key_focus.held) {
        ui.key_focus.held_by = -1;
        ui.key_focus.release_pending = false;
    }
    for (GameObject* control : lost_controls) release(world, *control, false);
}

}  // namespace

void let_go_of_lost_controls(World& world) {
    let_go_where(world, [&](const GameObject& control) { return !still_touchable(world, control); });
}

void let_go_of_leaving_controls(World& world) {
    let_go_where(world, [](const GameObject& control) { return control.removal_requested(); });
}

void dispatch_ui_pointer(World& world, bool actions) {
    InputState& in = world.input();
    ui_input(world).frame_presses.clear();
    let_go_of_lost_controls(world);
    dispatch_key_focus(world);
    if (actions) {
        dispatch_action(world, Action::Fire, "fire");
        dispatch_action(world, Action::Settings, "settings", true);
        for (auto [action, name] : kShortcuts) dispatch_action(world, action, name, true);
    }
    dispatch_contact(world, ui_input(world).pressed_control,
                     {in.pointer, in.pointer_went_down, in.pointer_held, in.pointer_went_up}, true);
    for (const Finger& finger : in.other_fingers)
        dispatch_contact(world, ui_input(world).finger_controls[finger.id],
                         {finger.at, finger.went_down, finger.held, finger.went_up}, false);
    // Forget the controls of fingers that are gone.
    std::erase_if(ui_input(world).finger_controls, [&](const auto& entry) {
        return std::none_of(in.other_fingers.begin(), in.other_fingers.end(),
                            [&](const Finger& f) { return f.id == entry.first && f.held; });
    });
}

}  // namespace zv
