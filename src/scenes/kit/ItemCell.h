#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/Button.h"
#include "scenes/kit/Widget.h"

/// The square cell that shows an item, a rune or a reward: its icon on a glow of its rarity's colour, its grade in
/// the top-left corner, its bonus ("+5") in the top-right and its count ("×8") in the bottom-right, in a border of
/// the same colour. A gold ring shows the one selected. Cells are tapped to pick what they show.
namespace ostras::kit {

struct ItemLook {
    std::string icon;
    /// "A2", in the rarity's colour; none when empty.
    std::string grade;
    Color rarity = theme::MUTED;
    /// "×8"; none when absent.
    std::optional<int64_t> count;
    /// "+5"; none at 0.
    int plus = 0;
};

/// Shows an item look on a cell, for a list that reuses its cells.
class ItemCellView : public Component {
public:
    Ref<ostras::Button> button;

    void Show(const ItemLook& look);
    const ItemLook& Shown() const { return _look; }
    void SetSelected(bool selected);
    bool Selected() const;

private:
    friend Widget ItemCell(Ref<ItemCellView>&, const ItemLook&);

    ItemLook _look;
    Ref<Image> _face, _glow, _icon;
    Ref<Text> _grade, _plus, _count;
    Ref<Object> _ring;
};

[[nodiscard]] Widget ItemCell(Ref<ItemCellView>& out, const ItemLook& look);

} // namespace ostras::kit
