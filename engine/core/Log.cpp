/*
 * Sends log messages through one spdlog logger, built on first use, and can record them for
 * inspection. Write hands a message to the logger's sinks: the console first, then file and
 * capture sinks in the order they were added. A capture's sink is attached only while the capture
 * lives, so it sees just the messages written in that time.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warn: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> Snapshot() {
    // The base sink holds this same mutex while it calls sink_it_, so the copy never meets a
    // half-added line.
    std::lock_guard lock(mutex_);
    return lines;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines.clear();
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // Copied, since the payload is a view that need not outlive the call.
    lines.emplace_back(msg.payload.data(), msg.payload.size());
  }
  void flush_() override {}

 private:
  std::vector<std::string> lines;
};

spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    // Debug messages pass the logger but stop at the console's own level; file and capture sinks
    // still get them.
    console->set_level(spdlog::level::info);
    auto l = std::make_shared<spdlog::logger>("rimrivals", console);
    l->set_level(spdlog::level::debug);
    l->set_pattern("[%H:%M:%S.%e] [%l] %v");
    l->flush_on(spdlog::level::warn);
    return l;
  }();
  return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) { Logger().log(ToSpd(level), message); }

bool Log::AddFileSink(const std::string& path) {
  try {
    // True truncates an existing file. A failed open throws before the sink list changes.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    Logger().sinks().push_back(sink);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    Log::Warn("Log file {} could not be opened: {}", path, e.what());
    return false;
  }
}

// The console stays at the front because other sinks are appended.
void Log::SetConsoleLevel(LogLevel level) { Logger().sinks().front()->set_level(ToSpd(level)); }

struct LogCapture::Impl {
  std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
};

LogCapture::LogCapture() : impl(std::make_shared<Impl>()) {
  impl->sink->set_pattern("%v");
  Logger().sinks().push_back(impl->sink);
}

LogCapture::~LogCapture() {
  auto& sinks = Logger().sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), impl->sink), sinks.end());
}

std::vector<std::string> LogCapture::Lines() const { return impl->sink->Snapshot(); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& line : Lines()) {
    // Counts lines, not occurrences: "aa" adds one for "a".
    if (line.find(text) != std::string::npos) ++n;
  }
  return n;
}

void LogCapture::Clear() { impl->sink->Clear(); }

}  // namespace engine
