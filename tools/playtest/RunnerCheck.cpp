/*
 * Builds one panel whose widgets each answer a touch in their own way, with a TapCounter on the
 * panel as the only state. The counter is added first and given its references as the widgets are
 * made. Taps reach it through the Count button's click, and its own delayed call switches on the
 * last text.
 */
#include "tools/playtest/RunnerCheck.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "tools/playtest/CheckWidgets.h"

namespace ostras::playtest {
namespace {

/// Counts the taps of its button and shows a late text a second after it starts.
class TapCounter : public Component {
public:
    Ref<Text> count;
    Ref<Object> late;

    void Tapped() {
        ++_taps;
        // A reference left empty only skips the label; the tap is still counted.
        if (count) count->SetText(fmt::format("Taps: {}", _taps));
    }

private:
    void OnStart() override {
        CallLater(1.0, [this] {
            if (late) late->SetActive(true);
        });
    }

    int _taps = 0;
};

} // namespace

void BuildRunnerCheck() {
    Object& panel = AddCheckPanel();
    auto& counter = panel.Add<TapCounter>();

    AddCheckText(panel, "Title", "Runner check", 28.0f);

    Object& row = AddCheckRow(panel, "Counter");
    Button& count = AddCheckButton(row, "Count", "Count");
    // The lambda holds the component itself, not the local name, so it stays good after this
    // function returns.
    count.OnClick.Subscribe(&counter, [&counter] { counter.Tapped(); });
    counter.count = &AddCheckText(row, "Taps", "Taps: 0");

    AddCheckButton(panel, "Locked", "Locked").interactable = false;

    // Half of it shows, but a finger on its middle lands on what is drawn over it.
    Object& hiddenRow = Object::Create("HiddenRow", &panel);
    hiddenRow.Add<UiRect>().Size(CHECK_BUTTON);
    AddCheckButton(hiddenRow, "Hidden", "Hidden").Owner().Get<UiRect>()->Fill();
    Object& cover = Object::Create("Cover", &hiddenRow);
    // Half the button's width at full height, set in the middle, leaves a quarter of the button
    // free on either side.
    cover.Add<UiRect>().Place({0.5f, 0.5f}, {CHECK_BUTTON.x * 0.5f, CHECK_BUTTON.y});
    cover.Add<Image>().color = panel.Get<Image>()->color;

    Button& fails = AddCheckButton(panel, "Break", "Break");
    fails.OnClick.Subscribe(&fails, [] { log::Error("[RunnerCheck] Broken on purpose"); });

    Button& close = AddCheckButton(panel, "Close", "Close the game");
    close.OnClick.Subscribe(&close, [] { Engine::RequestQuit(); });

    Text& late = AddCheckText(panel, "Late", "Here at last");
    // Starts inactive, so a capture of the screen leaves it out until the counter turns it on.
    late.Owner().SetActive(false);
    counter.late = &late.Owner();
}

} // namespace ostras::playtest
