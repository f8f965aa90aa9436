/*
 * Makes the pieces of a window's body as widgets for the caller to place. Several take their
 * background from Face, which puts one rounded image on the object; a list row also adds a button
 * that works on that image. Where a panel must change something later, the builder fills a
 * reference the caller passes in, so a bar's fill or a label can be updated without building the
 * widget again.
 */
#include "scenes/kit/Cards.h"

namespace ostras::kit {
namespace {

// The border follows the edge's alpha: a fully transparent edge gives no border. The image is
// returned so that the caller can go on to set its fill or touch.
Image& Face(Object& object, Color color, Color edge, float radius) {
    auto& face = object.Add<Image>();
    face.color = color;
    face.radius = radius;
    face.borderWidth = edge.a > 0.0f ? theme::BORDER : 0.0f;
    face.borderColor = edge;
    return face;
}

} // namespace

Widget CardOf(Stack::Direction direction, std::initializer_list<Widget> children) {
    Widget card = Line(direction, children).Named("Card").Pad(theme::CARD_PADDING);
    Face(card.Get(), theme::CARD, theme::LINE, theme::CONTROL_RADIUS);
    return card;
}

Widget ToastCard(Widget content) {
    // The face goes on the content's own object, so the widget that came in is the one that goes
    // back out, with no wrapper round it.
    Face(content.Get(), theme::WINDOW_TOP.WithAlpha(0.9f), theme::GOLD.WithAlpha(0.6f), theme::CONTROL_RADIUS)
        .touchable = false;
    return content;
}

Widget StatRow(std::string_view name, Ref<Text>& value, std::string_view shown) {
    return StatRow(name, Label(value, shown, theme::NUMBER).AlignText(TextAlign::Right));
}

Widget StatRow(std::string_view name, Widget value) {
    // Only the name grows: it takes the spare width and so pushes the value to the right.
    return Row(Label(name, theme::MUTED_TEXT).Grow(), value).Named(std::string(name));
}

Widget Bar(Ref<Image>& fill, float amount, Color color) {
    Widget track = Blank("Bar").Height(theme::BAR_HEIGHT);
    // A radius of half the height makes the ends round.
    Face(track.Get(), theme::TRACK, CLEAR, theme::BAR_HEIGHT / 2).touchable = false;
    Widget filled = Blank("Fill").Fill();
    Image& image = Face(filled.Get(), color, CLEAR, theme::BAR_HEIGHT / 2);
    image.touchable = false;
    image.fill = FillMethod::Horizontal;
    // Only the starting amount is clamped here: 1.2 becomes 1 and -0.1 becomes 0. Later writes to
    // fillAmount go straight to the image.
    image.fillAmount = Clamp01(amount);
    fill = image;
    AddTo(track.Get(), filled);
    return track;
}

Widget Bar(Ref<Image>& fill, Ref<Text>& label, float amount, std::string_view text, Color color) {
    Widget bar = Bar(fill, amount, color).Height(theme::LABELLED_BAR_HEIGHT);
    // The plain bar was rounded for its own lower height, so the track and the fill must both take
    // the new radius to keep round ends.
    fill->radius = bar.Get().Get<Image>()->radius = theme::LABELLED_BAR_HEIGHT / 2;
    bar.Get().Get<Image>()->borderWidth = theme::BORDER;
    bar.Get().Get<Image>()->borderColor = theme::LINE;
    // Added after the fill, so the words lie over it.
    AddTo(bar.Get(), Label(label, text, theme::BADGE).AlignText(TextAlign::Center).Fill());
    // The outline has the track's colour, which sets the words off from the fill as it passes
    // under them.
    label->outlineColor = theme::TRACK;
    label->style.outline = 1.0f;
    return bar;
}

Widget WalletChip(Ref<Text>& amount, std::string_view icon, std::string_view shown, Color iconColor) {
    Widget chip = Row(Icon(icon, theme::ICON, iconColor), Label(amount, shown, theme::NUMBER))
                      .Named("Wallet")
                      .Height(theme::CHIP_HEIGHT)
                      .Pad({theme::CARD_PADDING, 0.0f, theme::GAP_WIDE, 0.0f});
    Face(chip.Get(), theme::WELL, theme::LINE, theme::CONTROL_RADIUS);
    return chip;
}

Widget ListRowOf(Ref<ostras::Button>& out, std::string_view icon, std::string_view title, std::string_view subtitle,
                 std::initializer_list<Widget> trailing) {
    // Filled only because the fuller overload needs it. The references go when this returns; the
    // icon and lines stay in the row.
    ListRowParts unused;
    return ListRowOf(out, unused, icon, title, subtitle, trailing);
}

Widget ListRowOf(Ref<ostras::Button>& out, ListRowParts& parts, std::string_view icon, std::string_view title,
                 std::string_view subtitle, std::initializer_list<Widget> trailing) {
    // This column grows, which pushes the trailing widgets to the right end of the row.
    Widget words = Column(Label(parts.title, title, theme::STRONG), Label(parts.subtitle, subtitle, theme::SMALL))
                       .Gap(2.0f)
                       .Justify(Align::Center)
                       .Grow();
    Widget row = Row(Icon(parts.icon, icon, theme::TITLE_ICON, theme::GOLD), words)
                     .Named(std::string(title))
                     .Height(theme::LIST_ROW_HEIGHT)
                     .Gap(theme::CARD_PADDING)
                     .Pad({theme::CARD_PADDING, 0.0f, theme::CARD_PADDING, 0.0f});
    // The trailing parts join after the icon and words and keep the order of the list.
    for (const Widget& part : trailing) AddTo(row.Get(), part);
    Image& face = Face(row.Get(), theme::ROW_FACE.top, theme::ROW_FACE.edge, theme::CONTROL_RADIUS);
    auto& button = row.Get().Add<ostras::Button>();
    // The button tints the row's own background, so the whole row answers a press.
    button.face = face;
    button.pressedTint = theme::PRESSED_LIGHTER;
    button.disabledTint = theme::DISABLED;
    row.Rect().minimum = {theme::MIN_CONTROL, theme::MIN_CONTROL};
    out = button;
    return row;
}

Widget SelectedEdge(Ref<Object>& edge) {
    Widget made = Blank("Selected").Fill().Hidden().Into(edge);
    // Outside the layout, the edge can fill the whole control instead of taking a place beside its
    // contents.
    made.Rect().ignoreLayout = true;
    auto& ring = made.Get().Add<Image>();
    // The middle is clear, so only the border shows and the control stays visible through it.
    ring.color = CLEAR;
    ring.borderWidth = theme::ITEM_BORDER;
    ring.borderColor = theme::GOLD;
    ring.radius = theme::CONTROL_RADIUS;
    // The edge covers the control, so it must let taps through to it.
    ring.touchable = false;
    return made;
}

Widget EmptyNote(Ref<Object>& note, std::string_view text, std::string_view icon) {
    // The words keep a width of their own, so that a long note wraps instead of widening the list.
    return Column(Icon(icon, 2 * theme::TITLE_ICON, theme::MUTED.WithAlpha(0.5f)),
                  Paragraph(text).AlignText(TextAlign::Center).Width(theme::DIALOG_WIDTH / 2))
        .Named("Empty")
        .AlignItems(Align::Center)
        .Justify(Align::Center)
        .Grow()
        .Into(note);
}

} // namespace ostras::kit
