// Camera and clean-up behaviours: the followers, the collectors' tags, and the background that
// fits the main camera's view.
#include "support/world_support.h"
#include "world/background_fit.h"
#include "world/camera_view.h"
#include "world/collectors.h"
#include "world/followers.h"

namespace zv::test {
namespace {

// Only the height comes from the target: 12.5 - 2 = 10.5. The target's x and z, and the marker's
// own starting place, are all dropped in favour of 0.
TEST(Followers, CamiramoveSitsCentredTwoUnitsBelowItsTarget) {
    GameWorld t;
    t.load_scene(R"({"objects": [
        {"name": "aircraft", "position": [1.5, 12.5, 3]},
        {"name": "marker", "position": [4, 0, 7],
         "components": [{"type": "Camiramove", "target": "aircraft"}]}]})");
    t.steps(1);
    Vec3 p = t.object("marker").position();
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 10.5f);
    EXPECT_FLOAT_EQ(p.z, 0);
}

// All three coordinates are copied, z included, and a single frame is enough.
TEST(Followers, FollowThePlayerCopiesTheTargetPosition) {
    GameWorld t;
    t.load_scene(R"({"objects": [
        {"name": "aircraft", "position": [1.5, 12.5, 3]},
        {"name": "marker", "components": [{"type": "Follow_THE_Player", "target": "aircraft"}]}]})");
    t.frames(1);
    EXPECT_EQ(t.object("marker").position(), (Vec3{1.5f, 12.5f, 3}));
}

// The tag must match as a whole and in case: "b1" and "b50" do not count as "b", nor "Fuel" as
// "fuel".
TEST(Collectors, SwitchOffOnlyObjectsTaggedBShipOrFuel) {
    struct Case {
        const char* tag;
        bool switched_off;
    } cases[] = {
        {"b", true},       {"ship", true},  {"fuel", true},      {"b1", false},
        {"b50", false},    {"player", false}, {"bridge", false}, {"Fuel", false},
        {"", false},
    };
    GameWorld t;
    t.load_scene(R"({"objects": [
        {"name": "c", "components": [{"type": "c"}]},
        {"name": "collecter", "components": [{"type": "collecter"}]},
        {"name": "other", "components": [{"type": "BoxCollider"}]}]})");
    GameObject& other = t.object("other");
    // Casting both to Behaviour* lets one loop drive two unrelated classes through the same
    // contact handler.
    for (Behaviour* collector : {static_cast<Behaviour*>(&t.behaviour<c>("c")),
                                 static_cast<Behaviour*>(&t.behaviour<collecter>("collecter"))}) {
        for (const Case& k : cases) {
            // A matching case leaves the object switched off, so it is switched on again first;
            // otherwise the next row would pass or fail on the old state.
            other.set_active(true);
            other.tag = k.tag;
            collector->on_contact_enter(*other.get<BoxCollider>());
            EXPECT_EQ(!other.active_self(), k.switched_off)
                << collector->class_info().name << " touching \"" << k.tag << "\"";
        }
    }
}

// The bridge overlaps the collector as well, half a unit to the side, but its tag b3 is not "b",
// so it has to survive the same steps that remove the depot.
TEST(Collectors, ATrailingCollectorSwitchesOffTheDepotItPasses) {
    GameWorld t;
    t.load_scene(R"({"objects": [
        {"name": "collector", "components": [{"type": "BoxCollider", "trigger": true},
                                             {"type": "RigidBody"}, {"type": "collecter"}]},
        {"name": "depot", "tag": "fuel", "position": [0, 0.5, 0],
         "components": [{"type": "BoxCollider", "trigger": true}]},
        {"name": "bridge", "tag": "b3", "position": [0.5, 0, 0],
         "components": [{"type": "BoxCollider", "trigger": true}]}]})");
    t.steps(3);
    EXPECT_FALSE(t.object("depot").active_self());
    EXPECT_TRUE(t.object("bridge").active_self());
}

