#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The treasury's page of rules: how members' crystal packs fill it, that every member claims each node for
/// themselves, the weekly reset, and why a node reached before one joined is not one's own. Hidden until asked for.
namespace ostras {

class Button;
class Object;
class Text;

class GuildTreasuryHelperUI : public Component {
public:
    static constexpr std::string_view TITLE = "Guild Treasury";
    /// Bold words are markup of the body's text.
    static constexpr std::string_view BODY =
        "Every crystal pack a member buys adds points to the guild treasury.\n\n<b>Rewards</b>\nAs the bar fills it "
        "passes reward nodes. Every node the guild reaches is claimed by <b>every member, separately</b> — one member "
        "claiming does not use up anybody else's.\n\n<b>Weekly reset</b>\nPoints and rewards reset every week. Claim "
        "what you have unlocked before the week ends — unclaimed rewards are lost.\n\n<b>Joining mid-week</b>\nRewards "
        "that unlocked <b>before you joined</b> belong to the members who were here at the time, and cannot be "
        "claimed. Everything the guild unlocks after you join is yours.";

    Ref<Object> panel;
    Ref<Button> openButton;
    Ref<Button> closeButton;
    /// Left as laid out when it has words; else the treasury's name.
    Ref<Text> titleText;
    Ref<Text> bodyText;
    std::string bodyCopy{BODY};

    void Open();
    void Close();
    bool IsOpen() const;

protected:
    void OnCreate() override;
};

} // namespace ostras
