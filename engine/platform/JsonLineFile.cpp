#include "engine/platform/JsonLineFile.h"

#include <chrono>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/JsonWriter.h"

namespace engine {

JsonLineFile::JsonLineFile(std::filesystem::path p) : path(std::move(p)) {}

JsonWriter JsonLineFile::BeginRecord() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  JsonWriter w;
  w.BeginObject().Key("timestamp").Int(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  return w;
}

bool JsonLineFile::Open() {
  if (out.is_open()) return true;
  if (path.parent_path().empty()) {
    Fail("there is no data folder");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    Fail(ec.message());
    return false;
  }
  out.open(path, std::ios::out | std::ios::app | std::ios::binary);
  if (!out) {
    Fail("cannot be opened for appending");
    return false;
  }
  // A last line cut short (a power cut in the middle of a write) is left as it is, but the next
  // record starts a line of its own instead of being glued onto it.
  if (std::ifstream in(path, std::ios::binary); in.seekg(-1, std::ios::end)) {
    if (in.get() != '\n') out << '\n';
  }
  return true;
}

void JsonLineFile::Append(const JsonWriter& record) {
  if (failed || !Open()) return;
  // Flushed per line so that a killed process loses no finished record.
  out << record.Text() << '\n' << std::flush;
  if (!out) Fail("write failed");
}

void JsonLineFile::Fail(const std::string& why) {
  failed = true;
  out.close();
  Log::Warn("Measurement file {} is not written ({}); events are dropped", path.string(), why);
}

}  // namespace engine
