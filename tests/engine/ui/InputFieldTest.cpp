/*
 * Drives a text field with simulated keys, typed text, pastes and taps, then checks its content,
 * caret, events and drawing. The fixture builds a box with the shown text and a placeholder, and
 * records each change and each end of editing in two lists. Input is queued and takes effect when
 * a frame runs, so the helpers and tests run one before they check. Caret positions are byte
 * offsets into UTF-8 text, while the keys and the length limit work in whole characters.
 */
#include "engine/ui/InputField.h"

#include <string>
#include <vector>

#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace ostras {
namespace {

// The caret is found in the drawing by this colour alone, so nothing else on the test canvas may
// use it.
constexpr Color CARET_RED{1.0f, 0.0f, 0.0f, 1.0f};

class InputFieldTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        Object& box = Panel("name", *canvas, {0.5f, 0.3f}, {400.0f, 48.0f});
        field = &box.Add<InputField>();
        field->caretColor = CARET_RED;
        Object& shown = Object::Create("text", &box);
        shown.Add<UiRect>().Fill(8.0f);
        field->text = &shown.Add<Text>();
        field->text->style.wrap = false;
        Object& hint = Object::Create("hint", &box);
        hint.Add<UiRect>().Fill(8.0f);
        auto& hintText = hint.Add<Text>();
        hintText.SetText("Enter a name");
        field->placeholder = &hintText;
        field->OnValueChanged.Subscribe(field, [this](const std::string& text) { changes.push_back(text); });
        field->OnEndEdit.Subscribe(field, [this](const std::string& text) { ends.push_back(text); });
        Frame();
    }
    void Focus() { Tap(CentreOf(field->Owner())); }
    static void Type(std::string_view text) {
        // Only queued here; the field takes the text in the frame that follows.
        Input::TypeText(text);
        Frame();
    }
    /// The caret's box in the last frame's drawing, if it was drawn.
    static const Box* DrawnCaret() {
        // The result points into the last frame's drawing, so it should be used before another
        // frame runs.
        for (const Box& box : Ui::Drawn().Boxes())
            if (box.color == CARET_RED) return &box;
        return nullptr;
    }

    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TypingGoesInAtTheCaretAndTheKeysEditByCharacter) {
    EXPECT_TRUE(field->placeholder->IsEnabled());
    Focus();
    EXPECT_TRUE(field->IsEditing());
    Type("h\xC3\xA9llo"); // é is two bytes
    EXPECT_FALSE(field->placeholder->IsEnabled());
    // The caret goes from byte 6 to 4, and Backspace then removes the first "l" and leaves it at
    // 3. One more Left crosses é to byte 1.
    Press(Key::Left);
    Press(Key::Left);
    Press(Key::Backspace);
    EXPECT_EQ(field->Get(), "h\xC3\xA9lo");
    Press(Key::Left);
    EXPECT_EQ(field->CaretPosition(), 1u) << "one key steps over both bytes of é";
    Press(Key::Home);
    Press(Key::Delete);
    Press(Key::End);
    Type("!");
    EXPECT_EQ(field->Get(), "\xC3\xA9lo!");
    EXPECT_EQ(field->text->Get(), field->Get());
    // One entry per edit: moving the caret with Left, Home or End reports nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9llo", "h\xC3\xA9lo", "\xC3\xA9lo", "\xC3\xA9lo!"}));

    Press(Key::Enter);
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(ends, (std::vector<std::string>{"\xC3\xA9lo!"}));
    Type("more");
    EXPECT_EQ(field->Get(), "\xC3\xA9lo!") << "typing without the focus goes nowhere";
}

