/*
 * Keeps a tree of owned nodes consistent while it is switched on and off, moved between parents or
 * worlds, copied and destroyed. Changes to flags or parents lead to RefreshActive, which
 * recomputes each node's active and live state from its parent and tells components when liveness
 * changes. Moves between worlds first end liveness, then let components leave the old world, then
 * attach to the new parent. Teardown marks the whole subtree before running any hook. Positions
 * and sizes of interface elements are not stored but computed on request by walking up the
 * parents.
 */
#include "engine/scene/Node.h"

#include "engine/support/Affine.h"
#include "engine/scene/DrawLayer.h"
#include "engine/support/Guard.h"
#include "engine/support/Log.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Quillmere::Engine {
namespace {

Affine LocalMatrix(const Node& node) { return Affine::Of(node.Position(), node.Rotation(), node.Scale()); }

// Each ancestor's matrix is multiplied on the left, so a point passes through the node's own
// transform first and the root's last. Cost grows with depth, as nothing is cached.
Affine WorldMatrix(const Node* node) {
    Affine result;
    for (; node; node = node->Parent())
        result = LocalMatrix(*node) * result;
    return result;
}

// A draw layer counts for layout only once its node has a rectangle; without one the node keeps
// its plain local position.
const DrawLayer* LayerOf(const Node& node) { return node.HasRect() ? node.Layer() : nullptr; }

// The point, in the parent's frame, from which AnchoredPosition is measured: the node's pivot
// applied to the span between its anchors. With a parent 200 wide whose left edge is at -100,
// anchors 0.25 and 0.75 and pivot 1, ax is 0.75 and x is -100 + 150 = 50. A parent without a
// rectangle gives zero.
Vec2 AnchorReference(const Node& node) {
    const Node* parent = node.Parent();
    const Vec2 pMin = parent ? parent->RectMin() : Vec2{};
    const Vec2 pSize = parent ? parent->RectSize() : Vec2{};
    const RectTransform& r = node.Rect();
    const float ax = r.AnchorMin.x + (r.AnchorMax.x - r.AnchorMin.x) * r.Pivot.x;
    const float ay = r.AnchorMin.y + (r.AnchorMax.y - r.AnchorMin.y) * r.Pivot.y;
    return {pMin.x + pSize.x * ax, pMin.y + pSize.y * ay};
}

} // namespace

Node::Node(std::string name) : name(std::move(name)) {}

Node::~Node() {
    // Hooks run here, while children and components all still exist; the steps below only free
    // memory.
    TearDown();
    // Children go before the components of their parent, mirroring OnDestroy's order.
    children.clear();
    // Frees components last to first, so one added later goes before those it may have been built
    // upon.
    while (!components.empty())
        components.pop_back();
}

void Node::SetActive(bool active) {
    if (activeSelf == active)
        return;
    activeSelf = active;
    RefreshActive();
}

// Works with two flags: active in the hierarchy, and live, which also needs a live parent or a
// world root. An unchanged node ends the walk, which relies on its descendants already agreeing
// with it.
void Node::RefreshActive() {
    const bool parentActive = parent ? parent->activeInHierarchy : true;
    const bool active = activeSelf && parentActive;
    // Liveness comes down from a world's root, not from the world pointer: a node taken out of its world
    // stops being live while it still names that world, so its components undo what they registered there.
    const bool nowLive = active && !tornDown && (parent ? parent->live : worldRoot);
    if (active == activeInHierarchy && nowLive == live)
        return;
    activeInHierarchy = active;
    // The flag is set before the callbacks so that a nested call sees the new state. Components go
    // live before the children do.
    if (nowLive && !live) {
        live = true;
        // Callbacks may deactivate this node again or add components and children; indices are rechecked.
        for (std::size_t i = 0; i < components.size() && live; ++i)
            components[i]->GoLive();
        for (std::size_t i = 0; i < children.size() && live; ++i)
            children[i]->RefreshActive();
    } else if (!nowLive && live) {
        live = false;
        // Reverse order, children before this node's components. The bounds check covers callbacks
        // that shrink the list.
        for (std::size_t i = children.size(); i-- > 0;)
            if (i < children.size())
                children[i]->RefreshActive();
        // Stops if a callback has made the node live again, since that nested call has already
        // handled the components.
        for (std::size_t i = 0; i < components.size() && !live; ++i)
            components[i]->LeaveLive();
    } else {
        // Liveness is unchanged but the active flag is not, as in a tree outside any world: only
        // the flags need passing down.
        for (std::size_t i = 0; i < children.size(); ++i)
            children[i]->RefreshActive();
    }
}

