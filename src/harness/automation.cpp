/*
 * Drives a world from a text script and answers questions about its state. parse_script turns
 * lines into events sorted by time and refuses a bad line with its file and number, so apply_event
 * can index and convert arguments without checking them again. apply_event writes input, calls
 * methods, or fills an outcome for its caller to act on. Its print action goes through
 * evaluate_expression, which runs check_expression before looking anything up. A click or tap
 * presses at once and queues its release in follow_up, which the caller has to apply later.
 */
#include "harness/automation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/field_print.h"
#include "engine/scene_loader.h"
#include "engine/ui.h"
#include "platform/class_info.h"
#include "platform/components.h"
#include "platform/log.h"
#include "platform/world.h"

namespace zv {

namespace {

// Splits at runs of whitespace: a blank line gives no words, and quotes have no special meaning.
std::vector<std::string> split_words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// True only if the whole text is one number: "2.5" passes, while "2.5s" fails because stod stops
// after three characters. Text without a number and values beyond a double make stod throw, which
// also ends as false. "nan" and "inf" do pass, so callers must test the range; on false, out may
// already have been written.
bool to_double(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

constexpr double kLatestTime = 1e9;  // seconds; later events are a mistake

// An action and how many arguments it takes, both limits included. For down, up, tap and move the
// optional third argument is the finger.
struct Shape {
    const char* action;
    int min_args, max_args;
};
constexpr Shape kShapes[] = {{"click", 1, 1}, {"down", 2, 3},  {"up", 2, 3},    {"tap", 2, 3},
                             {"move", 2, 3},
                             {"touches", 1, 1}, {"stick", 2, 2}, {"tilt", 1, 2}, {"key", 2, 2},
                             {"call", 1, 1},  {"print", 1, 1}, {"screenshot", 1, 1},
                             {"timescale", 1, 1}, {"load", 1, 1}, {"quit", 0, 0}, {"focus", 1, 1},
                             {"release", 3, 3}};

// A release is made by apply_event as the second half of a click or tap. It is passed over here,
// so a script line that names it fails as an unknown action.
const Shape* shape_of(const std::string& action) {
    for (const Shape& s : kShapes)
        if (action == s.action && action != "release") return &s;
    return nullptr;
}

// Fingers a script can hold at once.
constexpr int kMaxFingers = 10;

bool takes_finger(const std::string& action) {
    return action == "down" || action == "up" || action == "tap" || action == "move";
}

bool takes_rest_of_line(const std::string& action) {
    return action == "click" || action == "print" || action == "screenshot";
}

// What a number argument may be, checked as the float (or whole number) it becomes, so that
// nothing out of range or not finite (nan, inf, 1e39) reaches the world.
struct NumberRange {
    const char* action;
    double min, max;
    // Refuses fractions, such as 2.5 touches.
    bool whole;
    // Completes the message "expected ..., found ...".
    const char* what;
};
constexpr double kFarAway = 1e6;  // reference pixels: far off any screen, still exact
// The one range of an action applies to all its arguments, the finger number included; that number
// then has a narrower test of its own. So "tap 10 20 11" passes here and fails there.
constexpr NumberRange kNumberRanges[] = {
    {"down", -kFarAway, kFarAway, false, "a screen position"},
    {"up", -kFarAway, kFarAway, false, "a screen position"},
    {"tap", -kFarAway, kFarAway, false, "a screen position"},
    {"move", -kFarAway, kFarAway, false, "a screen position"},
    {"release", -kFarAway, kFarAway, false, "a screen position"},
    {"touches", 0, 10, true, "a whole number of touches from 0 to 10"},
    {"stick", -1, 1, false, "a deflection from -1 to 1"},
    {"tilt", -16, 16, false, "an acceleration from -16 to 16 g"},
    {"timescale", 0, 100, false, "a time scale from 0 to 100"},
};

// Null means that the arguments are not checked as numbers, as for click or key.
const NumberRange* number_range_of(const std::string& action) {
    for (const NumberRange& r : kNumberRanges)
        if (action == r.action) return &r;
    return nullptr;
}

// Both limits are allowed, so a stick at -1 or 1 passes. "inf" is refused as not finite; "1e39" is
// finite as a double and fails at the limits instead.
bool to_number_in(const std::string& text, const NumberRange& range) {
    double value = 0;
    if (!to_double(text, value) || !std::isfinite(value)) return false;
    if (range.whole && value != std::floor(value)) return false;
    return value >= range.min && value <= range.max;
}

// Objects by name, active ones first: a script may ask about a switched-off object.
GameObject* any_object_named(World& world, const std::string& name) {
    // Among switched-off objects of the same name, the first in the world's list is taken.
    if (GameObject* active = world.find_object(name)) return active;
    for (auto& o : world.objects())
        if (o->name == name) return o.get();
    return nullptr;
}

// Cuts at the first dot: "Player.gun.size" gives "Player" and "gun.size". With no dot or an empty
// half it returns false and leaves both outputs as they were.
bool split_class_member(const std::string& text, std::string& cls, std::string& member) {
    auto dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    cls = text.substr(0, dot);
    member = text.substr(dot + 1);
    return true;
}

}  // namespace

// All or nothing: the first bad line sets error and the events read so far are dropped. first_line
// is the number given to the first line of text, so with 10 a mistake in the third line is
// reported at 12.
std::optional<std::vector<ScriptEvent>> parse_script(const std::string& text, const std::string& file,
                                                     std::string& error, int first_line) {
    std::vector<ScriptEvent> events;
    std::istringstream in(text);
    std::string line;
    int number = first_line - 1;
    while (std::getline(in, line)) {
        ++number;
        // The # counts wherever it stands, even within an object's name, so a script cannot write
        // a name that holds one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto words = split_words(line);
        if (words.empty()) continue;
        // Returns nullopt, which converts to this function's empty result, so a check can set the
        // error and leave in one statement.
        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        ScriptEvent event;
        event.line = number;
        // Written as a negated range so that nan, for which both comparisons are false, is refused
        // too.
        if (!to_double(words[0], event.time) || !(event.time >= 0 && event.time <= kLatestTime))
            return fail("expected a time in seconds from 0 to 1e9, found \"" + words[0] + "\"");
        if (words.size() < 2) return fail("missing action");
        event.action = words[1];
        event.args.assign(words.begin() + 2, words.end());
        // Must come before the count check, which allows these actions a single argument. Several
        // blanks between two words come back as one.
        if (takes_rest_of_line(event.action) && event.args.size() > 1) {
            // Object names may hold blanks ("Main Camera"): the rest of the line is one argument.
            std::string joined = event.args[0];
            for (std::size_t i = 1; i < event.args.size(); ++i) joined += " " + event.args[i];
            event.args = {joined};
        }
        const Shape* shape = shape_of(event.action);
        if (!shape) return fail("unknown action \"" + event.action + "\"");
        int count = static_cast<int>(event.args.size());
        if (count < shape->min_args || count > shape->max_args)
            return fail(event.action + " takes " + std::to_string(shape->min_args) +
                        (shape->max_args != shape->min_args ? " or " + std::to_string(shape->max_args) : "") +
                        " argument(s)");
        if (const NumberRange* range = number_range_of(event.action))
            for (auto& a : event.args)
                if (!to_number_in(a, *range))
                    return fail(event.action + ": expected " + range->what + ", found \"" + a + "\"");
        if (takes_finger(event.action) && event.args.size() == 3) {
            double finger = 0;
            // The range check above has already accepted this text as a number, so the result
            // needs no test.
            to_double(event.args[2], finger);
            // The limits are tested before the cast, which keeps the value well within an int.
            // "2.0" is accepted as finger 2, and "2.5" is refused.
            if (finger < 1 || finger > kMaxFingers || finger != static_cast<int>(finger))
                return fail("a finger is a number from 1 to " + std::to_string(kMaxFingers) +
                            ", found \"" + event.args[2] + "\"");
        }
        // The key's name is not checked here; apply_event reports an unknown one when the event
        // runs.
        if (event.action == "key" && event.args[1] != "down" && event.args[1] != "up")
            return fail("key NAME down|up");
        if (event.action == "focus" && event.args[0] != "lost" && event.args[0] != "back")
            return fail("focus lost|back");
        // Only the form can be checked, as there is no class registry at hand; apply_event looks
        // up the class and the method.
        if (event.action == "call") {
            std::string cls, method;
            if (!split_class_member(event.args[0], cls, method)) return fail("call Class.method");
        }
        events.push_back(std::move(event));
    }
    // Events run in time order; lines with the same time keep the order they were written in.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return events;
}

namespace {

// "sound:NAME" names a sound of the scene's sound table; "Class.field:sound" the audio source
// that a field links to. Either prints whether it plays, its volume, loop and mute.
constexpr std::string_view kSoundPrefix = "sound:";
constexpr std::string_view kSoundSuffix = ":sound";

// The prefix is enough by itself, so "sound:active" asks for a sound named "active", not for the
// state of an object named "sound". The suffix needs something before it. Test for sounds before
// splitting at a colon, or these would be taken for OBJECT:what.
bool is_sound_expression(std::string_view expr) {
    return expr.substr(0, kSoundPrefix.size()) == kSoundPrefix ||
           (expr.size() > kSoundSuffix.size() && expr.substr(expr.size() - kSoundSuffix.size()) == kSoundSuffix);
}

// Expects the suffix to be there: "Player.gun:sound" gives "Player.gun".
std::string linked_field_of(const std::string& expr) {
    return expr.substr(0, expr.size() - kSoundSuffix.size());
}

// Looks at the form and the registry alone. Whether the named sound exists, or the link leads to
// an audio source, is settled by find_sound in a running world.
bool check_sound_expression(const std::string& expr, const ClassRegistry& classes, std::string& error) {
    if (expr.substr(0, kSoundPrefix.size()) == kSoundPrefix) {
        if (expr.size() > kSoundPrefix.size()) return true;
        error = "\"" + expr + "\": expected sound:NAME";
        return false;
    }
    std::string cls, field;
    // A failed split skips the class lookup and an unknown class skips the field lookup, so these
    // mistakes share the one message below.
    const ClassInfo* info = split_class_member(linked_field_of(expr), cls, field) ? classes.find(cls) : nullptr;
    const FieldInfo* linked = info ? info->field(field) : nullptr;
    if (linked && linked->links_component()) return true;
    error = "\"" + expr + "\": expected Class.field:sound with a field that links to an audio source";
    return false;
}

std::string print_sound(const AudioSource& source) {
    auto flag = [](bool on) { return on ? "true" : "false"; };
    return std::string("playing=") + flag(source.is_playing()) + " volume=" + print_float(source.volume) +
           " loop=" + flag(source.loop) + " mute=" + flag(source.mute);
}

// Takes an expression that check_sound_expression has accepted with this world's classes; the
// class and the field are then used without a null test.
const AudioSource* find_sound(const std::string& expr, World& world) {
    if (expr.substr(0, kSoundPrefix.size()) == kSoundPrefix) {
        const std::string name = expr.substr(kSoundPrefix.size());
        for (Component* c : world.find_all_by_type(typeid(AudioSource)))
            if (static_cast<AudioSource*>(c)->name == name) return static_cast<AudioSource*>(c);
        return nullptr;
    }
    std::string cls, field_name;
    split_class_member(linked_field_of(expr), cls, field_name);
    const ClassInfo* info = world.classes().find(cls);
    const FieldInfo* field = info->field(field_name);
    // A class-wide field belongs to no component, so its link is read with a null owner, even if
    // the scene holds none of that class.
    const Component* owner = field->class_wide ? nullptr : world.find_by_type(info->type);
    if (!field->class_wide && !owner) return nullptr;
    // An empty link and a component of another kind both become null, which the caller reports as
    // no such source.
    return dynamic_cast<const AudioSource*>(field->linked(owner));
}

}  // namespace

// Needs no world, so an expression can be checked before one runs; for that reason it cannot tell
// whether a named object exists. The forms are tried in the same order as in evaluate_expression:
// fixed words, sounds, OBJECT:what, Class.field. Keep the two in step, or a text could be checked
// as one form and evaluated as another.
bool check_expression(const std::string& expr, const ClassRegistry& classes, std::string& error) {
    if (expr == "timescale" || expr == "scene" || expr == "objects") return true;
    if (is_sound_expression(expr)) return check_sound_expression(expr, classes, error);
    // The last colon splits, so an object's name may hold colons itself: "Gate:2:active" asks
    // about "Gate:2".
    if (auto colon = expr.rfind(':'); colon != std::string::npos) {
        std::string what = expr.substr(colon + 1);
        // Each word here needs its branch in evaluate_expression. There rotation is what remains
        // after the others, so a word added only here would print a rotation.
        if (what == "active" || what == "drawn" || what == "position" || what == "rotation" || what == "text" ||
            what == "count")
            return true;
        error = "\"" + expr +
                "\": expected OBJECT:active, OBJECT:drawn, OBJECT:position, OBJECT:rotation, OBJECT:text or "
                "OBJECT:count";
        return false;
    }
    std::string cls, field;
    if (!split_class_member(expr, cls, field)) {
        error = "\"" + expr + "\": expected Class.field, OBJECT:active, timescale, scene or objects";
        return false;
    }
    const ClassInfo* info = classes.find(cls);
    if (!info) {
        error = "\"" + expr + "\": no class named " + cls;
        return false;
    }
    if (!info->field(field)) {
        error = "\"" + expr + "\": " + cls + " has no field " + field;
        return false;
    }
    return true;
}

// Gives "EXPR=VALUE", or nullopt with error set. An expression can be well formed and still fail,
// when its object, label, sound or component is not in the world at that moment.
std::optional<std::string> evaluate_expression(const std::string& expr, World& world,
                                               std::string& error) {
    // This check is what lets the code below use the class and field lookups without null tests.
    if (!check_expression(expr, world.classes(), error)) return std::nullopt;
    auto result = [&](const std::string& value) { return expr + "=" + value; };
    if (expr == "timescale") return result(print_float(world.time().time_scale));
    if (expr == "scene") return result(std::to_string(world.scene_index()) + " " + world.scene_name());
    if (expr == "objects") return result(std::to_string(world.objects().size()));
    if (is_sound_expression(expr)) {
        const AudioSource* source = find_sound(expr, world);
        if (!source) {
            error = "\"" + expr + "\": no such audio source in the scene";
            return std::nullopt;
        }
        return result(print_sound(*source));
    }
    if (auto colon = expr.rfind(':'); colon != std::string::npos) {
        std::string name = expr.substr(0, colon), what = expr.substr(colon + 1);
        // How many objects of the name the world holds, switched on or off (0 is an answer).
        if (what == "count") {
            std::size_t count = 0;
            for (const auto& o : world.objects()) count += o->name == name ? 1 : 0;
            return result(std::to_string(count));
        }
        // With several objects of one name an active one answers first, so "active" is false only
        // if none of them is active.
        GameObject* object = any_object_named(world, name);
        if (!object) {
            error = "\"" + expr + "\": no object named \"" + name + "\"";
            return std::nullopt;
        }
        if (what == "active") return result(object->active_in_scene() ? "true" : "false");
        if (what == "drawn") {
            const auto* picture = object->get<SpriteRenderer>();
            // Asks whether the object is active and its sprite renderer enabled, not whether it
            // lies on the screen. An object without a sprite gives false rather than an error,
            // unlike a missing label below.
            return result(object->active_in_scene() && picture && picture->enabled() ? "true" : "false");
        }
        if (what == "position") return result(print_value(object->position()));
        if (what == "text") {
            const auto* label = object->get<TextLabel>();
            if (!label) {
                error = "\"" + expr + "\": \"" + name + "\" has no text label";
                return std::nullopt;
            }
            return result("\"" + label->text + "\"");
        }
        // Rotation is the one word left, as check_expression let no other through.
        return result(print_value(object->transform.euler()));
    }
    std::string cls, field_name;
    split_class_member(expr, cls, field_name);
    const ClassInfo* info = world.classes().find(cls);
    const FieldInfo* field = info->field(field_name);
    // Printed without a component, so the answer comes even when no object carries the class.
    if (field->class_wide) return result(field->print(nullptr));
    Component* component = world.find_by_type(info->type);
    if (!component) {
        error = "\"" + expr + "\": no " + cls + " on an active object";
        return std::nullopt;
    }
    return result(field->print(component));
}

namespace {

// Script fingers are numbered from 1; a pointer event without a number is finger 1's.
std::int64_t finger_of(const std::vector<std::string>& args) {
    // The text is a number by now: parse_script has checked a script's finger, and the releases
    // made by apply_event write theirs as whole numbers.
    return args.size() > 2 ? static_cast<std::int64_t>(std::stod(args[2])) : 1;
}

// Whatever is neither down nor move lifts the finger, so up and release do the same.
void set_finger(World& world, std::int64_t finger, float x, float y, const std::string& action) {
    InputState& in = world.input();
    if (action == "down")
        in.finger_down(finger, {x, y});
    else if (action == "move")
        in.finger_move(finger, {x, y});
    else
        in.finger_up(finger, {x, y});
}

// The desktop's shortcut keys: 1 to 3 the shields, 4 to 7 the aircraft, V the video.
std::optional<Action> shortcut_of(const std::string& name) {
    constexpr Action kDigits[] = {Action::ShieldBlue, Action::ShieldRed, Action::ShieldYellow,
                                  Action::Aircraft1,  Action::Aircraft2, Action::Aircraft3,
                                  Action::Aircraft4};
    // The digit's distance from '1' is the index: "4" gives 3, which is Action::Aircraft1. The
    // test before it keeps the index within the seven entries.
    if (name.size() == 1 && name[0] >= '1' && name[0] <= '7') return kDigits[name[0] - '1'];
    if (name == "v") return Action::Video;
    return std::nullopt;
}

// Key names of the scripts, matched to what the desktop keys do.
bool apply_key(World& world, const std::string& name, bool down) {
    InputState& in = world.input();
    if (down) in.device = InputDevice::Keyboard;
    // A direction key pushes its axis fully to one side when pressed and centres it when let go.
    float v = down ? 1.0f : 0.0f;
    if (name == "space") {
        in.press(Action::Fire, down);
    } else if (name == "escape") {
        in.press(Action::Settings, down);
    } else if (name == "return" || name == "enter") {
        in.press(Action::Confirm, down);
    } else if (std::optional<Action> shortcut = shortcut_of(name)) {
        in.press(*shortcut, down);
    } else if (name == "left" || name == "a") {
        in.stick_axes.x = -v;
        in.press(Action::Left, down);
    } else if (name == "right" || name == "d") {
        in.stick_axes.x = v;
        in.press(Action::Right, down);
    } else if (name == "up" || name == "w") {
        in.stick_axes.y = v;
        in.press(Action::Up, down);
    } else if (name == "down" || name == "s") {
        in.stick_axes.y = -v;
        in.press(Action::Down, down);
    } else if (name == "q") {
        in.press(Action::TiltLeft, down);
        // Besides its action the key sets the acceleration that the tilt event writes, to half a
        // g, and levels it when let go.
        in.acceleration.x = down ? -0.5f : 0.0f;
    } else if (name == "e") {
        in.press(Action::TiltRight, down);
        in.acceleration.x = down ? 0.5f : 0.0f;
    } else {
        return false;
    }
    return true;
}

// Arguments were checked by parse_script: finite and within their action's range.
float number(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

}  // namespace

// Runs one event at once, whatever its time says: keeping to the times is the caller's part.
// Failures come back in error with the script's line number, and the rest of the outcome tells the
// caller what to print, capture or end.
EventOutcome apply_event(const ScriptEvent& event, World& world, std::vector<ScriptEvent>& follow_up) {
    EventOutcome out;
    const auto& a = event.args;
    auto where = "line " + std::to_string(event.line) + ": ";
    if (event.action == "click") {
        GameObject* control = any_object_named(world, a[0]);
        // A control is an object with a UiRect. A switched-off one is found as well; the click is
        // then merely a finger put down at its centre.
        if (!control || !control->get<UiRect>()) {
            out.error = where + "click: no UI control named \"" + a[0] + "\"";
            return out;
        }
        Vec2 c = ui_centre(*control);
        set_finger(world, 1, c.x, c.y, "down");
        // Lifting the finger right away would end the press before the world has run a frame with
        // it. The time of 0 says nothing about when: the caller must run this after a frame has
        // seen the press.
        follow_up.push_back({0, event.line, "release", {std::to_string(c.x), std::to_string(c.y), "1"}});
    } else if (event.action == "tap") {
        std::int64_t finger = finger_of(a);
        set_finger(world, finger, number(a[0]), number(a[1]), "down");
        // Lifts the same finger at the same place, so a tap with finger 2 leaves a held finger 1
        // down.
        follow_up.push_back({0, event.line, "release", {a[0], a[1], std::to_string(finger)}});
    } else if (event.action == "down" || event.action == "up" || event.action == "move" ||
               event.action == "release") {
        set_finger(world, finger_of(a), number(a[0]), number(a[1]), event.action);
    } else if (event.action == "touches") {
        // Sets the count alone; no finger is placed or lifted.
        world.input().touch_count = static_cast<int>(number(a[0]));
    } else if (event.action == "stick") {
        world.input().stick_axes = {number(a[0]), number(a[1])};
    } else if (event.action == "tilt") {
        world.input().acceleration.x = number(a[0]);
        // With one argument the y value stays as it was.
        if (a.size() > 1) world.input().acceleration.y = number(a[1]);
    } else if (event.action == "key") {
        if (!apply_key(world, a[0], a[1] == "down"))
            out.error = where + "unknown key \"" + a[0] + "\"";
    } else if (event.action == "call") {
        std::string cls, method;
        split_class_member(a[0], cls, method);
        const ClassInfo* info = world.classes().find(cls);
        // Looked up first so that a wrong name is an error of this script line; call_method would
        // just log a notice, once for each name, and return false.
        if (!info || !info->method(method)) {
            out.error = where + "call: no method " + a[0];
            return out;
        }
        // Null when no such component is found, and also when the class is a component but not a
        // behaviour.
        auto* behaviour = dynamic_cast<Behaviour*>(world.find_by_type(info->type));
        if (!behaviour) {
            out.error = where + "call: no " + cls + " on an active object";
            return out;
        }
        // Goes through the same guard as the world's own callbacks, and runs now rather than in
        // the next frame.
        world.call_method(*behaviour, method);
    } else if (event.action == "print") {
        std::string error;
        auto line = evaluate_expression(a[0], world, error);
        if (!line) out.error = where + "print " + error;
        else out.printed = *line;
    } else if (event.action == "screenshot") {
        // Only the name is handed on; taking the picture is left to the caller, as acting on quit
        // and focus is.
        out.screenshot = a[0];
    } else if (event.action == "timescale") {
        world.set_time_scale(number(a[0]));
    } else if (event.action == "load") {
        // There is no catalogue until set_scenes has given one, and then each name counts as
        // unknown. A known scene is merely requested here and appears in a later World::step.
        if (!world.scenes() || !world.scenes()->find(a[0])) out.error = where + "load: no scene named \"" + a[0] + "\"";
        else world.request_load(a[0]);
    } else if (event.action == "quit") {
        out.quit = true;
    } else if (event.action == "focus") {
        // parse_script lets only "lost" and "back" through, so what is not "lost" means the focus
        // has returned.
        out.away = a[0] == "lost";
    }
    return out;
}

}  // namespace zv
