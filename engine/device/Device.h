#pragma once
// What the game asks of the device: vibrate, open a web address, quit, and the local time.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "engine/device/LocalDateTime.h"

namespace engine {

struct DeviceDef {
  /// The program that opens a web address, found on PATH; it is given the address as its only argument.
  /// Empty: the platform's own opener (SDL's, which hands the address to the desktop's browser).
  std::string urlLauncher;
  /// The clock LocalTime reads; tests fix it.
  std::function<std::chrono::system_clock::time_point()> clock = [] {
    return std::chrono::system_clock::now();
  };
};

class Device {
 public:
  Device();
  explicit Device(DeviceDef def);

  /// A short buzz: the rumble hook's (an attached game controller on the desktop); when there is none or
  /// it cannot buzz, "Vibrate" goes to the log instead.
  void Vibrate();
  /// What buzzes: called with a strength 0..1 and a length in milliseconds, true if something did.
  void SetRumble(std::function<bool(float, int)> rumble) { rumbleHook = std::move(rumble); }
  /// A buzz of its own strength (clamped to 0..1) and length on what the rumble hook drives. True if
  /// something buzzed; with nothing to buzz it does nothing: a phone's own buzz is Vibrate.
  bool Rumble(float strength, int milliseconds);
  /// Opens an http:// or https:// address in the browser without waiting for it. True once the opener
  /// has started; false, with a log line, if the address is refused or the opener cannot be started.
  bool OpenUrl(const std::string& url);
  /// Asks the frame loop to end after this frame. Safe from a signal handler.
  void RequestQuit() { quitRequested.store(true); }
  /// True once RequestQuit was called.
  bool QuitRequested() const { return quitRequested.load(); }
  /// The current date and time in the local time zone.
  LocalDateTime LocalTime() const;

  /// True if `url` is an http:// or https:// address with a host and no spaces or control characters.
  static bool IsOpenableUrl(const std::string& url);

 private:
  bool Launch(const std::string& url);

  DeviceDef def;
  std::function<bool(float, int)> rumbleHook;
  std::atomic<bool> quitRequested = false;
};

}  // namespace engine
