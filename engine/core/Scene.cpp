/*
 * Owns the node tree and drives each component through Awake, OnEnable, Start, the per-frame
 * phases, OnDisable and OnDestroy. Attaching a component lists it and activates it at once, or at
 * the end of the outermost Build when one is running. Destroy marks its target immediately, while
 * ProcessDestroys runs the callbacks and frees the memory later, so pointers held by a running
 * phase stay valid. Scene loads are likewise queued by LoadScene and carried out by
 * ProcessSceneLoad. Execution order, then creation order, decides who runs first in the starts and
 * phases.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"

namespace engine {

Scene::Scene(Engine& e) : engine(&e) {}

Scene::~Scene() { Clear(); }

Node* Scene::CreateNode(std::string name, Node* parent) {
  auto node = std::make_unique<Node>(*this, std::move(name));
  Node* raw = node.get();
  if (parent) {
    raw->parent = parent;
    parent->children.push_back(std::move(node));
  } else {
    roots.push_back(std::move(node));
  }
  return raw;
}

namespace {

// An inactive or dying node hides its whole subtree. The search starts at the roots, so checking
// each node's own flag on the way down is enough to know it is active in the hierarchy.
Node* FindActiveIn(Node& node, std::string_view name) {
  if (!node.IsActiveSelf() || node.IsDestroyPending()) return nullptr;
  if (node.GetName() == name) return &node;
  for (size_t i = 0; i < node.GetChildCount(); ++i) {
    if (Node* found = FindActiveIn(*node.GetChild(i), name)) return found;
  }
  return nullptr;
}

}  // namespace

Node* Scene::Find(std::string_view name) const {
  for (const auto& root : roots) {
    if (Node* found = FindActiveIn(*root, name)) return found;
  }
  return nullptr;
}

void Scene::Build(const std::function<void()>& build) {
  ++holdDepth;
  build();
  // Only the outermost build wakes components; an inner one leaves its own on the shared list.
  if (--holdDepth > 0) return;
  std::vector<Component*> made;
  // Emptied before anything wakes, so a Build started from an Awake collects into a fresh list.
  // Components attached directly by an Awake are activated on the spot, as the hold is already
  // over.
  made.swap(builtWhileHeld);
  std::stable_sort(made.begin(), made.end(),
                   [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
  for (Component* c : made) {
    if (c->IsAlive() && !c->destroyPending) Activate(*c);
  }
}

// Must run inside Build: Attach would otherwise wake a clone before its references are remapped.
// Nodes and components waiting for destruction are left out, and the persistent flag isn't copied.
Node* Scene::CloneTree(const Node& original, Node* parent, ReferenceMap& map) {
  Node* copy = CreateNode(original.name, parent);
  map.Add(&original, copy);
  copy->localPosition = original.localPosition;
  copy->localRotation = original.localRotation;
  copy->localScale = original.localScale;
  copy->layer = original.layer;
  copy->activeSelf = original.activeSelf;
  for (const auto& c : original.components) {
    if (c->destroyPending) continue;
    auto clone = c->Clone();
    map.Add(c.get(), clone.get());
    copy->Attach(std::move(clone));
  }
  for (const auto& child : original.children) {
    if (!child->destroyPending) CloneTree(*child, copy, map);
  }
  return copy;
}

Node* Scene::Instantiate(const Node& original, Node* parent) {
  Node* root = nullptr;
  Build([&] {
    ReferenceMap map;
    root = CloneTree(original, parent, map);
    // Remapping waits until the whole tree is cloned, because a component may refer to a node that
    // is copied after it. References inside the original tree move to the copies; those to outside
    // objects stay as they were.
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      for (auto& c : n->components) c->RemapReferences(map);
      for (auto& child : n->children) stack.push_back(child.get());
    }
  });
  return root;
}

void Scene::Destroy(Node* node) {
  if (!node || node->destroyPending) return;
  // The whole subtree is marked now, so lookups and phases skip it for the rest of the frame. Just
  // the top node is queued, since freeing it frees everything below.
  std::vector<Node*> stack{node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->destroyPending = true;
    for (auto& c : n->components) c->destroyPending = true;
    for (auto& child : n->children) stack.push_back(child.get());
  }
  pendingNodeDestroys.emplace_back(node);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyPending) return;
  component->destroyPending = true;
  pendingComponentDestroys.emplace_back(component);
}

void Scene::RegisterScene(std::string name, std::function<void(Scene&)> builder) {
  builders[std::move(name)] = std::move(builder);
}

// A second call before the load is processed replaces the first.
void Scene::LoadScene(std::string name) { pendingScene = std::move(name); }

bool Scene::LoadSceneNow(const std::string& name) {
  auto it = builders.find(name);
  if (it == builders.end()) {
    Log::Error("Scene {} is not registered", name);
    return false;
  }
  // Replace every root that does not survive scene loads.
  std::vector<Node*> doomed;
  // Gathered first because DestroyNow erases from the roots. The flag is read on roots alone, so
  // it has no effect on a child node.
  for (auto& r : roots) {
    if (!r->persistent) doomed.push_back(r.get());
  }
  for (Node* n : doomed) DestroyNow(*n);
  activeSceneName = name;
  // A copy is run, so a builder that registers its own name again doesn't replace the function
  // while it executes.
  auto builder = it->second;
  Build([&] { builder(*this); });
  return true;
}

void Scene::ProcessSceneLoad() {
  if (pendingScene.empty()) return;
  std::string name;
  // Taken out before loading, so a LoadScene call made by the builder is kept for the next time.
  name.swap(pendingScene);
  LoadSceneNow(name);
}

void Scene::OnComponentAttached(Component& c) {
  c.creationIndex = nextCreationIndex++;
  ordered.push_back(&c);
  ++componentsVersion;
  orderDirty = true;
  if (holdDepth > 0) {
    builtWhileHeld.push_back(&c);
    return;
  }
  Activate(c);
}

void Scene::Activate(Component& c) {
  // An inactive component isn't queued anywhere; it is tried again when its node becomes active.
  if (!c.node->IsActiveInHierarchy() || c.destroyPending) return;
  if (!c.awoken) {
    c.awoken = true;
    c.Awake();
    // Awake may have switched the node off or destroyed the component, and then OnEnable must not
    // follow. Awake itself runs even for a disabled component.
    if (!c.node->IsActiveInHierarchy() || c.destroyPending) return;
  }
  if (c.enabled && !c.enabledCalled) {
    // Set before the call, so a nested activation from inside OnEnable doesn't call it twice.
    c.enabledCalled = true;
    c.OnEnable();
    if (!c.started) pendingStart.push_back(&c);
  }
}

void Scene::Deactivate(Component& c, bool stopCoroutines) {
  if (c.enabledCalled) {
    c.enabledCalled = false;
    c.OnDisable();
  }
  // Disabling a component alone leaves its coroutines running; deactivating its node stops them.
  if (stopCoroutines) engine->GetCoroutines().StopAll(&c);
}

void Scene::OnComponentEnabledChanged(Component& c) {
  // Build reads the enabled flag when it wakes the component, so nothing needs doing yet.
  if (holdDepth > 0 && !c.awoken) return;
  if (c.enabled)
    Activate(c);
  else
    Deactivate(c, false);
}

void Scene::OnHierarchyActiveChanged(Node& node, bool nowActive) {
  std::vector<Node*> stack{&node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // A descendant that is off by itself was inactive before and still is, so its branch has no
    // change to report. The starting node is exempt, as its own flag may be what changed.
    if (n != &node && !n->activeSelf) continue;
    std::vector<Component*> comps;
    // A copy is walked because callbacks may add components to this node and reallocate its list.
    for (auto& c : n->components) comps.push_back(c.get());
    for (Component* c : comps) {
      if (nowActive) {
        // Components made during a build wake when it ends; earlier ones wake now.
        if (holdDepth == 0 || c->awoken) Activate(*c);
      } else {
        Deactivate(*c, true);
      }
    }
    // Pushed in reverse so the stack yields children in sibling order, each with its branch before
    // the next.
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
  }
}

void Scene::SortIfDirty() {
  if (!orderDirty) return;
  // Creation indices are unique: the order is total, so a plain sort is stable and takes no buffer.
  std::sort(ordered.begin(), ordered.end(), [](Component* a, Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->creationIndex < b->creationIndex;
  });
  orderDirty = false;
}

const std::vector<Component*>& Scene::GetComponentsInOrder() {
  SortIfDirty();
  // This is the live list: attaching or destroying a component changes it under a caller that is
  // still iterating.
  return ordered;
}

template <typename F>
void Scene::RunPhase(F&& call) {
  SortIfDirty();
  // Callbacks may attach components, which would invalidate iterators into the live list.
  // Newcomers aren't in this copy and can join from a later phase, once they have started.
  snapshot = ordered;
  for (Component* c : snapshot) {
    // Destroys wait for the end of the frame, so every pointer here is still valid.
    if (c->started && c->enabledCalled && !c->destroyPending) call(*c);
  }
}

void Scene::RunStarts() {
  if (pendingStart.empty()) return;
  // Both lists keep their memory, so a component that waits to start costs no allocation a frame.
  std::vector<Component*>& starting = startingScratch;
  starting.clear();
  // Anything enabled by a Start lands in the emptied pending list and waits for the next call.
  starting.swap(pendingStart);
  // Creation indices are unique, so this order is total and a plain sort is stable. Those still
  // waiting come back in order, so most frames find the list sorted already.
  auto before = [](Component* a, Component* b) {
    if (a->ExecutionOrder() != b->ExecutionOrder()) return a->ExecutionOrder() < b->ExecutionOrder();
    return a->creationIndex < b->creationIndex;
  };
  if (!std::is_sorted(starting.begin(), starting.end(), before))
    std::sort(starting.begin(), starting.end(), before);
  for (Component* c : starting) {
    // A component disabled before its first Start goes back to waiting. Enabling it again may list
    // it twice; whichever entry comes second finds it started and is dropped.
    if (c->started || c->destroyPending || !c->enabledCalled) {
      if (!c->started && !c->destroyPending && c->IsAlive()) pendingStart.push_back(c);
      continue;
    }
    c->started = true;
    c->Start();
  }
}

void Scene::RunFixedUpdate() {
  RunPhase([](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
  RunPhase([](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
  RunPhase([](Component& c) { c.LateUpdate(); });
}

void Scene::SendApplicationPause(bool paused) {
  RunPhase([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Scene::TearDown(Node& node) {
  const bool active = node.IsActiveInHierarchy();
  // All components of the node are disabled and their coroutines stopped before the first
  // OnDestroy runs. Children follow after their parent.
  for (auto& c : node.components) {
    if (active) Deactivate(*c, false);
    engine->GetCoroutines().StopAll(c.get());
  }
  for (auto& c : node.components) {
    // A component that never woke gets no OnDestroy.
    if (c->awoken) c->OnDestroy();
    c->tornDown = true;
  }
  for (size_t i = 0; i < node.children.size(); ++i) TearDown(*node.children[i]);
}

void Scene::DestroyNow(Node& node) {
  node.destroyPending = true;
  TearDown(node);
  // A flag on each component of the subtree, not a set of them: the scene's lists are walked once
  // per destroyed node, and an effect's small subtree must not cost a hash lookup per component.
  auto gone = [](const Component* c) { return c->tornDown; };
  // The scene's lists hold raw pointers, so they must be purged before the node is freed below.
  if (std::erase_if(ordered, gone) > 0) ++componentsVersion;
  std::erase_if(pendingStart, gone);
  std::erase_if(builtWhileHeld, gone);
  auto& list = node.parent ? node.parent->children : roots;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &node; });
  // Erasing the owning pointer frees the node and its subtree; the reference is dangling from here
  // on.
  if (it != list.end()) list.erase(it);
}

void Scene::ProcessDestroys() {
  // OnDestroy may destroy more; keep going until nothing is pending.
  while (!pendingNodeDestroys.empty() || !pendingComponentDestroys.empty()) {
    std::vector<Ref<Component>> comps;
    // Swapped out so requests made by OnDestroy go to a new list for the next round.
    comps.swap(pendingComponentDestroys);
    for (auto& ref : comps) {
      Component* c = ref.Get();
      if (!c) continue;
      Node& n = *c->node;
      if (n.IsActiveInHierarchy()) Deactivate(*c, false);
      engine->GetCoroutines().StopAll(c);
      if (c->awoken) c->OnDestroy();
      std::erase(ordered, c);
      ++componentsVersion;
      std::erase(pendingStart, c);
      // Frees the component, so it comes after the callbacks and the removal from the scene's
      // lists.
      std::erase_if(n.components, [c](auto& p) { return p.get() == c; });
    }
    std::vector<Ref<Node>> nodes;
    nodes.swap(pendingNodeDestroys);
    for (auto& ref : nodes) {
      // The reference is null when the node has already been freed, for instance with a root that
      // LoadSceneNow removed.
      if (Node* n = ref.Get()) DestroyNow(*n);
    }
  }
}

void Scene::Clear() {
  while (!roots.empty()) DestroyNow(*roots.back());
  // Every node is gone by now, so requests still queued have nothing left to destroy.
  pendingNodeDestroys.clear();
  pendingComponentDestroys.clear();
}

}  // namespace engine
