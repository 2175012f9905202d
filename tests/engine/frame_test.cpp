// The order of one frame, first ticks, time scale, delayed calls and timed sequences.
#include <algorithm>

#include "support/probe.h"
#include "support/test_world.h"

namespace zv::test {
namespace {

constexpr double kStep = 0.02;  // one frame of exactly one physics step

// The label is set before the probe joins the object, because events are looked up by label and
// the create event must already carry it. The object takes over the probe; the reference returned
// is borrowed and ends with it.
Probe& add_probe(GameObject& object, const std::string& label) {
    auto probe = std::make_unique<Probe>();
    probe->label = label;
    return static_cast<Probe&>(object.add_component(std::move(probe)));
}

// A coroutine that holds the probe by reference across the wait, so the probe must outlive it. The
// wait is passed in by value, which lets each test choose frames, game seconds or real seconds
// around the same two records.
Sequence record_around_wait(Probe& probe, WaitAwaiter wait) {
    probe.record("seq start");
    co_await wait;
    probe.record("seq resumed");
}

TEST(Frame, RunsFirstTickPhysicsFrameDelayedCallsThenSequences) {
    TestWorld t(register_probe);
    Probe& a = add_probe(t.world->create_object("a"), "a");
    // Both are asked for in the first tick of frame one, yet ping and the resumption show up only
    // after the second frame's tick. That is why the test runs two frames. The sequence's opening
    // part does not wait: "seq start" comes before the first physics step.
    a.on_first_tick_hook = [](Probe& p) {
        p.invoke("ping", 0);
        p.start_sequence(record_around_wait(p, next_frame()));
    };
    t.frames(2, kStep);
    EXPECT_EQ(events_of("a"), (std::vector<std::string>{"create", "first", "seq start", "physics",
                                                       "frame", "physics", "frame", "ping",
                                                       "seq resumed"}));
}

TEST(Frame, SpawnDuringPhysicsTicksThisFrameButDuringFrameTicksOnlyNext) {
    TestWorld t(register_probe);
    Probe& a = add_probe(t.world->create_object("a"), "a");
    int frame = 0;
    // The hooks read the local frame by reference, so setting it to 1 after the first frame stops
    // further spawns.
    a.on_physics_hook = [&](Probe&) {
        if (frame == 0) add_probe(t.world->create_object("p"), "p");
    };
    a.on_frame_hook = [&](Probe&) {
        if (frame == 0) add_probe(t.world->create_object("f"), "f");
    };
    t.frames(1, kStep);
    frame = 1;
    // Spawned during the physics step, p missed that step but was in time for its first tick and
    // the frame tick of the same frame.
    EXPECT_EQ(events_of("p"), (std::vector<std::string>{"create", "first", "frame"}));
    // Spawned during the frame tick, f is created at once, but its first tick waits for the next
    // frame.
    EXPECT_EQ(events_of("f"), (std::vector<std::string>{"create"}));
    t.frames(1, kStep);
    EXPECT_EQ(events_of("f"), (std::vector<std::string>{"create", "first", "physics", "frame"}));
}

// What a physics step creates acts on the next step, and what it removes is gone from it,
// whether or not that step falls in the same frame: a frame of two steps does what two frames
// of one step do.
TEST(Frame, AStepsSpawnsAndRemovalsTakeEffectAtTheNextStepInTheSameFrame) {
    // The same three steps are run twice: step 1 alone, then steps 2 and 3 either as two frames of
    // 0.02 s or as one frame of 0.04 s. The expectations are the same for both.
    for (int steps_a_frame : {1, 2}) {
        SCOPED_TRACE(steps_a_frame);
        TestWorld t(register_probe);
        Probe& a = add_probe(t.world->create_object("a"), "a");
        int step = 0;
        a.on_physics_hook = [&](Probe&) {
            ++step;
            // The spawn and the removal both happen inside step 2, so step 3 is the first that can
            // show their effect.
            if (step == 2) add_probe(t.world->create_object("p"), "p");
            if (step == 2) t.world->remove(t.object("a"));
        };
        t.frames(1, kStep);  // first ticks, step 1
        for (int frame = 0; frame < 2 / steps_a_frame; ++frame) {  // steps 2 and 3
            // Resets what earlier frames left on the step clock, so the length of the coming frame
            // decides its steps: 0.02 s gives one, 0.04 s gives two.
            game_clock(*t.world).drop_step_backlog();
            t.frames(1, kStep * steps_a_frame);
        }
        // The hook counts only while a is stepped. A count of 3 would mean that a was still
        // stepped after its removal in step 2.
        EXPECT_EQ(step, 2) << "removed after its step";
        auto p = events_of("p");
        EXPECT_EQ(std::count(p.begin(), p.end(), "physics"), 1) << "the spawn steps once";
        // If the first tick never came, find would return the end, which is not before the physics
        // event, so the check also fails for a missing first tick.
        EXPECT_LT(std::find(p.begin(), p.end(), "first"), std::find(p.begin(), p.end(), "physics"));
    }
}

// The steps see the frame's input from its first step; a press in a frame without a step is
// kept for the next step, which alone sees it; a press held back by the time scale 0 is not.
TEST(Frame, APressInAFrameWithoutAStepReachesTheNextStepOnce) {
    TestWorld t(register_probe);
    Probe& a = add_probe(t.world->create_object("a"), "a");
    std::vector<bool> seen;
    // One entry is pushed for each physics step, so the length of the list tells how many steps
    // ran as well as what each one saw.
    a.on_physics_hook = [&](Probe&) { seen.push_back(t.world->step_input().pointer_went_down); };
    t.frames(1, kStep);
    seen.clear();
    InputState& in = t.world->input();
    // Plays one frame with a fresh press. The closing begin_frame ends the press as frame input,
    // so a later step can see it only if the world kept it.
    auto press_in_frame = [&](double frame) {
        in.begin_frame();
        in.pointer_went_down = in.pointer_held = true;
        t.frames(1, frame);
        in.begin_frame();
    };
    game_clock(*t.world).drop_step_backlog();
    press_in_frame(0.005);  // no step
    EXPECT_TRUE(seen.empty());
    t.frames(3, 0.005);     // the step comes in the frame after the next
    t.frames(4, 0.005);     // and one more
    // The press frame and the seven after it make 8 x 0.005 = 0.04 s, which is two steps. The
    // first gets the kept press and the second must not get it again.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    seen.clear();
    game_clock(*t.world).drop_step_backlog();
    press_in_frame(kStep);  // a frame with a step sees its own press
    EXPECT_EQ(seen, (std::vector<bool>{true}));

    seen.clear();
    // With the scale at 0 the frame has no step, as in the first case, but here the press must be
    // dropped and not held over.
    t.world->set_time_scale(0);
    press_in_frame(kStep);
    t.world->set_time_scale(1);
    game_clock(*t.world).drop_step_backlog();
    t.frames(1, kStep);
    // The single entry shows two things: no step ran while the scale was 0, and the one step after
    // it saw no press.
    EXPECT_EQ(seen, (std::vector<bool>{false})) << "a press made while the game held is not kept";
}

// Only objects with behaviours are walked; one that gains its first behaviour late, or becomes
// persistent, still takes its place in the order: persistent first, then load order.
TEST(Frame, BehavioursTickInLoadOrderWhenAddedLateOrMadePersistent) {
    TestWorld t(register_probe);
    GameObject& early = t.world->create_object("early");  // no behaviour yet
    add_probe(t.world->create_object("middle"), "middle");
    GameObject& late = t.world->create_object("late");
    add_probe(late, "late");
    // One frame runs before the changes, so early gets its first behaviour, and late its
    // persistence, when the order of ticking is already in use.
    t.frames(1, kStep);
    add_probe(early, "early");
    t.world->make_persistent(late);
    // The event list is shared by all probes, so it is cleared to leave only the ticks of the next
    // frame.
    Probe::events().clear();
    t.frames(1, kStep);
    std::vector<std::string> frames;
    for (const std::string& e : Probe::events())
        if (e.ends_with(":frame")) frames.push_back(e);
    // Late comes first as the persistent one. Early was created before middle, and that decides
    // their order even though its probe was added last.
    EXPECT_EQ(frames, (std::vector<std::string>{"late:frame", "early:frame", "middle:frame"}));
}

// A class's table says whether it has its own frame tick and physics step, inherited ones
// included; the world's per-frame walks leave out objects whose behaviours have neither.
class OnlyReacts : public Behaviour {
public:
    ZV_CLASS(OnlyReacts)
    void on_contact_enter(BoxCollider&) override {}
};
class FramesOnly : public Behaviour {
public:
    ZV_CLASS(FramesOnly)
    void on_frame() override {}
};
// Overrides nothing itself, so a true frame_ticks can come only from the callback inherited from
// FramesOnly.
class InheritsFrames : public FramesOnly {
public:
    ZV_CLASS(InheritsFrames)
};
// The table is built on the first call and lives until the program ends, so references to it, such
// as those in the cases below, stay valid.
const ClassInfo& OnlyReacts::klass() {
    static const ClassInfo info = ClassBuilder<OnlyReacts>("OnlyReacts").build();
    return info;
}
const ClassInfo& FramesOnly::klass() {
    static const ClassInfo info = ClassBuilder<FramesOnly>("FramesOnly").build();
    return info;
}
// The builder is given no base class here, so the inherited callback has to be found from the type
// itself.
const ClassInfo& InheritsFrames::klass() {
    static const ClassInfo info = ClassBuilder<InheritsFrames>("InheritsFrames").build();
    return info;
}

TEST(Frame, ClassTablesKnowWhichPerFrameCallbacksAClassHas) {
    struct Case {
        const ClassInfo& info;
        bool frame_ticks, physics_steps;
    } cases[] = {
        {Probe::klass(), true, true},
        {OnlyReacts::klass(), false, false},
        {FramesOnly::klass(), true, false},
        {InheritsFrames::klass(), true, false},
    };
    // The class name is added to each message, since a bare true or false would not tell which
    // case failed.
    for (const Case& c : cases) {
        EXPECT_EQ(c.info.frame_ticks, c.frame_ticks) << c.info.name;
        EXPECT_EQ(c.info.physics_steps, c.physics_steps) << c.info.name;
    }
}

// An object that first had only a behaviour without frame ticks joins the walk in its place.
TEST(Frame, ABehaviourWithFrameTicksAddedToAnOlderObjectTicksInLoadOrder) {
    TestWorld t(register_probe);
    GameObject& quiet = t.world->create_object("quiet");
    quiet.add<OnlyReacts>();
    add_probe(t.world->create_object("later"), "later");
    // In this frame quiet has nothing to tick, so it must enter the walk later, ahead of an object
    // that is already in it.
    t.frames(1, kStep);
    add_probe(quiet, "quiet");
    Probe::events().clear();
    t.frames(1, kStep);
    std::vector<std::string> ticks;
    for (const std::string& e : Probe::events())
        if (e.ends_with(":frame") || e.ends_with(":physics")) ticks.push_back(e);
    // The physics step goes through all objects before the frame ticks begin, and quiet comes
    // before later in both passes.
    EXPECT_EQ(ticks, (std::vector<std::string>{"quiet:physics", "later:physics", "quiet:frame", "later:frame"}));
}

TEST(Frame, FirstTickWaitsUntilEnabledAndActive) {
    TestWorld t(register_probe);
    GameObject& object = t.world->create_object("o");
    object.set_active(false);
    Probe& p = add_probe(object, "o");
    t.frames(1, 0.01);
    EXPECT_TRUE(events_of("o").empty()) << "an inactive object gets no creation callback";
    // Disabled before the object is switched on. In the other order the behaviour would be ready
    // to tick, and the next frame could not show creation by itself.
    p.set_enabled(false);
    object.set_active(true);
    t.frames(1, 0.01);
    EXPECT_EQ(events_of("o"), (std::vector<std::string>{"create"}))
        << "a disabled behaviour is created but not ticked";
    p.set_enabled(true);
    t.frames(1, 0.01);  // too short for a physics step
    EXPECT_EQ(events_of("o"), (std::vector<std::string>{"create", "first", "frame"}));
}

TEST(Time, ScaleZeroStopsPhysicsGameWaitsAndPositiveDelaysButNotDelayZero) {
    TestWorld t(register_probe);
    Probe& a = add_probe(t.world->create_object("a"), "a");
    // One frame at normal speed gets the creation and first tick out of the way. Their events are
    // cleared below, so the counts cover stopped time only.
    t.frames(1);
    t.world->set_time_scale(0);
    Probe::events().clear();
    a.invoke("ping", 0);
    a.invoke("pong", 0.5);
    a.start_sequence(record_around_wait(a, wait_seconds(0.1)));
    // Starts at -1, so a reading of 0 proves that the frame tick ran and was given a delta of 0.
    float seen_delta = -1;
    a.on_frame_hook = [&](Probe& p) { seen_delta = p.delta_time(); };
    t.run_seconds(2);
    auto events = events_of("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "physics"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "ping"), 1) << "a delay of 0 still runs";
    EXPECT_EQ(std::count(events.begin(), events.end(), "pong"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "seq resumed"), 0);
    EXPECT_EQ(seen_delta, 0.0f);

    t.world->set_time_scale(1);
    // 0.6 s of running game time is longer than both the 0.5 s delay and the 0.1 s wait, so each
    // must now finish, and only once.
    t.run_seconds(0.6);
    events = events_of("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "pong"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "seq resumed"), 1);
}

TEST(Time, RealSecondWaitsRunWhileTimeIsStopped) {
    TestWorld t(register_probe);
    Probe& a = add_probe(t.world->create_object("a"), "a");
    t.world->set_time_scale(0);
    a.start_sequence(record_around_wait(a, wait_real_seconds(0.5)));
    // Fetches the events anew on each call, because an earlier result is a copy that does not
    // grow.
    auto resumed = [] {
        auto events = events_of("a");
        return std::count(events.begin(), events.end(), "seq resumed");
    };
    // 0.4 s is short of the 0.5 s wait; the further 0.2 s makes 0.6 s and passes it, with the
    // scale at 0 throughout.
    t.run_seconds(0.4);
    EXPECT_EQ(resumed(), 0);
    t.run_seconds(0.2);
    EXPECT_EQ(resumed(), 1);
}

TEST(Time, DelayedCallsAddUpAndWaitForGameTime) {
    TestWorld t(register_probe);
    Probe& a = add_probe(t.world->create_object("a"), "a");
    a.invoke("ping", 1.0);
    a.invoke("ping", 1.0);  // scheduling the same name again adds another call
    // The scale changes after the calls were scheduled, so the delay must be counted in game time
    // as it passes. At half speed 1.9 s is 0.95 s of game time, short of 1.0; 0.2 s more makes
    // 1.05 s and both calls run.
    t.world->set_time_scale(0.5f);
    t.run_seconds(1.9);
    auto events = events_of("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "ping"), 0);
    t.run_seconds(0.2);
    events = events_of("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "ping"), 2);
}

TEST(Time, FrameTimeIsCappedSoAStallDoesNotBurst) {
    TestWorld t(register_probe);
    add_probe(t.world->create_object("a"), "a");
    // A frame of 5 s counts as 0.1 s, which at 0.02 s a step gives 5 steps instead of 250.
    t.frames(1, 5.0);
    EXPECT_DOUBLE_EQ(t.world->time().game_time, 0.1);
    auto events = events_of("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "physics"), 5);
}

TEST(Time, DelayedCallsSurviveSwitchingOffButSequencesStop) {
    TestWorld t(register_probe);
    GameObject& object = t.world->create_object("a");
    Probe& a = add_probe(object, "a");
    a.invoke("ping", 0.1);
    a.start_sequence(record_around_wait(a, wait_seconds(0.1)));
    // The first switch-off ends the sequence, while the call stays scheduled. The object is off
    // again during the run, so ping also shows that a delayed call reaches an inactive object.
    object.set_active(false);
    object.set_active(true);  // switching back on does not bring the sequence back
    object.set_active(false);
    t.run_seconds(0.5);
    auto events = events_of("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "ping"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "seq resumed"), 0);
}

TEST(Time, RemovalDropsDelayedCallsAndSequences) {
    TestWorld t(register_probe);
    GameObject& object = t.world->create_object("a");
    Probe& a = add_probe(object, "a");
    a.invoke("ping", 0.2);
    a.start_sequence(record_around_wait(a, wait_seconds(0.2)));
    // Removal waits for the end of the frame, so the object still ticks once. The delay and the
    // wait of 0.2 s are longer than that frame and would come due after it is gone.
    t.world->remove(object);
    t.run_seconds(0.5);
    auto events = events_of("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "ping"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "seq resumed"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "frame"), 1) << "ticked in its last frame";
}

TEST(Time, ASequenceThatSwitchesItsObjectOffEndsAtItsNextWait) {
    TestWorld t(register_probe);
    GameObject& object = t.world->create_object("a");
    Probe& a = add_probe(object, "a");
    // The probe is a parameter and not a capture: the coroutine keeps its parameters, but the
    // lambda object is gone after this statement, and a capture read after that would dangle.
    a.start_sequence([](Probe& p) -> Sequence {
        p.object().set_active(false);
        p.record("after switch off");
        co_await next_frame();
        p.record("never");
    }(a));
    t.frames(3);
    // The sequence ran up to its wait even though the object was already off. There is no first
    // tick, because the object was switched off before its first frame.
    EXPECT_EQ(events_of("a"), (std::vector<std::string>{"create", "after switch off"}));
}

TEST(Quit, CallbacksRunOnceOnActiveObjects) {
    TestWorld t(register_probe);
    add_probe(t.world->create_object("a"), "a");
    GameObject& off = t.world->create_object("b");
    // Switched off before the probe is added, so b gets no callback at all, not even creation.
    off.set_active(false);
    add_probe(off, "b");
    t.frames(1);
    t.world->run_quit_callbacks();
    // The second call must find the quit callbacks already done; the count below stays at 1.
    t.world->run_quit_callbacks();
    auto events = events_of("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "quit"), 1);
    EXPECT_TRUE(events_of("b").empty());
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST(Suspension, HoldsTicksAndGameTimeButKeepsHooksAndPressesGoing) {
    TestWorld t(register_probe);
    Probe& a = add_probe(t.world->create_object("a"), "a");
    GameObject& close = t.world->create_object("close");
    close.transform.set_position({360, 640, 0});
    close.add<UiRect>().size = {100, 100};
    // The click target is given by object, class name and method name, so a click leaves a ping
    // event on probe a, where the test can see it.
    close.add<Button>().on_click.push_back({&a.object(), "Probe", "ping"});
    int hooks = 0;
    t.world->add_frame_hook([&] { ++hooks; });
    a.invoke("pong", 0.1);
    // The first tick happens here, and pong, due after 0.1 s, is still waiting when the suspension
    // begins.
    t.frames(1);
    Probe::events().clear();
    double game_time = t.world->time().game_time;

    t.world->set_suspended(true);
    t.run_seconds(1);
    // Compared exactly, since suspended time must not move at all.
    EXPECT_EQ(t.world->time().game_time, game_time);
    EXPECT_TRUE(events_of("a").empty()) << "no ticks, no physics, no delayed calls";
    // One frame before the suspension and 60 during its second: hooks run in every frame.
    EXPECT_EQ(hooks, 61);
    InputState& in = t.world->input();
    in.begin_frame();
    in.pointer = {360, 640};
    in.pointer_went_down = in.pointer_held = true;
    t.frames(1);
    // A click needs two frames, the press in one and the release in the next, each opened by
    // begin_frame. The pointer stays at the button's centre.
    in.begin_frame();
    in.pointer_went_up = true;
    in.pointer_held = false;
    t.frames(1);
    EXPECT_EQ(events_of("a"), (std::vector<std::string>{"ping"})) << "the advert's button still works";

    t.world->set_suspended(false);
    // Longer than what is left of pong's 0.1 s delay, so it comes due now, after a suspended
    // second that did not count.
    t.run_seconds(0.2);
    auto events = events_of("a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "pong"), 1);
    EXPECT_GT(std::count(events.begin(), events.end(), "frame"), 0);
}

}  // namespace
}  // namespace zv::test
