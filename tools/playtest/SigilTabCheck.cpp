/*
 * Shows the summon tab alone in a window, filled from the script's record when there is one. The
 * two systems are created and given their saved state before the tab is built over them.
 */
#include "tools/playtest/SigilTabCheck.h"

#include "engine/scene/Object.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/SaveSystem.h"
#include "game/items/ItemManager.h"
#include "game/shop/SigilGachaSystem.h"
#include "game/shop/SigilGachaTabUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/shop/SigilTab.h"

namespace ostras::playtest {

using namespace kit;

void BuildSigilTabCheck() {
    auto& items = Object::Create("ItemManager").Add<ItemManager>();
    auto& sigil = Object::Create("SigilGachaSystem").Add<SigilGachaSystem>();
    // The stock, pins, lock and pity of the script's record, as the play scene's restore hands them over.
    if (PlayerSaveData* record = SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr) {
        items.FromSaveData(record->itemInventoryData);
        sigil.FromSaveData(record->sigilGachaData);
    }
    Object& holder = Object::Create("Panels");
    // Kept inactive until `BuildSigilTab` has filled the tab in, so that the tab isn't active
    // while half built. `Window` must come before that call, because it is what sets `area`.
    holder.SetActive(false);
    auto& tab = holder.Add<SigilGachaTabUI>();
    Ref<Object> root;
    Ref<Object> area;
    Ref<ostras::Button> close;
    Window(root, "Summon", "rolling-dices", close, Blank("SigilArea").Into(area).Grow());
    root->name = "SigilCheckWindow";
    screens::BuildSigilTab(tab, *area);
    holder.SetActive(true);
    if (auto loading = LoadingPanel::Instance) loading->Hide();
}

} // namespace ostras::playtest
