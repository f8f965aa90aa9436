#pragma once

/// A scene for checking the play-test runner itself, built from the engine's plain widgets: a button that counts its
/// taps, one that is disabled, one that something is drawn over, one that logs an error, one that closes the game,
/// and a text that turns up a second after the scene starts. Scripts load it as "RunnerCheck".
namespace ostras::playtest {

void BuildRunnerCheck();

} // namespace ostras::playtest
