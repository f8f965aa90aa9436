#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/guild/GuildRecords.h"

/// One guild of the browse list: its icon, name, level and seats, and the way to ask to join it or take the asking
/// back. The row only shows; the browse view sends the requests and tells the row how it went.
namespace ostras {

class Button;
class GuildBrowsePanelUI;
class GuildIconSet;
class Image;
class Object;
class Text;

class GuildListRowUI : public Component {
public:
    Ref<Image> iconImage;
    Ref<Text> nameText;
    Ref<Text> levelText;
    Ref<Text> memberText;
    Ref<Button> joinButton;
    /// Shown while the player's request waits on the guild.
    Ref<Object> sentLabel;
    Ref<Button> cancelButton;
    /// Null before the icons are loaded: the row then draws without its icon.
    const GuildIconSet* iconSet = nullptr;

    /// Draws `entry`, which the row keeps pointing at: the browse view owns it and marks its pending request there.
    void Bind(GuildListEntry* entry, GuildBrowsePanelUI* owner);
    /// Join while nothing is pending; the "Sent" mark and the cancel button while a request is.
    void SetRequestSent(bool sent);

    const GuildListEntry* Entry() const { return _entry; }

private:
    void Wire();

    GuildListEntry* _entry = nullptr;
    Ref<GuildBrowsePanelUI> _owner;
    bool _wired = false;
};

} // namespace ostras
