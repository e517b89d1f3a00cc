#pragma once
// The game's debug log: spdlog to stderr, optionally a file, and capture sinks for tests.

#include <spdlog/fmt/fmt.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
 public:
  static void Write(LogLevel level, std::string_view message);

  template <typename... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warn, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  /// Also writes every line to this file, which starts empty. False, with a log line, if it cannot be opened.
  static bool AddFileSink(const std::string& path);
  /// The lowest level that reaches stderr (the file and captures always get everything).
  static void SetConsoleLevel(LogLevel level);
};

/// Collects every log line written while it lives. For tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl;
};

}  // namespace engine
