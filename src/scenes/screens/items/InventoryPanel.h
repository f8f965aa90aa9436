#pragma once

/// The inventory window, as the look's window mock-up has it: the slot tabs and the collection button down the
/// left, the grid of the slot's stacks in the middle, and the chosen stack's detail with its three tabs on the right;
/// the diamonds in the header. The affinity dialog opens over it.
namespace ostras {
class AffinityConvertPanelUI;
class InventoryPanelUI;
} // namespace ostras

namespace ostras::screens {

/// Lays the window and the affinity dialog out, fills their references and the grid's item template, and hands the
/// dialog to the window. Both start hidden. The collection window is the caller's to hand over
/// (`InventoryPanelUI::collectionPanel`).
void BuildInventoryPanel(InventoryPanelUI& panel, AffinityConvertPanelUI& convert);

} // namespace ostras::screens
