#pragma once
// The whole state of a physics world at one moment between steps: every body's motion, every
// collider's trigger state, every cloth, the poses of the nodes the world reads, and the step count.
// A world restored from it steps on exactly as the world did after it was taken. Cheap to copy: the
// state is shared and never changes.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

struct PhysicsSnapshotData;

class PhysicsSnapshot {
 public:
  /// Holds nothing; restoring it fails.
  PhysicsSnapshot() = default;

  bool IsEmpty() const { return data == nullptr; }
  /// Fixed steps the world had simulated when the snapshot was taken.
  uint64_t GetStepCount() const;
  /// Bytes the snapshot keeps, for measuring what holding it costs.
  size_t GetByteSize() const;

 private:
  friend class PhysicsSimulation;
  explicit PhysicsSnapshot(std::shared_ptr<const PhysicsSnapshotData> state) : data(std::move(state)) {}
  std::shared_ptr<const PhysicsSnapshotData> data;
};

}  // namespace engine
