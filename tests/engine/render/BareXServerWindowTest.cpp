// A window on an X server of its own with no window manager (Xvfb), as on a desktop without one:
// fullscreen really covers the display, a resize done behind SDL's back is seen, and the size the
// engine works with, the drawable and the pointer mapping are always what the server shows.

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"
// Last: its macros (None, Bool, Status) would break the headers above.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
// clang-format on

namespace {

constexpr int DISPLAY_WIDTH = 1080;
constexpr int DISPLAY_HEIGHT = 1920;

// An Xvfb of this test's own, on a display number it picks itself.
class BareXServer {
 public:
  BareXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(DISPLAY_WIDTH) + "x" + std::to_string(DISPLAY_HEIGHT) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it takes clients; one that fails closes the pipe.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }
  ~BareXServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  BareXServer(const BareXServer&) = delete;
  BareXServer& operator=(const BareXServer&) = delete;

  /// Empty when the server did not start.
  std::string display;

 private:
  pid_t pid = -1;
};

// Sets an environment variable for the fixture's life.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) before = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (before)
      setenv(name, before->c_str(), 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name;
  std::optional<std::string> before;
};

class BareXServerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start (scripts/install-deps installs it)";
    x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    std::string error;
    window = engine::Window::Create({540, 960, false, false, "Bare"}, error);
    ASSERT_NE(window, nullptr) << error;
    Pump();
  }
  void TearDown() override {
    window.reset();
    if (x) XCloseDisplay(x);
  }

  void Pump() { ASSERT_TRUE(window->PumpEvents(engine)); }

  // The game's window as the server has it: with no window manager, a shown child of the root.
  ::Window Shown() {
    ::Window root = 0, parent = 0, shown = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable) {
        EXPECT_EQ(shown, 0u) << "one window shown";
        shown = children[i];
      }
    }
    if (children) XFree(children);
    return shown;
  }
  glm::ivec2 OnScreen() {
    XWindowAttributes a;
    const ::Window shown = Shown();
    if (!shown || !XGetWindowAttributes(x, shown, &a)) return {0, 0};
    return {a.width, a.height};
  }

  // What is on screen, the drawable and the engine's screen are one size; a click on the right
  // half of what is shown is on the right half for the game.
  void ExpectAgreement(glm::ivec2 expected) {
    EXPECT_EQ(OnScreen(), expected);
    EXPECT_EQ(window->GetDrawableSize(), expected);
    EXPECT_EQ(engine.GetScreen().GetWidth(), expected.x);
    EXPECT_EQ(engine.GetScreen().GetHeight(), expected.y);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = expected.x * 3 / 4;
    click.button.y = expected.y / 2;
    SDL_PushEvent(&click);
    Pump();
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    ASSERT_TRUE(engine.GetInput().GetPointerDown());
    EXPECT_NEAR(engine.GetInput().GetPointerPosition().x, float(expected.x * 3 / 4), 1e-3f);
  }

  BareXServer server;
  ScopedEnv display{"DISPLAY", server.display};
  ScopedEnv driver{"SDL_VIDEODRIVER", "x11"};
  Display* x = nullptr;
  engine::Engine engine;
  std::unique_ptr<engine::Window> window;
};

TEST_F(BareXServerWindow, FullscreenCoversTheDisplayAndComesBack) {
  ExpectAgreement({540, 960});
  window->SetFullscreen(true);
  Pump();
  EXPECT_TRUE(window->IsFullscreen());
  ExpectAgreement({DISPLAY_WIDTH, DISPLAY_HEIGHT});
  window->SetFullscreen(false);
  Pump();
  EXPECT_FALSE(window->IsFullscreen());
  ExpectAgreement({540, 960});
}

TEST_F(BareXServerWindow, AWindowOpenedFullscreenCoversTheDisplayAndLeavesToItsOwnSize) {
  window.reset();
  std::string error;
  window = engine::Window::Create({540, 960, true, false, "Bare"}, error);
  ASSERT_NE(window, nullptr) << error;
  Pump();
  EXPECT_TRUE(window->IsFullscreen());
  ExpectAgreement({DISPLAY_WIDTH, DISPLAY_HEIGHT});
  window->SetFullscreen(false);
  Pump();
  ExpectAgreement({540, 960});
}

TEST_F(BareXServerWindow, AResizeTheGameDidNotAskForIsSeenAtTheNextPump) {
  const ::Window shown = Shown();
  ASSERT_NE(shown, 0u);
  XResizeWindow(x, shown, 400, 880);
  XSync(x, False);
  Pump();
  ExpectAgreement({400, 880});
}

// One that announces itself the freedesktop way and then carries out nothing, as some minimal ones
// do with fullscreen: SDL takes its request as granted; the game goes by what is shown.
TEST_F(BareXServerWindow, AWindowManagerThatIgnoresFullscreenLeavesTheShownSize) {
  const ::Window check = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  const Atom supporting = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  XChangeProperty(x, DefaultRootWindow(x), supporting, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&check), 1);
  XSync(x, False);
  window->SetFullscreen(true);
  Pump();
  ExpectAgreement({540, 960});
  window->SetFullscreen(false);
  Pump();
  ExpectAgreement({540, 960});
}

}  // namespace