TEST_F(InputFieldTest, TheLimitCountsCharactersNotBytes) {
    field->characterLimit = 5;
    Focus();
    Type("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"); // 日本語: three characters in nine bytes
    Type("\xC3\xA9\xC3\xA8\xC3\xAA");             // éèê: only two more fit
    // Five characters take 9 + 4 = 13 bytes here, so a limit counted in bytes would have cut the
    // text much earlier.
    EXPECT_EQ(field->Get(), "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xC3\xA9\xC3\xA8");
    Type("x");
    Services::Device().SetClipboard("pasted");
    Input::KeyDown(Key::LeftControl);
    Press(Key::V);
    Input::KeyUp(Key::LeftControl);
    Frame();
    EXPECT_EQ(changes.size(), 2u) << "a full field takes nothing more, typed or pasted";

    // Text set by code is cut to the limit as well, though without an event.
    field->SetTextWithoutNotify("abcdefgh");
    EXPECT_EQ(field->Get(), "abcde");
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(InputFieldTest, AnIntegerFieldRefusesWhatIsNoIntegerAsAWhole) {
    field->contentType = InputField::ContentType::Integer;
    Focus();
    Type("12");
    Type("3a");
    EXPECT_EQ(field->Get(), "12") << "not even the 3 of \"3a\"";
    Press(Key::Home);
    Type("-");
    // The caret now stands behind the first minus, so this would make "--12" and is refused.
    Type("-");
    Press(Key::End);
    Type("-");
    EXPECT_EQ(field->Get(), "-12") << "one minus, and only in front";

    EXPECT_FALSE(field->SetText("12a"));
    EXPECT_EQ(field->Get(), "-12");
    EXPECT_TRUE(field->SetText("450"));
    // Refused input leaves no entry, whether it was typed or set.
    EXPECT_EQ(changes, (std::vector<std::string>{"12", "-12", "450"}));
}

TEST_F(InputFieldTest, InvalidUtf8AndControlCharactersAreDroppedAndAPasswordIsMasked) {
    field->contentType = InputField::ContentType::Password;
    // A hex escape takes in every hex digit after it, so the letter following \x80 must not be one
    // of a to f.
    Services::Device().SetClipboard("b\xED\xA0\x80q\nr"); // a surrogate, and a line break
    Focus();
    // \xFF is never valid, and \xC3 begins a pair that "(" does not complete, so only that byte is
    // dropped and "(" stays. The tab and the control character go too.
    Type("a\xFF\xC3(\t\x01");
    // Ctrl, V and their release all within one frame, as a quick hand does it.
    Input::KeyDown(Key::LeftControl);
    Input::KeyDown(Key::V);
    Input::KeyUp(Key::V);
    Input::KeyUp(Key::LeftControl);
    // Both keys are up again by the time this frame runs, so the paste has to go by whether Ctrl
    // was down when V was pressed.
    Frame();
    EXPECT_EQ(field->Get(), "a(bqr");
    EXPECT_EQ(field->text->Get(), "\u2022\u2022\u2022\u2022\u2022");
    Press(Key::Left);
    Frame();
    const Box* caret = DrawnCaret();
    ASSERT_NE(caret, nullptr);
    const Rect shown = field->text->Owner().Get<UiRect>()->ScreenArea();
    // A dot takes three bytes, so the caret behind four of them is at byte 12 of the shown text,
    // although it is at byte 4 of the real one.
    EXPECT_NEAR(caret->rect.x, shown.x + field->text->Layout().Caret(4 * 3).x, 1.0f)
        << "the caret stands before the last dot";
}

TEST_F(InputFieldTest, ATapPlacesTheCaretAndTheCaretBlinksUntilTyping) {
    field->SetText("hello world");
    Frame();
    EXPECT_EQ(DrawnCaret(), nullptr) << "no caret without the focus";
    const Rect shown = field->text->Owner().Get<UiRect>()->ScreenArea();
    // Byte 6 is the start of "world", just after the space.
    const Rect beforeWorld = field->text->Layout().Caret(6);
    // One pixel to the right of that edge is still nearer to it than to the next one, so the tap
    // has a single right answer.
    Tap({shown.x + beforeWorld.x + 1.0f, shown.Center().y});
    EXPECT_EQ(field->CaretPosition(), 6u);
    ASSERT_NE(DrawnCaret(), nullptr);
    EXPECT_NEAR(DrawnCaret()->rect.x, shown.x + beforeWorld.x, 1.0f);

    Frames(40);
    EXPECT_EQ(DrawnCaret(), nullptr) << "after half a second it is dark";
    Type("big ");
    EXPECT_NE(DrawnCaret(), nullptr) << "and lit again by typing";
    EXPECT_EQ(field->Get(), "hello big world");
}

TEST_F(InputFieldTest, EditingEndsOnceByEscapeATapElsewhereOrClosing) {
    field->multiLine = true;
    Focus();
    Type("one");
    // In a field of several lines Enter adds a line break instead of ending the edit.
    Press(Key::Enter);
    Type("two");
    EXPECT_EQ(field->Get(), "one\ntwo");
    Press(Key::Home);
    // "one" and its line break take four bytes, so the second line starts at 4.
    EXPECT_EQ(field->CaretPosition(), 4u) << "Home goes to the start of the line";
    Press(Key::Escape);
    Focus();
    Tap({10.0f, 700.0f});
    // Escape and the tap elsewhere each report once, and Escape keeps the text rather than undoing
    // it.
    EXPECT_EQ(ends, (std::vector<std::string>{"one\ntwo", "one\ntwo"}));

    Focus();
    // Deactivating the object during an edit must still report the end, although the field itself
    // is being switched off.
    field->Owner().SetActive(false);
    EXPECT_EQ(ends.size(), 3u);
    field->Owner().SetActive(true);
    Type("x");
    EXPECT_FALSE(field->IsEditing()) << "a field that was closed does not get the keyboard back";
    EXPECT_EQ(field->Get(), "one\ntwo");
}

} // namespace
} // namespace ostras
