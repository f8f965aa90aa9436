#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "game/guild/GuildMemberRowUI.h"
#include "rules/guild/GuildRecords.h"

/// The guild tab of the guild window: the guild's name, icon, level and seats, its notice, the day's check-in, and
/// the roster. The master also sees the join requests with their count, the auto-approve switch and the notice's
/// editor, and manages members through each row's actions, every one of which is asked about first.
namespace ostras {

class Button;
class GuildIconSet;
class GuildManager;
class GuildNoticeEditPanelUI;
class GuildPanelUI;
class GuildRequestsPanelUI;
class Image;
class Text;
class Toggle;

class GuildTabUI : public Component, public IGuildMemberRowHost {
public:
    Ref<GuildPanelUI> root;
    Ref<Image> guildIconImage;
    /// The icons a guild's icon id picks from; the loaded set when none is given.
    const GuildIconSet* iconSet = nullptr;
    Ref<Text> guildNameText;
    Ref<Text> guildLevelText;
    Ref<Text> memberCountText;
    /// Its fill shows the progress to the next level.
    Ref<Image> guildExpFill;
    Ref<Text> noticeTitleText;
    Ref<Text> noticeBodyText;
    Ref<Button> editNoticeButton;
    Ref<GuildNoticeEditPanelUI> noticeEditPanel;
    Ref<Button> checkinButton;
    Ref<Text> checkinLabel;
    Ref<Object> requestsButtonRoot;
    Ref<Button> requestsButton;
    Ref<Object> requestsBadge;
    Ref<Text> requestsBadgeText;
    Ref<GuildRequestsPanelUI> requestsPanel;
    Ref<Toggle> autoApproveToggle;
    Ref<Text> autoApproveLabel;
    Ref<Object> memberContent;
    /// Makes one row under the container, carrying a GuildMemberRowUI.
    std::function<Object&(Object& container)> rowTemplate;

    std::string emptyNoticeText = "No notice yet.";
    std::string checkinReadyText = "Check In";
    std::string checkinDoneText = "Checked In";
    std::string autoApproveOnText = "Auto Approve: On";
    std::string autoApproveOffText = "Auto Approve: Off";

    /// Draws the tab from the guild manager's cached state.
    void Redraw();
    /// Draws the tab from `state`, as Redraw does from the cached one.
    void Draw(const GuildStateResponse& state);
    /// 0..1 towards the next level; 1 at the top level.
    static float LevelFill(const GuildInfo& guild);
    /// The count on the requests badge: "99+" from 100 on.
    static std::string BadgeText(int32_t count);

    void OnRowActionsOpened(GuildMemberRowUI& row) override;
    void OnMemberAction(const GuildMemberInfo& member, GuildMemberAction action) override;

    /// The rows made so far, in list order; the first ones show the roster.
    const std::vector<Ref<GuildMemberRowUI>>& Rows() const { return _rows; }
    GuildMemberRowUI* OpenRow() const { return _openRow.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Wire();
    void CheckIn();
    void AutoApproveChanged(bool enabled);
    void EditNotice();
    void OpenRequests();
    void Inform(const std::string& message);

    Ref<GuildManager> _manager;
    std::vector<Ref<GuildMemberRowUI>> _rows;
    Ref<GuildMemberRowUI> _openRow;
    bool _wired = false;
    /// A check-in on its way: a redraw meanwhile leaves its button off, and a second press goes nowhere.
    bool _checkingIn = false;
};

} // namespace ostras
