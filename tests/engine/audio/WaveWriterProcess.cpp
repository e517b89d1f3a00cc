/*
 * Runs the current test again in a child process whose OpenAL Soft writes its output to a WAV
 * file. The parent makes a temporary folder and configuration, starts its own executable filtered
 * to that one test, waits, and reports the outcome as its own. An environment variable holding the
 * output path tells the two apart: the child finds it set and goes on to run the test body.
 */
#include "tests/engine/audio/WaveWriterProcess.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace test {

namespace {

constexpr const char* OUTPUT_VARIABLE = "RR_AUDIO_WAVE_FILE";

}  // namespace

std::string WaveWriterProcess::OutputPath() {
  const char* path = std::getenv(OUTPUT_VARIABLE);
  return path ? path : "";
}

bool WaveWriterProcess::RunInChild() {
  if (!OutputPath().empty()) return false;

  // Set only while a test is running, so this must be called from inside a test body.
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::string testName = std::string(info->test_suite_name()) + "." + info->name();
  // A writable array, because mkdtemp replaces the X characters in place.
  char dirTemplate[] = "/tmp/rr-audio-XXXXXX";
  if (!mkdtemp(dirTemplate)) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return true;
  }
  const std::filesystem::path dir = dirTemplate;
  const std::string wavePath = (dir / "out.wav").string();
  const std::string confPath = (dir / "alsoft.conf").string();
  // Integer samples without dither, so silence is exactly zero; 44.1 kHz matches the test clips.
  std::ofstream(confPath) << "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\n"
                             "sample-type=int16\ndither=false\n[wave]\nfile="
                          << wavePath << "\n";

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Inherited settings are dropped instead of followed by a second entry, as a lookup could
    // return the first of two.
    if (entry.rfind("ALSOFT_DRIVERS=", 0) != 0 && entry.rfind("ALSOFT_CONF=", 0) != 0) env.push_back(entry);
  }
  env.push_back("ALSOFT_DRIVERS=wave");
  env.push_back("ALSOFT_CONF=" + confPath);
  env.push_back(std::string(OUTPUT_VARIABLE) + "=" + wavePath);
  std::vector<char*> envp;
  // These pointers refer into the strings of env, so env must not change from here until the
  // spawn.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=" + testName;
  std::vector<char*> argv = {self.data(), filter.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data());
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  // A child that ran no test at all would exit 0 too; one that ran opened a device and wrote this.
  const bool wrote = std::filesystem::exists(wavePath);
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(wrote) << testName << " wrote no output under the wave writer";
  EXPECT_EQ(spawned, 0) << "cannot start " << self;
  // A failed spawn leaves status at 0, which reads as a clean exit; the check on spawned covers
  // that case.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testName << " failed under the wave writer";
  return true;
}

}  // namespace test
