/*
 * Puts a layer between SQLite and its default VFS that passes calls on and makes chosen ones fail
 * with a chosen error code. SQLite reaches Open through the registered VFS, and each file opened
 * there carries the wrapper's method table, so later reads, writes and locks come through here
 * too. Operations that can fail ask Hit first and touch the real file only when it answers
 * SQLITE_OK. Everything shares one static state, which the constructor resets, so only one
 * FaultyVfs can be in use at a time. Arm and Disarm change that state while files stay open.
 */
#include "tests/engine/storage/FaultyVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace storagetest {

namespace {

struct State {
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs vfs{};
  // Open files point at this table, so it has to stay in place for as long as they are open.
  sqlite3_io_methods methods{};
  Fault fault;
  bool armed = false;
  // Indexed by FaultOp; Count is the size, not an operation.
  std::array<int, static_cast<size_t>(FaultOp::Count)> calls{};
  int failures = 0;
};

State state;

// The error of this call, or SQLITE_OK.
int Hit(FaultOp op) {
  // Counted even when disarmed, so a run without faults shows how many calls there are to fail.
  // Counting starts at 1: with nth = 3, calls 1 and 2 pass and call 3 fails; call 4 passes again
  // unless the fault is persistent.
  const int n = ++state.calls[static_cast<size_t>(op)];
  if (!state.armed || state.fault.op != op) return SQLITE_OK;
  if (n == state.fault.nth || (state.fault.persistent && n > state.fault.nth)) {
    ++state.failures;
    return state.fault.code;
  }
  return SQLITE_OK;
}

// What SQLite sees as its file handle. The base must come first, because SQLite's pointer to it is
// cast back to File.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }
const sqlite3_io_methods& RealMethods(sqlite3_file* file) { return *Real(file)->pMethods; }

int Close(sqlite3_file* file) { return RealMethods(file).xClose(Real(file)); }

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  if (const int rc = Hit(FaultOp::Read)) {
    // SQLite expects a short read to fill the rest with zeros.
    if (rc == SQLITE_IOERR_SHORT_READ) std::memset(buffer, 0, static_cast<size_t>(amount));
    return rc;
  }
  return RealMethods(file).xRead(Real(file), buffer, amount, offset);
}

// A fault returns before the real write, so none of the bytes reach the file.
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (const int rc = Hit(FaultOp::Write)) return rc;
  return RealMethods(file).xWrite(Real(file), buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  if (const int rc = Hit(FaultOp::Truncate)) return rc;
  return RealMethods(file).xTruncate(Real(file), size);
}

int Sync(sqlite3_file* file, int flags) {
  if (const int rc = Hit(FaultOp::Sync)) return rc;
  return RealMethods(file).xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  if (const int rc = Hit(FaultOp::FileSize)) return rc;
  return RealMethods(file).xFileSize(Real(file), size);
}

int Lock(sqlite3_file* file, int level) {
  if (const int rc = Hit(FaultOp::Lock)) return rc;
  return RealMethods(file).xLock(Real(file), level);
}

// Has no fault of its own, so a lock can still be let go while Lock is failing.
int Unlock(sqlite3_file* file, int level) { return RealMethods(file).xUnlock(Real(file), level); }

int CheckReservedLock(sqlite3_file* file, int* out) {
  return RealMethods(file).xCheckReservedLock(Real(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
  return RealMethods(file).xFileControl(Real(file), op, arg);
}

int SectorSize(sqlite3_file* file) { return RealMethods(file).xSectorSize(Real(file)); }

int DeviceCharacteristics(sqlite3_file* file) { return RealMethods(file).xDeviceCharacteristics(Real(file)); }

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  if (const int rc = Hit(FaultOp::ShmMap)) return rc;
  return RealMethods(file).xShmMap(Real(file), region, size, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return RealMethods(file).xShmLock(Real(file), offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) { RealMethods(file).xShmBarrier(Real(file)); }

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
  return RealMethods(file).xShmUnmap(Real(file), deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  return RealMethods(file).xFetch(Real(file), offset, amount, out);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return RealMethods(file).xUnfetch(Real(file), offset, page);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<File*>(file);
  // SQLite calls xClose after a failed open if this is set, so it stays null until the real open
  // succeeds.
  f->base.pMethods = nullptr;
  // The real file's structure lives in the same SQLite allocation, right behind File; nothing is
  // freed separately.
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  if (const int rc = Hit(FaultOp::Open)) return rc;
  const int rc = state.real->xOpen(state.real, name, f->real, flags, outFlags);
  if (rc == SQLITE_OK) f->base.pMethods = &state.methods;
  return rc;
}

// An injected failure leaves the file on disk.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  if (const int rc = Hit(FaultOp::Delete)) return rc;
  return state.real->xDelete(state.real, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  if (const int rc = Hit(FaultOp::Access)) return rc;
  return state.real->xAccess(state.real, name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return state.real->xFullPathname(state.real, name, size, out);
}

}  // namespace

const char* FaultOpName(FaultOp op) {
  switch (op) {
    case FaultOp::Open: return "Open";
    case FaultOp::Read: return "Read";
    case FaultOp::Write: return "Write";
    case FaultOp::Sync: return "Sync";
    case FaultOp::Lock: return "Lock";
    case FaultOp::ShmMap: return "ShmMap";
    case FaultOp::Truncate: return "Truncate";
    case FaultOp::FileSize: return "FileSize";
    case FaultOp::Delete: return "Delete";
    case FaultOp::Access: return "Access";
    case FaultOp::Count: break;
  }
  return "?";
}

FaultyVfs::FaultyVfs() {
  state = State{};
  state.real = sqlite3_vfs_find(nullptr);
  // Entries not replaced below, such as xSleep, stay the default VFS's own functions.
  state.vfs = *state.real;
  state.vfs.zName = NAME;
  state.vfs.pNext = nullptr;
  // Room for both structures: if File takes 16 bytes and the real file 120, SQLite must allocate
  // 136.
  state.vfs.szOsFile = static_cast<int>(sizeof(File)) + state.real->szOsFile;
  state.vfs.xOpen = Open;
  state.vfs.xDelete = Delete;
  state.vfs.xAccess = Access;
  state.vfs.xFullPathname = FullPathname;
  // Version 3 tells SQLite that the shared-memory and fetch methods are present; they forward
  // unchecked, so the real file must have them too. The order is that of the struct's fields.
  state.methods = sqlite3_io_methods{3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};
  // The 0 keeps the real VFS as the default, so only connections that ask for NAME come through
  // here.
  sqlite3_vfs_register(&state.vfs, 0);
}

FaultyVfs::~FaultyVfs() { sqlite3_vfs_unregister(&state.vfs); }

void FaultyVfs::Arm(const Fault& fault) {
  state.fault = fault;
  state.armed = true;
  // Makes nth count from this moment: after ten writes, nth = 1 still means the very next one.
  state.calls.fill(0);
  state.failures = 0;
}

// Clears the counts as well, so read Calls and Failures first.
void FaultyVfs::Disarm() {
  state.armed = false;
  state.calls.fill(0);
  state.failures = 0;
}

int FaultyVfs::Calls(FaultOp op) const { return state.calls[static_cast<size_t>(op)]; }

int FaultyVfs::Failures() const { return state.failures; }

}  // namespace storagetest
