#pragma once

/// A scene for checking the runner's server and network, built from the engine's plain widgets: buttons that make
/// a guest, log it in from this device, ask the server's time and upload a record (100 gold more each time), each
/// sending its request to the launch's server as the game does, and a text beside each that says how the request
/// ended: "Login: 403", "Time: 200 at 2026-03-02 10:00", "Save: no reply (Timed out after 5 s)". Scripts load it
/// as "ServerCheck".
namespace ostras::playtest {

void BuildServerCheck();

} // namespace ostras::playtest
