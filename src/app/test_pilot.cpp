#include "app/test_pilot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "combat/fuel.h"
#include "engine/tile_layer.h"
#include "platform/components.h"
#include "platform/world.h"
#include "run/steering.h"

namespace zv {

namespace {

constexpr float kAhead = 4.5f;       // rows ahead the pilot plans its way through (about 0.65 s)
constexpr float kSideView = 3.5f;    // the river's half width on the screen
constexpr float kKeepClear = 0.12f;  // what the pilot keeps from anything it flies round
constexpr float kCraftClear = 0.15f; // and more from craft, whose turns it can only guess
constexpr float kLowFuel = 9.5f;     // seconds on the gauge below which depots are sought
constexpr float kTankSeconds = 10;   // what a full gauge holds
constexpr float kShootFrom = 3.5f;   // a craft the gun can take is flown round only when this close
constexpr float kBulletSpeed = 14;   // the main gun's bullet, units a second (as seen in play)
constexpr float kFireWithin = 8;     // rows ahead within which the pilot aims the main gun
constexpr float kDepotRoom = 0.35f;  // a depot this near the bullet's line counts as in it
constexpr float kInLine = 0.05f;     // a target this far beside the bullet's line is still met
constexpr float kMuzzle = 0.6f;      // the gun's muzzle above the aircraft's middle
constexpr int kMotionFrames = 6;     // frames between the two looks that judge a craft's speed
constexpr float kFlying = 2;         // units a second of climb: the flight is on

bool is_land(const std::string& tag) {
    static const char* const kLand[] = {"land", "wall", "wall_r", "M_R", "middle", "leftthin", "rightthin",
                                        "rightblock", "leftblock", "smallblock", "midleblock", "1"};
    return std::any_of(std::begin(kLand), std::end(kLand), [&](const char* t) { return tag == t; });
}

bool is_barrier(const std::string& tag) {
    if (tag.rfind("levelwall", 0) == 0) return true;
    return tag.size() > 1 && tag[0] == 'b' && std::all_of(tag.begin() + 1, tag.end(), ::isdigit);
}

bool is_craft(const std::string& tag) { return tag == "ship" || tag == "plan" || tag == "blackplane"; }

bool shootable(const std::string& tag) { return tag == "ship" || tag == "plan"; }

// The box of an object's collider in the world: scale and offset applied; a box turned by
// other than a right angle (a mine) counts as the square round it.
TestPilot::Thing box_of(const GameObject& object, const BoxCollider& box) {
    Vec3 at = object.position(), scale = object.transform.scale();
    float w = box.size().x * std::fabs(scale.x), h = box.size().y * std::fabs(scale.y);
    if (std::fmod(std::fabs(object.world_z_angle()), 90.0f) > 0.5f) w = h = std::max(w, h) * std::sqrt(2.0f);
    TestPilot::Thing thing;
    thing.name = object.name;
    thing.tag = object.tag;
    thing.x = at.x + box.offset().x * scale.x;
    thing.y = at.y + box.offset().y * scale.y;
    thing.hw = w / 2;
    thing.hh = h / 2;
    return thing;
}

// The land the tile layer draws between two heights, one box for each stretch of land cells
// in a row; land at a side of the map goes on beyond it, as the drawing repeats it.
void see_land(const TileLayer& layer, float bottom, float top, std::vector<TestPilot::Thing>& out) {
    Vec3 at = layer.object().position();
    const int columns = layer.columns();
    auto column_x = [&](int c) {
        return at.x + (static_cast<float>(c) - static_cast<float>(columns - 1) / 2) * layer.cell.x;
    };
    int first = std::max(0, static_cast<int>(std::floor((bottom - at.y) / layer.cell.y)));
    int last = std::min(layer.row_count() - 1, static_cast<int>(std::ceil((top - at.y) / layer.cell.y)));
    for (int r = first; r <= last; ++r) {
        for (int c = 0; c < columns;) {
            if (!layer.is_land(r, c)) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns && layer.is_land(r, end)) ++end;
            float left = c == 0 ? -50.0f : column_x(c) - layer.cell.x / 2;
            float right = end == columns ? 50.0f : column_x(end - 1) + layer.cell.x / 2;
            TestPilot::Thing land;
            land.tag = "land";
            land.x = (left + right) / 2;
            land.hw = (right - left) / 2;
            land.y = at.y + static_cast<float>(r) * layer.cell.y;
            land.hh = layer.cell.y / 2;
            out.push_back(land);
            c = end;
        }
    }
}

// The water a craft patrols: the stretch of its row between the land the tile layer draws.
void see_lane(const TileLayer& layer, TestPilot::Thing& craft) {
    Vec3 at = layer.object().position();
    const int columns = layer.columns();
    int row = static_cast<int>(std::lround((craft.y - at.y) / layer.cell.y));
    float first_x = at.x - static_cast<float>(columns - 1) / 2 * layer.cell.x;
    int c = static_cast<int>(std::lround((craft.x - first_x) / layer.cell.x));
    if (row < 0 || row >= layer.row_count() || c < 0 || c >= columns || layer.is_land(row, c)) return;
    int lo = c, hi = c;
    while (lo > 0 && !layer.is_land(row, lo - 1)) --lo;
    while (hi < columns - 1 && !layer.is_land(row, hi + 1)) ++hi;
    craft.lane_lo = first_x + (static_cast<float>(lo) - 0.5f) * layer.cell.x + craft.hw;
    craft.lane_hi = first_x + (static_cast<float>(hi) + 0.5f) * layer.cell.x - craft.hw;
}

}  // namespace

