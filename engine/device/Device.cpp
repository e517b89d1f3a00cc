#include "engine/device/Device.h"

#include <SDL.h>
#include <linux/close_range.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

Device::Device() : Device(DeviceDef{}) {}

Device::Device(DeviceDef def) : def(std::move(def)) {}

namespace {

// A buzz a player feels without it being a jolt: the length of a short phone vibration.
constexpr float RUMBLE_STRENGTH = 0.6f;
constexpr int RUMBLE_MILLISECONDS = 120;

}  // namespace

void Device::Vibrate() {
  if (rumbleHook && rumbleHook(RUMBLE_STRENGTH, RUMBLE_MILLISECONDS)) {
    Log::Debug("Vibrate: controller rumble");
    return;
  }
  Log::Info("Vibrate");
}

bool Device::Rumble(float strength, int milliseconds) {
  if (!rumbleHook || milliseconds <= 0) return false;
  const float level = strength < 0 ? 0 : (strength > 1 ? 1 : strength);
  if (level <= 0 || !rumbleHook(level, milliseconds)) return false;
  Log::Debug("Rumble: {:.2f} for {} ms", level, milliseconds);
  return true;
}

bool Device::IsOpenableUrl(const std::string& url) {
  size_t schemeLength = 0;
  if (StartsWithNoCase(url, "https://")) {
    schemeLength = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    schemeLength = 7;
  } else {
    return false;
  }
  // A host must follow the scheme; "http:///path" or "http://" alone open nothing useful.
  if (url.size() == schemeLength || url[schemeLength] == '/') return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool Device::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    // Escaped so a refused address with control characters cannot forge log lines.
    std::string shown;
    for (unsigned char c : url) {
      shown += (c < 0x20 || c == 0x7f) ? fmt::format("\\x{:02x}", c) : std::string(1, static_cast<char>(c));
    }
    Log::Warn(
        "OpenUrl: refused \"{}\": only http:// and https:// addresses without spaces or control "
        "characters are opened",
        shown);
    return false;
  }
  if (!Launch(url)) return false;
  Log::Info("OpenUrl: {}", url);
  return true;
}

bool Device::Launch(const std::string& url) {
  if (def.urlLauncher.empty()) {
    // The browser may outlive the game and must not hold its window, audio or store: SDL's opener
    // keeps every descriptor that is not close-on-exec, so all of them become so first.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    // SDL runs the desktop's opener with the address as one argument of its own, never through a shell.
    if (SDL_OpenURL(url.c_str()) != 0) {
      Log::Error("OpenUrl: the desktop cannot open web addresses: {}", SDL_GetError());
      return false;
    }
    return true;
  }
  // An argument vector, never a shell: the address cannot become a command or an option.
  std::string program = def.urlLauncher;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  // The browser may outlive the game; it must not hold the game's window, audio or file descriptors.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Log::Error("OpenUrl: cannot start {}: {}", program, std::strerror(rc));
    return false;
  }
  // The launcher may take a while (it can even be the browser itself); reaping it on a detached thread
  // keeps the game running and leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

LocalDateTime Device::LocalTime() const {
  std::time_t now = std::chrono::system_clock::to_time_t(def.clock());
  std::tm local{};
  localtime_r(&now, &local);
  LocalDateTime result;
  result.year = local.tm_year + 1900;
  result.month = local.tm_mon + 1;
  result.day = local.tm_mday;
  result.hour = local.tm_hour;
  result.minute = local.tm_min;
  result.second = local.tm_sec;
  result.dayOfWeek = local.tm_wday;
  result.dayOfYear = local.tm_yday;
  return result;
}

}  // namespace engine
