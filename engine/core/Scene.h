#pragma once
// The live world: root nodes, the components' lifecycle, deferred destruction and scene loading.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Engine;
class Node;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& GetEngine() const { return *engine; }

  /// A new node, a root when `parent` is null.
  Node* CreateNode(std::string name, Node* parent = nullptr);
  /// An active node by name anywhere in the world, depth first in hierarchy order; null if none.
  Node* Find(std::string_view name) const;
  size_t GetRootCount() const { return roots.size(); }
  Node* GetRoot(size_t index) const { return roots[index].get(); }

  /// Deep-copies a node tree with its components; references inside the tree point at the copies.
  Node* Instantiate(const Node& original, Node* parent = nullptr);
  /// Destroys at the end of the frame; from now on the node is neither updated nor found.
  void Destroy(Node* node);
  void Destroy(Component* component);

  /// Registers a scene by name; the builder creates its nodes.
  void RegisterScene(std::string name, std::function<void(Scene&)> builder);
  /// Loads a registered scene at the start of the next frame, replacing every non-persistent root.
  void LoadScene(std::string name);
  /// Loads a registered scene now (for start-up and tests). False if it is unknown.
  bool LoadSceneNow(const std::string& name);
  const std::string& GetActiveSceneName() const { return activeSceneName; }

  /// Runs `build` with lifecycle callbacks held back, then wakes what it made in execution order.
  void Build(const std::function<void()>& build);

  // Frame phases, called by the engine.
  void ProcessSceneLoad();
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void ProcessDestroys();
  void SendApplicationPause(bool paused);
  /// Every live component, in execution order (for engine systems that scan them).
  const std::vector<Component*>& GetComponentsInOrder();
  /// Destroys every node now, persistent ones included (engine shutdown).
  void Clear();

 private:
  friend class Node;
  friend class Component;
  void OnComponentAttached(Component& c);
  void OnHierarchyActiveChanged(Node& node, bool nowActive);
  void OnComponentEnabledChanged(Component& c);
  void Activate(Component& c);
  void Deactivate(Component& c, bool stopCoroutines);
  void DestroyNow(Node& node);
  void TearDown(Node& node, std::vector<const Component*>& gone);
  Node* CloneTree(const Node& original, Node* parent, class ReferenceMap& map);
  void SortIfDirty();
  template <typename F>
  void RunPhase(F&& call);

  Engine* engine;
  std::vector<std::unique_ptr<Node>> roots;
  std::vector<Component*> ordered;
  std::vector<Component*> snapshot;
  std::vector<Component*> pendingStart;
  std::vector<Component*> builtWhileHeld;
  std::vector<Ref<Node>> pendingNodeDestroys;
  std::vector<Ref<Component>> pendingComponentDestroys;
  std::map<std::string, std::function<void(Scene&)>, std::less<>> builders;
  std::string pendingScene;
  std::string activeSceneName;
  uint64_t nextCreationIndex = 1;
  int holdDepth = 0;
  bool orderDirty = false;
};

}  // namespace engine