float TestPilot::Thing::x_after(float seconds) const {
    float width = lane_hi - lane_lo;
    if (vx == 0 || width <= 0) return x;
    float along = std::fmod(x + vx * seconds - lane_lo, 2 * width);
    if (along < 0) along += 2 * width;
    return lane_lo + (along <= width ? along : 2 * width - along);
}

TestPilot::TestPilot(double frame_time)
    : frame_time_(frame_time), delay_frames_(static_cast<int>(std::lround(kReaction / frame_time))) {}

ScriptEvent TestPilot::event(std::string action, std::vector<std::string> args) const {
    ScriptEvent e;
    e.time = static_cast<double>(frame_) * frame_time_;
    e.action = std::move(action);
    e.args = std::move(args);
    return e;
}

TestPilot::View TestPilot::look(World& world) const {
    View view;
    GameObject* aircraft = world.find_with_tag("player");
    if (aircraft) {
        view.aircraft_seen = true;
        view.x = aircraft->position().x;
        view.y = aircraft->position().y;
        if (auto* steering = aircraft->get<playermovement>()) view.steer_speed = steering->X_runspeed;
        if (auto* box = aircraft->get<BoxCollider>()) {
            Thing own = box_of(*aircraft, *box);
            view.half_w = own.hw;
            view.half_h = own.hh;
        }
    }
    // The gauge: the tank's seconds, or the needle's place between its marks if that is lower.
    view.fuel = fuel_timer::timeleft;
    if (Bar* bar = world.find<Bar>(); bar && bar->position.size() > Bar::kEmptyMark) {
        float full = bar->position[Bar::kFullMark]->position().x, empty = bar->position[Bar::kEmptyMark]->position().x;
        if (full != empty)
            view.fuel = std::min(view.fuel, (bar->object().position().x - empty) / (full - empty) * kTankSeconds);
    }
    GameObject* resume = world.find_object("resume_button");
    view.resume_offered = resume && resume->active_in_scene();
    GameObject* advert = world.find_object("advert close");
    view.advert_shown = advert && advert->active_in_scene();
    GameObject* finish = world.find_object("finish_button");
    view.finish_offered = finish && finish->active_in_scene();
    Camera* camera = world.main_camera();
    float top = camera ? camera->object().position().y + camera->offset.y + camera->size : view.y + kAhead * 2;
    // No aircraft, nothing ahead of it: else all the land from the river's mouth up to the
    // camera, kept for each of the last looks, came to megabytes on a long map.
    if (!view.aircraft_seen) return view;
    for (TileLayer* layer : world.find_all<TileLayer>()) see_land(*layer, view.y - 1, top, view.things);
    for (const auto& object : world.objects()) {
        if (object->tag.empty() || object->tag == "player" || !object->active_in_scene()) continue;
        auto* box = object->get<BoxCollider>();
        if (!box || !box->enabled()) continue;
        Thing thing = box_of(*object, *box);
        if (thing.y - thing.hh > top || thing.y + thing.hh < view.y - 1 || std::fabs(thing.x) > kSideView + thing.hw)
            continue;  // off the screen, or behind the aircraft
        if (is_craft(thing.tag) || thing.tag == "1")
            for (TileLayer* layer : world.find_all<TileLayer>()) see_lane(*layer, thing);
        view.things.push_back(std::move(thing));
    }
    return view;
}

