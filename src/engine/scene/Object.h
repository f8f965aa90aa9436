#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Math.h"
#include "engine/scene/Component.h"

/// A scene object: a named node of the scene tree with a pose relative to its parent, a tag, a layer, an active flag
/// and components. Objects are made with `Object::Create` or from a template, and owned by their parent or by the
/// world; they die by `Destroy`, at the end of the frame, together with their children.
///
/// Look-ups walk the tree depth-first in child order, so they always find the same thing.
namespace ostras {

class Object final : public Tracked {
public:
    std::string name;
    std::string tag;
    int layer = 0;

    Vec3 localPosition = ZERO;
    Quat localRotation = NO_ROTATION;
    Vec3 localScale = ONE;

    /// A new active object under `parent`, or at the root of the current scene.
    static Object& Create(std::string name, Object* parent = nullptr);

    ~Object() override;

    // The pose in the world.
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 Forward() const { return Rotation() * FORWARD; }
    Vec3 Right() const { return Rotation() * RIGHT; }
    Vec3 Up() const { return Rotation() * UP; }
    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // The tree.
    Object* Parent() const { return _parent; }
    Object* Root();
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Object& Child(int index) const { return *_children[index]; }
    /// Moves this object under `parent` (null: to the root), by default keeping where it stands in the world.
    void SetParent(Object* parent, bool keepWorldPose = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Drawn over its siblings.
    void BringToFront();
    bool IsChildOf(const Object& ancestor) const;
    /// A child by path of names ("Panel/Close"), or null.
    Object* Find(std::string_view path) const;
    /// The first descendant with this name, depth-first, or null.
    Object* FindDeep(std::string_view name) const;

    // Being there.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Activating an object runs OnCreate for every component under it that never had it, then OnEnable, inside
    /// this call. Setting what is already set does nothing.
    void SetActive(bool active);
    /// Destroyed, or under something destroyed, and gone at the end of the frame.
    bool IsDoomed() const;

    // Components.
    template <class T, class... Args>
    T& Add(Args&&... arguments) {
        auto component = std::make_unique<T>(std::forward<Args>(arguments)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    template <class T>
    T* Get() const {
        for (const auto& component : _components)
            if (auto* found = dynamic_cast<T*>(component.get()); found && !component->_doomed) return found;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> found;
        Collect(found, false, false);
        return found;
    }

    /// On this object or the nearest ancestor that has one.
    template <class T>
    T* GetInParent() const {
        for (const Object* object = this; object; object = object->_parent)
            if (T* found = object->Get<T>()) return found;
        return nullptr;
    }

    /// On this object or a descendant, depth-first; inactive ones only when asked.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* found = Get<T>()) return found;
        for (const auto& child : _children)
            if (T* found = child->GetInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    /// The first descendant with this name that carries a T, depth-first, or null; one of that name without a T is
    /// passed over.
    template <class T>
    T* FindChild(std::string_view name) const {
        for (const auto& child : _children) {
            if (child->name == name)
                if (T* found = child->Get<T>()) return found;
            if (T* found = child->FindChild<T>(name)) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        Collect(found, true, includeInactive);
        return found;
    }

    int ComponentCount() const { return static_cast<int>(_components.size()); }
    Component& ComponentAt(int index) const { return *_components[index]; }

    /// Calls OnMessage on every component of this object, enabled or not. Unknown messages are dropped.
    void SendMessage(std::string_view message, const MessageArgument& argument = {});

private:
    friend class World;
    friend class Component;
    friend void Destroy(Object&, double);
    friend void Destroy(Component&);

    explicit Object(std::string name);

    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(std::vector<Ref<Component>>& woken, std::vector<Ref<Component>>& stopped);

    template <class T>
    void Collect(std::vector<T*>& found, bool deep, bool includeInactive) const {
        if (deep && !includeInactive && !_activeInHierarchy) return;
        for (const auto& component : _components)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->_doomed) found.push_back(match);
        if (!deep) return;
        for (const auto& child : _children) child->Collect(found, deep, includeInactive);
    }

    Object* _parent = nullptr;
    std::vector<std::unique_ptr<Object>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _doomed = false;
    bool _kept = false;
};

/// Ends an object (and its children) or a component at the end of this frame, or after `seconds` of game time.
/// Harmless twice; the timer belongs to the engine, so it outlives whoever set it.
void Destroy(Object& object, double seconds = 0);
void Destroy(Component& component);

/// Shows or hides an object that a panel may not have been given: an unset or destroyed one is left alone.
void SetShown(const Ref<Object>& object, bool shown);

} // namespace ostras
