#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The mailbox window of the play screen: the list of mails, the chosen mail's words with its attachment and expiry
/// line, and the buttons that claim the attachment, claim every attachment and delete what was read. It keeps no
/// mail of its own: it draws the mail system as it stands and hands the player's presses to it, and each button
/// waits, disabled, while its own request runs. A mail's title and words are the server's, so they are always drawn
/// as written, never read as markup.
namespace ostras {

class Button;
class Image;
class MailSystem;
class Object;
class ScrollView;
class Text;

/// The icon an attachment shows, by its item id.
struct RewardIconEntry {
    std::string itemId;
    /// A name of content/icons.txt.
    std::string icon;
};

class MailPanelUI : public Component {
public:
    /// What a row says of a mail with something to claim.
    static constexpr std::string_view CLAIMABLE_TAG = "Claimable Item";
    static constexpr std::string_view NO_MAIL_SELECTED = "No mail selected.";

    Ref<Object> panel;
    /// Holds one row a mail, in the list's order; the rows are drawn again as the list changes.
    Ref<Object> mailListContainer;
    /// Makes one row under the container: an image for its background, a button, a "MailTitle" text and a
    /// "ClaimableTag" text at any depth, and an "UnreadDot" right under the row.
    std::function<Object&(Object& container)> mailRowTemplate;
    /// Shows while the list has no mail.
    Ref<Object> emptyNote;
    /// Shows while the inbox loads.
    Ref<Object> loadingIndicator;
    /// The chosen mail's title and the line under it, hidden while no mail is chosen.
    Ref<Object> detailHead;
    Ref<Text> detailTitle;
    Ref<Text> detailBody;
    Ref<ScrollView> detailScroll;
    Ref<Object> rewardGroup;
    Ref<Image> rewardIcon;
    Ref<Text> rewardName;
    Ref<Text> rewardQuantity;
    Ref<Button> claimButton;
    Ref<Text> claimButtonText;
    Ref<Text> expiryText;
    Ref<Button> claimAllButton;
    Ref<Button> deleteAllReadButton;
    Ref<Button> closeButton;
    std::vector<RewardIconEntry> rewardIcons;

    Color selectedColor{0.3f, 0.5f, 0.8f, 0.3f};
    Color unreadColor{1.0f, 1.0f, 1.0f, 0.1f};
    Color readColor{0.5f, 0.5f, 0.5f, 0.05f};

    void Open();
    void Close();
    bool IsOpen() const;
    /// Draws the mail system again: the list, the chosen mail and the buttons.
    void Refresh();
    void SelectMail(int32_t mailId);
    void SelectFirstMail();
    int32_t SelectedMailId() const { return _selectedMailId; }
    void OnClaimPressed();
    void OnClaimAllPressed();
    void OnDeleteAllReadPressed();

    /// "Gold", "Challenge Ticket (All)": the name an attachment shows; an id it does not know, as it is.
    static std::string GetItemDisplayName(std::string_view itemId);

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void Bind();
    void RebuildList();
    void DrawDetail();
    void ClearDetail();
    void SetListVisible(bool visible);

    Ref<MailSystem> _mail;
    int32_t _selectedMailId = -1;
};

} // namespace ostras
