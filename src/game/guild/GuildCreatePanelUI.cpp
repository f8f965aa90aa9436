/*
 * Runs the form that founds a guild: Open resets it and shows the panel, and Confirm reads the
 * name and icon, checks the name and hands both to the manager. Typing only updates the counter
 * and clears the last error. The submitting flag, shared by Confirm and OnNameChanged, keeps a
 * second request from leaving while one waits. A failure leaves the panel open with its message;
 * success closes it and turns the window to the guild tab.
 */
#include "game/guild/GuildCreatePanelUI.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/guild/GuildIconSet.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildPanelUI.h"

namespace ostras {
namespace {

// Only unaccented Latin letters and digits pass, so a name with "é" in it is refused.
bool IsGuildNameCharacter(char32_t character) {
    return (character >= U'A' && character <= U'Z') || (character >= U'a' && character <= U'z') ||
           (character >= U'0' && character <= U'9');
}

} // namespace

bool GuildCreatePanelUI::AlphanumericOnly(std::string_view name) {
    // The loop below finds nothing to refuse in an empty name and would accept it.
    if (name.empty()) return false;
    for (char32_t character : utf8::Characters(name))
        if (!IsGuildNameCharacter(character)) return false;
    return true;
}

// Gives the first fault found, or an empty string for a good name. Spaces at the ends are trimmed
// and don't count. The order picks the message: "Red Fox", if its length fits, is told about
// spaces, because that test comes before the one for letters and numbers.
std::string GuildCreatePanelUI::CheckName(std::string_view name) {
    const std::string_view trimmed = utf8::Trimmed(name);
    const size_t length = utf8::Length(trimmed);
    if (length < NAME_MIN_LENGTH) return format::Fill("At least {0} characters.", {NAME_MIN_LENGTH});
    if (length > NAME_MAX_LENGTH) return format::Fill("At most {0} characters.", {NAME_MAX_LENGTH});
    for (char32_t character : utf8::Characters(trimmed))
        if (utf8::IsWhiteSpace(character)) return "No spaces allowed.";
    if (!AlphanumericOnly(trimmed)) return "Letters and numbers only.";
    return {};
}

void GuildCreatePanelUI::Wire() {
    // Open calls this each time; the flag keeps one press from running its handler more than once.
    if (_wired) return;
    _wired = true;
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
    if (confirmButton)
        confirmButton->OnClick.Subscribe(this, [this] { Confirm(); });
    else
        log::Error("[Guild] GuildCreatePanelUI: confirmButton is not assigned — the Confirm button will do nothing.");
    if (nameInput) {
        nameInput->characterLimit = NAME_MAX_LENGTH;
        nameInput->OnValueChanged.Subscribe(this, [this](const std::string& text) { OnNameChanged(text); });
    } else {
        log::Error("[Guild] GuildCreatePanelUI: nameInput is not assigned — no name can be entered.");
    }
    if (!errorText)
        log::Warning(
            "[Guild] GuildCreatePanelUI: errorText is not assigned — validation messages will only reach "
            "the console.");
    SetupIconGroup();
    if (iconSet && static_cast<int>(iconToggles.size()) != iconSet->Count())
        log::Error("{}{}{}", format::Fill("[Guild] icon picker has {0} toggles but ", {iconToggles.size()}),
                   format::Fill("GuildIconSet holds {0} sprites — the two must ", {iconSet->Count()}),
                   "match in count AND order, because the toggle index is the iconId stored on the server.");
}

// Joins the toggles in one group and selects the first one assigned. It runs at each opening too,
// which resets the player's last choice.
void GuildCreatePanelUI::SetupIconGroup() {
    Toggle* first = nullptr;
    for (const Ref<Toggle>& toggle : iconToggles)
        if (toggle) {
            first = toggle.Get();
            break;
        }
    if (!first) return;
    // With no group assigned, the first toggle's parent lends its own or is given one, which is
    // then kept for later openings.
    if (!iconToggleGroup) {
        if (Object* parent = first->Owner().Parent()) {
            iconToggleGroup = parent->Get<ToggleGroup>();
            if (!iconToggleGroup) iconToggleGroup = &parent->Add<ToggleGroup>();
        }
    }
    if (iconToggleGroup) iconToggleGroup->allowSwitchOff = false;
    for (const Ref<Toggle>& toggle : iconToggles) {
        if (!toggle) continue;
        // Each toggle is switched off silently before it joins, so the group does not start with
        // several on; the first is then turned on with its notification.
        toggle->SetIsOnWithoutNotify(false);
        toggle->SetGroup(iconToggleGroup.Get());
    }
    first->SetIsOn(true);
}

void GuildCreatePanelUI::Open() {
    Wire();
    // Cleared silently, as OnNameChanged is called below to bring the counter and button up to
    // date.
    if (nameInput) nameInput->SetTextWithoutNotify("");
    ShowError({});
    if (Ref<GuildManager> guilds = GuildManager::Instance)
        WriteText(costText, format::Fill("{0:N0}", {guilds->State().createCostDiamond}));
    SetupIconGroup();
    OnNameChanged(nameInput ? nameInput->Get() : std::string());
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
}

void GuildCreatePanelUI::Close() {
    SetShown(panel, false);
}

// The index counts unassigned slots as well: with slot 0 empty and the next toggle on, the result
// is 1. It is sent as the icon id, so reordering the toggles changes what is stored. With none on
// it is 0.
int GuildCreatePanelUI::SelectedIcon() const {
    for (size_t i = 0; i < iconToggles.size(); ++i)
        if (iconToggles[i] && iconToggles[i]->IsOn()) return static_cast<int>(i);
    return 0;
}

void GuildCreatePanelUI::OnNameChanged(std::string_view text) {
    // Trimmed as in CheckName, so the figure is the length that Confirm will judge.
    WriteText(charCountText, format::Fill("{0}/{1}", {utf8::Length(utf8::Trimmed(text)), NAME_MAX_LENGTH}));
    ShowError({});
    // Typing must not enable the button again while a request waits.
    SetUsable(confirmButton, !_submitting);
}

void GuildCreatePanelUI::Confirm() {
    if (_submitting) return;
    Ref<GuildManager> guilds = GuildManager::Instance;
    if (!guilds) {
        ShowError("Guild service unavailable.");
        log::Error("[Guild] GuildCreatePanelUI: no GuildManager on the persistent managers object.");
        return;
    }
    // Copied within this statement because the trimmed text may be a view into a temporary string
    // that ends with it.
    const std::string name(utf8::Trimmed(nameInput ? nameInput->Get() : std::string()));
    const int iconId = SelectedIcon();
    log::Info("[Guild] Create pressed: \"{}\" icon {}", name, iconId);
    if (std::string fault = CheckName(name); !fault.empty()) {
        ShowError(fault);
        return;
    }
    // Set before the call, so that a reply arriving inside Create could still clear it; set
    // afterwards, it would stay true and block the form.
    _submitting = true;
    SetUsable(confirmButton, false);
    ShowError({});
    guilds->Create(
        name, iconId,
        [self = Ref<GuildCreatePanelUI>(this)](const GuildCreateResponse* reply, const GuildErrorResponse* error) {
            if (!self) return;
            // Cleared before the reply is examined, so the player can try again after a failure.
            self->_submitting = false;
            SetUsable(self->confirmButton, true);
            if (!reply) {
                self->ShowError(GuildJson::ErrorText(error));
                return;
            }
            log::Info("[Guild] Founded \"{}\" ({})", reply->name, reply->guildId);
            self->Close();
            if (self->root) self->root->SelectTab(GuildPanelUI::Tab::Guild);
        });
}

// Also serves to clear the error: an empty message blanks the label, hides it and logs nothing.
void GuildCreatePanelUI::ShowError(std::string_view message) {
    if (!message.empty()) log::Warning("[Guild] create: {}", message);
    WriteText(errorText, message, errorColor);
    if (errorText) errorText->Owner().SetActive(!message.empty());
}

} // namespace ostras
