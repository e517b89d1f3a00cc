#pragma once
// Where a joint sits in each body's frame, handed to Joint::Build.

#include "engine/physics/internal/BulletMath.h"

namespace engine {

struct JointFrame {
  btRigidBody* self = nullptr;
  btRigidBody* connected = nullptr;  // null: the world
  btVector3 pivot{0, 0, 0};          // in self's centre-of-mass frame
  btVector3 axis{1, 0, 0};           // unit, in self's frame
  btTransform selfWorld = btTransform::getIdentity();
  btTransform connectedWorld = btTransform::getIdentity();

  /// A frame at the pivot whose axis `primaryIndex` (0 = x, 2 = z) is `axis`; the next axis leans on
  /// `secondaryHint` (any direction not parallel to the axis).
  btTransform FrameInSelf(const btVector3& secondaryHint, int primaryIndex) const {
    btVector3 x = axis.normalized();
    btVector3 y = secondaryHint - x * x.dot(secondaryHint);
    if (y.length2() < 1e-8f)
      y = btFabs(x.y()) < 0.9f ? btVector3(0, 1, 0) - x * x.y() : btVector3(0, 0, 1) - x * x.z();
    y.normalize();
    btVector3 z = x.cross(y);
    btMatrix3x3 basis;
    if (primaryIndex == 0)
      basis.setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    else  // columns (y, z, x): the axis becomes the frame's z
      basis.setValue(y.x(), z.x(), x.x(), y.y(), z.y(), x.y(), y.z(), z.z(), x.z());
    return btTransform(basis, pivot);
  }
  /// The same world frame seen from the connected body (or the world), at the current pose.
  btTransform InConnected(const btTransform& inSelf) const {
    return connectedWorld.inverse() * selfWorld * inSelf;
  }
};

}  // namespace engine
