// The desktop device: vibration as a log line, opening web addresses through an argument vector,
// the quit flag and the local time.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A launcher script that records its argument vector, one argument a line, and a fixture to read it.
class DeviceUrlTest : public testing::Test {
 protected:
  // Gives each test its own folder, named after the process and the test, so parallel runs cannot
  // read each other's recordings.
  DeviceUrlTest() {
    folder = fs::path(testing::TempDir()) / ("rr-device-" + std::to_string(getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, since an old recording
    // would pass for a new one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    launcher = folder / "launcher";
    // Writes the argument count, then one argument a line. The script fills a temporary file and
    // renames it, so a reader that sees the final name finds a complete recording.
    std::ofstream(launcher) << "#!/bin/sh\n"
                            << "out='" << (folder / "argv").string() << "'\n"
                            << "printf '%s\\n' \"$#\" \"$@\" > \"$out.tmp\"\n"
                            << "mv \"$out.tmp\" \"$out\"\n";
    // Without the execute permission the script could not be started.
    fs::permissions(launcher, fs::perms::owner_all);
  }
  ~DeviceUrlTest() override {
    std::error_code ec;
    // The error_code overload reports a failure without throwing, which a destructor must not do.
    fs::remove_all(folder, ec);
  }

  engine::Device MakeDevice() const { return engine::Device(engine::DeviceDef{launcher.string()}); }

  // The recorded argument vector once the launcher has run; empty if it never did.
  std::vector<std::string> RecordedArguments(std::chrono::milliseconds wait = 10s) const {
    fs::path out = folder / "argv";
    // The launcher is a separate process, so its file is polled for until the deadline. The steady
    // clock keeps the wait right even if the system time changes.
    for (auto end = std::chrono::steady_clock::now() + wait;
         !fs::exists(out) && std::chrono::steady_clock::now() < end;) {
      std::this_thread::sleep_for(5ms);
    }
    std::vector<std::string> lines;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path folder;
  fs::path launcher;
};

TEST_F(DeviceUrlTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  // Shell syntax that would create a file or run a command if the address ever reached a shell.
  std::string url =
      "https://example.com/a?b=1&c=$(touch${IFS}" + (folder / "pwned").string() + ");`id`|x'\"<>*";
  engine::LogCapture log;
  engine::Device device = MakeDevice();
  ASSERT_TRUE(device.OpenUrl(url));
  // The leading "1" is the argument count: an address split into pieces would give a higher
  // number.
  EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{"1", url}));
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  EXPECT_TRUE(log.Contains("OpenUrl: " + url));
}

TEST_F(DeviceUrlTest, LauncherInheritsNoStrayDescriptors) {
  // Replaces the script's text but keeps the permissions set by the constructor. $$ stays the
  // shell's own process id, so the listing shows what the launcher inherited and not what ls
  // opened.
  std::ofstream(launcher) << "#!/bin/sh\n"
                          << "out='" << (folder / "argv").string() << "'\n"
                          << "ls /proc/$$/fd > \"$out.tmp\"\n"
                          << "mv \"$out.tmp\" \"$out\"\n";
  int open = ::open("/dev/null", O_RDONLY);  // a descriptor without close-on-exec, as a library may leave
  // Numbers 0 to 2 are the standard streams, which the launcher has anyway, so one of those would
  // prove nothing.
  ASSERT_GE(open, 3);
  engine::Device device = MakeDevice();
  ASSERT_TRUE(device.OpenUrl("https://example.com"));
  auto descriptors = RecordedArguments();
  ::close(open);
  ASSERT_FALSE(descriptors.empty());
  EXPECT_EQ(std::count(descriptors.begin(), descriptors.end(), std::to_string(open)), 0);
}

TEST_F(DeviceUrlTest, RefusesAddressesThatAreNotPlainWebAddresses) {
  // Covers missing or foreign schemes, empty hosts, a leading dash that could pass for an option,
  // and blanks or control characters. The explicit length 22 keeps the zero byte: 20 characters of
  // address, the zero and the x.
  const std::vector<std::string> refused = {
      "",
      "example.com",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "ftp://example.com",
      "-https://example.com",
      "https://",
      "http:///path",
      "https://example.com/a b",
      "https://example.com/\n--help",
      std::string("https://example.com/\0x", 22),
      "https://example.com/\x7f",
      "https://example.com/\t",
  };
  engine::Device device = MakeDevice();
  for (const auto& url : refused) {
    engine::LogCapture log;
    EXPECT_FALSE(device.OpenUrl(url)) << url;
    EXPECT_TRUE(log.Contains("OpenUrl: refused")) << url;
    // Control characters are shown escaped, so a refused address cannot forge a second log line.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
  // One check covers the whole list. Nothing is expected to arrive, so the wait is short; the
  // default would cost ten seconds on every passing run.
  EXPECT_TRUE(RecordedArguments(50ms).empty());
}

TEST_F(DeviceUrlTest, AcceptsHttpAndHttpsWithAnyCaseScheme) {
  // Asks the static check alone, so no launcher is started for these addresses.
  for (const std::string url :
       {"http://a.example", "HTTPS://example.com/path?q=%20#frag", "https://ü.example/"}) {
    EXPECT_TRUE(engine::Device::IsOpenableUrl(url)) << url;
  }
}

TEST_F(DeviceUrlTest, MissingLauncherIsLoggedAndReportsFailure) {
  engine::LogCapture log;
  engine::Device device(engine::DeviceDef{"rimrivals-no-such-launcher"});
  // A launcher that cannot be started has to come back as false, not just as a log line.
  EXPECT_FALSE(device.OpenUrl("https://example.com"));
  EXPECT_TRUE(log.Contains("OpenUrl: cannot start rimrivals-no-such-launcher"));
}

// Child processes of this test program that have exited but were never reaped.
int ZombieChildren() {
  int zombies = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    // Only folders named entirely in digits are processes.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself contain spaces or a closing one, so
    // the last one marks its end. From "12 (a) b) Z 7" the fields read are Z and 7, the state and
    // the parent. A process that has vanished meanwhile gives no text and is skipped.
    auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 2));
    char state = 0;
    int parent = 0;
    fields >> state >> parent;
    if (parent == getpid() && state == 'Z') ++zombies;
  }
  return zombies;
}

