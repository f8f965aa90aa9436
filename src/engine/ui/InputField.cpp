/*
 * Edits UTF-8 text around a caret kept as a byte offset into the value. Taps, keys and typed text
 * arrive through the handlers, and what is inserted passes a filter before it changes the value;
 * the text graphic is then rewritten and listeners are told. The value is the truth and the
 * graphic a copy: `_shownOn` and `_shownStale` tell whether the copy, and so its layout, can be
 * used to place the caret. Editing goes with the pointer focus, and LateUpdate catches up with a
 * text that was swapped or a field that was disabled meanwhile.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "base/Utf8.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/paint/DrawList.h"

namespace ostras {
namespace {

/// What a password shows for each character: "•", three bytes.
constexpr std::string_view MASK = "\u2022";

/// Within text that is valid UTF-8, as the field's always is.
bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// The byte offset after the first `characters` characters.
size_t OffsetOfCharacter(std::string_view text, size_t characters) {
    return utf8::Truncated(text, characters).size();
}

size_t NextBoundary(std::string_view text, size_t at) {
    utf8::Next(text, at);
    return at;
}

// Empty text and a lone "-" pass, so that a negative number can be typed one character at a time.
bool IsIntegerText(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

/// Draws the caret over the field's text, on the text's own object so that it paints after the text has been laid
/// out in the same frame.
class InputField::Caret : public Graphic {
public:
    Ref<InputField> field;

    Caret() { touchable = false; }

    void Paint(DrawList& list, const Rect& area, float scale, float opacity) override {
        InputField* owner = field.Get();
        // The caret's place comes from the text's layout, so nothing is drawn while the field
        // points at a text its value has not been written to.
        if (!owner || !owner->IsEditing() || !owner->CaretLit() || owner->text != owner->_shownOn) return;
        const Text* shown = owner->text.Get();
        if (!shown || &shown->Owner() != &Owner()) return;
        const Rect at = shown->Layout().Caret(owner->ShownOffset(owner->_caret));
        // The position is rounded to a whole pixel and the width is at least one, which keeps a
        // thin caret visible at small scales.
        list.Add({.rect = {std::nearbyint(area.x + at.x), area.y + at.y, std::max(1.0f, owner->caretWidth * scale),
                           at.height},
                  .color = owner->caretColor,
                  .opacity = opacity});
    }
};

bool InputField::IsInteractable() const {
    return interactable && GroupsAllowInteraction(Owner());
}

// Both are needed: `_editing` can still be set after the focus has gone elsewhere.
bool InputField::IsEditing() const {
    return _editing && Pointers::Focus() == this;
}

// Drops unwanted characters one by one but refuses a wrong integer whole: for an Integer field
// "1", tab, "2" becomes "12", while "1a" returns false.
bool InputField::Accept(std::string_view typed, std::string& value) const {
    value.clear();
    for (size_t at = 0; at < typed.size();) {
        const size_t start = at;
        const char32_t character = utf8::Next(typed, at);
        // A damaged byte reads as a replacement character one byte long; it is dropped.
        if (character == utf8::REPLACEMENT && at - start == 1) continue;
        // Control characters draw nothing, and a single line takes no line breaks.
        const bool control = character < 0x20 || character == 0x7F;
        if (!control || (character == '\n' && multiLine)) value.append(typed.substr(start, at - start));
    }
    return contentType != ContentType::Integer || IsIntegerText(value);
}

bool InputField::SetText(std::string_view value) {
    // Compared after filtering and cutting, so a call that ends in the same value raises nothing.
    const std::string before = _value;
    if (!SetTextWithoutNotify(value)) return false;
    if (_value != before) OnValueChanged.Raise(_value);
    return true;
}

bool InputField::SetTextWithoutNotify(std::string_view value) {
    std::string accepted;
    if (!Accept(value, accepted)) return false;
    // The limit counts characters, not bytes, so the cut cannot split a character.
    if (characterLimit > 0) accepted.resize(OffsetOfCharacter(accepted, static_cast<size_t>(characterLimit)));
    _value = std::move(accepted);
    _caret = _value.size();
    _shownStale = true;
    ShowValue();
    return true;
}

bool InputField::Insert(std::string_view typed) {
    std::string accepted;
    if (!Accept(typed, accepted) || accepted.empty()) return false;
    if (characterLimit > 0) {
        const size_t used = utf8::Length(_value);
        const auto limit = static_cast<size_t>(characterLimit);
        if (used >= limit) return false;
        // Only what still fits goes in: with a limit of 5 and 3 used, "abcd" inserts "ab".
        accepted.resize(OffsetOfCharacter(accepted, limit - used));
    }
    std::string next = _value;
    next.insert(_caret, accepted);
    // The typed piece passed on its own, but its place matters too: "-" put after the 1 of "12"
    // would give "1-2".
    if (contentType == ContentType::Integer && !IsIntegerText(next)) return false;
    _value = std::move(next);
    _caret += accepted.size();
    Edited();
    return true;
}

void InputField::Erase(size_t from, size_t to) {
    // An empty range is no edit, so listeners hear nothing.
    if (from >= to) return;
    _value.erase(from, to - from);
    _caret = from;
    Edited();
}

void InputField::MoveCaret(size_t to) {
    _caret = std::min(to, _value.size());
    _blinkFrom = Time::PreciseRealNow();
}

void InputField::Edited() {
    _blinkFrom = Time::PreciseRealNow();
    _shownStale = true;
    ShowValue();
    // Raised last, when value, caret and shown text agree, because a listener may call back into
    // the field.
    OnValueChanged.Raise(_value);
}

void InputField::ShowValue() {
    if (Text* shown = text.Get()) {
        // What the player types must appear as typed, not be read as markup.
        shown->style.markup = false;
        if (contentType == ContentType::Password) {
            std::string masked;
            const size_t count = utf8::Length(_value);
            masked.reserve(count * MASK.size());
            for (size_t i = 0; i < count; ++i) masked.append(MASK);
            shown->SetText(masked);
        } else {
            shown->SetText(_value);
        }
    }
    if (placeholder) placeholder->SetEnabled(_value.empty());
    _shownOn = text;
    _shownStale = false;
}

// Maps a byte offset in the value to one in the shown text. For a password "aé", offset 3 is after
// two characters, and so 6 in the mask.
size_t InputField::ShownOffset(size_t offset) const {
    if (contentType != ContentType::Password) return offset;
    return utf8::Length(std::string_view(_value).substr(0, offset)) * MASK.size();
}

size_t InputField::ValueOffset(size_t shown) const {
    if (contentType == ContentType::Password) return OffsetOfCharacter(_value, shown / MASK.size());
    // An offset inside a character steps back to its first byte, so that the caret does not split
    // it.
    size_t offset = std::min(shown, _value.size());
    while (offset > 0 && offset < _value.size() && IsContinuationByte(_value[offset])) --offset;
    return offset;
}

bool InputField::CaretLit() const {
    if (caretBlink <= 0.0f) return true;
    const double period = 2.0 * static_cast<double>(caretBlink);
    // Lit for the first half of each period: with caretBlink 0.5 it shows at 0.3 s and is dark at
    // 0.7 s. Moving or editing restarts the count, so the caret is lit right after.
    return std::fmod(Time::PreciseRealNow() - _blinkFrom, period) < static_cast<double>(caretBlink);
}

void InputField::AddCaret() {
    Text* shown = text.Get();
    // Cheap enough to call each frame: it goes on only when there is no caret yet or the text now
    // sits on another object.
    if (!shown || (_caretGraphic && &_caretGraphic->Owner() == &shown->Owner())) return;
    if (Caret* old = _caretGraphic.Get()) Destroy(*old);
    Caret& caret = shown->Owner().Add<Caret>();
    caret.field = this;
    _caretGraphic = &caret;
}

// Called by the key and text handlers as well as by a tap, so it must do nothing when editing has
// already begun.
void InputField::Editing() {
    if (_editing) return;
    _editing = true;
    _blinkFrom = Time::PreciseRealNow();
    AddCaret();
}

void InputField::BeginEdit() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // A field already being edited keeps its caret where it is.
    if (!IsEditing()) _caret = _value.size();
    Pointers::SetFocus(this);
    Editing();
}

void InputField::EndEdit() {
    if (Pointers::Focus() == this) {
        Pointers::SetFocus(nullptr);
    } else {
        OnFocusLost();
    }
}

void InputField::OnFocusLost() {
    if (!_editing) return;
    // Cleared before listeners run, so one that ends the edit again does not raise the event
    // twice.
    _editing = false;
    OnEndEdit.Raise(_value);
}

void InputField::OnDisable() {
    if (!_editing) return;
    // Its focus is stale now, unless another control has taken it since.
    if (!Pointers::Focus()) Pointers::SetFocus(nullptr);
    OnFocusLost();
}

void InputField::OnTap(const PointerData& data) {
    if (!IsInteractable()) return;
    Pointers::SetFocus(this);
    Editing();
    const Text* shown = text.Get();
    const UiRect* rect = shown ? shown->Owner().Get<UiRect>() : nullptr;
    // A tap can be matched to a character only in a layout of the present value; otherwise the
    // caret goes to the end.
    if (!rect || _shownOn != text || _shownStale) {
        MoveCaret(_value.size());
        return;
    }
    // The layout measures from the corner of the text's rectangle in screen pixels, so the tap is
    // scaled first and the corner then taken off.
    const Vec2 point = data.position * Ui::Scale() - rect->ScreenArea().Position();
    MoveCaret(ValueOffset(shown->Layout().OffsetAt(point)));
}

void InputField::OnKey(Key key) {
    Editing();
    switch (key) {
        case Key::Backspace: Erase(utf8::Previous(_value, _caret), _caret); break;
        case Key::Delete: Erase(_caret, NextBoundary(_value, _caret)); break;
        case Key::Left: MoveCaret(utf8::Previous(_value, _caret)); break;
        case Key::Right: MoveCaret(NextBoundary(_value, _caret)); break;
        case Key::Home: {
            // The search starts before the caret, so Home at a line's start stays there: in
            // "ab\ncd", offsets 3 and 4 both lead to 3. The check for zero keeps `_caret - 1` from
            // wrapping round.
            const size_t lineStart = multiLine && _caret > 0 ? _value.rfind('\n', _caret - 1) : std::string::npos;
            MoveCaret(lineStart == std::string::npos ? 0 : lineStart + 1);
            break;
        }
        // When no line break follows, find gives npos, the largest size, and min turns it into the
        // end of the value.
        case Key::End: MoveCaret(multiLine ? std::min(_value.find('\n', _caret), _value.size()) : _value.size()); break;
        case Key::Up:
        case Key::Down: {
            const Text* shown = text.Get();
            if (!multiLine || !shown || _shownOn != text || _shownStale) break;
            const TextLayout& layout = shown->Layout();
            const Rect at = layout.Caret(ShownOffset(_caret));
            // Aims at the middle of the neighbouring line, measured from the caret's top: with a
            // line height of 20 and the top at 40, Up probes 30 and Down 70.
            const float line = key == Key::Up ? -0.5f : 1.5f;
            MoveCaret(ValueOffset(layout.OffsetAt({at.x, at.y + line * layout.LineHeight()})));
            break;
        }
        case Key::Enter:
            if (multiLine) {
                Insert("\n");
            } else {
                EndEdit();
            }
            break;
        case Key::Escape: EndEdit(); break;
        case Key::V:
            // Pasting goes through Insert, so the filter and the limit hold for it as for typing.
            if (Input::ControlHeld()) Insert(Services::Device().Clipboard());
            break;
        default: break;
    }
}

void InputField::OnText(std::string_view typed) {
    Editing();
    Insert(typed);
}

void InputField::LateUpdate() {
    // The text may have been given, or swapped, since the value last changed.
    if (_shownStale || _shownOn != text) ShowValue();
    if (!_editing) return;
    // The field or a group above it can be disabled during an edit, and no event tells of it, so
    // it is checked here each frame.
    if (!IsInteractable()) {
        EndEdit();
        return;
    }
    AddCaret();
}

} // namespace ostras