// Components hear LeaveWorld before the pointer changes, so they can still reach the world they
// are leaving.
void Node::SetWorldRecursive(World* newWorld) {
    if (world && world != newWorld)
        for (auto& component : components)
            component->LeaveWorld();
    world = newWorld;
    for (auto& child : children)
        child->SetWorldRecursive(newWorld);
}

// Needs a parent. Ownership is moved out before the erase, which would otherwise delete this node.
std::unique_ptr<Node> Node::Detach() {
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    std::unique_ptr<Node> owned = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    // Not live any more, while the components still see the world they leave.
    RefreshActive();
    return owned;
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    assert(child && !child->parent && "a node has one parent");
    assert(!child->tornDown && "a destroyed node cannot be attached");
    Node* raw = child.get();
    raw->parent = this;
    children.push_back(std::move(child));
    // The world is set before the refresh, so components going live already find it.
    if (raw->world != world)
        raw->SetWorldRecursive(world);
    raw->RefreshActive();
    return raw;
}

Node* Node::CreateChild(std::string childName) { return AddChild(std::make_unique<Node>(std::move(childName))); }

void Node::SetParent(Node* newParent) {
    assert(newParent && "use Release() to take a node out of the tree");
    assert(parent && "a detached root is owned by its creator; attach it with AddChild");
    // Repeats the asserted conditions, because asserts vanish in builds with NDEBUG.
    if (!newParent || !parent || newParent == parent)
        return;
    // A parent owns its children, so such a move would make a cycle that nothing outside owns.
    if (newParent == this || newParent->IsDescendantOf(*this)) {
        Log::Error("Node.SetParent: \"" + name + "\" cannot become a child of its own descendant");
        return;
    }
    if (world != newParent->world) {
        // Into another world (or out of any): leave the old one completely before joining the new one.
        std::unique_ptr<Node> owned = Detach();
        SetWorldRecursive(nullptr);
        newParent->AddChild(std::move(owned));
        return;
    }
    // Within one world the node is relinked without Detach, and one refresh sees the final parent.
    // A node live before and after therefore gets no disable and enable callbacks. It becomes the
    // last child.
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    std::unique_ptr<Node> owned = std::move(*it);
    siblings.erase(it);
    parent = newParent;
    newParent->children.push_back(std::move(owned));
    RefreshActive();
}

std::unique_ptr<Node> Node::Release() {
    assert(parent && "only a child can be released");
    if (!parent)
        return nullptr;
    // Detach comes first: components stop being live while their world is still set, and only then
    // leave it.
    std::unique_ptr<Node> owned = Detach();
    SetWorldRecursive(nullptr);
    return owned;
}

// A root also reports 0, the same as a first child.
int Node::SiblingIndex() const {
    if (!parent)
        return 0;
    for (std::size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent)
        return;
    auto& siblings = parent->children;
    const int from = SiblingIndex();
    const int last = static_cast<int>(siblings.size()) - 1;
    // The target is the index after the move, so it needs no correction for the removal. Moving B
    // to 2 in A B C D leaves A C D, then gives A C B D.
    const int to = std::clamp(index, 0, last);
    if (from == to)
        return;
    std::unique_ptr<Node> owned = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

// The huge index is clamped to the last position.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

// The search starts at the parent, so a node is not its own descendant.
bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* p = parent; p; p = p->parent)
        if (p == &ancestor)
            return true;
    return false;
}

