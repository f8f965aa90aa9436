#include "scenes/screens/hero/NamePlate.h"

#include "engine/render/WorldCanvas.h"
#include "engine/scene/Object.h"
#include "game/hero/combat/DamagePopup.h"
#include "game/hero/view/PlayerNamePlate.h"
#include "scenes/kit/Kit.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float NAME_PLATE_WIDTH = 32 * theme::GRID;

/// Over the world, a plate's words need an edge to read against bright ground.
Widget Outlined(Ref<Text>& text, const theme::TextLook& look) {
    Widget label = Label(text, "", look).AlignText(TextAlign::Center);
    text->style.outline = 1.5f;
    // A long name or title shrinks into the plate rather than running past it.
    text->style.overflow = TextOverflow::Shrink;
    text->outlineColor = theme::OUTLINE_DARK;
    return label;
}

} // namespace

PlayerNamePlate& BuildNamePlate(WorldCanvas& canvas) {
    // Wider than its bar, so that a long name has room beside the fighter.
    Object& plate = canvas.Add("Name plate", {NAME_PLATE_WIDTH, theme::NAME_PLATE.y});
    plate.SetActive(false);
    auto& shown = plate.Add<PlayerNamePlate>();
    Ref<Image> fill;
    Ref<Text> hp;
    Widget bar = Bar(fill, hp, 1.0f, "", theme::GOOD).Size({theme::NAME_PLATE.x, theme::PLATE_BAR_HEIGHT});
    Widget column =
        Column(Outlined(shown.titleText, theme::PLATE_TITLE), Outlined(shown.nameText, theme::PLATE_NAME), bar)
            .Gap(2.0f)
            .Justify(Align::End)
            .AlignItems(Align::Center)
            .Fill();
    shown.hpBarFill = fill;
    shown.hpText = hp;
    AddTo(plate, column);
    plate.SetActive(true);
    shown.RefreshName();
    return shown;
}

PlayerNamePlate& BuildWorldLabels() {
    WorldCanvas& canvas = WorldCanvas::Create();
    Object::Create("Damage numbers").Add<DamagePopupConfig>().playerSpawnOffset = {0.0f, 3.6f, 0.0f};
    return BuildNamePlate(canvas);
}

} // namespace ostras::screens
