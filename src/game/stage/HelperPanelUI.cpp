/*
 * Connects each shortcut button that is set to a handler going through Navigate, which hides the
 * hub and then runs the opener it was given. The skill, shrine, inventory and soul stone panels
 * are reached through references held here, while the hero panel and the shop are looked up at the
 * moment of the press. A target that is missing is skipped quietly, with the hub already hidden if
 * closeOnNavigate holds.
 */
#include "game/stage/HelperPanelUI.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/items/InventoryPanelUI.h"
#include "game/progression/CharacterPanelUI.h"
#include "game/progression/DivineSoulStoneUI.h"
#include "game/progression/ShrinePanelUI.h"
#include "game/shop/ShopPanelUI.h"
#include "game/skills/SkillPanelUI.h"

namespace ostras {

void HelperPanelUI::OnStart() {
    // Starts the hub hidden, whatever state its panel object was left in.
    ClosePanel();
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { ClosePanel(); });
    if (skillButton)
        skillButton->OnClick.Subscribe(this, [this] {
            Navigate([this] {
                if (skillPanel) skillPanel->OpenPanel();
            });
        });
    if (characterButton)
        characterButton->OnClick.Subscribe(this, [this] {
            Navigate([] {
                if (CharacterPanelUI* hero = CharacterPanelUI::Instance.Get()) hero->OpenPanel();
            });
        });
    WireHeroTab(attributeButton, &HelperPanelUI::attributeTab);
    WireHeroTab(awakeningButton, &HelperPanelUI::awakeningTab);
    WireHeroTab(equipmentOptionsButton, &HelperPanelUI::equipmentOptionsTab);
    WireHeroTab(divineRelicsButton, &HelperPanelUI::divineRelicsTab);
    if (shrineButton)
        shrineButton->OnClick.Subscribe(this, [this] {
            Navigate([this] {
                if (shrinePanel) shrinePanel->OpenPanel();
            });
        });
    if (inventoryButton)
        inventoryButton->OnClick.Subscribe(this, [this] {
            Navigate([this] {
                if (inventoryPanel) inventoryPanel->OpenPanel();
            });
        });
    if (soulStoneButton)
        soulStoneButton->OnClick.Subscribe(this, [this] {
            Navigate([this] {
                if (soulStonePanel) soulStonePanel->OpenPanel();
            });
        });
    if (equipmentGachaButton)
        equipmentGachaButton->OnClick.Subscribe(this, [this] {
            Navigate([] {
                if (ShopPanelUI* shop = World::FindFirst<ShopPanelUI>(true)) shop->OpenAtGachaTab();
            });
        });
}

void HelperPanelUI::WireHeroTab(const Ref<Button>& button, int HelperPanelUI::* tab) {
    if (!button) return;
    // The tab is read when pressed, so that a change to it after the start still counts.
    button->OnClick.Subscribe(this, [this, tab] {
        // The index is copied out of the member before Navigate runs, so the opener carries a
        // plain number: with awakeningTab at 2, the awakening button ends in OpenAtTab(2).
        Navigate([index = this->*tab] {
            if (CharacterPanelUI* hero = CharacterPanelUI::Instance.Get()) hero->OpenAtTab(index);
        });
    });
}

void HelperPanelUI::OpenPanel() {
    if (panel) panel->SetActive(true);
}

void HelperPanelUI::ClosePanel() {
    if (panel) panel->SetActive(false);
}

void HelperPanelUI::TogglePanel() {
    if (!panel) return;
    if (IsOpen()) {
        ClosePanel();
    } else {
        OpenPanel();
    }
}

void HelperPanelUI::Navigate(const std::function<void()>& open) {
    if (closeOnNavigate) ClosePanel();
    // An empty function is accepted; the call then does no more than hide the hub.
    if (open) open();
}

// Asks the panel object itself instead of keeping a flag, so a panel switched by other code is
// still reported rightly. False without a panel.
bool HelperPanelUI::IsOpen() const {
    return panel && panel->ActiveSelf();
}

} // namespace ostras
