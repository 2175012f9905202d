// Full screen on a bare X server (Xvfb, no window manager): the window must really cover the
// display and show the game there, not a picture drawn for the display's size into a window
// that stayed small. Skipped where Xvfb is not installed.
#include "backends/sdl/sdl_app.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <filesystem>
#include <string>

#include "support/test_world.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zv {
namespace {

constexpr int kDisplayWidth = 540, kDisplayHeight = 960;  // 9:16, so no letterbox bars

// An Xvfb server of its own for the test's life.
class BareXServer {
public:
    BareXServer() {
        if (!std::filesystem::exists("/usr/bin/Xvfb")) return;
        // The server picks a free display itself and writes its number down the pipe: tests
        // and other servers running beside this one keep theirs.
        int number_pipe[2];
        if (pipe(number_pipe) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(number_pipe[0]);
            std::string screen = std::to_string(kDisplayWidth) + "x" + std::to_string(kDisplayHeight) + "x24";
            std::string fd = std::to_string(number_pipe[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(number_pipe[1]);
        std::string number;
        char c = 0;
        while (read(number_pipe[0], &c, 1) == 1 && c != '\n') number += c;
        close(number_pipe[0]);
        if (number.empty()) return;
        name_ = ":" + number;
        // Ready once it takes a connection; that connection closes at once, so that no process
        // shares it with a child.
        for (int tries = 0; tries < 200 && !ready_; ++tries) {
            if (Display* display = XOpenDisplay(name_.c_str())) {
                XCloseDisplay(display);
                ready_ = true;
            } else {
                usleep(50000);
            }
        }
    }
    ~BareXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// The colour the screen shows at (x, y).
unsigned long pixel(Display* display, int x, int y) {
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long value = image ? XGetPixel(image, 0, 0) & 0xffffff : 0;
    if (image) XDestroyImage(image);
    return value;
}

// What the screen showed: at the display's corners and middle in full screen, then at a
// corner back in a window.
struct Seen {
    bool opened = false, fullscreen = false, windowed_again = false;
    unsigned long full[5] = {}, corner_after = 0;
};

// Opens the game's window on the server, shows a green canvas, goes full screen and back.
Seen look_at_full_screen(const BareXServer& server) {
    Seen seen;
    setenv("DISPLAY", server.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);  // a bare X server has no GPU to speak of
    Display* screen = XOpenDisplay(server.name().c_str());
    if (!screen) return seen;
    DesktopWindow window;
    std::string reason;
    seen.opened = window.open("", reason);
    if (!seen.opened) return seen;
    test::TestWorld fixture;
    GameObject& eye = fixture.world->create_object("Main Camera");
    eye.tag = "MainCamera";
    eye.add<Camera>().background = {0, 1, 0, 1};  // the canvas: pure green
    InputState input;
    bool quit = false;
    constexpr std::pair<int, int> kProbes[] = {{2, 2},
                                               {kDisplayWidth - 3, 2},
                                               {2, kDisplayHeight - 3},
                                               {kDisplayWidth - 3, kDisplayHeight - 3},
                                               {kDisplayWidth / 2, kDisplayHeight / 2}};
    auto look = [&] {
        int i = 0;
        for (auto [x, y] : kProbes) seen.full[i++] = pixel(screen, x, y);
        return std::all_of(std::begin(seen.full), std::end(seen.full), [](unsigned long c) { return c == 0x00ff00ul; });
    };
    // Frames until the screen shows what is wanted, or for a few seconds on a busy machine:
    // the server moves and sizes the window in its own time.
    auto show_until = [&](auto wanted) {
        for (int frame = 0; frame < 200; ++frame) {
            window.poll(input, quit);
            window.present(*fixture.world);
            usleep(20000);
            if (frame >= 5 && wanted()) return;
        }
    };
    show_until([] { return true; });
    window.toggle_fullscreen();
    show_until(look);
    seen.fullscreen = window.fullscreen();
    look();
    window.toggle_fullscreen();
    show_until([&] { return pixel(screen, 2, 2) != 0x00ff00ul; });
    seen.windowed_again = !window.fullscreen();
    seen.corner_after = pixel(screen, 2, 2);
    return seen;
}

TEST(FullScreen, CoversTheDisplayAndShowsTheGameWithoutAWindowManager) {
    BareXServer server;
    if (!server.ready()) GTEST_SKIP() << "no Xvfb here";
    // In a child process that leaves without running exit handlers: SDL's X11 video keeps
    // D-Bus and driver allocations until the process ends, and they are not ours.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    pid_t child = fork();
    if (child == 0) {
        Seen seen = look_at_full_screen(server);
        ssize_t written = write(channel[1], &seen, sizeof seen);
        _exit(written == sizeof seen ? 0 : 1);
    }
    Seen seen;
    ssize_t got = read(channel[0], &seen, sizeof seen);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof seen));
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.fullscreen);
    // The corners of the display show the canvas, not the bare screen around a small window.
    for (unsigned long colour : seen.full) EXPECT_EQ(colour, 0x00ff00ul);
    EXPECT_TRUE(seen.windowed_again);
    EXPECT_NE(seen.corner_after, 0x00ff00ul) << "back in a window smaller than the display";
}

}  // namespace
}  // namespace zv
