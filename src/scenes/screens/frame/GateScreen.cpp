/*
 * Builds the gate notice as a pop-up and puts a ServerGatePanel on its root. The widgets fill
 * local references first, since the panel cannot exist until the pop-up has made the object it
 * sits on; they are handed over once it is added. The root stays inactive throughout and is
 * returned that way.
 */
#include "scenes/screens/frame/GateScreen.h"

#include "game/frame/ServerGatePanel.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/frame/Title.h"

namespace ostras::screens {

using namespace kit;

namespace {

constexpr float NOTICE_WIDTH = 70 * theme::GRID;

} // namespace

ServerGatePanel& BuildGateScreen() {
    Ref<Object> root;
    Ref<Image> icon;
    Ref<Text> title, message, detail;
    Ref<ostras::Button> update, switchAccount, support, back, retry;
    // All five buttons are made in one row and none is hidden here, so choosing which of them suit
    // the gate is left to the panel.
    PopupOf(root, theme::LAYER_WINDOW, NOTICE_WIDTH,
            {Column(Row(Medallion(icon, "gear-hammer")).Justify(Align::Center),
                    Label(title, "", theme::POPUP_TITLE).AlignText(TextAlign::Center),
                    Paragraph(message, "", theme::BODY).AlignText(TextAlign::Center).Named("Message"),
                    Paragraph(detail, "").AlignText(TextAlign::Center).Named("Detail"))
                 .Gap(theme::GAP_WIDE)
                 .Named("Notice"),
             Row(SecondaryButton(switchAccount, "Switch account", "exit-door"),
                 SecondaryButton(support, "Contact support", "help"),
                 PrimaryButton(back, "Back to sign-in", "return-arrow"),
                 PrimaryButton(update, "Update now", "cloud-download"),
                 PrimaryButton(retry, "Try again", "clockwise-rotation"))
                 .Justify(Align::Center)
                 .Gap(theme::GAP_WIDE)
                 .Named("Actions")});
    root->name = "Gate";
    // Hidden before the panel joins it, so that the panel wakes with its references set.
    root->SetActive(false);
    // The panel is a component of the root, so the reference returned is good only while the root
    // lives.
    auto& panel = root->Add<ServerGatePanel>();
    panel.titleText = title;
    panel.messageText = message;
    panel.detailText = detail;
    panel.icon = icon;
    panel.updateButton = update;
    panel.switchAccountButton = switchAccount;
    panel.supportButton = support;
    panel.backButton = back;
    panel.retryButton = retry;
    return panel;
}

} // namespace ostras::screens