// The aspect is width over height. For a 1000 x 2000 view and aspect 2, the view's ratio 0.5 is
// not above 2, so the width 1000 is kept and the height is 1000 / 2 = 500. For 2000 x 1000 and
// aspect 1, the ratio 2 is above 1, so the height 1000 sets the width.
TEST(BackgroundFit, KeepsThePictureAspectAndNeverOverflowsTheView) {
    struct Case {
        float view_w, view_h, aspect;
        Vec3 scale;
    } cases[] = {
        {1000, 2000, 1, {1000, 1000, 0}},   // view taller than the picture: fit the width
        {2000, 1000, 1, {1000, 1000, 0}},   // view wider: fit the height
        {1000, 2000, 2, {1000, 500, 0}},
        {1000, 2000, 0.5f, {1000, 2000, 0}},  // equal ratios take the width rule
        {2000, 1000, 2, {2000, 1000, 0}},
    };
    for (const Case& k : cases) {
        Vec3 got = fitted_background_scale(k.view_w, k.view_h, k.aspect);
        EXPECT_FLOAT_EQ(got.x, k.scale.x) << k.view_w << "x" << k.view_h << " a=" << k.aspect;
        EXPECT_FLOAT_EQ(got.y, k.scale.y);
        EXPECT_FLOAT_EQ(got.z, 0);
    }
}

TEST(BackgroundFit, CentresOnTheMainCameraAndScalesToItsView) {
    GameWorld t;
    // Half height 10: the view is 20 high and 20 x 720 / 1280 = 11.25 wide.
    t.load_scene(R"({"objects": [
        {"name": "camera", "tag": "MainCamera", "position": [3, 7, -10],
         "components": [{"type": "Camera", "size": 10}]},
        {"name": "background", "position": [0, 0, 5], "scale": [2, 1, 1],
         "components": [{"type": "FitWorkgroundToCamera"}]}]})");
    // The picture's aspect of 2 comes from its scene scale, 2 by 1. That scale is overwritten by
    // the fit, and x and y are taken from the camera while z becomes 0.
    t.frames(1);
    GameObject& background = t.object("background");
    EXPECT_EQ(background.position(), (Vec3{3, 7, 0}));
    // W/H = 1125/2000 is not above the picture's aspect 2: fit the width.
    EXPECT_NEAR(background.transform.scale().x, 1125, 1e-2);
    // The height follows from the width and the aspect: 1125 / 2 = 562.5, well inside the view's
    // 2000.
    EXPECT_NEAR(background.transform.scale().y, 562.5, 1e-2);
    EXPECT_FLOAT_EQ(background.transform.scale().z, 0);
}

// Half the width is 5 x 0.5 = 2.5, so the view runs from 1 - 2.5 = -1.5 to 3.5 across and up to 2
// + 5 = 7. Screen y grows downwards from the top left, while viewport y grows upwards, so (0, 0)
// on the screen and (1, 1) in the viewport both lie on the top edge.
TEST(CameraView, ScreenCornersAndCentreMapToTheViewEdges) {
    CameraView view;
    view.centre = {1, 2};
    view.half_height = 5;
    view.aspect = 0.5f;
    // The second argument passes straight through as the z of the result.
    Vec3 centre = view.screen_to_world({kReferenceWidth / 2.0f, kReferenceHeight / 2.0f}, -3);
    EXPECT_FLOAT_EQ(centre.x, 1);
    EXPECT_FLOAT_EQ(centre.y, 2);
    EXPECT_FLOAT_EQ(centre.z, -3);
    Vec3 top_left = view.screen_to_world({0, 0}, 0);
    EXPECT_FLOAT_EQ(top_left.x, -1.5f);
    EXPECT_FLOAT_EQ(top_left.y, 7);
    Vec3 upper_right = view.viewport_to_world({1, 1}, 0);
    EXPECT_FLOAT_EQ(upper_right.x, 3.5f);
    EXPECT_FLOAT_EQ(upper_right.y, 7);
}

}  // namespace
}  // namespace zv::test
