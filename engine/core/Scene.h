#pragma once
// The live world: root nodes, the components' lifecycle, deferred destruction and scene loading.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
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
  /// The live components that are a T (or derive from it), in execution order, active or not. The list
  /// is kept until a component is added or removed, so a steady frame finds them without a scan; it is
  /// refilled by the first call after such a change.
  template <typename T>
  const std::vector<T*>& GetComponentsOfType();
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
  void TearDown(Node& node);
  Node* CloneTree(const Node& original, Node* parent, class ReferenceMap& map);
  void SortIfDirty();
  template <typename F>
  void RunPhase(F&& call);

  struct TypeListBase {
    virtual ~TypeListBase() = default;
    uint64_t version = ~uint64_t(0);
  };
  template <typename T>
  struct TypeList : TypeListBase {
    std::vector<T*> items;
  };

  Engine* engine;
  std::vector<std::unique_ptr<Node>> roots;
  std::vector<Component*> ordered;
  std::vector<Component*> snapshot;
  std::vector<Component*> pendingStart;
  std::vector<Component*> startingScratch;
  std::vector<Component*> builtWhileHeld;
  std::vector<Ref<Node>> pendingNodeDestroys;
  std::vector<Ref<Component>> pendingComponentDestroys;
  std::map<std::string, std::function<void(Scene&)>, std::less<>> builders;
  std::string pendingScene;
  std::string activeSceneName;
  std::unordered_map<std::type_index, std::unique_ptr<TypeListBase>> byType;
  // Bumped whenever `ordered` gains or loses a component: the typed lists are stale.
  uint64_t componentsVersion = 0;
  uint64_t nextCreationIndex = 1;
  int holdDepth = 0;
  bool orderDirty = false;
};

template <typename T>
const std::vector<T*>& Scene::GetComponentsOfType() {
  SortIfDirty();
  std::unique_ptr<TypeListBase>& slot = byType[std::type_index(typeid(T))];
  if (!slot) slot = std::make_unique<TypeList<T>>();
  auto& list = static_cast<TypeList<T>&>(*slot);
  if (list.version != componentsVersion) {
    list.items.clear();
    for (Component* c : ordered) {
      if (auto* t = dynamic_cast<T*>(c)) list.items.push_back(t);
    }
    list.version = componentsVersion;
  }
  return list.items;
}

}  // namespace engine