Node* Node::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        const Node* current = this;
        while (current && !nameOrPath.empty()) {
            const auto slash = nameOrPath.find('/');
            const std::string_view part = nameOrPath.substr(0, slash);
            nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
            // Empty parts are skipped: "/Panel//Button" finds the same node as "Panel/Button", and
            // "/" alone finds nothing.
            if (part.empty())
                continue;
            // The first child with a matching name is taken for good; a later sibling of the same
            // name is not tried if the rest of the path fails.
            const Node* next = nullptr;
            for (auto& child : current->children)
                if (child->name == part) {
                    next = child.get();
                    break;
                }
            current = next;
        }
        return const_cast<Node*>(current == this ? nullptr : current);
    }
    // Each child's whole subtree is searched before the next child, so a deep match under an early
    // child wins over a later direct child.
    for (auto& child : children) {
        if (child->name == nameOrPath)
            return child.get();
        if (Node* found = child->Find(nameOrPath))
            return found;
    }
    return nullptr;
}

// For an anchored element x and y follow the parent's current rectangle, and only z comes from the
// stored position.
Vec3 Node::Position() const {
    if (!hasRect || LayerOf(*this))
        return localPosition;
    const Vec2 reference = AnchorReference(*this);
    return {reference.x + rect.AnchoredPosition.x, reference.y + rect.AnchoredPosition.y, localPosition.z};
}

// The inverse of Position: with a reference x of 50, setting x to 80 stores an anchored x of 30.
// Later changes to the parent's size then move the element.
void Node::SetPosition(Vec3 position) {
    localPosition = position;
    if (!hasRect || LayerOf(*this))
        return;
    const Vec2 reference = AnchorReference(*this);
    rect.AnchoredPosition = {position.x - reference.x, position.y - reference.y};
}

// A position is expressed in the parent's frame, so the node's own rotation and scale take no
// part.
Vec3 Node::WorldPosition() const { return parent ? WorldMatrix(parent).Apply(Position()) : Position(); }

void Node::SetWorldPosition(Vec3 position) {
    SetPosition(parent ? WorldMatrix(parent).Inverse().Apply(position) : position);
}

// Multiplies scales axis by axis and ignores rotation, so under rotated parents it is not the
// extent along world axes.
Vec3 Node::WorldScale() const {
    Vec3 result = scale;
    for (const Node* p = parent; p; p = p->parent)
        result = {result.x * p->scale.x, result.y * p->scale.y, result.z * p->scale.z};
    return result;
}

Vec3 Node::TransformPoint(Vec3 local) const { return WorldMatrix(this).Apply(local); }

Vec3 Node::InverseTransformPoint(Vec3 worldPoint) const { return WorldMatrix(this).Inverse().Apply(worldPoint); }

Vec2 Node::RectSize() const {
    if (!hasRect)
        return {};
    if (const DrawLayer* layer = LayerOf(*this))
        return layer->LayerSize();
    // Anchors 0 and 1 under a parent 200 wide with a SizeDelta of -20 give 180. With equal anchors
    // the parent's share is zero and SizeDelta is the size.
    const Vec2 pSize = parent ? parent->RectSize() : Vec2{};
    return {pSize.x * (rect.AnchorMax.x - rect.AnchorMin.x) + rect.SizeDelta.x,
        pSize.y * (rect.AnchorMax.y - rect.AnchorMin.y) + rect.SizeDelta.y};
}

Vec2 Node::RectMin() const {
    if (!hasRect || LayerOf(*this))
        return {};
    const Vec2 size = RectSize();
    return {-rect.Pivot.x * size.x, -rect.Pivot.y * size.y};
}

// The back pointers and the layer are set before Attached, so the hook finds a complete node. A
// null copier marks a type that Instantiate leaves out.
void Node::AttachComponent(std::unique_ptr<Component> component, bool wantsUpdate, const ComponentCopier* copier) {
    assert(!tornDown && "components cannot be added to a destroyed node");
    Component* raw = component.get();
    raw->node = this;
    raw->wantsUpdate = wantsUpdate;
    raw->copier = copier;
    if (!layer)
        layer = dynamic_cast<const DrawLayer*>(raw);
    components.push_back(std::move(component));
    raw->Attached();
    if (live)
        raw->GoLive();
}

