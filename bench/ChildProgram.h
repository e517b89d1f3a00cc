#pragma once
// Runs the real program of the build tree as a child process, for the figures only a whole run shows:
// start-up time and the memory of a run.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

/// The program beside this benchmark in the build tree.
inline std::filesystem::path ProgramPath() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "rimrivals";
}

/// The monotonic clock in seconds: the one the program's --frame-stats lines use.
inline double MonotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct ChildRun {
  bool ok = false;
  /// The monotonic clock just before the child was started.
  double startSeconds = 0;
  double wallSeconds = 0;
  long peakKilobytes = 0;
};

/// Runs the program with `args` and the environment with `env` added or replaced, its output
/// discarded; `whileRunning` is called with the child's id about every 20 ms until it ends.
inline ChildRun RunProgram(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env = {},
                           const std::function<void(pid_t)>& whileRunning = {}) {
  std::string program = ProgramPath().string();
  std::vector<std::string> copies = args;
  std::vector<char*> argv{program.data()};
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (!eq || !env.count(std::string(*e, size_t(eq - *e)))) variables.emplace_back(*e);
  }
  for (const auto& [name, value] : env) variables.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  run.startSeconds = MonotonicSeconds();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    while ((done = wait4(pid, &status, whileRunning ? WNOHANG : 0, &usage)) == 0) {
      whileRunning(pid);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (done == pid) {
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      run.peakKilobytes = usage.ru_maxrss;
    }
  }
  run.wallSeconds = MonotonicSeconds() - run.startSeconds;
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

/// Kilobytes of a process's heap and anonymous mappings that are resident now (0 once it is gone).
inline long AnonymousKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string line;
  bool counted = false;
  long total = 0;
  while (std::getline(in, line)) {
    // A mapping's first line is "start-end perms offset device inode [name]"; its fields follow.
    const size_t colon = line.find(':');
    const bool field = colon != std::string::npos && colon < line.find(' ');
    if (!field) {
      size_t at = 0;
      for (int column = 0; column < 5 && at != std::string::npos; ++column) at = line.find(' ', at + 1);
      const size_t name = at == std::string::npos ? std::string::npos : line.find_first_not_of(' ', at);
      counted = name == std::string::npos || line.compare(name, std::string::npos, "[heap]") == 0;
    } else if (counted && line.rfind("Rss:", 0) == 0) {
      total += std::stol(line.substr(4));
    }
  }
  return total;
}

/// The frame-stats lines of a run (after the header), split into columns.
inline std::vector<std::vector<double>> ReadFrameStats(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    std::vector<double> row;
    const char* p = line.c_str();
    char* end = nullptr;
    for (double v = std::strtod(p, &end); end != p; v = std::strtod(p, &end)) {
      row.push_back(v);
      p = end;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace bench
