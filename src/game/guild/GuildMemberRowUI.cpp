/*
 * Shows one member in a row of texts and turns presses on its buttons into calls on the host given
 * at binding. Binding closes the action panel, copies the member and picks the buttons to show;
 * the row button then toggles the panel, and a press on an action closes it and hands the member
 * and the action to the host. While the panel is open, Update watches the frame's input and closes
 * it on a press outside. The buttons are subscribed once, by OnCreate or by a binding, whichever
 * comes first.
 */
#include "game/guild/GuildMemberRowUI.h"

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/frame/NumberFormatter.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildPanelUI.h"

namespace ostras {
namespace {

void ShowMemberButton(const Ref<Button>& button, bool shown) {
    if (button) button->Owner().SetActive(shown);
}

} // namespace

void GuildMemberRowUI::OnCreate() {
    Wire();
}

// A second pass would subscribe the row button twice, and one click would then open the panel and
// close it again.
void GuildMemberRowUI::Wire() {
    if (_wired) return;
    _wired = true;
    _rect = Owner().Get<UiRect>();
    if (rowButton) rowButton->OnClick.Subscribe(this, [this] { ToggleActions(); });
    if (closeActionButton) closeActionButton->OnClick.Subscribe(this, [this] { CloseActions(); });
    const std::pair<const Ref<Button>*, GuildMemberAction> actions[] = {{&promoteButton, GuildMemberAction::Promote},
                                                                        {&demoteButton, GuildMemberAction::Demote},
                                                                        {&transferButton, GuildMemberAction::Transfer},
                                                                        {&kickButton, GuildMemberAction::Kick}};
    for (const auto& [button, action] : actions)
        if (*button) (*button)->OnClick.Subscribe(this, [this, action] { Fire(action); });
    if (actionPanel)
        actionPanel->SetActive(false);
    else
        log::Warning("[Guild] {}: actionPanel is not assigned — member management is unreachable from this row.",
                     Owner().name);
}

void GuildMemberRowUI::Bind(const GuildMemberInfo* member, bool manageable, IGuildMemberRowHost* host) {
    Wire();
    CloseActions();
    // The row keeps its own copy, so the caller's record may go once Bind returns; the host is
    // kept as a bare pointer.
    _member = member ? std::optional<GuildMemberInfo>(*member) : std::nullopt;
    _host = host;
    if (!member) return;
    WriteText(indexText, std::to_string(member->index));
    WriteText(levelText, format::Fill("Lv.{0}", {member->level}));
    GuildPanelUI::WriteLiteral(nameText, member->name);
    // A rank of 2 or more takes the master's colour, 1 the elder's, 0 or less the member's. The
    // buttons below follow the same steps: a rank of 1 hides promote and shows demote.
    const Color rankColor = member->rank >= 2 ? masterColor : member->rank == 1 ? elderColor : memberColor;
    WriteText(rankText, GuildJson::RankName(static_cast<int32_t>(member->Rank())), rankColor);
    SetUsable(rowButton, manageable);
    ShowMemberButton(promoteButton, member->rank <= 0);
    ShowMemberButton(demoteButton, member->rank == 1);
    ShowMemberButton(transferButton, true);
    ShowMemberButton(kickButton, true);
}

void GuildMemberRowUI::BindContribution(const GuildMemberInfo* member, bool manageable, IGuildMemberRowHost* host) {
    Bind(member, manageable, host);
    if (member) WriteText(valueText, format::Number(static_cast<int64_t>(member->contribution), "N0"));
}

void GuildMemberRowUI::BindDamage(const GuildMemberInfo* member) {
    Bind(member, false, nullptr);
    if (member) WriteText(valueText, NumberFormatter::Format(GuildJson::ToLong(member->damage)));
}

void GuildMemberRowUI::OpenActions() {
    if (!actionPanel || !_member) return;
    // The host hears of it before the panel shows, so a host that answers by closing its rows'
    // panels does not close this one.
    if (_host) _host->OnRowActionsOpened(*this);
    actionPanel->SetActive(true);
    // Over the rows after it, while keeping its place in the list.
    if (_rect) _rect->RaiseOverSiblings();
    _openedFrame = Time::Frame();
}

void GuildMemberRowUI::CloseActions() {
    SetShown(actionPanel, false);
}

void GuildMemberRowUI::ToggleActions() {
    if (ActionsOpen())
        CloseActions();
    else
        OpenActions();
}

bool GuildMemberRowUI::ActionsOpen() const {
    return actionPanel && actionPanel->ActiveSelf();
}

void GuildMemberRowUI::Fire(GuildMemberAction action) {
    CloseActions();
    if (_member && _host) _host->OnMemberAction(*_member, action);
}

bool GuildMemberRowUI::PressThisFrame(Vec2& at) {
    // The first finger that went down this frame; the mouse is finger 0, so it counts the same.
    for (const InputEvent& event : Input::FrameEvents())
        if (event.kind == InputEvent::Kind::Pointer && event.pointer.phase == PointerPhase::Down) {
            at = event.pointer.position;
            return true;
        }
    return false;
}

void GuildMemberRowUI::Update() {
    // A panel opened in frame 500 is first tested in frame 501, so the press that opened it is not
    // taken for one elsewhere.
    if (!ActionsOpen() || Time::Frame() == _openedFrame) return;
    Vec2 at;
    if (!PressThisFrame(at)) return;
    // Every canvas draws over the screen, so a press is tested in screen pixels against both rectangles.
    const bool onRow = _rect && _rect->ScreenArea().Contains(at);
    const UiRect* panelRect = actionPanel->Get<UiRect>();
    const bool onPanel = panelRect && panelRect->ScreenArea().Contains(at);
    // A press on the row is left to the row button: if it closed the panel here, the button's
    // click could find it closed and open it again.
    if (!onRow && !onPanel) CloseActions();
}

} // namespace ostras
