/*
 * Loads the skin definitions and keeps the skins' effects in step with the item stock and the worn
 * id. Load fills a process-wide shelf, Assemble builds the effect children and the system from it,
 * and OnCreate indexes the effects by item id. From then on stock changes, Equip, Unequip and a
 * restored save lead to ApplyAll, which switches the effects and raises OnSkinStateChanged. Load
 * has to run before Assemble, and stock changes are ignored until FromSaveData has been called.
 */
#include "game/progression/SkinSystem.h"

#include <algorithm>
#include <tuple>

#include "base/Log.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "game/frame/SaveSystem.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemManager.h"
#include "game/progression/SkinGodForm.h"

namespace ostras {
namespace {

struct SkinShelf {
    std::vector<SkinDefinitionRef> skins;
    bool resetAtShutdown = false;
};

SkinShelf& ShippedSkins() {
    static SkinShelf shelf;
    // The hook clears its own flag when it runs, so the first use after a shutdown registers a new
    // one.
    if (!shelf.resetAtShutdown) {
        shelf.resetAtShutdown = true;
        Engine::AtShutdown([] {
            shelf.skins.clear();
            shelf.resetAtShutdown = false;
        });
    }
    return shelf;
}

struct SkinListeners {
    Event<> event;
    bool clearAtShutdown = false;
};

} // namespace

std::string SkinDefinition::Icon() const {
    const ItemSO* item = nullptr;
    // The shipped database is asked only when there is no item manager, not when the manager lacks
    // the item.
    if (const ItemManager* items = ItemManager::Instance.Get()) {
        item = items->GetItem(itemId);
    } else if (auto shipped = ItemDatabase::Shipped()) {
        item = shipped->Get(itemId);
    }
    return item ? item->icon : std::string();
}

Result<int> SkinCatalogue::Load(const std::filesystem::path& content) {
    // Collected aside and moved to the shelf only at the end, so a file that fails leaves the
    // earlier skins in place.
    std::vector<SkinDefinitionRef> skins;
    for (const std::filesystem::path& relative : Content::JsonFiles(content, "skins")) {
        Result<SkinCatalogue> file = Content::ReadJson<SkinCatalogue>(content, relative);
        if (!file) return Failure{std::move(file.error)};
        for (SkinDefinition& skin : file->skins) {
            // An empty effect passes: such a skin can be listed and worn without a behaviour.
            if (!skin.effect.empty() && skin.effect != SkinSystem::GOD_FORM_EFFECT)
                return Failure{Content::Name(relative) + ": skin '" + skin.itemId + "' has the unknown effect '" +
                               skin.effect + "'"};
            skins.push_back(std::make_shared<const SkinDefinition>(std::move(skin)));
        }
    }
    ShippedSkins().skins = std::move(skins);
    return static_cast<int>(ShippedSkins().skins.size());
}

const std::vector<SkinDefinitionRef>& SkinCatalogue::Shipped() {
    return ShippedSkins().skins;
}

Event<>& SkinSystem::OnSkinStateChanged() {
    static SkinListeners listeners;
    if (!listeners.clearAtShutdown) {
        listeners.clearAtShutdown = true;
        Engine::AtShutdown([] {
            listeners.event.Clear();
            listeners.clearAtShutdown = false;
        });
    }
    return listeners.event;
}

SkinSystem& SkinSystem::Assemble(Object& holder) {
    for (const SkinDefinitionRef& skin : SkinCatalogue::Shipped()) {
        if (skin->effect != GOD_FORM_EFFECT) continue;
        // Placed under `holder` because OnCreate gathers the behaviours from there.
        Object& effect = Object::Create(skin->displayName + " skin", &holder);
        SkinGodForm& godForm = effect.Add<SkinGodForm>();
        godForm.definition = skin;
        godForm.durationBonusSeconds = skin->durationBonusSeconds;
    }
    SkinSystem& system = holder.Add<SkinSystem>();
    system.catalogue = SkinCatalogue::Shipped();
    return system;
}

void SkinSystem::OnCreate() {
    // A second system destroys its whole object, effect children included, and returns before it
    // touches Instance or the index.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    if (behaviours.empty())
        for (SkinBehaviour* behaviour : Owner().GetAllInChildren<SkinBehaviour>(true))
            behaviours.emplace_back(behaviour);
    // Behaviours without a definition stay out of the index; of two with the same item id, the
    // later one is kept.
    for (const Ref<SkinBehaviour>& behaviour : behaviours)
        if (behaviour && behaviour->definition) _byId[behaviour->definition->itemId] = behaviour;
    CheckWiring();
}

void SkinSystem::OnStart() {
    StartRoutine(SubscribeRoutine());
}

void SkinSystem::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
    if (ItemManager* items = ItemManager::Instance.Get()) items->OnInventoryChanged.UnsubscribeAll(*this);
}

// Waits frame by frame until an item manager exists, then subscribes. Stock changes are let pass
// until a save has been handed over, because the worn id is not known before.
Routine SkinSystem::SubscribeRoutine() {
    while (!ItemManager::Instance) co_await WaitFrame();
    ItemManager::Instance->OnInventoryChanged.Subscribe(this, [this] {
        if (_ready) ApplyAll();
    });
}

