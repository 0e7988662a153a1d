/*
 * Holds a node's local position, rotation and scale, and works out world values on demand by
 * walking up the parent chain. World values are not cached, so a parent's move shows in its
 * children at once. A child's _parent and its place in the parent's _children must change
 * together. Roots have no such list: their order is that of the world's object list. SetParent
 * also carries the scene handle and the active state down the moved subtree, through the world.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

// Copies the local values only. The copy starts with no parent and no children, so whoever makes
// it has to link it, as World::Instantiate does.
Transform::Transform(const Transform& other)
    : Component(other),
      _localPosition(other._localPosition),
      _localEuler(other._localEuler),
      _localRotation(other._localRotation),
      _localScale(other._localScale) {}

void Transform::SetLocalEulerAngles(Vector3 e) {
    _localEuler = e;
    _localRotation = Quaternion::Euler(e);
}

// The angles and the quaternion describe the same rotation and must change together: Reflect reads
// the angles and rebuilds the quaternion from them.
void Transform::SetLocalRotation(Quaternion q) {
    _localRotation = q;
    _localEuler = q.eulerAngles();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    // The node's own rotation and scale do not move its origin, so the parent's matrix is enough.
    return _parent ? _parent->localToWorldMatrix().MultiplyPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 p) {
    _localPosition = _parent ? _parent->worldToLocalMatrix().MultiplyPoint(p) : p;
}

Quaternion Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

// Solves parent * local = q for local, the reverse of rotation().
void Transform::SetRotation(Quaternion q) { SetLocalRotation(_parent ? _parent->rotation().Inverse() * q : q); }

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 forward = worldPosition - position();
    // A zero direction gives no rotation to build.
    if (forward.normalized().sqrMagnitude() == 0) return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

// Multiplies axis by axis and leaves rotation out: a local x scale of 3 under a parent of 2 gives
// 6.
Vector3 Transform::lossyScale() const {
    if (!_parent) return _localScale;
    return Vector3::Scale(_parent->lossyScale(), _localScale);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform child out of bounds: " + std::to_string(index));
        return nullptr;
    }
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto& c = _parent->_children;
        return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    // A root's index counts only the roots that share its scene handle.
    if (World* w = World::Current()) {
        auto roots = w->RootObjects(gameObject() ? gameObject()->_sceneHandle : 0);
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i]->transform() == this) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        auto& c = _parent->_children;
        // Removed before the clamp, so the largest index is the end of the shortened list: with
        // three children, 1 << 30 becomes 2, the last place.
        c.erase(std::find(c.begin(), c.end(), this));
        index = std::clamp(index, 0, static_cast<int>(c.size()));
        c.insert(c.begin() + index, this);
        return;
    }
    World* w = World::Current();
    if (!w || !gameObject()) return;
    // Roots are ordered by their place in the world's object list.
    auto& objects = w->_objects;
    auto roots = w->RootObjects(gameObject()->_sceneHandle);
    if (roots.empty()) return;
    // Here the object is still among the roots, so the last index is the size less one.
    index = std::clamp(index, 0, static_cast<int>(roots.size()) - 1);
    GameObject* anchor = roots[static_cast<size_t>(index)];
    if (anchor == gameObject()) return;
    auto self = std::find_if(objects.begin(), objects.end(), [&](auto& g) { return g.get() == gameObject(); });
    if (self == objects.end() || roots.empty()) return;
    // This shared pointer keeps the object alive while it is out of the list.
    auto keep = *self;
    objects.erase(self);
    auto at = std::find_if(objects.begin(), objects.end(), [&](auto& g) { return g.get() == anchor; });
    // Moving towards the end places it after the anchor, towards the front before it.
    int oldIndex = -1;
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == keep.get()) oldIndex = static_cast<int>(i);
    // With roots A, B, C, moving A to 2 takes C as anchor and steps past it, giving B, C, A.
    // Moving C to 0 inserts before A, giving C, A, B.
    if (oldIndex < index) ++at;
    objects.insert(at, keep);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

// Each part of the path is matched against direct children only. If two children are named "a" and
// the first has no "b", "a/b" goes on to the second.
Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->gameObject()->name != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& c = _parent->_children;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    _parent = nullptr;
}

void Transform::DetachChildren() {
    // A copy, because SetParent removes each child from _children during the loop.
    auto kids = _children;
    for (Transform* k : kids) k->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // IsChildOf counts the node itself, so this refuses both self and descendants. Either would
    // close a loop in which walks up the parents never end.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: cannot parent '" + (gameObject() ? gameObject()->name : "") + "' under its own descendant");
        return;
    }
    if (parent && parent->IsDestroyed()) {
        Log::Error("SetParent: the new parent is destroyed");
        return;
    }
    // World values are read before the detach, while the old chain still stands.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    DetachFromParent();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent of 3 needs a local 2. An axis where the parent's scale
        // is 0 cannot be divided and takes the world value.
        _localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    GameObject* go = gameObject();
    World* w = World::Current();
    if (!go || !w) return;
    // A template taken out of its parent joins the active scene; other objects keep their handle
    // when they become roots.
    int scene = parent ? parent->gameObject()->_sceneHandle : (go->IsAssetTemplate() ? w->ActiveScene().handle : go->_sceneHandle);
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->_sceneHandle = scene;
        for (Transform* t : g->transform()->_children) stack.push_back(t->gameObject());
    }
    std::vector<GameObject*> enabled, disabled;
    // Runs after the new link and handles are set. A move under an inactive parent disables the
    // subtree's active objects, and a move out can enable them.
    w->RefreshHierarchy(go, parent ? parent->gameObject()->activeInHierarchy() : true, enabled, disabled);
    for (GameObject* g : disabled) w->DisableComponents(g);
    w->Activate(enabled);
}

}  // namespace Engine