// A craft's sideways speed from where it was a few looks earlier.
void TestPilot::judge_motion(View& view) const {
    if (views_.size() < static_cast<std::size_t>(delay_frames_ + kMotionFrames + 1)) return;
    const View& before = views_[views_.size() - 1 - static_cast<std::size_t>(delay_frames_ + kMotionFrames)];
    std::map<std::string, float> was;
    for (const auto& t : before.things) was[t.name] = t.x;
    for (auto& t : view.things) {
        auto it = was.find(t.name);
        if (it != was.end() && (is_craft(t.tag) || t.tag == "1"))
            t.vx = (t.x - it->second) / static_cast<float>(kMotionFrames * frame_time_);
    }
}

// The x to make for: of the places across the river, the one whose way there (full stick, then
// held) keeps clear of everything ahead, with room to spare, not far off, over a depot when the
// gauge runs low, and lined up with a ship or plane still far enough ahead to be shot first.
float TestPilot::choose_x(const View& view, float x, float y, float climb) const {
    const float side = view.steer_speed, late = static_cast<float>(kReaction);
    float best_x = x, best_cost = 1e9f, widest_x = x, widest = -1e9f;
    for (float target = -2.9f; target <= 2.9f + 1e-4f; target += 0.1f) {
        float clearance = 9, fuel_bonus = 0, aim_bonus = 0;
        for (const auto& t : view.things) {
            bool obstacle = is_land(t.tag) || is_craft(t.tag);
            bool depot = t.tag == "fuel";
            if (!obstacle && !depot) continue;
            if (shootable(t.tag) && t.y - y > kShootFrom) {
                // Far enough to shoot first: a way that lines up with it is worth taking.
                float tx = t.x_after(late);
                if (std::fabs(target - tx) < t.hw) aim_bonus = 0.5f;
                continue;
            }
            float near = t.y - t.hh - view.half_h - y, far = t.y + t.hh + view.half_h - y;
            if (far < 0 || near > kAhead) continue;
            float t0 = std::max(0.0f, near) / climb, t1 = far / climb;
            for (float s = t0; s <= t1 + 1e-4f; s += 0.04f) {
                float ax = x + std::clamp(target - x, -side * s, side * s);
                float tx = t.x_after(s + late);
                float gap = std::fabs(ax - tx) - t.hw - view.half_w;
                if (obstacle) clearance = std::min(clearance, t.vx == 0 ? gap : gap - kCraftClear);
                if (depot && gap < -0.1f) fuel_bonus = 1;
            }
        }
        if (clearance > widest) widest = clearance, widest_x = target;
        if (clearance < kKeepClear) continue;
        float cost = std::fabs(target - x) * 0.3f + std::max(0.0f, 0.6f - clearance) * 3 -
                     (view.fuel < kLowFuel ? fuel_bonus * 2 : 0) - aim_bonus;
        if (cost < best_cost) best_cost = cost, best_x = target;
    }
    // No way keeps clear: the one that comes least close.
    return best_cost < 1e9f ? best_x : widest_x;
}

