/*
 * Samples the wall clock, the process's CPU time and its page-fault count when a frame begins, and
 * writes the differences as one tab-separated row when it ends. Without an open file the frame
 * calls return at once and Close reports success, so callers need no check of their own.
 */
#include "app/FrameStats.h"

#include <sys/resource.h>
#include <time.h>

#include <cerrno>
#include <cstring>

namespace rr {

namespace {

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Minor and major faults since the process started; only the difference of two readings describes
// a frame.
long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

}  // namespace

FrameStats::~FrameStats() { Close(); }

bool FrameStats::Open(const std::filesystem::path& where, std::string& error) {
  Close();
  file = std::fopen(where.c_str(), "wb");
  if (!file) {
    error = "--frame-stats: cannot write " + where.string() + ": " + std::strerror(errno);
    return false;
  }
  std::fputs("frame\tend_s\twall_ms\tcpu_ms\tdraw_calls\ttriangles\tpage_faults\n", file);
  return true;
}

void FrameStats::BeginFrame() {
  if (!file) return;
  startWall = Seconds(CLOCK_MONOTONIC);
  startCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  startFaults = PageFaults();
}

// The line goes into the stream's buffer: a frame costs no allocation and, mostly, no write.
void FrameStats::EndFrame(long long frame, const engine::RenderStats& stats) {
  if (!file) return;
  const double end = Seconds(CLOCK_MONOTONIC);
  const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
  std::fprintf(file, "%lld\t%.6f\t%.3f\t%.3f\t%d\t%d\t%ld\n", frame, end, (end - startWall) * 1000.0,
               (cpu - startCpu) * 1000.0, stats.drawCalls, stats.triangles, PageFaults() - startFaults);
}

bool FrameStats::Close() {
  if (!file) return true;
  // The stream's error flag is read before fclose, which ends the stream: it still remembers a row
  // that failed earlier.
  const bool ok = !std::ferror(file);
  const bool closed = std::fclose(file) == 0;
  file = nullptr;
  return ok && closed;
}

}  // namespace rr
