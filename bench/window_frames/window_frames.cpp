// The longest frames in a real window (an X display: bench/frames.py runs it under Xvfb), each
// frame timed whole (input, the world's step, drawing and showing, pictures loaded in steps as
// the window loads them: the plain frames before the first whole one included) and the world's
// step apart. The frames are paced to 60 a second;
// the wait for the next frame is not counted.
//
//   zorvatel_window_frames tour            the menu, level 1, level 9 and the menu again, each
//                                          asked for as the player would and shown 3 s
//   zorvatel_window_frames flight SECONDS  the test pilot flies level 9 (ZORVATEL_ROOT may name
//                                          a longer map) for SECONDS of frames
//
// Prints one line a stretch: its name, its frames, its first frame's ms, the longest frame's
// ms and the frame it was, the 99th percentile, the longest step's ms, the most processor time
// the main thread spent in a frame; then the same over the whole run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

#include "app/game_app.h"
#include "app/test_pilot.h"
#include "backends/sdl/sdl_app.h"
#include "harness/automation.h"
#include "platform/world.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

struct Stretch {
    std::string name;
    std::vector<double> ms;       // whole frames
    std::vector<double> step_ms;  // the world's steps in them
    std::vector<double> cpu_ms;   // the main thread's processor time in them
};

// The main thread's processor time: unlike the wall time, it leaves out the time the thread
// waited for a processor that other programs held (a shared machine), and the drawing's own
// threads (Mesa's llvmpipe draws on threads of its own).
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void print(const Stretch& s) {
    if (s.ms.empty()) return;
    auto longest = std::max_element(s.ms.begin(), s.ms.end());
    std::vector<double> sorted = s.ms;
    std::sort(sorted.begin(), sorted.end());
    double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    double step = *std::max_element(s.step_ms.begin(), s.step_ms.end());
    double cpu = *std::max_element(s.cpu_ms.begin(), s.cpu_ms.end());
    std::printf("stretch=%s frames=%zu first_ms=%.2f longest_ms=%.2f longest_at=%ld p99_ms=%.2f longest_step_ms=%.2f "
                "longest_cpu_ms=%.2f\n",
                s.name.c_str(), s.ms.size(), s.ms.front(), *longest, static_cast<long>(longest - s.ms.begin()), p99,
                step, cpu);
}

// The game loop's frame (engine/app's GameLoop does the same), with its step timed apart.
class Runner {
public:
    Runner(zv::GameApp& app, zv::DesktopWindow& window) : app_(app), window_(window), last_(Clock::now()) {}

    // One frame, timed; then the rest of its 1/60 s is waited out.
    bool frame(Stretch& into) {
        zv::World& world = app_.world();
        auto start = Clock::now();
        double cpu_start = thread_cpu_ms();
        bool quit = false;
        window_.poll(world.input(), quit);
        if (extra_input) extra_input(world.input());
        double seconds = std::chrono::duration<double>(start - last_).count();
        last_ = start;
        auto step_start = Clock::now();
        world.step(seconds);
        auto step_end = Clock::now();
        window_.present(world);
        into.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        into.step_ms.push_back(std::chrono::duration<double, std::milli>(step_end - step_start).count());
        into.cpu_ms.push_back(thread_cpu_ms() - cpu_start);
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame)));
        return !quit && world.load_error().empty() && !world.quit_requested();
    }
    // Frames until the scene shows, and `seconds` more.
    bool show(const std::string& scene, Stretch& into, double seconds) {
        zv::World& world = app_.world();
        if (!world.request_load(scene)) return false;
        for (int guard = 0; world.scene_name() != scene; ++guard)
            if (guard == 1200 || !frame(into)) return false;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
            if (!frame(into)) return false;
        return true;
    }
    std::function<void(zv::InputState&)> extra_input;

private:
    zv::GameApp& app_;
    zv::DesktopWindow& window_;
    Clock::time_point last_;
};

int fail(const std::string& why) {
    std::fprintf(stderr, "zorvatel_window_frames: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "tour";
    double seconds = argc > 2 ? std::atof(argv[2]) : 120;
    if ((mode != "tour" && mode != "flight") || seconds <= 0)
        return fail("usage: zorvatel_window_frames tour | flight SECONDS");
    zv::GameApp app;
    zv::GameSetup setup;
    setup.data_dir = "/tmp/zorvatel_window_frames";
    if (std::string error = app.start(setup); !error.empty()) return fail(error);
    zv::DesktopWindow window;
    std::string why;
    if (!window.open(app.world().platform().assets_folder, why)) return fail("no window: " + why);
    std::vector<Stretch> stretches;
    if (mode == "tour") {
        if (std::string error = app.enter("menu"); !error.empty()) return fail(error);
        Runner run(app, window);
        for (const char* scene : {"menu", "1", "9", "menu"}) {
            std::string name = std::string(scene) == "menu" ? (stretches.empty() ? "menu_at_start" : "menu_again")
                                                            : "level_" + std::string(scene);
            stretches.push_back({name, {}, {}, {}});
            if (stretches.size() == 1) {  // the game's first frames: the menu as the game starts
                for (int i = 0; i < 180; ++i) run.frame(stretches.back());
                continue;
            }
            if (!run.show(scene, stretches.back(), 3)) return fail("scene " + std::string(scene) + " never showed");
        }
    } else {
        if (std::string error = app.enter("9"); !error.empty()) return fail(error);
        Runner run(app, window);
        zv::World& world = app.world();
        zv::TestPilot pilot(kFrame);
        std::vector<zv::ScriptEvent> releases;
        long frame = 0;
        run.extra_input = [&](zv::InputState&) {
            std::vector<zv::ScriptEvent> due;
            due.swap(releases);
            for (auto& e : due) zv::apply_event(e, world, releases);
            std::vector<zv::ScriptEvent> events = pilot.act(world);
            if (frame == 30) events.push_back({0, 0, "click", {"start_button"}});
            if (frame == 42) events.push_back({0, 0, "tap", {"360", "600"}});
            for (auto& e : events) zv::apply_event(e, world, releases);
            ++frame;
        };
        stretches.push_back({"flight", {}, {}, {}});
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
            if (!run.frame(stretches.back())) break;
    }
    Stretch all{"all", {}, {}, {}};
    for (const Stretch& s : stretches) {
        print(s);
        all.ms.insert(all.ms.end(), s.ms.begin(), s.ms.end());
        all.step_ms.insert(all.step_ms.end(), s.step_ms.begin(), s.step_ms.end());
        all.cpu_ms.insert(all.cpu_ms.end(), s.cpu_ms.begin(), s.cpu_ms.end());
    }
    print(all);
    return 0;
}
