#pragma once
// The program: parses the command line, picks the backends, loads the first scene, runs the loop.

namespace rr {

/// Runs the game as the command line asks; returns the process exit code: 0, 1 when the run could not
/// keep what it promised (another copy holds the data folder, no window, an output file stopped taking
/// writes, changes left unsaved at exit, --print-store of a broken store), 2 for a bad command line or
/// an input or output file refused before the run.
int RunApp(int argc, char** argv);

}  // namespace rr