TEST_F(DeviceUrlTest, TheDesktopOpenerGetsTheAddressAsOneArgumentAndNoStrayDescriptors) {
  // SDL's opener runs the desktop's xdg-open from PATH: a recording one stands in for it here.
  const fs::path opener = folder / "xdg-open";
  std::ofstream(opener) << "#!/bin/sh\n"
                        << "out='" << (folder / "argv").string() << "'\n"
                        << "{ printf '%s\\n' \"$#\" \"$@\"; ls /proc/$$/fd; } > \"$out.tmp\"\n"
                        << "mv \"$out.tmp\" \"$out\"\n";
  fs::permissions(opener, fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string savedPath = path ? path : "";
  // The test folder goes in front, so its xdg-open is found before an installed one, while the
  // script can still find ls and mv.
  setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1);
  int open = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(open, 3);
  engine::LogCapture log;
  engine::Device device;
  const std::string url = "https://example.com/a b?c=$(id)";
  EXPECT_FALSE(device.OpenUrl(url)) << "a space is refused before anything runs";
  const std::string good = "https://example.com/?q=$(id)&x=`id`";
  EXPECT_TRUE(device.OpenUrl(good));
  auto lines = RecordedArguments();
  // Put back before the fatal checks below, which would leave the test early and keep the changed
  // PATH for later ones.
  setenv("PATH", savedPath.c_str(), 1);
  ::close(open);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(lines[1], good);
  // The first two lines are the count and the address; the descriptor numbers start after them.
  EXPECT_EQ(std::count(lines.begin() + 2, lines.end(), std::to_string(open)), 0);
  EXPECT_TRUE(log.Contains("OpenUrl: " + good));
}

