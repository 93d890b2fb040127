/*
 * Implements the scene tree: ownership, live state, transforms, lookup, destruction and cloning. A
 * parent owns its children and components, and changes to the tree end in RefreshActive, which
 * derives whether a node is live from its own switch, its parent, its world and its teardown mark,
 * then passes the change down. Matrices, anchored positions and rectangle sizes are computed from
 * the ancestors at each query, so there is no cache to invalidate. Destruction sends the callbacks
 * for a whole subtree before any of its memory is freed.
 */
#include "engine/Node.h"

#include "engine/DrawLayer.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillmere::Engine {
namespace {

// A 3x3 linear part and a translation: enough for position, Euler rotation and scale.
struct Affine {
    // Indexed as row, then column; points are column vectors, so column 0 is where the local x
    // axis ends up.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t{};

    Vec3 Apply(Vec3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
    }
    // The right-hand operand is applied first: (A * B).Apply(p) equals A.Apply(B.Apply(p)).
    Affine operator*(const Affine& o) const {
        Affine r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        r.t = Apply(o.t);
        return r;
    }
    Affine Inverse() const {
        const float a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0],
                    h = m[2][1], i = m[2][2];
        // The linear part is inverted as its adjugate divided by this determinant.
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        Affine r;
        if (std::fabs(det) < 1e-12f) {
            // A zero scale has no inverse; the translation alone is the best that can be undone.
            r.t = Vec3{} - t;
            return r;
        }
        const float inv = 1.0f / det;
        r.m[0][0] = (e * i - f * h) * inv;
        r.m[0][1] = (c * h - b * i) * inv;
        r.m[0][2] = (b * f - c * e) * inv;
        r.m[1][0] = (f * g - d * i) * inv;
        r.m[1][1] = (a * i - c * g) * inv;
        r.m[1][2] = (c * d - a * f) * inv;
        r.m[2][0] = (d * h - e * g) * inv;
        r.m[2][1] = (b * g - a * h) * inv;
        r.m[2][2] = (a * e - b * d) * inv;
        Vec3 negT = Vec3{} - t;
        // This copy still has a zero translation, so Apply uses the inverted linear part alone.
        // Undoing L·p + t needs the inverse of L applied to -t as the new translation.
        Affine linear = r;
        r.t = Vec3{};
        r.t = linear.Apply(negT);
        return r;
    }
};

// Takes angles in degrees.
Affine RotationMatrix(Vec3 euler) {
    const float k = std::numbers::pi_v<float> / 180.0f;
    const float cx = std::cos(euler.x * k), sx = std::sin(euler.x * k);
    const float cy = std::cos(euler.y * k), sy = std::sin(euler.y * k);
    const float cz = std::cos(euler.z * k), sz = std::sin(euler.z * k);
    Affine rx, ry, rz;
    rx.m[1][1] = cx; rx.m[1][2] = -sx; rx.m[2][1] = sx; rx.m[2][2] = cx;
    ry.m[0][0] = cy; ry.m[0][2] = sy; ry.m[2][0] = -sy; ry.m[2][2] = cy;
    rz.m[0][0] = cz; rz.m[0][1] = -sz; rz.m[1][0] = sz; rz.m[1][1] = cz;
    // Z first, then X, then Y.
    return ry * rx * rz;
}

Affine LocalMatrix(const Node& node) {
    Affine r = RotationMatrix(node.Rotation());
    const Vec3 s = node.Scale();
    for (int i = 0; i < 3; ++i) {
        // Scaling the columns puts the scale before the rotation, so it acts along the node's own
        // axes.
        r.m[i][0] *= s.x;
        r.m[i][1] *= s.y;
        r.m[i][2] *= s.z;
    }
    r.t = node.Position();
    return r;
}

// Walks up to the root, putting each ancestor on the left so that it is applied later. A null node
// gives the identity.
Affine WorldMatrix(const Node* node) {
    Affine result;
    for (; node; node = node->Parent())
        result = LocalMatrix(*node) * result;
    return result;
}

