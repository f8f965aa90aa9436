#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

/// Everything that lives in the scene: the root objects (those of the current scene and those kept across loads),
/// the components waiting to start, the step lists and the objects waiting to die. Scenes are built by functions
/// registered under their names; loading one replaces the current scene's objects after the step that asked for it.
namespace ostras {

/// An asynchronous scene load. With activation held it stops at progress exactly 0.9.
struct SceneLoad {
    std::string scene;
    float progress = 0;
    bool allowActivation = true;
    bool done = false;
};

class World {
public:
    using SceneBuilder = std::function<void()>;

    static void RegisterScene(std::string name, SceneBuilder build);
    static bool HasScene(std::string_view name);
    /// Takes effect at the end of the frame; reloading the current scene is allowed. False for an unknown scene.
    static bool LoadScene(std::string name);
    /// Null for an unknown scene.
    static std::shared_ptr<SceneLoad> LoadSceneAsync(std::string name);
    static const std::string& CurrentScene() { return _currentScene; }
    /// The object survives scene loads, with its children. Only a root can be kept.
    static void KeepAcrossLoads(Object& object);

    static int RootCount() { return static_cast<int>(_roots.size()); }
    static Object& Root(int index) { return *_roots[index]; }
    /// A root, or a path from a root ("Canvas/Panel"), or null.
    static Object* Find(std::string_view path);
    static Object* FindWithTag(std::string_view tag);

    template <class T>
    static T* FindFirst(bool includeInactive = false) {
        for (const auto& root : _roots)
            if (T* found = root->GetInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    template <class T>
    static std::vector<T*> FindAll(bool includeInactive = false) {
        std::vector<T*> found;
        for (const auto& root : _roots) root->Collect(found, true, includeInactive);
        return found;
    }

    /// How many objects exist, doomed ones included.
    static int ObjectCount();

private:
    friend class Object;
    friend class Component;
    friend class Engine;
    friend void Destroy(Object&, double);
    friend void Destroy(Component&);

    struct Listed {
        Ref<Component> component;
        int order;
        uint64_t sequence;
    };
    struct Timed {
        Ref<Object> object;
        double at;
    };

    static Object& AddRoot(std::unique_ptr<Object> object);
    static std::unique_ptr<Object> TakeRoot(Object& object);
    /// Runs OnCreate, then OnEnable, for what just woke up, unless a scene is being built.
    static void Wake(const std::vector<Ref<Component>>& woken);
    static void Sleep(const std::vector<Ref<Component>>& stopped);
    /// Stops its routines and, when it was enabled, disables it.
    static void Retire(Component& component);

    static void StartWaiting();
    static void RunSteps(std::vector<Listed>& list, void (Component::*step)(), uint8_t bit);
    static void RunFixed();
    static void RunUpdate();
    static void RunLate();
    static void EndFrame();
    static void DestroyDoomed();
    static void DestroyNow(Object& object);
    static void FinishLoads();
    static void ApplyLoad(const std::string& scene);
    static void Broadcast(void (Component::*callback)());
    static void Clear();

    static inline std::vector<std::unique_ptr<Object>> _roots;
    static inline std::vector<std::pair<std::string, SceneBuilder>> _scenes;
    static inline std::string _currentScene;
    static inline std::string _pendingScene;
    static inline std::shared_ptr<SceneLoad> _pendingLoad;
    static inline bool _building = false;
    static inline std::vector<Ref<Component>> _waitingToStart;
    static inline std::vector<Listed> _fixed, _frame, _late, _joining;
    static inline uint64_t _sequence = 0;
    static inline std::vector<Ref<Object>> _doomedObjects;
    static inline std::vector<Ref<Component>> _doomedComponents;
    static inline std::vector<Timed> _timed;
};

} // namespace ostras
