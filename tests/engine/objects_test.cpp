// Objects: removal, weak references, angles, lookups, persistence, shared instances, scene
// loads and spawning.
#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

TEST(Objects, RemovalTakesEffectAtTheEndOfTheFrameOrAfterADelay) {
    TestWorld t(register_probe);
    GameObject& now = t.world->create_object("now");
    GameObject& later = t.world->create_object("later");
    // These references do not keep their objects alive: they turn false once the object is gone,
    // which is how the test sees the moment of removal.
    Ref<GameObject> now_ref = &now, later_ref = &later;
    t.world->remove(now);
    EXPECT_TRUE(now_ref) << "still there until the frame ends";
    t.world->remove(later, 0.5);
    t.frames(1);
    EXPECT_FALSE(now_ref) << "a removed object's reference reads as gone";
    // The one frame and 0.45 s stay under the 0.5 s delay; the next 0.1 s passes it.
    t.run_seconds(0.45);
    EXPECT_TRUE(later_ref);
    t.run_seconds(0.1);
    EXPECT_FALSE(later_ref);
    // Reading through a reference that is gone throws instead of touching freed memory. The cast
    // to void only drops the unused value.
    EXPECT_THROW((void)later_ref->name, MissingReference);
}

TEST(Objects, ComponentReferencesGoWithTheirObjectAndChildrenGoWithParents) {
    TestWorld t(register_probe);
    GameObject& parent = t.world->create_object("parent");
    GameObject& child = t.world->create_object("child", &parent);
    // The reference is to a component of the child, while the removal names only the parent, so it
    // must pass through both levels.
    Ref<TextLabel> label = &child.add<TextLabel>();
    t.world->remove(parent);
    t.frames(1);
    EXPECT_FALSE(label);
    EXPECT_TRUE(t.world->objects().empty());
}

TEST(Objects, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        float set, read;
    } cases[] = {{-55, 305}, {55, 55}, {360, 0}, {-360, 0}, {725, 5}, {-0.0f, 0}, {359.5f, 359.5f}};
    // Whole turns are taken off or added until the angle is in range: -55 + 360 = 305 and 725 -
    // 720 = 5. The upper end is excluded, so 360 reads as 0.
    for (auto c : cases) {
        Transform tr;
        tr.set_euler({0, c.set, c.set});
        EXPECT_FLOAT_EQ(tr.euler().y, c.read) << c.set;
        EXPECT_FLOAT_EQ(tr.euler().z, c.read) << c.set;
        EXPECT_GE(tr.euler().y, 0.0f);
        EXPECT_LT(tr.euler().y, 360.0f);
    }
}

TEST(Objects, WorldPositionAddsParentsAndOwnAxesTurnWithZOnly) {
    TestWorld t;
    GameObject& parent = t.world->create_object("parent");
    GameObject& child = t.world->create_object("child", &parent);
    parent.transform.set_position({1, 2, 0});
    child.transform.set_position({0.5f, 0, 0});
    // The parent's (1, 2) plus the child's own (0.5, 0) gives (1.5, 2).
    EXPECT_EQ(child.position(), (Vec3{1.5f, 2, 0}));
    // Setting the world position changes the child's own offset, not the parent: (0, 0) less the
    // parent's (1, 2) leaves (-1, -2).
    child.set_position({0, 0, 0});
    EXPECT_EQ(child.transform.position(), (Vec3{-1, -2, 0}));

    child.transform.set_euler({0, 80, 90});  // the y angle does not turn the axes
    // A z turn of 90 degrees takes up from (0, 1) to (-1, 0). The tolerance covers rounding in the
    // sine and cosine.
    Vec3 up = child.up();
    EXPECT_NEAR(up.x, -1, 1e-6);
    EXPECT_NEAR(up.y, 0, 1e-6);
}

TEST(Lookups, SkipInactiveObjectsAndPreferPersistentThenLoadOrder) {
    TestWorld t(register_probe);
    // Both objects share name, tag and component type, so each lookup has two candidates and only
    // the order or the active switch can decide.
    GameObject& first = t.world->create_object("x");
    first.tag = "enemy";
    first.add<TextLabel>();
    GameObject& second = t.world->create_object("x");
    second.tag = "enemy";
    second.add<TextLabel>();
    EXPECT_EQ(t.world->find_object("x"), &first);
    EXPECT_EQ(&t.world->find<TextLabel>()->object(), &first);
    first.set_active(false);
    EXPECT_EQ(t.world->find_object("x"), &second);
    EXPECT_EQ(t.world->find_with_tag("enemy"), &second);
    EXPECT_EQ(&t.world->find<TextLabel>()->object(), &second);
    second.set_active(false);
    EXPECT_EQ(t.world->find_object("x"), nullptr);
    EXPECT_EQ(t.world->find<TextLabel>(), nullptr);
    EXPECT_TRUE(t.world->find_all_with_tag("enemy").empty());

    first.set_active(true);
    second.set_active(true);
    // Second was loaded after first, so it can come first only through being persistent. Both are
    // active again, so the switch plays no part.
    t.world->make_persistent(second);
    EXPECT_EQ(t.world->find_object("x"), &second) << "persistent objects come first";
}

