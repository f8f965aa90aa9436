#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Json.h"
#include "base/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

/// Skins: how the hero looks, and sometimes a passive effect with it. A skin is an item: the player owns it while
/// the item stock holds one of its id, so whatever grants or spends items grants or takes skins. One skin at most
/// is worn, and its id is all the save keeps. Each skin's effect is a component derived from `SkinBehaviour`,
/// placed under the skin system's object, which the system switches on and off as the skin is owned and worn.
///
/// The catalogue is content/skins/*.json:
///
///     {"skins": [{"itemId": "skin_godform", "displayName": "God Form", "specialEffect": "...",
///                 "passiveRequiresEquip": true, "previewImage": "spiked-halo", "sortOrder": 0,
///                 "effect": "god_form", "durationBonusSeconds": 2}]}
namespace ostras {

/// One skin, as the designer describes it.
struct SkinDefinition {
    /// The item that grants and names the skin.
    std::string itemId = "skin_godform";
    std::string displayName = "New Skin";
    /// What it does, for the player; may be empty.
    std::string specialEffect;
    /// True: the passive works only while worn. False: whenever the skin is owned.
    bool passiveRequiresEquip = true;
    /// An icon of content/icons.txt; empty for none.
    std::string previewImage;
    int32_t sortOrder = 0;
    /// The effect class that runs it: "god_form", or empty for none.
    std::string effect;
    /// The god form's extra seconds, for the "god_form" effect.
    float durationBonusSeconds = 2.0f;

    JSON_FIELDS(itemId, displayName, specialEffect, passiveRequiresEquip, previewImage, sortOrder, effect,
                durationBonusSeconds)

    /// The item catalogue's icon of the skin's item; empty without one.
    std::string Icon() const;
};

using SkinDefinitionRef = std::shared_ptr<const SkinDefinition>;

/// The skins of the content files, in file order.
struct SkinCatalogue {
    std::vector<SkinDefinition> skins;

    JSON_FIELDS(skins)

    /// Reads every .json file of `content`/skins as the game's skins, Shipped from then on; a failure names the
    /// file and the place in it, or the effect it does not know. The number of skins read.
    static Result<int> Load(const std::filesystem::path& content);
    /// The skins that Load read, or none; the engine forgets them at shutdown.
    static const std::vector<SkinDefinitionRef>& Shipped();
};

/// The effect of one skin. A skin system switches it on and off; it does nothing by default.
class SkinBehaviour : public Component {
public:
    /// The skin it belongs to.
    SkinDefinitionRef definition;

    const SkinDefinitionRef& Definition() const { return definition; }
    /// Its class, for the wiring check's messages.
    virtual std::string_view ClassName() const { return "SkinBehaviour"; }

    /// Switches the skin's passive on or off.
    virtual void ApplyPassive(bool active) { (void)active; }
    /// Puts the skin's look on.
    virtual void OnEquip() {}
    /// Takes the skin's look off.
    virtual void OnUnequip() {}
};

class SkinSystem : public Component {
public:
    static inline Ref<SkinSystem> Instance;

    /// The effect class of "effect" in the content.
    static constexpr std::string_view GOD_FORM_EFFECT = "god_form";

    /// Puts the skin system of the shipped skins on `holder`, with each skin's effect on a child of its own.
    static SkinSystem& Assemble(Object& holder);

    /// Raised after every pass that applies the skins.
    static Event<>& OnSkinStateChanged();

    /// The skins, as the designer set them.
    std::vector<SkinDefinitionRef> catalogue;
    /// The effects; every `SkinBehaviour` under the system's object when left empty.
    std::vector<Ref<SkinBehaviour>> behaviours;

    /// The catalogue without empty entries, by `sortOrder` and then by name (ordinal); a new list.
    std::vector<SkinDefinitionRef> GetAll() const;
    /// The first catalogue entry of that id; none for an empty id.
    SkinDefinitionRef GetDefinition(std::string_view itemId) const;
    /// The stock holds one of it.
    bool IsOwned(std::string_view itemId) const;
    bool IsEquipped(std::string_view itemId) const { return !itemId.empty() && itemId == _equippedId; }
    bool IsPassiveActive(const SkinDefinition* definition) const;
    const std::string& EquippedId() const { return _equippedId; }

    /// Wears an owned skin and saves; false for one not owned, true without change for the one worn.
    bool Equip(std::string_view itemId);
    /// Takes the worn skin off and saves.
    void Unequip();
    SkinBehaviour* Behaviour(std::string_view itemId) const;
    /// Puts the worn skin's look on again, once the hero's body was rebuilt.
    void ReapplyVisuals();

    std::string ToSaveData() const { return _equippedId; }
    /// Takes the saved id as it stands and applies the skins two frames later, once the rest of the scene is
    /// restored.
    void FromSaveData(std::string_view equippedSkinId);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void ApplyAll();
    void CheckWiring() const;
    Routine SubscribeRoutine();
    Routine DelayedApplyRoutine();

    std::map<std::string, Ref<SkinBehaviour>, std::less<>> _byId;
    std::string _equippedId;
    bool _ready = false;
    bool _subscribed = false;
};

} // namespace ostras