// What the main gun is fired at from here: the bridge, wall or craft it meets first, or a depot
// when the tank is well filled; never one further ahead than the pilot aims. The bullet lives
// long enough to fly over the whole screen, so a target a bullet in flight will meet is left to
// it: a second bullet would fly on through the wreck and take what lies behind, a depot far
// ahead the pilot will need. The first press of a flight fires two bullets, so it is held while
// a depot lies near the line behind the target.
const TestPilot::Thing* TestPilot::fire_target(const View& view, float x, float y) const {
    struct InLine {
        const Thing* thing;
        bool surely;  // the bullet meets it, not only passes close
    };
    std::vector<InLine> in_line;
    for (const auto& t : view.things) {
        float ahead = t.y - t.hh - y;
        if (ahead < 0.3f || claimed_.count(t.name)) continue;
        if (!is_barrier(t.tag) && !shootable(t.tag) && t.tag != "fuel") continue;
        float off = std::fabs(t.x_after(static_cast<float>(kReaction) + ahead / kBulletSpeed) - x) - t.hw;
        if (off <= (t.tag == "fuel" ? kDepotRoom : kInLine)) in_line.push_back({&t, off <= kInLine});
    }
    std::sort(in_line.begin(), in_line.end(), [](const InLine& a, const InLine& b) { return a.thing->y < b.thing->y; });
    const Thing* target = nullptr;
    for (const InLine& met : in_line) {
        const Thing& t = *met.thing;
        if (target && t.tag == "fuel") return nullptr;  // the second bullet of the first press would take it
        if (!met.surely || target) continue;             // a depot beside the line: the bullet passes
        if (t.y - t.hh - y > kFireWithin) return nullptr;
        if (t.tag == "fuel" && view.fuel <= 8) return nullptr;
        target = &t;
        if (presses_ > 0) break;
    }
    return target;
}

// Nothing close ahead of a waiting aircraft: a drifting mine or a craft it came back beside is
// let pass before the tap.
bool TestPilot::way_clear(const View& view) const {
    return std::none_of(view.things.begin(), view.things.end(), [&](const Thing& t) {
        if (!(is_craft(t.tag) || t.tag == "1") || t.y - t.hh - view.y > 2.5f || t.y + t.hh < view.y - view.half_h)
            return false;
        // Where it is by now and in the moment the climb takes to carry the aircraft past it.
        float room = t.hw + view.half_w + 0.5f, late = static_cast<float>(kReaction);
        return std::fabs(t.x_after(late) - view.x) < room || std::fabs(t.x_after(late + 0.4f) - view.x) < room;
    });
}

// Over a depot, or about to be: a new bullet would stop the filling.
bool TestPilot::over_depot(const View& view, float x, float y) const {
    return std::any_of(view.things.begin(), view.things.end(), [&](const Thing& t) {
        return t.tag == "fuel" && t.y - t.hh - view.half_h - y < 1.2f && y - view.half_h - t.hh - t.y < 0.2f &&
               std::fabs(t.x - x) < t.hw + view.half_w;
    });
}

bool TestPilot::jet_close(const View& view, float x, float y) const {
    return std::any_of(view.things.begin(), view.things.end(), [&](const Thing& t) {
        return t.tag == "blackplane" && t.y - y > 0.3f && t.y - y < 4 && std::fabs(t.x - x) < 2.5f;
    });
}

// The target is left to the bullet until the pilot could see it gone: the bullet's flight from
// the muzzle, and a reaction time. A craft the bullet missed is shot at again then.
void TestPilot::claim(const Thing& target, float y) {
    float flight = (target.y - target.hh - y - kMuzzle) / kBulletSpeed;
    claimed_[target.name] = frame_ + std::lround((flight + kReaction + 0.1) / frame_time_);
}

