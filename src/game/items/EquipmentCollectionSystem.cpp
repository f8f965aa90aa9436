/*
 * Derives the completed collection sets from the equipment inventory and keeps them as a set of
 * ids and six summed totals. The table of sets is built once, on first use. A start-up routine
 * waits for the inventory, subscribes to its changes and recomputes a frame later; each change
 * after that recomputes again. Only when a set's state differs from the stored one are the totals
 * rebuilt, the hero refreshed and the process-wide event raised, in that order, so that listeners
 * read totals that are already new.
 */
#include "game/items/EquipmentCollectionSystem.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/hero/PlayerController.h"
#include "game/items/InventoryManager.h"
#include "rules/items/EquipmentTables.h"

namespace ostras {
namespace {

using CollectionSet = EquipmentCollectionSystem::CollectionSet;
using BonusStat = EquipmentCollectionSystem::BonusStat;
using Piece = EquipmentCollectionSystem::Piece;

/// Each slot's set raises the stat of the slot's main stat.
constexpr std::array<BonusStat, EQUIP_SLOT_COUNT> STAT_OF_SLOT{BonusStat::Attack,   BonusStat::HP,
                                                               BonusStat::Defense,  BonusStat::MagicResist,
                                                               BonusStat::ArmorPen, BonusStat::MagicPen};

std::vector<CollectionSet> BuildSets() {
    // The weapon sets ask for every weapon but a Divine scythe, which is never made.
    const std::vector<Piece> weaponPieces{{WeaponAffinity::Godslayer, WeaponType::Sword},
                                          {WeaponAffinity::Godslayer, WeaponType::Staff},
                                          {WeaponAffinity::Godslayer, WeaponType::Scythe},
                                          {WeaponAffinity::Divine, WeaponType::Sword},
                                          {WeaponAffinity::Divine, WeaponType::Staff}};
    // Off the weapon slot a piece is always a Sword, so these two variants differ by affinity
    // alone.
    const std::vector<Piece> otherPieces{{WeaponAffinity::Divine, WeaponType::Sword},
                                         {WeaponAffinity::Godslayer, WeaponType::Sword}};
    std::vector<CollectionSet> sets;
    // Grades are numbered tier by tier with LEVELS to a tier, so the lower bound is the first SS
    // grade. Eight grades by six slots give the 48 sets.
    for (int index = EquipGrade::MAX_INDEX; index >= static_cast<int>(EquipTier::SS) * EquipGrade::LEVELS; --index) {
        const EquipGrade grade = EquipGrade::FromIndex(index);
        const bool sss = grade.tier == EquipTier::SSS;
        for (int s = 0; s < EQUIP_SLOT_COUNT; ++s) {
            const auto slot = static_cast<EquipSlot>(s);
            // Weapon and helmet sets give twice what the others do: 4% against 2% at SSS, and 2%
            // against 1% at SS. With four grades in each tier, all attack sets together add 4 x 4%
            // + 4 x 2% = 24%, and all defense sets 12%.
            const bool major = slot == EquipSlot::Weapon || slot == EquipSlot::Helmet;
            std::string id = grade.Name() + "_" + std::string(EnumName(slot));
            // Lowers ASCII letters only, so "SSS4_Weapon" becomes "sss4_weapon". The id is the key
            // under which a completed set is remembered, so it must stay unique to the grade and
            // slot.
            std::ranges::transform(id, id.begin(),
                                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
            sets.push_back({.id = std::move(id),
                            .slot = slot,
                            .grade = grade,
                            .reforgeTarget = sss ? 50 : 40,
                            .stat = STAT_OF_SLOT[static_cast<size_t>(s)],
                            .bonus = major ? (sss ? 0.04f : 0.02f) : (sss ? 0.02f : 0.01f),
                            .pieces = slot == EquipSlot::Weapon ? weaponPieces : otherPieces});
        }
    }
    return sets;
}

struct CollectionChangedEvent {
    Event<> changed;
    bool resetAtShutdown = false;
};

// The static object outlives an engine shutdown, so the shutdown handler drops the listeners
// itself. It also clears the flag, so that the next use registers a handler again.
CollectionChangedEvent& TheCollectionEvents() {
    static CollectionChangedEvent events;
    if (!events.resetAtShutdown) {
        events.resetAtShutdown = true;
        Engine::AtShutdown([] {
            events.changed.Clear();
            events.resetAtShutdown = false;
        });
    }
    return events;
}

} // namespace

std::string EquipmentCollectionSystem::CollectionSet::BonusDisplay() const {
    return fmt::format("{} +{}%", StatName(stat), format::Number(bonus * 100.0f, "0.#"));
}

Event<>& EquipmentCollectionSystem::OnCollectionChanged() {
    return TheCollectionEvents().changed;
}

const std::vector<CollectionSet>& EquipmentCollectionSystem::Sets() {
    // Never changed after the first call, so a pointer or reference to a set stays valid while the
    // program runs.
    static const std::vector<CollectionSet> sets = BuildSets();
    return sets;
}

std::string_view EquipmentCollectionSystem::StatName(BonusStat stat) {
    switch (stat) {
        case BonusStat::Attack: return "Attack";
        case BonusStat::HP: return "HP";
        case BonusStat::Defense: return "Defense";
        case BonusStat::MagicResist: return "Magic Resist";
        case BonusStat::ArmorPen: return "Armor Pen";
        case BonusStat::MagicPen: return "Magic Pen";
    }
    return "";
}

bool EquipmentCollectionSystem::IsPieceUnlocked(const CollectionSet& set, const Piece& piece) {
    auto inventory = InventoryManager::Instance;
    if (!inventory) return false;
    const std::shared_ptr<EquipStack> stack =
        inventory->GetStack(set.slot, set.grade, piece.affinity, piece.weaponType);
    // A level above the target counts too: for an SS set, 39 fails while 40 and 45 pass. A stack
    // that is present but not discovered does not count, whatever its level.
    return stack && stack->discovered && stack->enhanceLevel >= set.reforgeTarget;
}

bool EquipmentCollectionSystem::IsUnlocked(const CollectionSet* set) const {
    // A null set counts as not unlocked.
    return set && _completed.contains(set->id);
}

float EquipmentCollectionSystem::Total(BonusStat stat) const {
    // The enum's value is the index into the totals. A value outside the six gives 0, a negative
    // one as well, since the cast turns it into a huge index.
    const auto index = static_cast<size_t>(stat);
    return index < _totals.size() ? _totals[index] : 0.0f;
}

void EquipmentCollectionSystem::OnCreate() {
    // A second instance destroys its owner and leaves the first registered. It may still receive
    // OnStart and OnDestroy, which therefore check that they run on the registered one before
    // connecting or resetting Instance.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
}

void EquipmentCollectionSystem::OnStart() {
    if (Instance.Get() == this) StartRoutine(ConnectRoutine());
}

void EquipmentCollectionSystem::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
    // The inventory is set only once the routine has connected, so a component destroyed earlier
    // has nothing to unsubscribe.
    if (auto inventory = _inventory) inventory->OnInventoryChanged.Unsubscribe(_subscription);
}

Routine EquipmentCollectionSystem::ConnectRoutine() {
    while (!InventoryManager::Instance) co_await WaitFrame();
    _inventory = InventoryManager::Instance;
    // Subscribed before the one-frame wait, so a change during that frame is not missed.
    _subscription = _inventory->OnInventoryChanged.Subscribe(this, [this] { Recompute(); });
    co_await WaitFrame();
    Recompute();
}

void EquipmentCollectionSystem::Recompute() {
    bool changed = false;
    for (const CollectionSet& set : Sets()) {
        const bool complete =
            std::ranges::all_of(set.pieces, [&set](const Piece& piece) { return IsPieceUnlocked(set, piece); });
        // Skips a set whose state matches the stored one; what remains was either just completed
        // or just broken.
        if (complete == _completed.contains(set.id)) continue;
        if (complete) {
            _completed.insert(set.id);
        } else {
            _completed.erase(set.id);
        }
        changed = true;
    }
    // An inventory change that completes or breaks no set ends here, with no stat refresh and no
    // event.
    if (!changed) return;

    // Summed from zero rather than adjusted by the difference, so float rounding cannot pile up
    // over many changes and a broken set leaves nothing behind.
    _totals.fill(0.0f);
    for (const CollectionSet& set : Sets())
        if (_completed.contains(set.id)) _totals[static_cast<size_t>(set.stat)] += set.bonus;
    const auto pct = [this](BonusStat stat) { return format::Number(Total(stat) * 100.0f, "0.#"); };
    log::Info("[Collection] {}/{} sets — ATK +{}% HP +{}% DEF +{}% MRES +{}% APen +{}% MPen +{}%", _completed.size(),
              Sets().size(), pct(BonusStat::Attack), pct(BonusStat::HP), pct(BonusStat::Defense),
              pct(BonusStat::MagicResist), pct(BonusStat::ArmorPen), pct(BonusStat::MagicPen));

    // The hero recomposes before the event goes out, so a listener that reads its stats sees the
    // new bonuses. Without a hero the event is still raised.
    if (auto hero = PlayerController::Instance) hero->RefreshBonusStats();
    OnCollectionChanged().Raise();
}

} // namespace ostras
