#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/progression/SkinSystem.h"

/// The hero panel's skins tab: a cell per skin, and a preview of the one tapped with its name, picture, effect and
/// a button to wear it, take it off, or the word that it is not owned. It redraws whenever the skins change.
namespace ostras {

class Button;
class Image;
class Object;
class Text;

/// One skin's cell: its icon, and a badge while it is worn.
class SkinSlotUI : public Component {
public:
    Ref<Image> icon;
    Ref<Object> equippedBadge;
    Ref<Button> button;

    void Bind(SkinDefinitionRef definition, bool equipped, std::function<void(const SkinDefinitionRef&)> onClick);
    const SkinDefinitionRef& Definition() const { return _definition; }

private:
    SkinDefinitionRef _definition;
    std::function<void(const SkinDefinitionRef&)> _onClick;
    bool _wired = false;
};

class SkinTabUI : public Component {
public:
    /// Builds one cell under the container, with its `SkinSlotUI`, and hands it back.
    using CellTemplate = std::function<Object&(Object& container)>;

    Ref<Object> slotContainer;
    CellTemplate slotTemplate;
    Ref<Object> previewRoot;
    Ref<Image> previewImage;
    Ref<Text> skinNameText;
    Ref<Text> specialEffectText;
    Ref<Button> equipButton;
    Ref<Text> equipButtonLabel;
    Ref<Button> cancelButton;
    std::string equipText = "Equip";
    std::string unequipText = "Unequip";
    std::string notOwnedText = "Not Owned";
    std::string noEffectText = "No special effect";

    void Refresh();
    void OpenPreview(const SkinDefinitionRef& definition);
    void ClosePreview();
    const SkinDefinitionRef& PreviewSkin() const { return _previewSkin; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void DrawPreview();
    void OnEquipPressed();

    SkinDefinitionRef _previewSkin;
};

} // namespace ostras
