/*
 * Builds the login scene as two joined halves: one object carries the login manager with the gate
 * check, the other the auth panel. References are handed across first, then events are wired, so a
 * closing gate shows the gate panel and both ways out of that panel reopen the login panel.
 */
#include "scenes/LoginScene.h"

#include "engine/scene/Object.h"
#include "game/frame/AuthPanelUI.h"
#include "game/frame/GameSettings.h"
#include "game/frame/LoginManager.h"
#include "game/frame/ServerGateCheck.h"
#include "game/frame/ServerGatePanel.h"
#include "scenes/Holder.h"
#include "scenes/PlayScene.h"
#include "scenes/screens/frame/GateScreen.h"
#include "scenes/screens/frame/LoginScreen.h"
#include "scenes/screens/frame/TrackingPrompt.h"

namespace ostras {

void BuildLoginScene() {
    Object& login = Object::Create("Login");
    auto& manager = login.Add<LoginManager>();
    manager.holderTemplate = MakeHolder;
    manager.playScene = PLAY_SCENE;
    // The opening is the map until the game has one of its own.
    manager.openingScene = PLAY_SCENE;
    auto& gateCheck = login.Add<ServerGateCheck>();
    manager.gateCheck = gateCheck;

    auto& screen = Object::Create("Login screen").Add<AuthPanelUI>();
    screens::BuildLoginScreen(screen);
    ServerGatePanel& gate = screens::BuildGateScreen();
    gate.supportUrl = GameSettings::Current().supportUrl;
    screen.serverGatePanel = gate;
    screen.gateCheck = gateCheck;
    // Each handler keeps its own Ref to the panel it drives and tests it on every call, so an
    // event that arrives when the Ref is empty does nothing.
    gateCheck.OnGateClosed.Subscribe(gate, [panel = Ref<ServerGatePanel>(gate)](const ServerGateInfo& closed) {
        if (panel) panel->Show(closed);
    });
    gate.OnSwitchAccount.Subscribe(screen, [auth = Ref<AuthPanelUI>(screen)] {
        if (auth) auth->OpenLoginPanel();
    });
    gate.OnBackToLogin.Subscribe(screen, [auth = Ref<AuthPanelUI>(screen)] {
        if (auth) auth->OpenLoginPanel();
    });
    screens::BuildTrackingPrompt();
}

} // namespace ostras
