#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/Component.h"
#include "game/frame/IndexedStaticList.h"

/// The ordered update dispatcher. An object that must run at a precise point of the frame (the weapon's swing trail,
/// after every pose is final) implements one of the seven one-call interfaces below and registers with the
/// dispatcher; it is then called from that list every frame, in slot order, until it unregisters.
///
/// The dispatcher's object carries three components: `TessrinUpdaterPre` runs first of all (it refreshes
/// `TessrinTime`, then the pre lists), the dispatcher runs the normal, late and fixed lists in its own steps, and
/// `TessrinUpdaterPost` runs the post lists after every ordinary component. Adding the dispatcher adds the other two.
///
/// A removal is only booked, and takes effect when its list next starts a run, so an object may unregister itself
/// from inside its own call; one added during a run is first called by the next. Each list has a fixed number of
/// slots, made at the dispatcher's first enable: a full list refuses newcomers without a word, and a list with no
/// slots is never made or run. Registrations hold weak references, so an object destroyed while registered is
/// passed over, and its slot freed at the next run; when the dispatcher itself is gone, registering does nothing.
namespace ostras {

class IPreUpdatable {
public:
    virtual void OnPreUpdate() = 0;

protected:
    ~IPreUpdatable() = default;
};

class IUpdatable {
public:
    virtual void OnUpdate() = 0;

protected:
    ~IUpdatable() = default;
};

class IPostUpdatable {
public:
    virtual void OnPostUpdate() = 0;

protected:
    ~IPostUpdatable() = default;
};

class IPreLateUpdatable {
public:
    virtual void OnPreLateUpdate() = 0;

protected:
    ~IPreLateUpdatable() = default;
};

class ILateUpdatable {
public:
    virtual void OnLateUpdate() = 0;

protected:
    ~ILateUpdatable() = default;
};

class IPostLateUpdatable {
public:
    virtual void OnPostLateUpdate() = 0;

protected:
    ~IPostLateUpdatable() = default;
};

class IFixedUpdatable {
public:
    virtual void OnFixedUpdate() = 0;

protected:
    ~IFixedUpdatable() = default;
};

/// Hashes a weak reference by the id of what it was made from, which never changes and is never reused.
struct RefIdHash {
    template <class T>
    size_t operator()(const Ref<T>& ref) const {
        return static_cast<size_t>(ref.Id());
    }
};

class TessrinUpdater : public Component {
public:
    template <class T>
    using List = IndexedStaticList<Ref<T>, RefIdHash>;

    // Slots of each list, read at the first enable; 0 or less makes no list.
    int preUpdateSlots = 100;
    int normalUpdateSlots = 1000;
    int postUpdateSlots = 100;
    int preLateUpdateSlots = 30;
    int lateUpdateSlots = 400;
    int postLateUpdateSlots = 30;
    int fixedUpdateSlots = 10;

    /// The dispatcher whose first enable came last; every registration goes to it.
    static inline Ref<TessrinUpdater> Instance;

    // While a switch is off its list is not run; registering and booking still change it.
    static inline bool PreUpdates = true;
    static inline bool Updates = true;
    static inline bool PostUpdates = true;
    static inline bool PreLateUpdates = true;
    static inline bool LateUpdates = true;
    static inline bool PostLateUpdates = true;
    static inline bool FixedUpdates = true;

    /// True from a dispatcher's first enable until it is destroyed.
    static bool Online() { return _online; }

    // Registration. Each add leaves an object that is already registered where it is; each remove only books it.
    static void AddPre(Ref<IPreUpdatable> updatable);
    static void RemovePre(Ref<IPreUpdatable> updatable);
    static void Add(Ref<IUpdatable> updatable);
    static void Remove(Ref<IUpdatable> updatable);
    static void AddPost(Ref<IPostUpdatable> updatable);
    static void RemovePost(Ref<IPostUpdatable> updatable);
    static void AddPreLate(Ref<IPreLateUpdatable> updatable);
    static void RemovePreLate(Ref<IPreLateUpdatable> updatable);
    static void AddLate(Ref<ILateUpdatable> updatable);
    static void RemoveLate(Ref<ILateUpdatable> updatable);
    /// Adds the object unless it is registered already.
    static void TryAddLate(Ref<ILateUpdatable> updatable);
    /// Books the removal only when the object is registered.
    static void TryRemoveLate(Ref<ILateUpdatable> updatable);
    static void AddPostLate(Ref<IPostLateUpdatable> updatable);
    static void RemovePostLate(Ref<IPostLateUpdatable> updatable);
    static void AddFixed(Ref<IFixedUpdatable> updatable);
    static void RemoveFixed(Ref<IFixedUpdatable> updatable);

    /// Apply the booked removals of a list now; never from inside a run of that same list. The pre and post update
    /// lists have none: their bookings wait for their next run.
    static void Clear();
    static void ClearPreLate();
    static void ClearLate();
    static void ClearPostLate();
    static void ClearFixed();

    /// A list as it stands, or null when it has no slots or the dispatcher is not enabled yet.
    const List<IPreUpdatable>* PreList() const { return Made(_pre); }
    const List<IUpdatable>* NormalList() const { return Made(_normal); }
    const List<IPostUpdatable>* PostList() const { return Made(_post); }
    const List<IPreLateUpdatable>* PreLateList() const { return Made(_preLate); }
    const List<ILateUpdatable>* LateList() const { return Made(_late); }
    const List<IPostLateUpdatable>* PostLateList() const { return Made(_postLate); }
    const List<IFixedUpdatable>* FixedList() const { return Made(_fixed); }

    // The steps that the three components run, on the instance.
    static void processUpdatePre();
    static void processUpdatePost();
    static void processLateUpdatePre();
    static void processLateUpdatePost();

private:
    friend class TessrinUpdaterPre;
    friend class TessrinUpdaterPost;

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    void executePreList();
    void executeList();
    void executePostList();
    void executePreLateList();
    void executeLateList();
    void executePostLateList();
    void executeFixedList();

    template <class T>
    static const List<T>* Made(const std::optional<List<T>>& list) {
        return list ? &*list : nullptr;
    }

    bool _initialized = false;
    std::optional<List<IPreUpdatable>> _pre;
    std::optional<List<IUpdatable>> _normal;
    std::optional<List<IPostUpdatable>> _post;
    std::optional<List<IPreLateUpdatable>> _preLate;
    std::optional<List<ILateUpdatable>> _late;
    std::optional<List<IPostLateUpdatable>> _postLate;
    std::optional<List<IFixedUpdatable>> _fixed;

    static inline bool _online = false;
};

/// Runs the dispatcher's pre lists ahead of every ordinary component, after refreshing the frame's times.
class TessrinUpdaterPre : public Component {
public:
    static constexpr int EXECUTION_ORDER = -1000;

private:
    int ExecutionOrder() const override { return EXECUTION_ORDER; }
    void Update() override;
    void LateUpdate() override;
};

/// Runs the dispatcher's post lists after every component of a lower order.
class TessrinUpdaterPost : public Component {
public:
    static constexpr int EXECUTION_ORDER = 97;

private:
    int ExecutionOrder() const override { return EXECUTION_ORDER; }
    void Update() override;
    void LateUpdate() override;
};

} // namespace ostras