// An advert closed; FINISH when the last level offers it; after a crash, RESUME when it is
// offered, else a tap (and the fire key) to fly on once the aircraft has stood still for half
// a second.
void TestPilot::get_going(const View& view, float climb, std::vector<ScriptEvent>& out) {
    if (climb > kFlying) flown_ = true;
    if (climb > kFlying || !view.aircraft_seen) still_since_ = frame_;
    bool waited = static_cast<double>(frame_ - still_since_) * frame_time_ > 0.5;
    if (frame_ - last_go_ < 30 || !flown_) return;  // START is the script's
    if (view.advert_shown) {
        out.push_back(event("click", {"advert close"}));
        last_go_ = frame_;
    } else if (view.finish_offered) {
        out.push_back(event("click", {"finish_button"}));
        last_go_ = frame_;
    } else if (view.resume_offered) {
        out.push_back(event("click", {"resume_button"}));
        last_go_ = frame_;
    } else if (waited && way_clear(view)) {
        out.push_back(event("tap", {"360", "600"}));
        out.push_back(event("key", {"space", "down"}));
        fire_down_ = true;
        ++presses_;
        last_go_ = frame_;
    }
}

std::vector<ScriptEvent> TestPilot::act(World& world) {
    std::vector<ScriptEvent> out;
    if (world.scene_index() != scene_) {  // a new flight: its gun has not fired yet
        scene_ = world.scene_index();
        presses_ = 0;
        claimed_.clear();
    }
    if (fire_down_) {
        out.push_back(event("key", {"space", "up"}));
        fire_down_ = false;
    }
    views_.push_back(look(world));
    sticks_.push_back(stick_);
    std::size_t keep = static_cast<std::size_t>(delay_frames_ + kMotionFrames + 2);
    while (views_.size() > keep) views_.pop_front(), sticks_.pop_front();
    if (views_.size() <= static_cast<std::size_t>(delay_frames_ + 1)) {
        ++frame_;
        return out;
    }
    // What the pilot acts on now: the screen as it was a reaction time ago.
    std::size_t then = views_.size() - 1 - static_cast<std::size_t>(delay_frames_);
    View view = views_[then];
    judge_motion(view);
    const View& before = views_[then - 1];
    float climb = (view.y - before.y) / static_cast<float>(frame_time_);
    get_going(view, climb, out);
    int stick = 0;
    if (view.aircraft_seen && climb > kFlying) {
        // Where the aircraft is by now: the pilot knows what its own hand did meanwhile.
        float x = view.x, y = view.y + climb * static_cast<float>(kReaction);
        for (std::size_t k = then; k < sticks_.size(); ++k)
            x += static_cast<float>(sticks_[k]) * view.steer_speed * static_cast<float>(frame_time_);
        float target = choose_x(view, x, y, climb);
        stick = target > x + 0.06f ? 1 : target < x - 0.06f ? -1 : 0;
        bool filling = over_depot(view, x, y);
        std::erase_if(claimed_, [&](const auto& claim) { return claim.second < frame_; });
        const Thing* aim = frame_ - last_press_ >= 5 && !filling ? fire_target(view, x, y) : nullptr;
        if (aim) {
            out.push_back(event("key", {"space", "down"}));
            fire_down_ = true;
            last_press_ = frame_;
            ++presses_;
            claim(*aim, y);
        }
        if (frame_ - last_tap_ >= 8 && !filling && jet_close(view, x, y)) {
            out.push_back(event("tap", {"360", "600"}));
            last_tap_ = frame_;
        }
    }
    if (stick != stick_) {
        out.push_back(event("stick", {std::to_string(stick), "0"}));
        stick_ = stick;
    }
    ++frame_;
    return out;
}

}  // namespace zv
