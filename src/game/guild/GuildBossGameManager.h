#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

/// One timed run against the week's guild boss in "GuildBossScene": the hero rebuilt from the record hits a boss
/// that never falls for a fixed time while it hits back for a share of the hero's max HP; every point of damage is
/// counted, sent to the guild's shared pool and shown with the server's answer, then the way leads back to the play
/// scene. The boss tab hands the run's numbers over in the statics before it loads the scene.
namespace ostras {

class GuildBossGameManager : public Component {
public:
    static constexpr std::string_view SCENE = "GuildBossScene";
    static constexpr std::string_view RETURN_SCENE = "PlayScene";

    static inline float FightSeconds = 30.0f;
    static inline float HitPercentMaxHp = 0.02f;
    static inline std::string BossDisplayName = "Guild Boss";

    /// Saves for the way and loads the play scene.
    void ExitToPlay();
};

} // namespace ostras
