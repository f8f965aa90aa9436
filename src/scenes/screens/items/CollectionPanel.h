#pragma once

/// The collection window: a scrolling list of the sets, each a row of its pieces' cells with the set's bonus and
/// its "activated" badge at the end.
namespace ostras {
class CollectionPanelUI;
} // namespace ostras

namespace ostras::screens {

/// Lays the window out for `panel`, whose references and row template it fills; it starts hidden.
void BuildCollectionPanel(CollectionPanelUI& panel);

} // namespace ostras::screens