void Node::Destroy(Node* node, float delaySeconds) {
    if (!node || node->tornDown)
        return;
    if (World* w = node->world) {
        w->ScheduleDestroy(node, delaySeconds);
        return;
    }
    if (!node->parent) {
        Log::Error("Node.Destroy: \"" + node->name + "\" is a detached root; its owner must delete it");
        return;
    }
    // With no world there is no frame end to wait for: the delay is ignored and the node is
    // deleted before this returns.
    node->Release().reset();
}

// Marking the whole subtree first keeps every node in it from going live again during the hooks,
// and makes the later TearDown in each child's destructor return at once.
void Node::MarkTornDown() {
    tornDown = true;
    for (auto& child : children)
        child->MarkTornDown();
}

void Node::RunOnDestroy() {
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->RunOnDestroy();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* component = components[i].get();
        component->StopAllRoutines();
        component->CancelInvoke();
        // A component that never awoke gets no OnDestroy. Its life token expires after the hook,
        // and the node's own after all its components.
        if (component->awoken)
            Guarded([&] { return HookName("OnDestroy", *component); }, [&] { component->OnDestroy(); });
        component->life.Expire();
    }
    life.Expire();
}

void Node::TearDown() {
    if (tornDown)
        return;
    MarkTornDown();
    // Leaving the live state sends OnDisable, children before parents; OnDestroy follows in the same order.
    RefreshActive();
    RunOnDestroy();
}

// Builds the copy outside any world and not live. Children are linked directly instead of through
// AddChild, so no component goes live while the tree is incomplete.
std::unique_ptr<Node> Node::CloneTree(const Node& original, CloneMap& map, bool parentActive) {
    auto copy = std::make_unique<Node>(original.name);
    copy->activeSelf = original.activeSelf;
    copy->activeInHierarchy = original.activeSelf && parentActive;
    copy->localPosition = original.localPosition;
    copy->rotation = original.rotation;
    copy->scale = original.scale;
    copy->rect = original.rect;
    copy->hasRect = original.hasRect;
    // Records each original with its copy, for re-pointing references later.
    map.Add(&original, copy.get());
    for (auto& component : original.components) {
        if (!component->copier) {
            Log::Error("Node.Instantiate: a component of \"" + original.name + "\" cannot be copied and was left out");
            continue;
        }
        std::unique_ptr<Component> clone = component->copier->Clone(*component);
        clone->node = copy.get();
        clone->copier = component->copier;
        clone->wantsUpdate = component->wantsUpdate;
        map.Add(component.get(), clone.get());
        if (!copy->layer)
            copy->layer = dynamic_cast<const DrawLayer*>(clone.get());
        copy->components.push_back(std::move(clone));
        copy->components.back()->Attached();
    }
    for (auto& child : original.children) {
        auto childCopy = CloneTree(*child, map, copy->activeInHierarchy);
        childCopy->parent = copy.get();
        copy->children.push_back(std::move(childCopy));
    }
    return copy;
}

Node* Node::Instantiate(const Node& original, Node* parent) {
    if (!parent) {
        World* current = World::Current();
        if (!current) {
            Log::Error("Node.Instantiate: no parent and no world for \"" + original.name + "\"");
            return nullptr;
        }
        parent = &current->ScreenRoot();
    }
    CloneMap map;
    auto copy = CloneTree(original, map, parent->activeInHierarchy);
    std::vector<Component*> copies;
    struct Collect {
        static void Run(Node& n, std::vector<Component*>& out) {
            for (auto& c : n.components)
                out.push_back(c.get());
            for (auto& child : n.children)
                Run(*child, out);
        }
    };
    Collect::Run(*copy, copies);
    // All references are re-pointed before the first OnInstantiated, so a hook can follow them to
    // any copy. Components without a copier were never cloned, so copier is set here.
    for (Component* component : copies)
        component->copier->Remap(*component, map);
    for (Component* component : copies)
        component->OnInstantiated();
    // Attaching comes last: copies join the world and go live only after the hooks above.
    return parent->AddChild(std::move(copy));
}

} // namespace Quillmere::Engine