// Three classes, one per registration rule.
template <InstanceRule Rule>
class Single : public Behaviour {
public:
    ZV_CLASS(Single)
    static inline Ref<Single> instance;
    // The claim is made during creation, so a scene load applies the rule as it brings each object
    // in.
    void on_create() override { world().claim_instance(instance, *this, Rule); }
};
using FirstWins = Single<InstanceRule::PersistentFirstWins>;
using NewestWins = Single<InstanceRule::PersistentNewestWins>;
using SceneFirst = Single<InstanceRule::SceneFirstWins>;
// Each class needs a table under its own name, the one a scene file gives as its type. The
// language wants these specialisations declared before anything uses them, so they stand ahead of
// register_singles.
template <>
const ClassInfo& FirstWins::klass() {
    static const ClassInfo info = ClassBuilder<FirstWins>("FirstWins").build();
    return info;
}
template <>
const ClassInfo& NewestWins::klass() {
    static const ClassInfo info = ClassBuilder<NewestWins>("NewestWins").build();
    return info;
}
template <>
const ClassInfo& SceneFirst::klass() {
    static const ClassInfo info = ClassBuilder<SceneFirst>("SceneFirst").build();
    return info;
}
void register_singles(ClassRegistry& r) {
    r.add(FirstWins::klass());
    r.add(NewestWins::klass());
    r.add(SceneFirst::klass());
    register_probe(r);
}

// Loaded as both scenes, so the second load brings a rival for every instance of the first. The
// plain probe claims nothing and shows what happens without a rule.
const char* kSinglesScene = R"({"objects": [
    {"name": "first", "components": [{"type": "FirstWins"}]},
    {"name": "newest", "components": [{"type": "NewestWins"}]},
    {"name": "scene", "components": [{"type": "SceneFirst"}]},
    {"name": "plain", "components": [{"type": "Probe", "label": "plain"}]}
]})";

TEST(SharedInstances, TheThreeRulesAcrossASceneLoad) {
    TestWorld t(register_singles);
    t.add_scene(0, "a", kSinglesScene);
    t.add_scene(1, "b", kSinglesScene);
    t.load(0);
    FirstWins* first = FirstWins::instance.get();
    // Kept as an address to compare with. The old instance lives on after the load, as the count
    // of 2 below shows, so its address cannot have been given to the new one.
    NewestWins* newest_before = NewestWins::instance.get();
    ASSERT_TRUE(first && newest_before && SceneFirst::instance);

    t.load(1);
    t.frames(1);  // the later FirstWins removes its own object at the end of the frame
    EXPECT_EQ(FirstWins::instance.get(), first) << "the first persistent instance stays";
    auto firsts = t.world->find_all<FirstWins>();
    EXPECT_EQ(firsts.size(), 1u);
    EXPECT_NE(NewestWins::instance.get(), newest_before) << "the newest takes over";
    EXPECT_EQ(t.world->find_all<NewestWins>().size(), 2u) << "both persistent objects live";
    ASSERT_TRUE(SceneFirst::instance) << "the slot emptied with the old scene and refilled";
    // The old scene's object has gone, so the name finds only the new one, and the slot must point
    // at it.
    EXPECT_EQ(&SceneFirst::instance->object(), t.world->find_object("scene"));
    EXPECT_EQ(t.world->find_all<Probe>().size(), 1u) << "plain objects go with their scene";
}

