#pragma once
// --frame-stats FILE: one line per frame, so any run can be measured. A header line names the
// tab-separated columns: the frame number, the monotonic clock at the frame's end (seconds; the same
// clock another program reads, so start-up can be timed from outside), the frame's wall time and the
// CPU time every thread of the process spent in it (milliseconds), the draw calls and triangles it
// issued and the page faults it took.

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/RenderBackend.h"

namespace rr {

class FrameStats {
 public:
  FrameStats() = default;
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  /// Creates or empties `path` and writes the header; false with `error` set when it cannot.
  bool Open(const std::filesystem::path& path, std::string& error);
  bool IsOpen() const { return file != nullptr; }
  /// The frame starts now.
  void BeginFrame();
  /// Writes the line of the frame begun last, which has just been shown.
  void EndFrame(long long frame, const engine::RenderStats& stats);
  /// Writes what is buffered and closes the file; false when a write failed.
  bool Close();

 private:
  std::FILE* file = nullptr;
  double startWall = 0;
  double startCpu = 0;
  long startFaults = 0;
};

}  // namespace rr
