/*
 * Shows the equipment collection as one row per set and one cell per piece. The panel fills its
 * rows from the system's list of sets, each row builds its cells, and each cell draws its piece
 * from the visual config and the unlock state. Opening the panel redraws it, as does a change of
 * the collection while the panel is enabled and open. Rows are kept and bound again, whereas cells
 * are rebuilt on every bind.
 */
#include "game/items/CollectionPanelUI.h"

#include "base/Format.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/items/EquipmentItem.h"
#include "game/items/EquipmentVisualConfig.h"

namespace ostras {

void CollectionItemCellUI::Bind(const EquipmentCollectionSystem::CollectionSet& set,
                                const EquipmentCollectionSystem::Piece& piece, bool unlocked) {
    _unlocked = unlocked;
    const EquipTier tier = set.grade.tier;
    const Color tierColor = EquipTierColor::Get(tier);
    auto visuals = EquipmentVisualConfig::Instance;
    // Without a config, or without a frame for this tier, the plain tier colour serves as the
    // border and, at 0.18 alpha, as the fill.
    const std::optional<TierFrame> frame = visuals ? visuals->GetTierFrame(tier) : std::nullopt;
    if (frameImage) {
        frameImage->borderColor = frame ? frame->edge : tierColor;
        frameImage->color = frame ? frame->glow : tierColor.WithAlpha(0.18f);
    }
    if (ornamentImage) {
        const bool ornament = frame && !frame->ornament.empty();
        ornamentImage->Owner().SetActive(ornament);
        if (ornament) {
            ornamentImage->SetIcon(frame->ornament);
            ornamentImage->color = frame->edge;
        }
    }
    if (iconImage) {
        const std::string icon =
            visuals ? visuals->GetItemIcon(set.slot, tier, piece.affinity, piece.weaponType) : std::string();
        // A piece without an icon hides the image's object, which is shown again once a later bind
        // finds one. A locked piece keeps its icon and is only tinted.
        iconImage->Owner().SetActive(!icon.empty());
        iconImage->SetIcon(icon);
        iconImage->color = unlocked ? WHITE : missingTint;
    }
    if (gradeText) {
        gradeText->SetText(set.grade.Name());
        gradeText->color = tierColor;
    }
    if (reforgeText) reforgeText->SetText(fmt::format("+{}", set.reforgeTarget));
}

void CollectionRowUI::Bind(const EquipmentCollectionSystem::CollectionSet& set) {
    // Named after its set, so that a row can be told from its neighbours.
    Owner().name = set.id;
    // Sets may differ in their pieces, so the old cells are destroyed before the list is cleared;
    // clearing alone would leave their objects in the row.
    for (const Ref<CollectionItemCellUI>& cell : _cells)
        if (cell) Destroy(cell->Owner());
    _cells.clear();
    if (cellContainer && cellTemplate) {
        for (const EquipmentCollectionSystem::Piece& piece : set.pieces) {
            Object& made = cellTemplate(*cellContainer);
            CollectionItemCellUI* cell = made.Get<CollectionItemCellUI>();
            // The template may build a bare object; the component is added then, so binding always
            // has a cell to work on.
            if (!cell) cell = &made.Add<CollectionItemCellUI>();
            cell->Bind(set, piece, EquipmentCollectionSystem::IsPieceUnlocked(set, piece));
            _cells.emplace_back(cell);
        }
    }
    if (titleText) titleText->SetText(set.grade.Name() + " " + std::string(EnumName(set.slot)));
    if (bonusText) bonusText->SetText(set.BonusDisplay());
    const auto collection = EquipmentCollectionSystem::Instance;
    // With no collection system the badge is hidden, as for a set not yet unlocked.
    if (activatedBadge) activatedBadge->SetActive(collection && collection->IsUnlocked(&set));
}

void CollectionPanelUI::OnCreate() {
    Instance = this;
}

void CollectionPanelUI::OnStart() {
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
}

void CollectionPanelUI::OnEnable() {
    _subscription = EquipmentCollectionSystem::OnCollectionChanged().Subscribe(this, [this] { Redraw(); });
}

void CollectionPanelUI::OnDisable() {
    // Pairs with OnEnable, so that disabling and enabling again leaves one subscription and one
    // redraw per change.
    EquipmentCollectionSystem::OnCollectionChanged().Unsubscribe(_subscription);
}

void CollectionPanelUI::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void CollectionPanelUI::Open() {
    if (panelRoot) {
        // Must come before Redraw, which does nothing while the root is inactive.
        panelRoot->SetActive(true);
        panelRoot->BringToFront();
    }
    Redraw();
}

void CollectionPanelUI::Close() {
    if (panelRoot) panelRoot->SetActive(false);
}

bool CollectionPanelUI::IsOpen() const {
    return panelRoot && panelRoot->ActiveSelf();
}

// Changes that arrive while the panel is closed are skipped here and picked up by the redraw in
// Open.
void CollectionPanelUI::Redraw() {
    if (!IsOpen() || !rowContainer || !rowTemplate) return;
    const std::vector<EquipmentCollectionSystem::CollectionSet>& sets = EquipmentCollectionSystem::Sets();
    // Rows whose objects are gone are dropped first, so the loop below makes up the number and no
    // empty reference is bound. With 12 sets and 10 surviving rows, two are made.
    std::erase_if(_rows, [](const Ref<CollectionRowUI>& row) { return !row; });
    while (_rows.size() < sets.size()) {
        Object& made = rowTemplate(*rowContainer);
        CollectionRowUI* row = made.Get<CollectionRowUI>();
        if (!row) row = &made.Add<CollectionRowUI>();
        _rows.emplace_back(row);
    }
    for (size_t i = 0; i < sets.size(); ++i) _rows[i]->Bind(sets[i]);
}

} // namespace ostras