TEST(Scenes, LastLoadRequestedInAFrameWins) {
    TestWorld t(register_probe);
    t.add_scene(0, "a", R"({"objects": [{"name": "in a"}]})");
    t.add_scene(1, "1", R"({"objects": [{"name": "in 1"}]})");
    t.add_scene(2, "c", R"({"objects": [{"name": "in c"}]})");
    t.load(0);
    EXPECT_TRUE(t.world->request_load(2));
    // A string asks by scene name and a number by index; scene 1 is also named "1", so both the
    // index and the name can be checked after the load.
    EXPECT_TRUE(t.world->request_load("1"));
    // No scene has index 7. The refused request returns false and leaves the earlier one for "1"
    // in place.
    EXPECT_FALSE(t.world->request_load(7));
    EXPECT_NE(t.world->find_object("in a"), nullptr) << "the load waits for the end of the frame";
    t.frames(1);
    EXPECT_EQ(t.world->scene_index(), 1);
    EXPECT_EQ(t.world->scene_name(), "1");
    EXPECT_NE(t.world->find_object("in 1"), nullptr);
    EXPECT_EQ(t.world->find_object("in a"), nullptr);
    EXPECT_EQ(t.world->find_object("in c"), nullptr);
}

TEST(Scenes, PersistentObjectsAndTheirChildrenSurviveLoads) {
    TestWorld t(register_probe);
    t.add_scene(0, "a", R"({"objects": [{"name": "keeper", "children": [{"name": "kid"}]},
                                        {"name": "goner"}]})");
    t.add_scene(1, "b", R"({"objects": [{"name": "new"}]})");
    t.load(0);
    // Called on the child, yet the parent must survive too, since the child hangs on it. Goner is
    // in no such tree and goes with its scene.
    t.world->make_persistent(t.object("kid"));  // makes the whole tree persistent
    t.load(1);
    EXPECT_NE(t.world->find_object("keeper"), nullptr);
    EXPECT_NE(t.world->find_object("kid"), nullptr);
    EXPECT_EQ(t.world->find_object("goner"), nullptr);
    EXPECT_NE(t.world->find_object("new"), nullptr);
}

TEST(Spawning, CopiesATemplateWithChildrenAndSceneValuesAtAPosition) {
    TestWorld t(register_probe);
    // The template refers to two names: tip, which is its own child, and hud, which is an object
    // of the scene. A copy has to resolve the first within itself and the second in the world.
    t.add_scene(0, "a", R"({
      "templates": {"bullet": {"name": "bullet", "tag": "bullit", "rotation": [0, 0, 45],
          "components": [{"type": "Probe", "label": "bullet", "number": 7, "partner": "tip",
                          "text": "hud"}],
          "children": [{"name": "tip", "position": [0, 0.5],
                        "components": [{"type": "SpriteRenderer", "color": [1, 0, 0]}]}]}},
      "objects": [{"name": "hud", "components": [{"type": "TextLabel", "text": "0"}]},
                  {"name": "gun", "components": [{"type": "Probe", "label": "gun",
                                                   "spawn_me": "bullet"}]}]})");
    t.load(0);
    // The gun's is the only probe found at this point, because a template is not a live object.
    Probe* gun = t.world->find<Probe>();
    GameObject* copy = t.world->spawn(gun->spawn_me, {2, 3, 0});
    GameObject* second = t.world->spawn(gun->spawn_me, {5, 5, 0}, Vec3{0, 0, 90});
    ASSERT_TRUE(copy && second);
    EXPECT_EQ(copy->tag, "bullit");
    EXPECT_EQ(copy->position(), (Vec3{2, 3, 0}));
    // The template's own rotation of 45 is not used; without an angle in the call the copy starts
    // at 0.
    EXPECT_EQ(copy->transform.euler().z, 0) << "spawned with no rotation unless given";
    EXPECT_EQ(second->transform.euler().z, 90);
    ASSERT_EQ(copy->children().size(), 1u);
    GameObject* tip = copy->children()[0];
    // The tip keeps its offset from the copy: (2, 3) plus (0, 0.5) is (2, 3.5).
    EXPECT_EQ(tip->position(), (Vec3{2, 3.5f, 0}));
    // The scene gives three colour values, and the fourth becomes 1.
    EXPECT_EQ(tip->get<SpriteRenderer>()->color, (Color{1, 0, 0, 1}));
    Probe* probe = copy->get<Probe>();
    EXPECT_EQ(probe->number, 7);
    EXPECT_EQ(probe->partner.get(), tip) << "names inside the template mean its own copy";
    EXPECT_EQ(probe->text.get(), t.world->find_object("hud")->get<TextLabel>());
    // No frame has run since the spawn, so the create event can only come from the call itself.
    EXPECT_EQ(events_of("bullet").front(), "create") << "created inside the spawn call";
    // Each copy has children of its own, so changing one bullet's tip leaves the other's alone.
    EXPECT_NE(second->children()[0], tip);
}

}  // namespace
}  // namespace zv::test
