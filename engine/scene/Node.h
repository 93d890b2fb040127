#pragma once
// A scene object: name, active flags, parent and ordered children it owns, a transform, an optional
// interface rectangle, and the components attached to it. See Component.h for the lifecycle.

#include "engine/scene/CloneMap.h"
#include "engine/scene/Handle.h"
#include "engine/scene/References.h"
#include "engine/support/Math.h"
#include "engine/scene/RectTransform.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quillmere::Engine {

class Component;
class DrawLayer;
class World;
class Node;
struct ComponentCopier;

using NodeHandle = Handle<Node>;

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    // Active state. A node is active in the hierarchy when it and all its ancestors are active.
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Active in the hierarchy and part of a world: the state in which components run.
    bool IsLive() const { return live; }

    // Hierarchy. Parents own their children; moving a node keeps its local transform.
    Node* Parent() const { return parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children; }
    std::size_t ChildCount() const { return children.size(); }
    Node* Child(std::size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    Node* AddChild(std::unique_ptr<Node> child);
    Node* CreateChild(std::string childName);
    void SetParent(Node* newParent);
    // Takes this node out of its parent and hands over ownership (its components see it leave the world).
    std::unique_ptr<Node> Release();
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsDescendantOf(const Node& ancestor) const;

    // Depth-first search among the descendants, inactive ones included. A name with '/' is a path of
    // direct children ("Panel/Button").
    Node* Find(std::string_view nameOrPath) const;

    World* GetWorld() const { return world; }

    // Transform: local position, Euler rotation in degrees (applied Z, then X, then Y) and scale.
    // An interface element's local position is derived from its rectangle (see Rect()).
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    Vec3 Rotation() const { return rotation; }
    void SetRotation(Vec3 eulerDegrees) { rotation = eulerDegrees; }
    Vec3 Scale() const { return scale; }
    void SetScale(Vec3 value) { scale = value; }
    Vec3 WorldScale() const;
    // A point given in this node's local space, in world space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;

    // Interface rectangle. The first call makes the node an interface element.
    RectTransform& Rect() {
        hasRect = true;
        return rect;
    }
    const RectTransform& Rect() const { return rect; }
    bool HasRect() const { return hasRect; }
    // The rectangle's size after anchoring inside the parent.
    Vec2 RectSize() const;
    // The rectangle's lower-left corner in the node's own frame, whose origin is the pivot; a draw layer's
    // rectangle starts at its own origin. Zero for a node without a rectangle.
    Vec2 RectMin() const;

    // Components, in the order they were added.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This node first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // The first draw layer among the components, kept as components are attached: the layout asks for it
    // at every level of every rectangle it places, far too often to search the components each time.
    const DrawLayer* Layer() const { return layer; }

    // Destruction is deferred to the end of the frame (or the first frame end after the delay), so the
    // tree never changes under a walk. A node outside any world is destroyed at once.
    static void Destroy(Node* node, float delaySeconds = 0);
    bool IsDestroyPending() const { return destroyPending; }

    NodeHandle GetHandle() const { return NodeHandle(const_cast<Node*>(this), life.Weak()); }

    // Copies a tree (names, flags, transforms, rectangles, copyable components) under `parent`, or under
    // the current world's screen root when parent is null. The references each component type describes
    // (References.h) are re-pointed at the copies, then each copy hears Component::OnInstantiated.
    static Node* Instantiate(const Node& original, Node* parent);

private:
    friend class World;
    friend class Component;

    void AttachComponent(std::unique_ptr<Component> component, bool wantsUpdate, const ComponentCopier* copier);
    void RefreshActive();
    void SetWorldRecursive(World* newWorld);
    // Takes this node out of its parent's children and hands it over, no longer live but still in its world.
    std::unique_ptr<Node> Detach();
    void TearDown();
    void MarkTornDown();
    void RunOnDestroy();
    static std::unique_ptr<Node> CloneTree(const Node& original, CloneMap& map, bool parentActive);

    std::string name;
    Node* parent = nullptr;
    World* world = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    const DrawLayer* layer = nullptr;
    Vec3 localPosition{};
    Vec3 rotation{};
    Vec3 scale = Vec3::One();
    RectTransform rect;
    bool hasRect = false;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool live = false;
    bool worldRoot = false; // the screen or persistent root of a world
    bool destroyPending = false;
    bool tornDown = false;
    LifeToken life;
};

} // namespace Quillmere::Engine

#include "engine/scene/Component.h"

namespace Quillmere::Engine {

// How a component of one type is copied with its node: the copy itself, then, once the whole tree is copied,
// its described references re-pointed at the copies.
struct ComponentCopier {
    std::unique_ptr<Component> (*Clone)(const Component&) = nullptr;
    void (*Remap)(Component&, const CloneMap&) = nullptr;
};

namespace Detail {
template <class T>
std::unique_ptr<Component> CloneComponent(const Component& original) {
    return std::make_unique<T>(static_cast<const T&>(original));
}
template <class T>
void RemapComponent(Component& copy, const CloneMap& map) {
    if constexpr (DescribesReferences<T>)
        RemapListed(static_cast<T&>(copy), T::ReferenceFields(), map);
    else
        (void)copy, (void)map;
}
template <class T>
inline constexpr ComponentCopier CopierOf{&CloneComponent<T>, &RemapComponent<T>};
// A component type takes part in the update pass only when it (or a base below Component) overrides Update.
template <class T>
constexpr bool OverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>;
} // namespace Detail

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    const ComponentCopier* copier = nullptr;
    if constexpr (std::is_copy_constructible_v<T>)
        copier = &Detail::CopierOf<T>;
    AttachComponent(std::move(owned), Detail::OverridesUpdate<T>, copier);
    return raw;
}

template <class T>
T* Node::GetComponent() const {
    for (auto& component : components)
        if (auto* found = dynamic_cast<T*>(component.get()))
            return found;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> found;
    for (auto& component : components)
        if (auto* typed = dynamic_cast<T*>(component.get()))
            found.push_back(typed);
    return found;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy)
        return nullptr;
    if (T* own = GetComponent<T>())
        return own;
    for (auto& child : children)
        if (T* found = child->GetComponentInChildren<T>(includeInactive))
            return found;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy)
        return found;
    for (T* own : GetComponents<T>())
        found.push_back(own);
    for (auto& child : children)
        for (T* each : child->GetComponentsInChildren<T>(includeInactive))
            found.push_back(each);
    return found;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* node = this; node; node = node->parent)
        if (T* found = node->GetComponent<T>())
            return found;
    return nullptr;
}

} // namespace Quillmere::Engine
