/*
 * Sets up an equipment inventory, a backdrop with one button, and the collection window. Own fills
 * the inventory before the window is built, and the opener component, once started, turns the
 * button's click into a call on the collection panel.
 */
#include "tools/playtest/CollectionCheck.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/items/CollectionPanelUI.h"
#include "game/items/EquipmentCollectionSystem.h"
#include "game/items/EquipmentVisualConfig.h"
#include "game/items/InventoryManager.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/items/CollectionPanel.h"

namespace ostras::playtest {
namespace {

using namespace kit;

/// Every variant of the set, at that reforge level.
void Own(InventoryManager& inventory, std::string_view id, int level, size_t pieces = 99) {
    for (const auto& set : EquipmentCollectionSystem::Sets()) {
        if (set.id != id) continue;
        // `pieces` caps how many are added, from the front of the set: 1 gives its first piece
        // only, while the default of 99 takes in any set up to that size.
        for (size_t i = 0; i < set.pieces.size() && i < pieces; ++i) {
            const auto& piece = set.pieces[i];
            inventory.AddItem(set.slot, set.grade, 1, piece.affinity, piece.weaponType);
            // The lookup uses the same four keys as the line above, which has to run first so that
            // there is a stack to find.
            inventory.GetStack(set.slot, set.grade, piece.affinity, piece.weaponType)->enhanceLevel = level;
        }
    }
}

/// Opens the window from the backdrop's button.
class CollectionOpener : public Component {
public:
    Ref<ostras::Button> open;

private:
    void OnStart() override {
        if (open)
            open->OnClick.Subscribe(this, [] {
                // Instance is read at the click and not at the subscription, because the panel is
                // created after this opener.
                if (auto panel = CollectionPanelUI::Instance) panel->Open();
            });
    }
};

} // namespace

void BuildCollectionCheck() {
    Object& gear = Object::Create("Gear");
    auto& inventory = gear.Add<InventoryManager>();
    gear.Add<EquipmentCollectionSystem>();
    gear.Add<EquipmentVisualConfig>();
    Own(inventory, "sss4_weapon", 50);
    Own(inventory, "ss1_ring", 40);
    Own(inventory, "sss4_helmet", 50, 1);

    Ref<Object> backdrop;
    Ref<ostras::Button> open;
    Layer(backdrop, theme::LAYER_SCREEN, Surface(theme::BACKDROP),
          PrimaryButton(open, "Collection", "bookshelf").Width(30 * theme::GRID).Place({0.5f, 0.5f}, {240.0f, 48.0f}))
        .Named("Collection check");
    backdrop->Add<CollectionOpener>().open = open;

    Object& holder = Object::Create("Collection panel");
    screens::BuildCollectionPanel(holder.Add<CollectionPanelUI>());
}

} // namespace ostras::playtest
