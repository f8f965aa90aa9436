#pragma once

namespace ostras::playtest {

/// The play screen's battle with the god-form button granted, as the awakening will grant it: the hero fills the
/// gauge on the training goblins, and a script can press the button and watch the god form come and go.
void BuildGodFormCheck();

} // namespace ostras::playtest