const DrawLayer* LayerOf(const Node& node) { return node.HasRect() ? node.GetComponent<DrawLayer>() : nullptr; }

// The parent's rectangle in the parent's local frame, whose origin is the parent's pivot.
void ParentRect(const Node* parent, Vec2& min, Vec2& size) {
    min = {};
    size = {};
    // Under a parent without a rectangle the anchors have nothing to span, so the reference is the
    // parent's origin.
    if (!parent || !parent->HasRect())
        return;
    size = parent->RectSize();
    if (LayerOf(*parent))
        return; // a draw layer's frame starts at its bottom-left corner
    const Vec2 pivot = parent->Rect().Pivot;
    min = {-pivot.x * size.x, -pivot.y * size.y};
}

// Finds the point in the parent's frame from which AnchoredPosition is measured: the pivot's place
// between the two anchors. In a parent 1000 wide with pivot 0.5 the left edge is at -500; anchors
// 0 to 1 with pivot 0.5 give x = 0, and both anchors at 1 give x = 500.
Vec2 AnchorReference(const Node& node) {
    Vec2 pMin, pSize;
    ParentRect(node.Parent(), pMin, pSize);
    const RectTransform& r = node.Rect();
    const float ax = r.AnchorMin.x + (r.AnchorMax.x - r.AnchorMin.x) * r.Pivot.x;
    const float ay = r.AnchorMin.y + (r.AnchorMax.y - r.AnchorMin.y) * r.Pivot.y;
    return {pMin.x + pSize.x * ax, pMin.y + pSize.y * ay};
}

} // namespace

Node::Node(std::string name) : name(std::move(name)) {}

Node::~Node() {
    // Callbacks run while the children and components still exist, since they may look at them.
    TearDown();
    // Children go before the components of their parent, mirroring OnDestroy's order.
    children.clear();
    // Removes the last added component first, unlike the order in which OnDestroy is sent.
    while (!components.empty())
        components.pop_back();
}

void Node::SetActive(bool active) {
    if (activeSelf == active)
        return;
    activeSelf = active;
    RefreshActive();
}

void Node::RefreshActive() {
    const bool parentActive = parent ? parent->activeInHierarchy : true;
    const bool active = activeSelf && parentActive;
    // Being active is not enough: a detached tree can be active in its hierarchy and still not
    // live, because it has no world.
    const bool nowLive = active && world && !tornDown;
    if (active == activeInHierarchy && nowLive == live)
        return;
    activeInHierarchy = active;
    if (nowLive && !live) {
        live = true;
        // Callbacks may deactivate this node again or add components and children; indices are rechecked.
        for (std::size_t i = 0; i < components.size() && live; ++i)
            components[i]->GoLive();
        for (std::size_t i = 0; i < children.size() && live; ++i)
            children[i]->RefreshActive();
    } else if (!nowLive && live) {
        live = false;
        // Walks backwards and rechecks the index because a callback may remove children. The
        // children leave before this node's own components do.
        for (std::size_t i = children.size(); i-- > 0;)
            if (i < children.size())
                children[i]->RefreshActive();
        // Stops if a callback has made the node live again in the meantime.
        for (std::size_t i = 0; i < components.size() && !live; ++i)
            components[i]->LeaveLive();
    } else {
        // Only the hierarchy flag changed, as in a tree without a world; the children still need
        // the new value.
        for (std::size_t i = 0; i < children.size(); ++i)
            children[i]->RefreshActive();
    }
}

void Node::SetWorldRecursive(World* newWorld) {
    world = newWorld;
    for (auto& child : children)
        child->SetWorldRecursive(newWorld);
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    assert(child && !child->parent && "a node has one parent");
    assert(!child->tornDown && "a destroyed node cannot be attached");
    Node* raw = child.get();
    raw->parent = this;
    children.push_back(std::move(child));
    // The world must be set before RefreshActive, which reads it to decide whether the subtree
    // goes live.
    if (raw->world != world)
        raw->SetWorldRecursive(world);
    raw->RefreshActive();
    return raw;
}

