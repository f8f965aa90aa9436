#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The form that founds a guild: a name, checked here first so that the player hears of a plain mistake at once, and
/// one of the guild icons. The server decides everything else (the price, taken and banned names) and its refusals
/// show under the name. A second founding cannot start while one is on its way.
namespace ostras {

class Button;
class GuildIconSet;
class GuildPanelUI;
class InputField;
class Object;
class Text;
class Toggle;
class ToggleGroup;

class GuildCreatePanelUI : public Component {
public:
    static constexpr int NAME_MIN_LENGTH = 3;
    static constexpr int NAME_MAX_LENGTH = 20;

    Ref<Object> panel;
    Ref<Button> closeButton;
    Ref<Button> confirmButton;
    Ref<InputField> nameInput;
    Ref<Text> errorText;
    Ref<Text> costText;
    Ref<Text> charCountText;
    /// Toggle i stands for icon id i: their order is the icon set's.
    std::vector<Ref<Toggle>> iconToggles;
    Ref<ToggleGroup> iconToggleGroup;
    const GuildIconSet* iconSet = nullptr;
    Ref<GuildPanelUI> root;
    Color errorColor{1.0f, 0.45f, 0.4f, 1.0f};

    /// The player's words for what is wrong with a name, counted in characters, the first fault found; empty for a
    /// name the server may take. The name is checked as it will be sent, trimmed.
    static std::string CheckName(std::string_view name);
    /// Letters A to Z in either case and digits 0 to 9, and at least one of them.
    static bool AlphanumericOnly(std::string_view name);

    void Open();
    void Close();
    bool IsSubmitting() const { return _submitting; }
    /// The icon id of the first toggle that is on; 0 when none is.
    int SelectedIcon() const;
    /// Runs the check and, when the name passes, asks the server to found the guild.
    void Confirm();

private:
    void Wire();
    void SetupIconGroup();
    void OnNameChanged(std::string_view text);
    void ShowError(std::string_view message);

    bool _wired = false;
    bool _submitting = false;
};

} // namespace ostras
