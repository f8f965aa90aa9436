/*
 * Shows the skins as cells with a preview of the one picked, and passes wearing and taking off to
 * SkinSystem. A cell's click leads through the callback given to Bind into OpenPreview.
 * OnEquipPressed redraws nothing itself: Equip and Unequip raise the state event, and Refresh,
 * subscribed while the tab is enabled, rebuilds the cells and an open preview.
 */
#include "game/progression/SkinTabUI.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ostras {
namespace {

bool IsBlank(std::string_view text) {
    // True for empty text as well. The unsigned char matters, since std::isspace is undefined for
    // negative values.
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

void ShowSkinImage(const Ref<Image>& image, std::string_view icon) {
    if (!image) return;
    // Hidden when there is no icon, so a picture set earlier does not stay on show.
    image->Owner().SetActive(!icon.empty());
    if (!icon.empty()) image->SetIcon(icon);
}

} // namespace

void SkinSlotUI::Bind(SkinDefinitionRef definition, bool equipped,
                      std::function<void(const SkinDefinitionRef&)> onClick) {
    _definition = std::move(definition);
    _onClick = std::move(onClick);
    ShowSkinImage(icon, _definition ? _definition->Icon() : std::string());
    if (equippedBadge) equippedBadge->SetActive(equipped);
    // Subscribed once per slot. The handler reads the members at click time, so a later Bind
    // changes skin and callback without a second subscription.
    if (button && !_wired) {
        _wired = true;
        button->OnClick.Subscribe(this, [this] {
            if (_onClick) _onClick(_definition);
        });
    }
}

void SkinTabUI::OnCreate() {
    if (equipButton) equipButton->OnClick.Subscribe(this, [this] { OnEquipPressed(); });
    if (cancelButton) cancelButton->OnClick.Subscribe(this, [this] { ClosePreview(); });
}

void SkinTabUI::OnEnable() {
    SkinSystem::OnSkinStateChanged().Subscribe(this, [this] { Refresh(); });
    // Closed before the refresh, so the tab starts without the preview of its last visit.
    ClosePreview();
    Refresh();
}

void SkinTabUI::OnDisable() {
    SkinSystem::OnSkinStateChanged().UnsubscribeAll(*this);
}

void SkinTabUI::Refresh() {
    const SkinSystem* skins = SkinSystem::Instance.Get();
    if (!skins || !slotContainer || !slotTemplate) return;
    // Counts down so that a child's removal cannot shift the indices still to come.
    for (int i = slotContainer->ChildCount() - 1; i >= 0; --i) Destroy(slotContainer->Child(i));
    for (const SkinDefinitionRef& skin : skins->GetAll()) {
        Object& cell = slotTemplate(*slotContainer);
        cell.SetActive(true);
        SkinSlotUI* slot = cell.Get<SkinSlotUI>();
        if (!slot) slot = &cell.Add<SkinSlotUI>();
        slot->Bind(skin, skins->IsEquipped(skin->itemId),
                   [this](const SkinDefinitionRef& picked) { OpenPreview(picked); });
    }
    if (_previewSkin) DrawPreview();
}

void SkinTabUI::OpenPreview(const SkinDefinitionRef& definition) {
    _previewSkin = definition;
    if (previewRoot) previewRoot->SetActive(true);
    DrawPreview();
}

void SkinTabUI::ClosePreview() {
    _previewSkin = nullptr;
    if (previewRoot) previewRoot->SetActive(false);
}

void SkinTabUI::DrawPreview() {
    if (!_previewSkin) return;
    const SkinDefinition& skin = *_previewSkin;
    if (skinNameText) skinNameText->SetText(skin.displayName);
    ShowSkinImage(previewImage, skin.previewImage);
    if (specialEffectText) specialEffectText->SetText(IsBlank(skin.specialEffect) ? noEffectText : skin.specialEffect);
    const SkinSystem* skins = SkinSystem::Instance.Get();
    const bool owned = skins && skins->IsOwned(skin.itemId);
    const bool equipped = skins && skins->IsEquipped(skin.itemId);
    // Not owned outranks equipped: a worn skin whose item is gone shows notOwnedText over a
    // disabled button.
    if (equipButtonLabel) equipButtonLabel->SetText(!owned ? notOwnedText : equipped ? unequipText : equipText);
    if (equipButton) equipButton->interactable = owned;
}

void SkinTabUI::OnEquipPressed() {
    SkinSystem* skins = SkinSystem::Instance.Get();
    if (!skins || !_previewSkin) return;
    if (skins->IsEquipped(_previewSkin->itemId)) {
        skins->Unequip();
    } else {
        skins->Equip(_previewSkin->itemId);
    }
}

} // namespace ostras