Node* Node::CreateChild(std::string childName) { return AddChild(std::make_unique<Node>(std::move(childName))); }

// Keeps the local transform, so the node's world position changes if the two parents stand
// differently. Moving between two live parents sends no enable or disable callbacks, because the
// live state stays the same.
void Node::SetParent(Node* newParent) {
    assert(newParent && "use Release() to take a node out of the tree");
    assert(parent && "a detached root is owned by its creator; attach it with AddChild");
    if (!newParent || !parent || newParent == parent)
        return;
    // Such a move would cut the branch off from the tree and leave it owning itself.
    if (newParent == this || newParent->IsDescendantOf(*this)) {
        Log::Error("Node.SetParent: \"" + name + "\" cannot become a child of its own descendant");
        return;
    }
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    std::unique_ptr<Node> owned = std::move(*it);
    siblings.erase(it);
    parent = newParent;
    newParent->children.push_back(std::move(owned));
    if (world != newParent->world)
        SetWorldRecursive(newParent->world);
    RefreshActive();
}

std::unique_ptr<Node> Node::Release() {
    assert(parent && "only a child can be released");
    if (!parent)
        return nullptr;
    auto& siblings = parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
    std::unique_ptr<Node> owned = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    // Without a world the subtree cannot stay live, so the refresh below sends its leaving
    // callbacks before the caller takes ownership. Dropping the returned pointer destroys the
    // subtree.
    SetWorldRecursive(nullptr);
    RefreshActive();
    return owned;
}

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
    // The target is the index after the move: with children A, B, C, D, moving A to 2 gives B, C,
    // A, D. Out-of-range values are clamped, which SetAsLastSibling relies on.
    const int to = std::clamp(index, 0, last);
    if (from == to)
        return;
    std::unique_ptr<Node> owned = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* p = parent; p; p = p->parent)
        if (p == &ancestor)
            return true;
    return false;
}

