/*
 * Runs the coroutines and delayed calls that components own. Start and Call take an entry from one
 * shared scheduler; a coroutine that waits records its wait there through Park, and Step resumes
 * those that are due. Finishing or stopping leads to Release, which destroys the coroutine frame,
 * while the entry's index becomes available again only at the end of a step. Whatever is stopped
 * while running is just flagged, and released once control comes back from it.
 */
#include "engine/scene/Routine.h"

#include <deque>
#include <vector>

#include "base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"

namespace ostras {
namespace detail {

/// One started routine or delayed call. Entries stay where they are, so a routine may hold on to its own while it
/// runs; a freed entry is reused only after the next step.
struct RoutineEntry {
    uint64_t id = 0; // 0 while free
    uint32_t index = 0;
    uint64_t ownerId = 0;
    // The outermost frame, which the entry owns. Destroying it also destroys nested ones, whose
    // tasks live in the frames that await them.
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::Frame;
    int64_t parkedFrame = 0;
    double until = 0;
    std::function<bool()> condition;
    std::function<void()> call; // set for a delayed call
    double interval = 0;
    bool realTime = false;
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

} // namespace detail

namespace {

using detail::RoutineEntry;
using detail::WaitKind;

struct Scheduler {
    // A deque, since adding at its end leaves references to the other entries valid; promises keep
    // raw pointers to them.
    std::deque<RoutineEntry> entries;
    std::vector<uint32_t> active; // in the order they began
    std::vector<uint32_t> free;
    // Held back because their indices are still in the active list; reused at once, an index would
    // stand there twice.
    std::vector<uint32_t> freedThisStep;
    uint64_t lastId = 0;
};

Scheduler& TheScheduler() {
    static Scheduler scheduler;
    return scheduler;
}

std::pair<uint32_t, RoutineEntry*> Allocate(const Component& owner) {
    Scheduler& scheduler = TheScheduler();
    uint32_t index;
    if (scheduler.free.empty()) {
        index = static_cast<uint32_t>(scheduler.entries.size());
        scheduler.entries.emplace_back();
    } else {
        index = scheduler.free.back();
        scheduler.free.pop_back();
    }
    RoutineEntry& entry = scheduler.entries[index];
    entry = RoutineEntry{};
    entry.id = ++scheduler.lastId;
    entry.index = index;
    entry.ownerId = owner.InstanceId();
    // Due wants a later frame, so a new call waits for the next one even with delay 0.
    entry.parkedFrame = Time::Frame();
    scheduler.active.push_back(index);
    return {index, &entry};
}

void Release(RoutineEntry& entry) {
    if (entry.id == 0) return;
    const std::coroutine_handle<> root = entry.root;
    const uint32_t index = entry.index;
    entry.id = 0;
    entry.root = {};
    entry.leaf = {};
    entry.condition = nullptr;
    std::function<void()> call = std::move(entry.call);
    entry.call = nullptr;
    TheScheduler().freedThisStep.push_back(index);
    // Last, since the routine's destructors may start or stop others.
    if (root) root.destroy();
}

void Resume(RoutineEntry& entry) {
    entry.running = true;
    entry.leaf.resume();
    entry.running = false;
    // Left until resume has returned, since a coroutine may be destroyed only while it is
    // suspended.
    if (entry.finished || entry.stopped) Release(entry);
}

bool Due(const RoutineEntry& entry) {
    // Comes before the clocks and the condition: a wait of 0 seconds parked in frame 10 is due in
    // frame 11.
    if (Time::Frame() <= entry.parkedFrame) return false;
    switch (entry.kind) {
        case WaitKind::Frame: return true;
        case WaitKind::GameTime: return Time::PreciseNow() >= entry.until;
        case WaitKind::RealTime: return Time::PreciseRealNow() >= entry.until;
        case WaitKind::Condition: return entry.condition();
    }
    return true;
}

double ClockFor(WaitKind kind) {
    return kind == WaitKind::RealTime ? Time::PreciseRealNow() : Time::PreciseNow();
}

} // namespace

namespace detail {

void Park(RoutineEntry* entry, std::coroutine_handle<> leaf, WaitRequest request) {
    if (!entry) {
        log::Error("[Routine] A routine waited without being started; it will never resume");
        return;
    }
    entry->leaf = leaf;
    entry->kind = request.kind;
    entry->parkedFrame = Time::Frame();
    entry->until = ClockFor(request.kind) + request.seconds;
    entry->condition = std::move(request.condition);
}

void Finish(RoutineEntry* entry) {
    entry->finished = true;
}

} // namespace detail

bool RoutineHandle::Running() const {
    auto& entries = TheScheduler().entries;
    // StopAll empties the list, so an old index may lie past its end; a reused entry is told apart
    // by its id.
    if (_id == 0 || _index >= entries.size()) return false;
    const RoutineEntry& entry = entries[_index];
    return entry.id == _id && !entry.stopped;
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    if (!owner.Owner().ActiveInHierarchy() || owner.Owner().IsDoomed()) {
        log::Error("[Routine] \"{}\" is inactive or destroyed and cannot start a routine", owner.Owner().name);
        return {};
    }
    auto [index, entry] = Allocate(owner);
    auto handle = routine.Release();
    // Set before the first resume, since a wait inside the routine parks itself through this
    // pointer.
    handle.promise().entry = entry;
    entry->root = handle;
    entry->leaf = handle;
    const RoutineHandle started(index, entry->id);
    Resume(*entry);
    return started;
}

RoutineHandle Routines::Call(Component& owner, double delay, double interval, bool realTime,
                             std::function<void()> call) {
    if (!owner.Owner().ActiveInHierarchy()) {
        log::Error("[Routine] \"{}\" is inactive and cannot schedule a call", owner.Owner().name);
        return {};
    }
    auto [index, entry] = Allocate(owner);
    entry->call = std::move(call);
    entry->interval = interval;
    entry->realTime = realTime;
    entry->kind = realTime ? WaitKind::RealTime : WaitKind::GameTime;
    entry->until = ClockFor(entry->kind) + delay;
    return RoutineHandle(index, entry->id);
}

void Routines::Stop(const RoutineHandle& handle) {
    if (!handle.Running()) return;
    RoutineEntry& entry = TheScheduler().entries[handle._index];
    if (entry.running)
        entry.stopped = true;
    else
        Release(entry);
}

void Routines::StopOwnedBy(const Component& owner) {
    Scheduler& scheduler = TheScheduler();
    const uint64_t ownerId = owner.InstanceId();
    // The size is read anew each time, since destructors run by Release may start more routines;
    // those are appended, and stopped here too if the owner is the same.
    for (size_t i = 0; i < scheduler.active.size(); ++i) {
        RoutineEntry& entry = scheduler.entries[scheduler.active[i]];
        if (entry.id == 0 || entry.ownerId != ownerId) continue;
        if (entry.running)
            entry.stopped = true;
        else
            Release(entry);
    }
}

int Routines::Count() {
    int count = 0;
    Scheduler& scheduler = TheScheduler();
    for (uint32_t index : scheduler.active) count += scheduler.entries[index].id != 0 ? 1 : 0;
    return count;
}

void Routines::Step() {
    Scheduler& scheduler = TheScheduler();
    // Routines started during the step ran to their first wait already; they are looked at from the next frame.
    const size_t count = scheduler.active.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = scheduler.entries[scheduler.active[i]];
        if (entry.id == 0 || entry.running || !Due(entry)) continue;
        if (!entry.call) {
            Resume(entry);
            continue;
        }
        // While marked as running, a call that stops itself is only flagged; releasing it would
        // destroy the function in the middle of its execution.
        entry.running = true;
        entry.call();
        entry.running = false;
        if (entry.stopped || entry.interval <= 0) {
            Release(entry);
        } else {
            // Added to the due time, not to the present, so the rhythm holds: due at 1.0 with
            // interval 0.5 and made at 1.03, it is next due at 1.5. After a long frame it catches
            // up by one call per frame.
            entry.until += entry.interval;
            entry.parkedFrame = Time::Frame();
        }
    }
    // Freed indices leave the active list before they join the free list, so none is in both.
    // Erasing inside the loop would shift the positions it walks.
    std::erase_if(scheduler.active, [&](uint32_t index) { return scheduler.entries[index].id == 0; });
    scheduler.free.insert(scheduler.free.end(), scheduler.freedThisStep.begin(), scheduler.freedThisStep.end());
    scheduler.freedThisStep.clear();
}

// The id counter is not reset, so handles from before cannot match entries made later.
void Routines::StopAll() {
    Scheduler& scheduler = TheScheduler();
    for (size_t i = 0; i < scheduler.active.size(); ++i) Release(scheduler.entries[scheduler.active[i]]);
    scheduler.active.clear();
    scheduler.freedThisStep.clear();
    scheduler.free.clear();
    scheduler.entries.clear();
}

} // namespace ostras
