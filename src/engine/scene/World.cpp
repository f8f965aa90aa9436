/*
 * Runs the life of the scene's objects on static lists that its functions share. Components pass
 * through Wake into _waitingToStart, and StartWaiting merges them into the step lists that
 * RunFixed, RunUpdate and RunLate walk. Scene loads are only recorded when asked for; EndFrame
 * applies them after the frame's destructions. Callbacks can create and destroy while a list is
 * being walked, so the lists hold Refs that are looked up again before use.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/scene/Time.h"

namespace ostras {

void World::RegisterScene(std::string name, SceneBuilder build) {
    for (auto& [known, builder] : _scenes)
        if (known == name) {
            builder = std::move(build);
            return;
        }
    _scenes.emplace_back(std::move(name), std::move(build));
}

bool World::HasScene(std::string_view name) {
    return std::ranges::any_of(_scenes, [name](const auto& scene) { return scene.first == name; });
}

bool World::LoadScene(std::string name) {
    if (!HasScene(name)) {
        log::Error("[Scene] No scene named \"{}\"", name);
        return false;
    }
    // The latest request wins: a waiting asynchronous load is dropped here, just as LoadSceneAsync
    // drops a waiting plain one.
    _pendingLoad.reset();
    _pendingScene = std::move(name);
    return true;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(std::string name) {
    if (!HasScene(name)) {
        log::Error("[Scene] No scene named \"{}\"", name);
        return nullptr;
    }
    _pendingScene.clear();
    _pendingLoad = std::make_shared<SceneLoad>(SceneLoad{.scene = std::move(name)});
    return _pendingLoad;
}

void World::KeepAcrossLoads(Object& object) {
    if (object.Parent()) {
        log::Error("[Scene] Only a root object can be kept across loads, not \"{}\"", object.name);
        return;
    }
    object._kept = true;
}

Object* World::Find(std::string_view path) {
    // For "Canvas/Panel" the slash is at 6, so roots named "Canvas" are asked for "Panel". Roots
    // may share a name, and a miss under one goes on to the next.
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : _roots)
        if (root->name == first) {
            if (slash == std::string_view::npos) return root.get();
            if (Object* found = root->Find(path.substr(slash + 1))) return found;
        }
    return nullptr;
}

namespace {

Object* FindTagged(Object& object, std::string_view tag) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.tag == tag) return &object;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (Object* found = FindTagged(object.Child(i), tag)) return found;
    return nullptr;
}

int CountObjects(const Object& object) {
    int count = 1;
    for (int i = 0; i < object.ChildCount(); ++i) count += CountObjects(object.Child(i));
    return count;
}

// Parents come before their children, so the first entry is the object itself; DestroyNow relies
// on that.
void CollectTree(Object& object, std::vector<Ref<Object>>& objects) {
    objects.emplace_back(&object);
    for (int i = 0; i < object.ChildCount(); ++i) CollectTree(object.Child(i), objects);
}

} // namespace

Object* World::FindWithTag(std::string_view tag) {
    for (const auto& root : _roots)
        if (Object* found = FindTagged(*root, tag)) return found;
    return nullptr;
}

int World::ObjectCount() {
    int count = 0;
    for (const auto& root : _roots) count += CountObjects(*root);
    return count;
}

Object& World::AddRoot(std::unique_ptr<Object> object) {
    _roots.push_back(std::move(object));
    return *_roots.back();
}

// The object must be in _roots, as the iterator found is used directly. Ownership passes to the
// caller; DestroyNow ignores the result, and that frees the object.
std::unique_ptr<Object> World::TakeRoot(Object& object) {
    auto at = std::ranges::find_if(_roots, [&object](const auto& root) { return root.get() == &object; });
    std::unique_ptr<Object> taken = std::move(*at);
    _roots.erase(at);
    object._kept = false;
    return taken;
}

// Two passes, so the batch's OnCreate calls come before its first OnEnable. The second pass checks
// the state again, since a callback may have destroyed or disabled a component. During a build
// nothing wakes; ApplyLoad wakes the finished scene as one batch.
void World::Wake(const std::vector<Ref<Component>>& woken) {
    if (_building) return;
    for (const auto& ref : woken)
        if (Component* component = ref.Get();
            component && !component->_created && component->_owner->ActiveInHierarchy()) {
            component->_created = true;
            component->OnCreate();
        }
    for (const auto& ref : woken) {
        Component* component = ref.Get();
        if (!component || component->_live || !component->IsActiveAndEnabled() || !component->_created) continue;
        component->_live = true;
        component->OnEnable();
        if (!component->_started) _waitingToStart.push_back(ref);
    }
}

void World::Sleep(const std::vector<Ref<Component>>& stopped) {
    for (const auto& ref : stopped)
        if (Component* component = ref.Get()) Retire(*component);
}

void World::Retire(Component& component) {
    Routines::StopOwnedBy(component);
    if (component._live) {
        // Cleared before the callback, so that retiring the component again from inside OnDisable
        // does not call OnDisable twice.
        component._live = false;
        component.OnDisable();
    }
}

void World::StartWaiting() {
    // OnStart may wake more components, which then start in this same pass.
    for (size_t i = 0; i < _waitingToStart.size(); ++i) {
        Component* component = _waitingToStart[i].Get();
        // One that is disabled by now loses its place in the queue, but its _started stays false,
        // so the Wake that enables it again queues it again.
        if (!component || component->_started || !component->IsActiveAndEnabled()) continue;
        component->_started = true;
        component->OnStart();
        // OnStart may have destroyed the component or moved the vector's elements, so the Ref is
        // read again by index.
        if (_waitingToStart[i]) _joining.push_back({_waitingToStart[i], component->ExecutionOrder(), ++_sequence});
    }
    _waitingToStart.clear();
    if (_joining.empty()) return;
    auto before = [](const Listed& a, const Listed& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    };
    // A newcomer enters all three lists, and RunSteps later drops it where its step bit is
    // missing. Lower orders run first and equal ones keep their starting sequence: with orders 0,
    // 0, 5 in a list, a new 0 goes in third, before the 5.
    for (auto* list : {&_fixed, &_frame, &_late})
        for (const Listed& joining : _joining) list->insert(std::ranges::upper_bound(*list, joining, before), joining);
    _joining.clear();
}

namespace {

template <class Listed, class Run>
void RunList(std::vector<Listed>& list, Run run) {
    // Components that start during the run join at the next one, so the count is taken now.
    const size_t count = list.size();
    bool dropped = false;
    for (size_t i = 0; i < count; ++i) {
        Component* component = list[i].component.Get();
        if (!component) {
            dropped = true;
            continue;
        }
        if (!component->IsActiveAndEnabled()) continue;
        if (!run(*component)) {
            // Only emptied here and erased after the loop, so the indexes hold while it runs.
            list[i].component.Reset();
            dropped = true;
        }
    }
    if (dropped) std::erase_if(list, [](const auto& listed) { return !listed.component; });
}

} // namespace

// A component stays in the list only if its _steps still has this bit after the call. Joining
// happens once, at its start, so one that leaves is not called from this list again.
void World::RunSteps(std::vector<Listed>& list, void (Component::*step)(), uint8_t bit) {
    StartWaiting();
    RunList(list, [step, bit](Component& component) {
        (component.*step)();
        return (component._steps & bit) != 0;
    });
}

void World::RunFixed() {
    RunSteps(_fixed, &Component::FixedUpdate, Component::FIXED);
}

void World::RunUpdate() {
    RunSteps(_frame, &Component::Update, Component::FRAME);
}

void World::RunLate() {
    RunSteps(_late, &Component::LateUpdate, Component::LATE);
}

void World::EndFrame() {
    if (!_timed.empty()) {
        const double now = Time::PreciseNow();
        std::vector<Timed> due;
        std::erase_if(_timed, [&](const Timed& timed) {
            if (!timed.object) return true;
            if (timed.at > now) return false;
            // Copied out and destroyed after the sweep, so that nothing this sets off can touch
            // _timed during the erase.
            due.push_back(timed);
            return true;
        });
        for (const Timed& timed : due)
            if (timed.object) Destroy(*timed.object);
    }
    DestroyDoomed();
    FinishLoads();
}

void World::DestroyDoomed() {
    // Callbacks may doom more, so this repeats until both lists are empty. Each round works on
    // lists moved out beforehand, which new entries cannot disturb.
    while (!_doomedObjects.empty() || !_doomedComponents.empty()) {
        std::vector<Ref<Object>> objects = std::move(_doomedObjects);
        std::vector<Ref<Component>> components = std::move(_doomedComponents);
        _doomedObjects.clear();
        _doomedComponents.clear();
        for (const auto& object : objects)
            if (object) DestroyNow(*object);
        for (const auto& ref : components) {
            Component* component = ref.Get();
            if (!component) continue;
            Retire(*component);
            if (component->_created) component->OnDestroy();
            // OnDestroy may have freed the component together with its owner, so neither may be
            // touched then.
            if (!ref) continue;
            auto& owned = component->_owner->_components;
            std::erase_if(owned, [component](const auto& held) { return held.get() == component; });
        }
    }
}

// The tree goes in stages: everything is marked doomed, the components are retired, those that
// were created get OnDestroy, and last the owning pointer is erased, which frees the tree. The
// step lists are left alone; RunList drops their empty Refs.
void World::DestroyNow(Object& object) {
    std::vector<Ref<Object>> tree;
    CollectTree(object, tree);
    std::vector<Ref<Component>> components;
    for (const auto& member : tree) {
        member->_doomed = true;
        for (const auto& component : member->_components) {
            component->_doomed = true;
            components.emplace_back(component.get());
        }
    }
    for (const auto& ref : components)
        if (Component* component = ref.Get()) Retire(*component);
    for (const auto& ref : components)
        if (Component* component = ref.Get(); component && component->_created) component->OnDestroy();
    if (!tree.front()) return;
    if (Object* parent = object._parent)
        std::erase_if(parent->_children, [&object](const auto& child) { return child.get() == &object; });
    else
        TakeRoot(object);
}

void World::FinishLoads() {
    if (_pendingLoad) {
        auto load = _pendingLoad;
        // Three calls give 0.3, 0.6 and 0.9, so a load that is not held back is applied on the
        // third. The cap matters: the float sum would land just above 0.9.
        load->progress = std::min(0.9f, load->progress + 0.3f);
        if (load->progress >= 0.9f && load->allowActivation) {
            // Cleared before ApplyLoad, so that an asynchronous load the new scene asks for is not
            // lost. A plain LoadScene made meanwhile is picked up by the block below, in this same
            // call.
            _pendingLoad.reset();
            ApplyLoad(load->scene);
            load->progress = 1.0f;
            load->done = true;
        }
    }
    if (!_pendingScene.empty()) {
        std::string scene = std::exchange(_pendingScene, {});
        ApplyLoad(scene);
    }
}

void World::ApplyLoad(const std::string& scene) {
    std::vector<Ref<Object>> leaving;
    for (const auto& root : _roots)
        if (!root->_kept) leaving.emplace_back(root.get());
    for (const auto& root : leaving)
        if (root) DestroyNow(*root);
    DestroyDoomed();

    log::Info("[Scene] Loading {}", scene);
    _currentScene = scene;
    Time::_clocks.sceneLoadedAt = Time::_clocks.now;
    const auto found = std::ranges::find_if(_scenes, [&scene](const auto& known) { return known.first == scene; });
    // A copy, because the builder may itself register scenes and so move or replace the entry
    // being run. The name must be registered; both loaders check that.
    SceneBuilder build = found->second;
    _building = true;
    build();
    _building = false;

    // Roots kept from before are gathered too; Wake passes over their components that are already
    // created and live.
    std::vector<Ref<Component>> woken;
    for (const auto& root : _roots) {
        std::vector<Component*> all;
        root->Collect(all, true, false);
        for (Component* component : all) woken.emplace_back(component);
    }
    Wake(woken);
}

void World::Broadcast(void (Component::*callback)()) {
    // Receivers are listed before the first call: one that a callback brings to life is not
    // called, and one it destroys is skipped.
    std::vector<Ref<Component>> receivers;
    for (const auto& root : _roots) {
        std::vector<Component*> all;
        root->Collect(all, true, false);
        for (Component* component : all)
            if (component->_live) receivers.emplace_back(component);
    }
    for (const auto& receiver : receivers)
        if (receiver) (receiver.Get()->*callback)();
}

// Kept roots go too. The lists are emptied last, because OnDisable and OnDestroy may still add to
// them.
void World::Clear() {
    std::vector<Ref<Object>> roots;
    for (const auto& root : _roots) roots.emplace_back(root.get());
    for (const auto& root : roots)
        if (root) DestroyNow(*root);
    DestroyDoomed();
    _roots.clear();
    _scenes.clear();
    _currentScene.clear();
    _pendingScene.clear();
    _pendingLoad.reset();
    _waitingToStart.clear();
    _fixed.clear();
    _frame.clear();
    _late.clear();
    _joining.clear();
    _timed.clear();
}

} // namespace ostras
