#pragma once
// A SQLite VFS over the system's that fails the Nth call of one kind (open, read, write, sync, lock,
// shared-memory map, ...) with a chosen error code, once or from then on. Stores opened with
// vfs = FaultyVfs::NAME go through it; it counts every call either way.

#include <array>
#include <string>

namespace storagetest {

enum class FaultOp { Open, Read, Write, Sync, Lock, ShmMap, Truncate, FileSize, Delete, Access, Count };

const char* FaultOpName(FaultOp op);

struct Fault {
  FaultOp op = FaultOp::Read;
  /// The call that fails, counted from 1 since Arm.
  int nth = 0;
  /// The SQLite result code it returns.
  int code = 0;
  /// Every later call of that kind fails too.
  bool persistent = false;
};

class FaultyVfs {
 public:
  static constexpr const char* NAME = "rr-faulty";

  /// Registers the VFS (not as the default); one instance at a time.
  FaultyVfs();
  ~FaultyVfs();
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  /// Resets the counts and fails as `fault` says from now on.
  void Arm(const Fault& fault);
  /// Resets the counts and fails nothing.
  void Disarm();
  /// Calls of a kind since the last Arm or Disarm.
  int Calls(FaultOp op) const;
  /// Calls that were made to fail.
  int Failures() const;
};

}  // namespace storagetest
