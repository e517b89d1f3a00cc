// Callbacks after the step: this step's trigger pairs are diffed against the last step's into enter,
// stay and exit for the components on both nodes; new contacts become OnCollisionEnter on both sides.
// A callback may switch colliders off, so every delivery checks both sides again.

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsSimulation.h"

namespace engine {

bool PhysicsSimulation::Live(const ColliderState* cs) {
  return cs && cs->registered && cs->owner->IsActiveAndEnabled();
}

template <typename F>
void PhysicsSimulation::Deliver(ColliderState& self, F&& call) {
  const size_t start = receivers.size();
  Node& node = self.owner->GetNode();
  for (const auto& c : node.GetAllComponents()) receivers.push_back(c.get());
  if (self.attached) {
    Node& bodyNode = self.attached->owner->GetNode();
    if (&bodyNode != &node) {
      for (const auto& c : bodyNode.GetAllComponents()) receivers.push_back(c.get());
    }
  }
  const size_t end = receivers.size();
  // Indexes, not iterators: a callback may deliver more (an Exit from a disabled collider).
  for (size_t i = start; i < end; ++i) {
    Component* c = receivers[i];
    if (c->IsActiveAndEnabled()) call(*c);
  }
  receivers.resize(start);
}

void PhysicsSimulation::SendTrigger(TriggerEvent e, ColliderState& a, ColliderState& b) {
  auto send = [e](ColliderState& self, ColliderState& other, PhysicsSimulation& simulation) {
    Collider& o = *other.owner;
    simulation.Deliver(self, [&](Component& c) {
      if (e == TriggerEvent::Enter)
        c.OnTriggerEnter(o);
      else if (e == TriggerEvent::Stay)
        c.OnTriggerStay(o);
      else
        c.OnTriggerExit(o);
    });
  };
  send(a, b, *this);
  // The first side's callback may have switched the second off; it is then not called.
  if (e == TriggerEvent::Exit ? b.registered : Live(&a) && Live(&b)) send(b, a, *this);
}

void PhysicsSimulation::DispatchTriggers() {
  events.clear();
  nextActive.clear();
  size_t i = 0, j = 0;
  while (i < activeTriggers.size() || j < currentTriggers.size()) {
    if (j == currentTriggers.size() ||
        (i < activeTriggers.size() && activeTriggers[i].key < currentTriggers[j])) {
      if (activeTriggers[i].delivered) events.push_back({activeTriggers[i].key, TriggerEvent::Exit});
      ++i;
    } else if (i == activeTriggers.size() || currentTriggers[j] < activeTriggers[i].key) {
      events.push_back({currentTriggers[j], TriggerEvent::Enter});
      nextActive.push_back({currentTriggers[j], false});
      ++j;
    } else {
      const bool delivered = activeTriggers[i].delivered;
      events.push_back({currentTriggers[j], delivered ? TriggerEvent::Stay : TriggerEvent::Enter});
      nextActive.push_back({currentTriggers[j], delivered});
      ++i;
      ++j;
    }
  }
  activeTriggers.swap(nextActive);
  for (const auto& ev : events) {
    ColliderState* a = FindCollider(ev.key.a);
    ColliderState* b = FindCollider(ev.key.b);
    const TriggerEvent type = ev.type;
    if (type == TriggerEvent::Exit) {
      if (a && b) SendTrigger(type, *a, *b);
      continue;
    }
    if (!Live(a) || !Live(b)) continue;
    auto it = std::lower_bound(activeTriggers.begin(), activeTriggers.end(), ev.key,
                               [](const ActivePair& p, const PairKey& k) { return p.key < k; });
    if (it == activeTriggers.end() || !(it->key == ev.key)) continue;  // dropped by a callback
    if (type == TriggerEvent::Enter) it->delivered = true;
    SendTrigger(type, *a, *b);
  }
}

glm::vec3 PhysicsSimulation::PointVelocity(const BodyState* bs, const glm::vec3& point) const {
  if (!bs) return glm::vec3(0);
  const btRigidBody& body = *bs->body;
  // Dynamic bodies: the velocity the contact met, before the solver resolved it. Kinematic bodies:
  // the velocity Bullet derived from this step's move.
  btVector3 v = bs->owner->IsKinematic() ? body.getLinearVelocity() : bs->stepVelocity;
  btVector3 w = bs->owner->IsKinematic() ? body.getAngularVelocity() : bs->stepAngularVelocity;
  btVector3 r = ToBt(point) - body.getCenterOfMassPosition();
  return ToGlm(v + w.cross(r));
}

void PhysicsSimulation::DispatchCollisions() {
  enters.clear();
  size_t i = 0;
  for (const auto& rec : currentContacts) {
    while (i < activeContacts.size() && activeContacts[i] < rec.key) ++i;
    if (i == activeContacts.size() || !(activeContacts[i] == rec.key)) enters.push_back(rec);
  }
  activeContacts.clear();
  for (const auto& rec : currentContacts) activeContacts.push_back(rec.key);
  for (const auto& rec : enters) {
    ColliderState* a = FindCollider(rec.key.a);
    ColliderState* b = FindCollider(rec.key.b);
    if (!Live(a) || !Live(b)) continue;
    glm::vec3 at = rec.count > 0 ? rec.points[0].point : glm::vec3(0);
    glm::vec3 va = PointVelocity(a->attached, at);
    glm::vec3 vb = PointVelocity(b->attached, at);
    Collision ca;
    ca.collider = b->owner;
    ca.rigidbody = b->attached ? b->attached->owner : nullptr;
    ca.relativeVelocity = vb - va;
    ca.contacts.assign(rec.points.begin(), rec.points.begin() + rec.count);
    Deliver(*a, [&](Component& c) { c.OnCollisionEnter(ca); });
    if (!Live(a) || !Live(b)) continue;
    Collision cb;
    cb.collider = a->owner;
    cb.rigidbody = a->attached ? a->attached->owner : nullptr;
    cb.relativeVelocity = va - vb;
    for (ContactPoint p : ca.contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
      cb.contacts.push_back(p);
    }
    Deliver(*b, [&](Component& c) { c.OnCollisionEnter(cb); });
  }
}

// Sends the Exits a collider owes and forgets its pairs; it is being switched off or destroyed.
void PhysicsSimulation::DropPairs(ColliderState& cs) {
  std::vector<PairKey> owed;
  std::erase_if(activeTriggers, [&](const ActivePair& p) {
    if (p.key.a != cs.id && p.key.b != cs.id) return false;
    if (p.delivered) owed.push_back(p.key);
    return true;
  });
  std::erase_if(activeContacts, [&](const PairKey& k) { return k.a == cs.id || k.b == cs.id; });
  std::erase_if(currentTriggers, [&](const PairKey& k) { return k.a == cs.id || k.b == cs.id; });
  for (const PairKey& k : owed) {
    ColliderState* a = FindCollider(k.a);
    ColliderState* b = FindCollider(k.b);
    if (a && b) SendTrigger(TriggerEvent::Exit, *a, *b);
  }
}

}  // namespace engine
