#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The arena window of the play scene: the player's arena profile, the opponents the server offers and their
/// refresh, a challenge that takes the hero to the arena scene, quick battles the server settles, the battle
/// history, and the way to the leaderboards. Every number comes from the arena service or the quick-battle reply.
namespace ostras {

class Button;

class ArenaPanelUI : public Component {
public:
    static inline Ref<ArenaPanelUI> Instance;
    /// Set by the arena scene on its way out: the next panel that starts clears it and opens itself.
    static inline bool OpenOnPlaySceneLoad = false;

    Ref<Button> openArenaButton;

    void OpenPanel();
    void ClosePanel();
};

} // namespace ostras
