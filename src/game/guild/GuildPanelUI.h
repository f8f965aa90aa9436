#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "rules/guild/GuildRecords.h"

/// The guild window of the play scene: the browse view while the player has no guild, else the joined view with
/// its four tabs (guild, boss, shop, treasury), the player's contribution, the countdown to the weekly reset and the
/// way out of the guild. Its one confirmation box serves every guild panel.
namespace ostras {

class Button;
class GuildConfirmPopupUI;
class GuildManager;
class Object;
class Text;

class GuildPanelUI : public Component {
public:
    enum class Tab { Guild = 0, Boss = 1, Shop = 2, Treasury = 3 };
    static constexpr int TAB_COUNT = 4;
    /// Real seconds between two redraws of the reset countdown.
    static constexpr float COUNTDOWN_REFRESH_SECONDS = 30.0f;
    static constexpr const char* LEAVE_TEXT = "Leave the guild?\n\nYour contribution points will be lost.";
    static constexpr const char* DISBAND_TEXT =
        "You are the last member. Leaving will DISBAND the guild permanently.\n\nYour contribution points will be "
        "lost.";

    Ref<Object> panel;
    Ref<Button> openButton;
    std::vector<Ref<Button>> closeButtons;
    Ref<Object> browseView;
    Ref<Object> joinedView;
    Ref<Button> guildTabButton;
    Ref<Button> bossTabButton;
    Ref<Button> shopTabButton;
    Ref<Button> treasuryTabButton;
    Ref<Object> guildTabRoot;
    Ref<Object> bossTabRoot;
    Ref<Object> shopTabRoot;
    Ref<Object> treasuryTabRoot;
    /// One per tab, in tab order, shown on the current one.
    std::vector<Ref<Object>> tabSelectedMarkers = std::vector<Ref<Object>>(3);
    Ref<Text> contributionText;
    Ref<Text> weeklyResetText;
    Ref<Button> leaveButton;
    Ref<GuildConfirmPopupUI> confirmPopup;

    void Open();
    void Close();
    bool IsOpen() const;
    void SelectTab(Tab tab);
    Tab CurrentTab() const { return _tab; }
    /// Draws the window from the guild manager's cached state; nothing without a manager.
    void Redraw();
    /// Draws the window from `state`, as Redraw does from the cached one.
    void Draw(const GuildStateResponse& state);
    /// Asks before leaving, in the words that fit the player's place in the guild.
    void LeaveFlow();
    /// The question before leaving: a master who is the last member disbands the guild.
    static const char* LeaveQuestion(const GuildStateResponse& state);
    /// Without `onConfirm` the box only informs.
    void ShowConfirm(const std::string& message, std::function<void()> onConfirm);
    GuildConfirmPopupUI* ConfirmPopup() const;
    /// The countdown as shown: "--" without a reset time.
    std::string CountdownText() const;

    /// An information box on `window`, or a warning line with `tag` when there is no window: the one way the guild
    /// panels tell the player something.
    static void Inform(GuildPanelUI* window, const std::string& message, std::string_view tag = "[Guild]");
    /// Words another player wrote (a name, a notice), drawn as written, never read as markup.
    static void WriteLiteral(const Ref<Text>& text, std::string_view words);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Wire();
    void Subscribe();
    void Unsubscribe();
    Ref<Object> TabRoot(Tab tab) const;

    Ref<GuildManager> _manager;
    std::optional<SubscriptionId> _subscription;
    Tab _tab = Tab::Guild;
    std::optional<DateTime> _resetAt;
    float _countdownTimer = 0.0f;
    bool _wired = false;
};

} // namespace ostras
