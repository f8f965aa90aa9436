#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// Where the guild master writes the guild's notice: a title and a text of a few lines, with the text's count of
/// characters. What is typed is sent as it stands; a refusal keeps the editor open with the words in it.
namespace ostras {

class Button;
class GuildPanelUI;
class InputField;
class Object;
class Text;

class GuildNoticeEditPanelUI : public Component {
public:
    static constexpr int TITLE_MAX = 40;
    static constexpr int BODY_MAX = 180;

    Ref<Object> panel;
    Ref<Button> closeButton;
    Ref<Button> confirmButton;
    Ref<InputField> titleInput;
    Ref<InputField> bodyInput;
    Ref<Text> charCountText;
    Ref<GuildPanelUI> root;

    void Open(const std::string& title, const std::string& body);
    /// With the cached guild's notice; empty without a guild.
    void Open();
    void Close();
    bool IsOpen() const;
    void Save();
    bool Submitting() const { return _submitting; }

protected:
    void OnCreate() override;

private:
    void Wire();
    void RefreshCount();

    bool _wired = false;
    bool _submitting = false;
};

} // namespace ostras
