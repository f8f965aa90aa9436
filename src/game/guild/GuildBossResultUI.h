#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The panel that ends a guild boss run: whether the boss fell, the damage dealt, and, when the server recorded
/// it, the contribution it earned and what is left of the guild's pool; a warning when it was not recorded. Its
/// exit button leads back to the map.
namespace ostras {

class Button;
class GuildBossGameManager;
class Object;
class Text;
struct GuildBossStateResponse;

class GuildBossResultUI : public Component {
public:
    static inline Ref<GuildBossResultUI> Instance;

    Ref<Object> panel;
    Ref<Text> titleText;
    Ref<Text> damageText;
    /// Each stands in a line of its own, which is hidden with it.
    Ref<Text> contributionText;
    Ref<Text> bossHpText;
    /// Shown when the damage was not recorded.
    Ref<Object> notRecordedWarning;
    Ref<Button> exitButton;
    std::string titleNormal = "Run Complete";
    std::string titleKilled = "Boss Defeated!";
    /// The scene's run; looked up when unset.
    Ref<GuildBossGameManager> gameManager;

    /// The run's end: `state` is the server's reply, or null when none came.
    void Show(bool submitted, int64_t damage, const GuildBossStateResponse* state);
    bool IsShown() const;
    /// Leaves through the scene's run, or straight to the map without one.
    void Exit();

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool _wired = false;
};

} // namespace ostras