// Only logs and repairs nothing. It goes from the behaviours to the catalogue and then from the
// catalogue to the index, so a gap on either side shows up.
void SkinSystem::CheckWiring() const {
    for (const Ref<SkinBehaviour>& behaviour : behaviours) {
        if (!behaviour) continue;
        if (!behaviour->definition) {
            log::Error("[Skin] {} on '{}' has no SkinDefinition assigned — it will never run.", behaviour->ClassName(),
                       behaviour->Owner().name);
            continue;
        }
        const std::string& id = behaviour->definition->itemId;
        // Compared by pointer below, so two definitions with equal contents still count as
        // different.
        const SkinDefinitionRef listed = GetDefinition(id);
        if (!listed) {
            log::Error(
                "[Skin] '{}' has a behaviour but is not in the catalogue — it will never appear in the Skin tab.", id);
        } else if (listed != behaviour->definition) {
            log::Error(
                "[Skin] '{}' is wired to TWO DIFFERENT SkinDefinition assets: the catalogue holds '{}' but {} "
                "holds '{}'. The Skin tab will describe one and the effect will obey the other. Assign the same "
                "asset to both.",
                id, listed->displayName, behaviour->ClassName(), behaviour->definition->displayName);
        }
    }
    for (const SkinDefinitionRef& skin : catalogue)
        if (skin && !_byId.contains(skin->itemId))
            log::Warning(
                "[Skin] '{}' is in the catalogue but has no SkinBehaviour — it will list and equip, but do "
                "nothing.",
                skin->itemId);
}

std::vector<SkinDefinitionRef> SkinSystem::GetAll() const {
    std::vector<SkinDefinitionRef> all;
    for (const SkinDefinitionRef& skin : catalogue)
        if (skin) all.push_back(skin);
    // Names compare byte by byte, so that upper case comes before lower case; the id settles a full tie.
    std::ranges::sort(all, [](const SkinDefinitionRef& a, const SkinDefinitionRef& b) {
        // A skin with sortOrder 0 named "Zeal" comes before one with sortOrder 1 named "Ash";
        // names count only between equal orders.
        return std::tie(a->sortOrder, a->displayName, a->itemId) < std::tie(b->sortOrder, b->displayName, b->itemId);
    });
    return all;
}

SkinDefinitionRef SkinSystem::GetDefinition(std::string_view itemId) const {
    if (itemId.empty()) return nullptr;
    for (const SkinDefinitionRef& skin : catalogue)
        if (skin && skin->itemId == itemId) return skin;
    return nullptr;
}

bool SkinSystem::IsOwned(std::string_view itemId) const {
    const ItemManager* items = ItemManager::Instance.Get();
    // Without an item manager nothing counts as owned.
    return !itemId.empty() && items && items->GetQuantity(itemId) > 0;
}

bool SkinSystem::IsPassiveActive(const SkinDefinition* definition) const {
    if (!definition || !IsOwned(definition->itemId)) return false;
    // Ownership is settled above. With passiveRequiresEquip false, an owned skin's passive works
    // even while another skin is worn.
    return definition->passiveRequiresEquip ? IsEquipped(definition->itemId) : true;
}

SkinBehaviour* SkinSystem::Behaviour(std::string_view itemId) const {
    auto found = _byId.find(itemId);
    return found == _byId.end() ? nullptr : found->second.Get();
}

// Goes through the whole catalogue instead of tracking what changed, so a behaviour must bear
// repeated calls with the same state. A worn skin whose item leaves the stock keeps its id in
// _equippedId but fails the ownership test: its look comes off here, and goes on again in a later
// pass if the item returns.
void SkinSystem::ApplyAll() {
    for (const SkinDefinitionRef& skin : catalogue) {
        if (!skin) continue;
        SkinBehaviour* behaviour = Behaviour(skin->itemId);
        if (!behaviour) continue;
        if (!IsEquipped(skin->itemId) || !IsOwned(skin->itemId)) behaviour->OnUnequip();
        // Where catalogue and behaviour hold different definitions, the behaviour's own decides
        // about the passive.
        const SkinDefinition* own = behaviour->definition ? behaviour->definition.get() : skin.get();
        behaviour->ApplyPassive(IsPassiveActive(own));
    }
    // The worn skin goes on last, so that its look ends on top.
    if (!_equippedId.empty() && IsOwned(_equippedId))
        if (SkinBehaviour* worn = Behaviour(_equippedId)) worn->OnEquip();
    OnSkinStateChanged().Raise();
}

bool SkinSystem::Equip(std::string_view itemId) {
    // Ownership is tested first, so a worn skin whose item is gone gives false, not true.
    if (!IsOwned(itemId)) return false;
    if (IsEquipped(itemId)) return true;
    _equippedId = std::string(itemId);
    ApplyAll();
    if (SaveSystem* save = SaveSystem::Instance.Get()) save->SaveAndSync();
    return true;
}

void SkinSystem::Unequip() {
    // With nothing worn there is no pass, no event and no save.
    if (_equippedId.empty()) return;
    _equippedId.clear();
    ApplyAll();
    if (SaveSystem* save = SaveSystem::Instance.Get()) save->SaveAndSync();
}

// Calls OnEquip alone: passives, the other skins and the state event are left as they are.
void SkinSystem::ReapplyVisuals() {
    if (_equippedId.empty() || !IsOwned(_equippedId)) return;
    if (SkinBehaviour* worn = Behaviour(_equippedId)) worn->OnEquip();
}

void SkinSystem::FromSaveData(std::string_view equippedSkinId) {
    _equippedId = std::string(equippedSkinId);
    // Set at once although the apply waits two frames: a stock change in between may already run
    // ApplyAll, and the delayed pass then repeats it.
    _ready = true;
    if (IsActiveAndEnabled()) StartRoutine(DelayedApplyRoutine());
}

Routine SkinSystem::DelayedApplyRoutine() {
    // The rest of the scene restores in these frames: the stock first of all, which says what is owned.
    co_await WaitFrame();
    co_await WaitFrame();
    ApplyAll();
}

} // namespace ostras
