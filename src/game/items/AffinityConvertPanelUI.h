#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The dialog in which the player turns pieces of one stack off the weapon into pieces of the opposite affinity, two
/// for one. The inventory opens it for the chosen stack, with a call that redraws the inventory after each
/// conversion. It shows the piece given and the piece got side by side, a count chooser and the cost, and stays open
/// after a conversion so that the player may go on. The inventory's rules decide; this only shows and forwards.
/// Every reference is set by the layout and may be missing, in which case it is passed over.
namespace ostras {

class Button;
class Image;
class InputField;
class Object;
class Text;
struct EquipStack;

class AffinityConvertPanelUI : public Component {
public:
    Ref<Object> panel;
    Ref<Image> sourceIcon;
    Ref<Image> sourceFrame;
    Ref<Text> sourceName;
    Ref<Text> sourceGrade;
    Ref<Text> sourceQuantity;
    Ref<Image> resultIcon;
    Ref<Image> resultFrame;
    Ref<Text> resultName;
    Ref<Text> resultGrade;
    Ref<Button> minButton;
    Ref<Button> minusButton;
    Ref<Button> plusButton;
    Ref<Button> maxButton;
    Ref<Button> confirmButton;
    Ref<Button> cancelButton;
    Ref<InputField> countInput;
    Ref<Text> costText;
    Ref<Text> messageText;
    /// The colours of the message; the layout may set the theme's.
    Color plainColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color failColor{1.0f, 0.0f, 0.0f, 1.0f};

    /// Shows the dialog for the stack, the count at 1. None does nothing; a weapon stack is refused with a warning.
    void Open(std::shared_ptr<EquipStack> stack, std::function<void()> done);
    /// Forgets the stack and the call, and hides the dialog.
    void Close();
    bool IsOpen() const;
    /// 1 for a count of 0 or less, else at most the largest count; redraws.
    void SetCount(int count);
    void Refresh();
    void OnConfirm();

    int Count() const { return _count; }
    /// Half the stack's pieces, and at least 1.
    int LargestCount() const;
    const std::shared_ptr<EquipStack>& Stack() const { return _stack; }

private:
    void EnsureWired();
    void OnCountTyped(const std::string& text);

    std::shared_ptr<EquipStack> _stack;
    std::function<void()> _done;
    int _count = 1;
    bool _wired = false;
};

} // namespace ostras
