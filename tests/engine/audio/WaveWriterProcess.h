#pragma once
// Runs the current test again in a child process whose OpenAL Soft writes its output to a WAV file.
//
// OpenAL Soft picks its backend once per process, and the other tests use its null device, so each
// test that listens to real output runs itself in a fresh process configured for the wave writer:
//
//   if (test::WaveWriterProcess::RunInChild()) return;   // parent: the child's result is checked
//   ... the child plays, closes its AudioDevice, then reads WaveWriterProcess::OutputPath().

#include <string>

namespace test {

class WaveWriterProcess {
 public:
  /// In the parent: runs this test in a child with the wave writer, records a failure if the child
  /// fails, and returns true. In the child: returns false at once.
  static bool RunInChild();
  /// The WAV file the child's device writes (rewritten each time a device opens).
  static std::string OutputPath();
};

}  // namespace test
