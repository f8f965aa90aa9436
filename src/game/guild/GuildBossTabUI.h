#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/guild/GuildRecords.h"

/// The boss tab of the guild window: the week's boss and what is left of the guild's shared pool, the player's
/// damage this week, the day's attempts, the sweep that repeats the last real run, the guild's damage milestones
/// with their claims, and the members' damage board. The server decides every number; the tab keeps its last reply
/// and draws from it. A fight leaves for the boss scene; the tab asks again each time it shows.
namespace ostras {

class Button;
class GuildBossMilestoneUI;
class GuildMemberRowUI;
class GuildPanelUI;
class Image;
class Object;
class Slider;
class Text;

class GuildBossTabUI : public Component {
public:
    static constexpr std::string_view BOSS_SCENE = "GuildBossScene";

    /// Builds one board row under the container it is given, carrying a `GuildMemberRowUI`, and hands it back.
    using RowTemplate = std::function<Object&(Object& container)>;

    /// The guild window, whose question box the sweep and the messages go through.
    Ref<GuildPanelUI> root;
    Ref<Text> bossNameText;
    std::string bossDisplayName = "Guild Boss";
    /// Either or both show what is left of the pool.
    Ref<Image> bossHpFill;
    Ref<Slider> bossHpSlider;
    Ref<Text> bossHpText;
    Ref<Object> defeatedMarker;
    Ref<Text> attemptsText;
    Ref<Button> fightButton;
    Ref<Button> sweepButton;
    Ref<Text> sweepHintText;
    /// As many as the milestones the server's table has; a node beyond them hides.
    std::vector<Ref<GuildBossMilestoneUI>> milestoneNodes;
    Ref<Text> myDamageText;
    Ref<Object> memberContent;
    RowTemplate memberRowTemplate;
    Ref<Object> loadingOverlay;

    /// Asks the server for the boss afresh.
    void Fetch();
    /// Takes a boss reply over as the held state, keeping the milestones and fight of the last one when it has
    /// none, and draws it; none changes nothing.
    void Apply(const GuildBossStateResponse* reply);
    /// What a milestone claim's reply changes of the held state: the claims and the contribution.
    void ApplyClaim(const GuildBossStateResponse& reply);
    void OnFight();
    void OnSweep();
    void OnClaim(int32_t index);

    const std::optional<GuildBossStateResponse>& State() const { return _state; }
    bool IsBusy() const { return _busy; }
    /// The board rows made so far, shown or not.
    const std::vector<Ref<GuildMemberRowUI>>& Rows() const { return _rows; }

private:
    void OnEnable() override;
    void Wire();
    void DrawBoss();
    void DrawAttempts();
    void DrawMilestones();
    void DrawBoard();
    void Sweep();
    /// In the window's box when there is one, else in the log.
    void Inform(const std::string& message) const;

    std::vector<Ref<GuildMemberRowUI>> _rows;
    std::optional<GuildBossStateResponse> _state;
    bool _wired = false;
    bool _busy = false;
};

} // namespace ostras
