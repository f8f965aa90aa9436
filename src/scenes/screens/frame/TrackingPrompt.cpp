/*
 * Builds the pop-up that comes before the device's tracking question and wires its panel and
 * button to an AttPrePromptUI on an object of its own.
 */
#include "scenes/screens/frame/TrackingPrompt.h"

#include "game/frame/AttPrePromptUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/frame/Title.h"

namespace ostras::screens {

using namespace kit;

void BuildTrackingPrompt() {
    Ref<Object> root;
    Ref<Image> icon;
    Ref<ostras::Button> understand;
    Popup(root, theme::DIALOG_WIDTH,
          Column(Row(Medallion(icon, "checked-shield")).Justify(Align::Center),
                 Label("Before your device asks", theme::POPUP_TITLE).AlignText(TextAlign::Center),
                 Paragraph("Next, your device asks whether Vharic Ostras may follow what you do in other apps and "
                           "websites. Whatever you answer, the game plays the same.")
                     .AlignText(TextAlign::Center))
              .Gap(theme::GAP_WIDE),
          PrimaryButton(understand, "I understand", "check-mark"));
    root->name = "Tracking prompt";
    Object& holder = Object::Create("Tracking");
    // The holder stays inactive while the component is added and given its references, so nothing
    // that runs on activation can find the panel or the button unset; activate it last.
    holder.SetActive(false);
    auto& prompt = holder.Add<AttPrePromptUI>();
    prompt.panel = root;
    prompt.understandButton = understand;
    holder.SetActive(true);
}

} // namespace ostras::screens
