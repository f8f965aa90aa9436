/*
 * Keeps the scene tree: each object stores its pose relative to its parent, and world poses are
 * worked out on demand by walking up, so moving a parent needs no update below it. Ownership sits
 * in the parent's child list or among the world's roots, and reparenting hands the owning pointer
 * from one to the other. Changes of the active state first settle the flags of the whole subtree
 * and only then tell the components. Destruction here merely marks and queues.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace ostras {

Object::Object(std::string name) : name(std::move(name)) {}

// Members die in reverse order of declaration, so the components go before the children; the
// tracking slot is cleared last, in the base class.
Object::~Object() = default;

Object& Object::Create(std::string name, Object* parent) {
    std::unique_ptr<Object> object(new Object(std::move(name)));
    Object& created = *object;
    if (!parent) {
        World::AddRoot(std::move(object));
        created._activeInHierarchy = true;
        return created;
    }
    created._parent = parent;
    // Under an inactive parent the new object starts inactive too, though its own flag is on.
    created._activeInHierarchy = parent->_activeInHierarchy;
    parent->_children.push_back(std::move(object));
    return created;
}

Vec3 Object::Position() const {
    return _parent ? _parent->TransformPoint(localPosition) : localPosition;
}

void Object::SetPosition(Vec3 position) {
    localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
}

Quat Object::Rotation() const {
    return _parent ? _parent->Rotation() * localRotation : localRotation;
}

void Object::SetRotation(Quat rotation) {
    localRotation = _parent ? glm::inverse(_parent->Rotation()) * rotation : rotation;
}

Mat4 Object::LocalToWorld() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (1,0,0), the local point (1,0,0) lands at (3,0,0) in the parent.
    Mat4 local =
        glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Mat4(1.0f), localScale);
    return _parent ? _parent->LocalToWorld() * local : local;
}

Vec3 Object::TransformPoint(Vec3 local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

Object* Object::Root() {
    Object* object = this;
    while (object->_parent) object = object->_parent;
    return object;
}

bool Object::IsChildOf(const Object& ancestor) const {
    for (const Object* object = _parent; object; object = object->_parent)
        if (object == &ancestor) return true;
    return false;
}

namespace {

Vec3 WorldScale(const Object* object) {
    Vec3 scale = ONE;
    for (; object; object = object->Parent()) scale *= object->localScale;
    return scale;
}

// An axis divided by 0 keeps its value: a world scale of 6 becomes 3 under a parent scaled by 2,
// and stays 6 under one scaled by 0.
Vec3 SafeDivide(Vec3 value, Vec3 by) {
    auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    return {divide(value.x, by.x), divide(value.y, by.y), divide(value.z, by.z)};
}

} // namespace

void Object::SetParent(Object* parent, bool keepWorldPose) {
    // Moving an object under itself or a descendant would cut the branch off as a cycle that owns
    // itself.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(*this))) return;
    // Taken before the move, since all three are computed through the old parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale(this);

    std::unique_ptr<Object> self;
    if (_parent) {
        auto& siblings = _parent->_children;
        auto at = std::ranges::find_if(siblings, [this](const auto& child) { return child.get() == this; });
        self = std::move(*at);
        siblings.erase(at);
    } else {
        self = World::TakeRoot(*this);
    }
    _parent = parent;
    if (parent)
        parent->_children.push_back(std::move(self));
    else
        World::AddRoot(std::move(self));

    if (keepWorldPose) {
        SetPosition(position);
        SetRotation(rotation);
        localScale = SafeDivide(scale, WorldScale(_parent));
    }
    std::vector<Ref<Component>> woken, stopped;
    RefreshActive(woken, stopped);
    World::Sleep(stopped);
    World::Wake(woken);
}

int Object::SiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : World::_roots;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& siblings = _parent ? _parent->_children : World::_roots;
    const int from = SiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from < 0 || from == to) return;
    auto first = siblings.begin();
    // Both rotations move one element and keep the order of the rest: in A B C D, moving 0 to 2
    // gives B C A D, and moving 3 to 1 gives A D B C.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void Object::BringToFront() {
    SetSiblingIndex(1 << 30);
}

// Takes the first child of each name and does not go back: if the first "Panel" lacks "Close", a
// second "Panel" is not tried. An empty path gives null.
Object* Object::Find(std::string_view path) const {
    const Object* object = this;
    while (!path.empty() && object) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        const Object* next = nullptr;
        for (const auto& child : object->_children)
            if (child->name == step) {
                next = child.get();
                break;
            }
        object = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Object*>(object == this ? nullptr : object);
}

Object* Object::FindDeep(std::string_view wanted) const {
    for (const auto& child : _children) {
        if (child->name == wanted) return child.get();
        if (Object* found = child->FindDeep(wanted)) return found;
    }
    return nullptr;
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    std::vector<Ref<Component>> woken, stopped;
    RefreshActive(woken, stopped);
    World::Sleep(stopped);
    World::Wake(woken);
}

// An unchanged node ends the walk, since its children depend only on it and their own flags. Each
// node stores its state before its children read it. A subtree turns only one way, so one call
// fills at most one of the lists.
void Object::RefreshActive(std::vector<Ref<Component>>& woken, std::vector<Ref<Component>>& stopped) {
    const bool now = _activeSelf && (_parent ? _parent->_activeInHierarchy : true);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    for (const auto& component : _components) (now ? woken : stopped).push_back(component.get());
    for (const auto& child : _children) child->RefreshActive(woken, stopped);
}

bool Object::IsDoomed() const {
    for (const Object* object = this; object; object = object->_parent)
        if (object->_doomed) return true;
    return false;
}

void Object::Attach(std::unique_ptr<Component> component) {
    component->_owner = this;
    Ref<Component> added(component.get());
    _components.push_back(std::move(component));
    if (_activeInHierarchy) World::Wake({added});
}

void Object::SendMessage(std::string_view message, const MessageArgument& argument) {
    // A snapshot, since a handler may add components and so reallocate the list.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(_components.size());
    for (const auto& component : _components) receivers.emplace_back(component.get());
    for (const auto& receiver : receivers)
        if (receiver && !receiver->_doomed) receiver->OnMessage(message, argument);
}

void Destroy(Object& object, double seconds) {
    if (seconds > 0) {
        World::_timed.push_back({&object, Time::PreciseNow() + seconds});
        return;
    }
    if (object._doomed) return;
    object._doomed = true;
    World::_doomedObjects.emplace_back(&object);
}

void Destroy(Component& component) {
    if (component._doomed) return;
    // From here on Get and SendMessage pass over it, though it still sits in the object's list.
    component._doomed = true;
    World::_doomedComponents.emplace_back(&component);
}

void SetShown(const Ref<Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace ostras