Node* Node::Find(std::string_view nameOrPath) const {
    // A name with a slash is a path walked through direct children, the first match at each step
    // and no backtracking. A plain name is searched at any depth, depth first, so a match deep in
    // an early child wins over a later direct child.
    if (nameOrPath.find('/') != std::string_view::npos) {
        const Node* current = this;
        while (current && !nameOrPath.empty()) {
            const auto slash = nameOrPath.find('/');
            const std::string_view part = nameOrPath.substr(0, slash);
            nameOrPath = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
            // Leading, doubled and trailing slashes are ignored. A path of slashes alone never
            // leaves this node and yields null below.
            if (part.empty())
                continue;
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
    for (auto& child : children) {
        if (child->name == nameOrPath)
            return child.get();
        if (Node* found = child->Find(nameOrPath))
            return found;
    }
    return nullptr;
}

Vec3 Node::Position() const {
    if (!hasRect || LayerOf(*this))
        return localPosition;
    // For a rectangle x and y follow the parent's current size and anchors; only z comes from
    // localPosition.
    const Vec2 reference = AnchorReference(*this);
    return {reference.x + rect.AnchoredPosition.x, reference.y + rect.AnchoredPosition.y, localPosition.z};
}

void Node::SetPosition(Vec3 position) {
    localPosition = position;
    if (!hasRect || LayerOf(*this))
        return;
    // The reverse of Position: with the reference at x = 500, a position of 450 is stored as an
    // anchored offset of -50.
    const Vec2 reference = AnchorReference(*this);
    rect.AnchoredPosition = {position.x - reference.x, position.y - reference.y};
}

Vec3 Node::WorldPosition() const { return parent ? WorldMatrix(parent).Apply(Position()) : Position(); }

void Node::SetWorldPosition(Vec3 position) {
    // The world point is brought into the parent's frame, because SetPosition expects local
    // coordinates.
    SetPosition(parent ? WorldMatrix(parent).Inverse().Apply(position) : position);
}

Vec3 Node::WorldScale() const {
    Vec3 result = scale;
    // Multiplied axis by axis; rotations of the ancestors are not taken into account.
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
    Vec2 pMin, pSize;
    ParentRect(parent, pMin, pSize);
    // Anchors set the share of the parent and SizeDelta is added to it: anchors 0 to 1 in a parent
    // 1080 wide with a delta of -80 give 1000. With equal anchors the delta is the whole size.
    return {pSize.x * (rect.AnchorMax.x - rect.AnchorMin.x) + rect.SizeDelta.x,
        pSize.y * (rect.AnchorMax.y - rect.AnchorMin.y) + rect.SizeDelta.y};
}

void Node::AttachComponent(
    std::unique_ptr<Component> component, bool wantsUpdate, std::unique_ptr<Component> (*cloner)(const Component&)) {
    assert(!tornDown && "components cannot be added to a destroyed node");
    Component* raw = component.get();
    raw->node = this;
    raw->wantsUpdate = wantsUpdate;
    raw->cloner = cloner;
    components.push_back(std::move(component));
    raw->Attached();
    // On a node that is not live yet, RefreshActive does this later.
    if (live)
        raw->GoLive();
}

void Node::Destroy(Node* node, float delaySeconds) {
    if (!node || node->tornDown)
        return;
    // In a world the node is only scheduled, so it stays usable until the world gets to it.
    // Outside one it is deleted at once and the delay is ignored.
    if (World* w = node->world) {
        w->ScheduleDestroy(node, delaySeconds);
        return;
    }
    if (!node->parent) {
        Log::Error("Node.Destroy: \"" + node->name + "\" is a detached root; its owner must delete it");
        return;
    }
    node->Release().reset();
}

void Node::MarkTornDown() {
    // The whole subtree is marked before any callback runs, so no node in it can go live again
    // during teardown.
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
        // A component that never awoke gets no OnDestroy.
        if (component->awoken)
            component->OnDestroy();
        // Expires only after OnDestroy, so the component still counts as alive inside its own
        // callback.
        component->life.Expire();
    }
    life.Expire();
}

void Node::TearDown() {
    // Children destroyed with their parent arrive here already marked, so their callbacks are not
    // sent twice.
    if (tornDown)
        return;
    MarkTornDown();
    // Leaving the live state sends OnDisable, children before parents; OnDestroy follows in the same order.
    RefreshActive();
    RunOnDestroy();
}

std::unique_ptr<Node> Node::CloneTree(const Node& original, CloneMap& map, bool parentActive) {
    auto copy = std::make_unique<Node>(original.name);
    copy->activeSelf = original.activeSelf;
    // The copy has no parent yet, so the flag is worked out from the one it is going to have.
    copy->activeInHierarchy = original.activeSelf && parentActive;
    copy->localPosition = original.localPosition;
    copy->rotation = original.rotation;
    copy->scale = original.scale;
    copy->rect = original.rect;
    copy->hasRect = original.hasRect;
    map.Add(&original, copy.get());
    for (auto& component : original.components) {
        if (!component->cloner) {
            Log::Error("Node.Instantiate: a component of \"" + original.name + "\" cannot be copied and was left out");
            continue;
        }
        std::unique_ptr<Component> clone = component->cloner(*component);
        clone->node = copy.get();
        clone->cloner = component->cloner;
        clone->wantsUpdate = component->wantsUpdate;
        map.Add(component.get(), clone.get());
        // Added directly instead of through AttachComponent: the copy has no world, and its
        // components go live only once Instantiate attaches it.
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
    // Gathered first, so that components or children added by OnInstantiated do not disturb the
    // walk.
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
    // Waits until the whole tree is copied, because only then does the map hold each original with
    // its copy, including nodes further down.
    for (Component* component : copies)
        component->OnInstantiated(map);
    // Attached last, so components go live only after OnInstantiated has run on all the copies.
    return parent->AddChild(std::move(copy));
}

} // namespace Quillmere::Engine
