#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"

/// A box the player types into: a name, a number, a message. A tap gives it the keyboard and puts the caret where
/// the finger was; typing, and Ctrl+V from the device's clipboard, goes in at the caret, and Enter (in a single
/// line), Escape or a tap elsewhere ends the edit. What it holds is always valid UTF-8 within its limit, counted in
/// characters, and an integer field only ever holds an optional minus and digits: typed or pasted text that would break
/// that is refused as a whole.
namespace ostras {

class Text;

class InputField : public Component, public PointerTarget, public KeyboardTarget {
public:
    enum class ContentType : uint8_t {
        Standard,
        /// Digits, and a minus in front.
        Integer,
        /// Shown as a dot for each character.
        Password,
    };

    ContentType contentType = ContentType::Standard;
    /// The most characters it holds; 0 for no limit.
    int characterLimit = 0;
    /// Enter starts a new line instead of ending the edit; Up and Down move between lines.
    bool multiLine = false;
    bool interactable = true;
    /// Shows what was typed. It is always literal: the field turns its markup off.
    Ref<Text> text;
    /// Drawn while the field is empty: "Enter a name".
    Ref<Graphic> placeholder;
    Color caretColor = WHITE;
    /// In canvas units.
    float caretWidth = 2.0f;
    /// How long the caret shows, and then hides, in real seconds; it stays lit while the player types.
    float caretBlink = 0.5f;

    /// The text after each change by the player or by `SetText`.
    Event<std::string> OnValueChanged;
    /// The text when an edit ends.
    Event<std::string> OnEndEdit;

    const std::string& Get() const { return _value; }
    /// Replaces the text under the rules of typing: invalid UTF-8 is dropped and the limit cuts it short. False,
    /// changing nothing, when an integer field is given anything but an integer.
    bool SetText(std::string_view value);
    bool SetTextWithoutNotify(std::string_view value);

    /// Has the keyboard.
    bool IsEditing() const;
    /// Gives it the keyboard with the caret at the end; nothing when it is not interactable.
    void BeginEdit();
    /// Takes the keyboard away, which raises OnEndEdit.
    void EndEdit();
    /// The caret, as a byte offset into the text, on a character's boundary.
    size_t CaretPosition() const { return _caret; }

    /// Interactable here and under every group above it.
    bool IsInteractable() const;

    void OnTap(const PointerData& data) override;
    void OnKey(Key key) override;
    void OnText(std::string_view typed) override;
    void OnFocusLost() override;

private:
    class Caret;

    void OnDisable() override;
    void LateUpdate() override;

    bool Accept(std::string_view typed, std::string& value) const;
    bool Insert(std::string_view typed);
    void Erase(size_t from, size_t to);
    void MoveCaret(size_t to);
    void Edited();
    void ShowValue();
    void Editing();
    void AddCaret();
    size_t ShownOffset(size_t offset) const;
    size_t ValueOffset(size_t shown) const;
    bool CaretLit() const;

    std::string _value;
    size_t _caret = 0;
    bool _editing = false;
    bool _shownStale = true;
    Ref<Text> _shownOn;
    Ref<Caret> _caretGraphic;
    double _blinkFrom = 0.0;
};

} // namespace ostras
