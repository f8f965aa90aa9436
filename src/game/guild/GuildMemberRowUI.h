#pragma once

#include <cstdint>
#include <optional>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/guild/GuildRecords.h"

/// One row of a guild roster: place, level, name, rank and a value (the member's contribution on the guild tab, the
/// boss damage on the boss tab's board). A guild master's row of another member opens a small panel of actions;
/// the row tells its host, which asks before it acts. At most one panel is open at a time, and a press anywhere
/// else closes it.
namespace ostras {

class Button;
class GuildMemberRowUI;
class Object;
class Text;
class UiRect;

class IGuildMemberRowHost {
public:
    virtual ~IGuildMemberRowHost() = default;
    virtual void OnRowActionsOpened(GuildMemberRowUI& row) = 0;
    virtual void OnMemberAction(const GuildMemberInfo& member, GuildMemberAction action) = 0;
};

class GuildMemberRowUI : public Component {
public:
    Ref<Text> indexText;
    Ref<Text> levelText;
    Ref<Text> nameText;
    Ref<Text> rankText;
    Ref<Text> valueText;
    Ref<Button> rowButton;
    Ref<Object> actionPanel;
    Ref<Button> promoteButton;
    Ref<Button> demoteButton;
    Ref<Button> transferButton;
    Ref<Button> kickButton;
    Ref<Button> closeActionButton;

    Color masterColor{1.0f, 0.82f, 0.35f, 1.0f};
    Color elderColor{0.6f, 0.8f, 1.0f, 1.0f};
    Color memberColor{1.0f, 1.0f, 1.0f, 1.0f};

    /// The host must outlive the row's binding; a tab rebinds or hides its rows before it goes.
    void Bind(const GuildMemberInfo* member, bool manageable, IGuildMemberRowHost* host);
    void BindContribution(const GuildMemberInfo* member, bool manageable, IGuildMemberRowHost* host);
    void BindDamage(const GuildMemberInfo* member);
    void OpenActions();
    void CloseActions();
    void ToggleActions();
    bool ActionsOpen() const;
    const GuildMemberInfo* Member() const { return _member ? &*_member : nullptr; }

protected:
    void OnCreate() override;
    void Update() override;

private:
    void Wire();
    void Fire(GuildMemberAction action);
    /// Whether a finger or the mouse went down this frame, and where, in screen pixels.
    static bool PressThisFrame(Vec2& at);

    std::optional<GuildMemberInfo> _member;
    IGuildMemberRowHost* _host = nullptr;
    Ref<UiRect> _rect;
    int64_t _openedFrame = -1;
    bool _wired = false;
};

} // namespace ostras