TEST_F(DeviceUrlTest, LeavesNoZombieBehind) {
  engine::Device device = MakeDevice();
  ASSERT_TRUE(device.OpenUrl("https://example.com"));
  // Shows that a child really ran; otherwise finding no zombies would mean nothing.
  ASSERT_FALSE(RecordedArguments().empty());
  int zombies = ZombieChildren();
  // The launcher can write its file shortly before it exits and is reaped, so a zombie is given up
  // to ten seconds to disappear.
  for (auto end = std::chrono::steady_clock::now() + 10s;
       zombies > 0 && std::chrono::steady_clock::now() < end; zombies = ZombieChildren()) {
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(zombies, 0);
}

TEST(DeviceTest, VibrateWritesOneLogLineWhenNothingCanBuzz) {
  for (const bool hasHook : {false, true}) {
    engine::LogCapture log;
    engine::Device device;
    // A hook that says no, as with a controller that has no motor.
    if (hasHook) device.SetRumble([](float, int) { return false; });
    device.Vibrate();
    // Compares the whole log, so a second line would fail as well. No hook and a hook that returns
    // false must give the same result.
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Vibrate"});
  }
}

TEST(DeviceTest, VibrateRumblesAControllerBrieflyInsteadOfTheLogLine) {
  engine::LogCapture log;
  engine::Device device;
  std::vector<std::pair<float, int>> calls;
  // Returning true tells the device that something buzzed, which suppresses the log line.
  device.SetRumble([&](float strength, int ms) {
    calls.emplace_back(strength, ms);
    return true;
  });
  device.Vibrate();
  ASSERT_EQ(calls.size(), 1u);
  // The exact values are left open: any strength above 0 and up to 1, for at most half a second,
  // will do.
  EXPECT_GT(calls[0].first, 0.0f);
  EXPECT_LE(calls[0].first, 1.0f);
  EXPECT_GT(calls[0].second, 0);
  EXPECT_LE(calls[0].second, 500);
  EXPECT_FALSE(log.Contains("Vibrate\n"));
  for (const auto& line : log.Lines()) EXPECT_NE(line, "Vibrate");
}

TEST(DeviceTest, ARumbleOfItsOwnGoesToTheHookClampedAndIsSilentWithoutOne) {
  engine::LogCapture log;
  engine::Device device;
  EXPECT_FALSE(device.Rumble(0.8f, 90)) << "nothing to buzz";
  std::vector<std::pair<float, int>> calls;
  device.SetRumble([&](float strength, int ms) {
    calls.emplace_back(strength, ms);
    return true;
  });
  EXPECT_TRUE(device.Rumble(0.8f, 90));
  EXPECT_TRUE(device.Rumble(3.0f, 40));
  EXPECT_FALSE(device.Rumble(0.5f, 0));
  EXPECT_FALSE(device.Rumble(-1.0f, 40));
  // Two of the four calls reach the hook: 3.0 arrives as 1.0, while a zero duration and a negative
  // strength are turned down beforehand.
  EXPECT_EQ(calls, (std::vector<std::pair<float, int>>{{0.8f, 90}, {1.0f, 40}}));
  EXPECT_FALSE(log.Contains("Vibrate")) << "the phone's vibration line is Vibrate's alone";
}

TEST(DeviceTest, QuitIsRequestedOnlyOnceAsked) {
  engine::Device device;
  EXPECT_FALSE(device.QuitRequested());
  // Only raises the flag; the process runs on and the owner of the loop has to ask for it.
  device.RequestQuit();
  EXPECT_TRUE(device.QuitRequested());
}

struct TimeCase {
  const char* zone;  // POSIX TZ strings, so no time zone database is needed
  engine::LocalDateTime expected;
};

TEST(DeviceTest, LocalTimeIsTheClockInTheLocalZone) {
  // 2024-02-29 23:30:15 UTC, a Thursday: the zones below move it across a day and a month.
  auto instant = std::chrono::system_clock::time_point(std::chrono::seconds(1709249415));
  // In a POSIX zone string the sign is reversed: XYZ-2 is two hours ahead of UTC, so 23:30 becomes
  // 01:30 on 1 March, and XYZ5 is five behind, giving 18:30. The last two numbers count from zero,
  // with Sunday as day 0 and 1 January as day 0, so 29 February is day 59.
  const TimeCase cases[] = {
      {"UTC0", {2024, 2, 29, 23, 30, 15, 4, 59}},
      {"XYZ-2", {2024, 3, 1, 1, 30, 15, 5, 60}},
      {"XYZ5", {2024, 2, 29, 18, 30, 15, 4, 59}},
  };
  const char* saved = std::getenv("TZ");
  std::string savedZone = saved ? saved : "";
  // The second field replaces the system clock with a fixed instant, so the zone is all that
  // varies.
  engine::Device device(engine::DeviceDef{"xdg-open", [&] { return instant; }});
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    // Makes the C library take in the new TZ value.
    tzset();
    engine::LocalDateTime t = device.LocalTime();
    EXPECT_EQ(
        (std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.dayOfWeek, t.dayOfYear}),
        (std::vector<int>{c.expected.year, c.expected.month, c.expected.day, c.expected.hour,
                          c.expected.minute, c.expected.second, c.expected.dayOfWeek, c.expected.dayOfYear}))
        << c.zone;
  }
  // An unset TZ and an empty one mean different things to the C library, so a variable that was
  // absent is removed again and not set to an empty string.
  if (saved) {
    setenv("TZ", savedZone.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
