/*
 * Builds the collection window once, hidden and with no sets in it, and hands its component the
 * functions that make the rest. BuildCollectionPanel stores SetRow as the panel's row template,
 * and SetRow stores PieceCell as the cell template of the row it makes. Both templates work alike:
 * they add a view component to a new object, point it at the parts just built, and return the
 * object once it is in the given container.
 */
#include "scenes/screens/items/CollectionPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/items/CollectionPanelUI.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr Vec2 COLLECTION_WINDOW{120 * theme::GRID, 80 * theme::GRID};
constexpr float PIECE_CELL = 10 * theme::GRID;
constexpr float PIECE_INSET = 6.0f;
constexpr float ORNAMENT = 2.5f * theme::GRID;
constexpr float BONUS_WIDTH = 30 * theme::GRID;

/// One piece of a set: its frame, icon, grade in the top-left corner, target reforge in the bottom-right and the
/// frame's ornament in the bottom-left.
Object& PieceCell(Object& container) {
    Widget cell = Blank("Piece").Size({PIECE_CELL, PIECE_CELL});
    Object& object = cell.Get();
    auto& view = object.Add<CollectionItemCellUI>();
    auto& frame = object.Add<Image>();
    frame.radius = theme::CONTROL_RADIUS;
    frame.borderWidth = theme::ITEM_BORDER;
    frame.color = theme::CARD;
    frame.touchable = false;
    view.frameImage = frame;

    // The kit fills these references as the parts are made, so the view can take them over only
    // after the four AddTo calls.
    Ref<Image> icon, ornament;
    Ref<Text> grade, reforge;
    // At 0.6 of the side and centred, the icon leaves a fifth of the cell free at each edge for
    // the corner marks.
    const float iconSide = PIECE_CELL * 0.6f;
    AddTo(object, Icon(icon, "", iconSide).Place({0.5f, 0.5f}, {iconSide, iconSide}).Named("PieceIcon"));
    // Offsets count rightwards and downwards, so from the bottom-left corner (6, -6) moves the
    // ornament right and up, into the cell.
    AddTo(object, Icon(ornament, "", ORNAMENT)
                      .Place({0.0f, 1.0f}, {ORNAMENT, ORNAMENT}, {0.0f, 1.0f}, {PIECE_INSET, -PIECE_INSET}));
    AddTo(object, Label(grade, {}, theme::BADGE)
                      .Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {PIECE_INSET + 2.0f, PIECE_INSET - 2.0f})
                      .Named("PieceGrade"));
    AddTo(object, Label(reforge, {}, theme::BADGE)
                      .Fit({1.0f, 1.0f}, {1.0f, 1.0f}, {-PIECE_INSET, -PIECE_INSET + 2.0f})
                      .Named("PieceReforge"));
    view.iconImage = icon;
    view.ornamentImage = ornament;
    view.gradeText = grade;
    view.reforgeText = reforge;
    return AddTo(container, cell);
}

/// One set: its pieces at the left; its name, bonus and badge at the right.
Object& SetRow(Object& container) {
    Ref<Object> cells, badge;
    Ref<Text> title, bonus;
    Widget pieces = Row().Gap(theme::GAP).Named("Pieces").Into(cells);
    Widget activated =
        Row(Icon("check-mark", theme::ICON, theme::GOOD), Label("Activated", theme::STRONG).Tint(theme::GOOD))
            .Gap(theme::GAP)
            .Named("Activated")
            .Into(badge);
    Widget side = Column(Label(title, "", theme::SMALL).Named("SetTitle"),
                         Label(bonus, "", theme::STRONG).Tint(theme::GOLD).Named("SetBonus"), activated)
                      .Gap(theme::GAP)
                      .Width(BONUS_WIDTH);
    Widget row = CardOf(Stack::Direction::Row, {pieces, Spacer(), side}).Named("Set row");
    auto& view = row.Get().Add<CollectionRowUI>();
    view.cellContainer = cells;
    // Only the function is stored: the row of pieces stays empty until the template is called with
    // `cellContainer`.
    view.cellTemplate = PieceCell;
    view.titleText = title;
    view.bonusText = bonus;
    view.activatedBadge = badge;
    return AddTo(container, row);
}

} // namespace

void BuildCollectionPanel(CollectionPanelUI& panel) {
    panel.rowTemplate = SetRow;
    Window(panel.panelRoot, "Collection", "bookshelf", panel.closeButton,
           Paragraph("Own every piece of a set at its full reforge to raise a stat for good."),
           Scroll(panel.rowContainer).Grow())
        .Place({0.5f, 0.5f}, COLLECTION_WINDOW);
    // Window has to run first, as it fills `panelRoot` and `closeButton`, through which the names
    // and the hidden state are set.
    panel.panelRoot->name = "Collection window";
    // Apart from the inventory's close button, which stands under it.
    panel.closeButton->Owner().name = "CloseCollection";
    panel.panelRoot->SetActive(false);
}

} // namespace ostras::screens
