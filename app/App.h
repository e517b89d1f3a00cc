#pragma once
// The program: parses the command line, picks the backends, loads the first scene, runs the loop.

namespace rr {

/// Runs the game as the command line asks; returns the process exit code.
int RunApp(int argc, char** argv);

}  // namespace rr
