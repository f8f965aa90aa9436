/*
 * Builds the systems first, then the window, then the tab inside it. The saved record is not read
 * while building but in OptionRestore's OnStart, which then announces the change.
 */
#include "tools/playtest/OptionTabCheck.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/frame/LoadingPanel.h"
#include "game/frame/SaveSystem.h"
#include "game/items/EquipOptionSystem.h"
#include "game/items/EquipOptionTabUI.h"
#include "game/items/ItemManager.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/items/OptionTab.h"

namespace ostras::playtest {
namespace {

/// Restores the stock and the lines from the record once the scene is awake, as the play scene's restore does.
class OptionRestore : public Component {
public:
    Ref<ItemManager> items;
    Ref<EquipOptionSystem> options;

private:
    void OnStart() override {
        SaveSystem* saves = SaveSystem::Instance.Get();
        const PlayerSaveData* record = saves != nullptr ? saves->CurrentData() : nullptr;
        // Without a save system or a record, both systems keep the state they started with.
        if (record == nullptr) return;
        if (items) items->FromSaveData(record->itemInventoryData);
        if (options) {
            options->FromSaveData(record->equipOptions);
            // Raised after the lines are loaded, so that whoever listens reads the restored ones.
            options->OnOptionsChanged.Raise();
        }
    }
};

} // namespace

void BuildOptionTabCheck() {
    using namespace kit;
    Object& systems = Object::Create("Option systems");
    auto& restore = systems.Add<OptionRestore>();
    // Both references must be set before OnStart runs, as it skips a system it has no reference
    // to.
    restore.items = &systems.Add<ItemManager>();
    restore.options = &systems.Add<EquipOptionSystem>();
    Ref<Object> root;
    Ref<ostras::Button> close;
    Ref<Object> content;
    // Fills `content`, which the next call dereferences, so the window has to come first.
    Window(root, "Options", "rolling-dices", close, Blank("Tab").Into(content).Grow()).Named("Option window");
    screens::BuildOptionTab(*content);
    if (auto overlay = LoadingPanel::Instance) overlay->Hide();
}

} // namespace ostras::playtest
