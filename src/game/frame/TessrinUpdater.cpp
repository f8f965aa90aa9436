/*
 * Calls registered objects at set points of the frame, from seven lists. Static methods add to the
 * current dispatcher's lists or book removals from them. The dispatcher's own engine callbacks run
 * the normal, late and fixed lists, while two companion components on the same object run the pre
 * and post ones. Each run goes through the Run template, which applies the booked removals before
 * it calls the items. A dispatcher creates its lists and becomes the instance when first enabled.
 */
#include "game/frame/TessrinUpdater.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/frame/TessrinTime.h"

namespace ostras {
namespace {

bool switchesResetRegistered = false;

void ResetSwitchesAtShutdown() {
    // One registration serves an engine run; the callback clears the flag so that the next run can
    // register its own.
    if (switchesResetRegistered) return;
    switchesResetRegistered = true;
    Engine::AtShutdown([] {
        switchesResetRegistered = false;
        // The switches are static and outlive any dispatcher, so one turned off would otherwise
        // stay off in the next run.
        TessrinUpdater::PreUpdates = TessrinUpdater::Updates = TessrinUpdater::PostUpdates = true;
        TessrinUpdater::PreLateUpdates = TessrinUpdater::LateUpdates = TessrinUpdater::PostLateUpdates = true;
        TessrinUpdater::FixedUpdates = true;
    });
}

template <class T>
void MakeList(std::optional<TessrinUpdater::List<T>>& list, int slots) {
    // A count of zero or less leaves the list absent, and adding, removing and running then all
    // pass over it.
    if (slots > 0) list.emplace(slots, slots);
}

template <class T>
void AddTo(std::optional<TessrinUpdater::List<T>>& list, const Ref<T>& updatable) {
    if (list && updatable) list->Add(updatable);
}

template <class T>
void BookRemoval(std::optional<TessrinUpdater::List<T>>& list, const Ref<T>& updatable) {
    // Asks only for a non-zero id, not for a live object, so that something already destroyed can
    // still be booked out.
    if (list && updatable.Id() != 0) list->BookRemove(updatable);
}

template <class T>
void ApplyBooked(std::optional<TessrinUpdater::List<T>>& list) {
    if (list) list->RemoveBooked();
}

/// Applies the bookings, then calls each item in slot order up to the count taken now: what is added during the
/// run waits for the next one. An item whose object was destroyed without leaving is passed over and booked out.
template <class T>
void Run(std::optional<TessrinUpdater::List<T>>& list, bool on, void (T::*call)()) {
    // A list that is switched off also keeps its bookings; they are applied on the first run after
    // it is switched on again.
    if (!on || !list) return;
    // Done before the length is taken, so the loop counts only what remains. A removal booked
    // during the loop waits for the next run.
    list->RemoveBooked();
    const int length = list->Length();
    for (int slot = 0; slot < length; ++slot) {
        // A copy, so it stays valid if the call adds to this list and makes it grow.
        const Ref<T> item = (*list)[slot];
        if (T* updatable = item.Get()) {
            (updatable->*call)();
        } else {
            list->BookRemove(item);
        }
    }
}

} // namespace

void TessrinUpdater::OnCreate() {
    // Companions already on the object are kept; a second pair would run the pre and post lists
    // twice.
    if (!Owner().Get<TessrinUpdaterPre>()) Owner().Add<TessrinUpdaterPre>();
    if (!Owner().Get<TessrinUpdaterPost>()) Owner().Add<TessrinUpdaterPost>();
}

void TessrinUpdater::OnEnable() {
    // Enabling again after a disable keeps the lists and everything registered in them.
    if (_initialized) return;
    _initialized = true;
    // The latest dispatcher to be enabled for the first time takes over: later adds and removals
    // go to its lists, and the companions of the earlier one fall idle.
    Instance = this;
    MakeList(_pre, preUpdateSlots);
    MakeList(_normal, normalUpdateSlots);
    MakeList(_post, postUpdateSlots);
    MakeList(_preLate, preLateUpdateSlots);
    MakeList(_late, lateUpdateSlots);
    MakeList(_postLate, postLateUpdateSlots);
    MakeList(_fixed, fixedUpdateSlots);
    _online = true;
    ResetSwitchesAtShutdown();
}

void TessrinUpdater::OnDestroy() {
    // Instance is not cleared here; once the object is gone the reference yields null and the
    // static calls do nothing.
    if (_initialized) _online = false;
}

void TessrinUpdater::FixedUpdate() {
    executeFixedList();
}

// Runs this dispatcher's own list without asking whether it is the instance, so one that has been
// replaced still serves what was added to it. The late and fixed callbacks do the same.
void TessrinUpdater::Update() {
    executeList();
}

void TessrinUpdater::LateUpdate() {
    executeLateList();
}

// With no live dispatcher, or with this list absent, the request is dropped rather than kept for
// later, so an object must register after the dispatcher is enabled. The other add methods follow
// the same rule.
void TessrinUpdater::AddPre(Ref<IPreUpdatable> updatable) {
    if (auto* updater = Instance.Get()) AddTo(updater->_pre, updatable);
}

// Only books the removal, so an item may take itself out from within its own call. The same holds
// for the other lists.
void TessrinUpdater::RemovePre(Ref<IPreUpdatable> updatable) {
    if (auto* updater = Instance.Get()) BookRemoval(updater->_pre, updatable);
}

void TessrinUpdater::Add(Ref<IUpdatable> updatable) {
    if (auto* updater = Instance.Get()) AddTo(updater->_normal, updatable);
}

void TessrinUpdater::Remove(Ref<IUpdatable> updatable) {
    if (auto* updater = Instance.Get()) BookRemoval(updater->_normal, updatable);
}

void TessrinUpdater::AddPost(Ref<IPostUpdatable> updatable) {
    if (auto* updater = Instance.Get()) AddTo(updater->_post, updatable);
}

void TessrinUpdater::RemovePost(Ref<IPostUpdatable> updatable) {
    if (auto* updater = Instance.Get()) BookRemoval(updater->_post, updatable);
}

void TessrinUpdater::AddPreLate(Ref<IPreLateUpdatable> updatable) {
    if (auto* updater = Instance.Get()) AddTo(updater->_preLate, updatable);
}

void TessrinUpdater::RemovePreLate(Ref<IPreLateUpdatable> updatable) {
    if (auto* updater = Instance.Get()) BookRemoval(updater->_preLate, updatable);
}

void TessrinUpdater::AddLate(Ref<ILateUpdatable> updatable) {
    if (auto* updater = Instance.Get()) AddTo(updater->_late, updatable);
}

void TessrinUpdater::RemoveLate(Ref<ILateUpdatable> updatable) {
    if (auto* updater = Instance.Get()) BookRemoval(updater->_late, updatable);
}

void TessrinUpdater::TryAddLate(Ref<ILateUpdatable> updatable) {
    // The list's own add already leaves a registered object alone.
    AddLate(updatable);
}

void TessrinUpdater::TryRemoveLate(Ref<ILateUpdatable> updatable) {
    auto* updater = Instance.Get();
    // Books only what is registered, so a trail can call this whether or not it ever joined the
    // list.
    if (updater && updater->_late && updater->_late->Contains(updatable)) updater->_late->BookRemove(updatable);
}

void TessrinUpdater::AddPostLate(Ref<IPostLateUpdatable> updatable) {
    if (auto* updater = Instance.Get()) AddTo(updater->_postLate, updatable);
}

void TessrinUpdater::RemovePostLate(Ref<IPostLateUpdatable> updatable) {
    if (auto* updater = Instance.Get()) BookRemoval(updater->_postLate, updatable);
}

void TessrinUpdater::AddFixed(Ref<IFixedUpdatable> updatable) {
    if (auto* updater = Instance.Get()) AddTo(updater->_fixed, updatable);
}

void TessrinUpdater::RemoveFixed(Ref<IFixedUpdatable> updatable) {
    if (auto* updater = Instance.Get()) BookRemoval(updater->_fixed, updatable);
}

// Applies the bookings at once instead of at the next run, even while the list is switched off.
// Call it outside this list's own run, because Run walks up to a length it took beforehand.
void TessrinUpdater::Clear() {
    if (auto* updater = Instance.Get()) ApplyBooked(updater->_normal);
}

void TessrinUpdater::ClearPreLate() {
    if (auto* updater = Instance.Get()) ApplyBooked(updater->_preLate);
}

void TessrinUpdater::ClearLate() {
    if (auto* updater = Instance.Get()) ApplyBooked(updater->_late);
}

void TessrinUpdater::ClearPostLate() {
    if (auto* updater = Instance.Get()) ApplyBooked(updater->_postLate);
}

void TessrinUpdater::ClearFixed() {
    if (auto* updater = Instance.Get()) ApplyBooked(updater->_fixed);
}

void TessrinUpdater::processUpdatePre() {
    // Comes before the pre list, and does not depend on its switch, so that everything run from
    // here on in the frame reads the new times.
    TessrinTime::Refresh();
    if (auto* updater = Instance.Get()) updater->executePreList();
}

void TessrinUpdater::processUpdatePost() {
    if (auto* updater = Instance.Get()) updater->executePostList();
}

void TessrinUpdater::processLateUpdatePre() {
    if (auto* updater = Instance.Get()) updater->executePreLateList();
}

void TessrinUpdater::processLateUpdatePost() {
    if (auto* updater = Instance.Get()) updater->executePostLateList();
}

// The static switch is read at each run, so a change takes effect the next time the list is due.
void TessrinUpdater::executePreList() {
    Run(_pre, PreUpdates, &IPreUpdatable::OnPreUpdate);
}

void TessrinUpdater::executeList() {
    Run(_normal, Updates, &IUpdatable::OnUpdate);
}

void TessrinUpdater::executePostList() {
    Run(_post, PostUpdates, &IPostUpdatable::OnPostUpdate);
}

void TessrinUpdater::executePreLateList() {
    Run(_preLate, PreLateUpdates, &IPreLateUpdatable::OnPreLateUpdate);
}

void TessrinUpdater::executeLateList() {
    Run(_late, LateUpdates, &ILateUpdatable::OnLateUpdate);
}

void TessrinUpdater::executePostLateList() {
    Run(_postLate, PostLateUpdates, &IPostLateUpdatable::OnPostLateUpdate);
}

void TessrinUpdater::executeFixedList() {
    Run(_fixed, FixedUpdates, &IFixedUpdatable::OnFixedUpdate);
}

namespace {

/// The companions run only beside the dispatcher that is the instance, so that a second dispatcher in the world
/// (one kept across a load, and the new scene's) does not run the pre and post lists twice in a frame.
bool BesideInstance(const Component& companion) {
    // Looks on the companion's own object; a companion with no dispatcher beside it stays idle.
    const auto* updater = companion.Owner().Get<TessrinUpdater>();
    return updater && TessrinUpdater::Instance.Get() == updater;
}

} // namespace

void TessrinUpdaterPre::Update() {
    // The check also guards the reading of the clocks, which therefore happens once a frame even
    // with two dispatchers.
    if (BesideInstance(*this)) TessrinUpdater::processUpdatePre();
}

void TessrinUpdaterPre::LateUpdate() {
    // Does not read the clocks again: late items share the times taken in this frame's Update.
    if (BesideInstance(*this)) TessrinUpdater::processLateUpdatePre();
}

void TessrinUpdaterPost::Update() {
    if (BesideInstance(*this)) TessrinUpdater::processUpdatePost();
}

void TessrinUpdaterPost::LateUpdate() {
    if (BesideInstance(*this)) TessrinUpdater::processLateUpdatePost();
}

} // namespace ostras
