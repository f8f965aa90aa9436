/*
 * Checks the stack of reward toasts: what a row shows, how many rows stay, when they fade and
 * which of two stacks survives. The fixture builds a stack in code from a container and a row
 * template, then drives the engine by hand in frames of 0.05 seconds. Tests call the Show methods
 * and read the outcome back through ActiveRows and the children of the container. Rows age by the
 * frames a test steps, so their ages below can be worked out by counting calls.
 */
#include "game/liveops/RewardFeedbackUI.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ostras {
namespace {

/// The toast stack with a row of an icon and two texts, the icon and the name a level down as a designer may nest
/// them.
class RewardToasts : public testing::Test {
protected:
    void SetUp() override {
        Object& root = Object::Create("Toasts");
        toasts = &root.Add<RewardFeedbackUI>();
        container = &Object::Create("Rows", &root);
        toasts->rowContainer = *container;
        toasts->rowTemplate = [](Object& parent) -> Object& {
            Object& row = Object::Create("Row", &parent);
            Object& face = Object::Create("Face", &row);
            Object::Create("Icon", &face).Add<Image>();
            Object::Create("NameText", &face).Add<Text>();
            Object::Create("AmountText", &row).Add<Text>();
            return row;
        };
        // Gives the first stack its frame before a test can add a second one, which matters for
        // who holds Instance.
        Engine::Step(FRAME);
    }
    void TearDown() override { Engine::Shutdown(); }

    void Play(double seconds) {
        // The small margin absorbs rounding: 0.05 added twenty times may land just under 1.0, and
        // a plain comparison would then play a 21st frame.
        for (double played = 0; played < seconds - 1e-9; played += FRAME) Engine::Step(FRAME);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Ref<Object>& row : toasts->ActiveRows())
            names.push_back(row->FindDeep("NameText")->Get<Text>()->Get());
        return names;
    }

    static constexpr double FRAME = 0.05;
    Ref<RewardFeedbackUI> toasts;
    Ref<Object> container;
};

TEST_F(RewardToasts, ARowShowsItsIconNameAndAmountAndOnlyPositiveGoldAndExpShow) {
    toasts->ShowGold(0);
    toasts->ShowExp(-5);
    EXPECT_TRUE(toasts->ActiveRows().empty());

    // 1234567 is shown in millions rounded to three decimals, x1.235M, while 1200 stays whole with
    // a thousands separator.
    toasts->ShowGold(1234567);
    toasts->ShowExp(1200);
    toasts->ShowItem("", "Mystery", 2, Color{0.2f, 0.4f, 0.6f, 1.0f});
    toasts->ShowItem("book-cover", "Skill Book", 3);
    std::vector<Ref<Object>> rows = toasts->ActiveRows();
    // An assertion that stops the test, because the loop below indexes the expected table by row.
    ASSERT_EQ(rows.size(), 4u);
    struct Shown {
        std::string name, amount, icon;
        Color color;
        bool iconShows;
    };
    const Shown expected[] = {
        {"Gold", "x1.235M", "two-coins", RewardFeedbackUI::GOLD_NAME_COLOR, true},
        {"Exp", "x1,200", "upgrade", RewardFeedbackUI::EXP_NAME_COLOR, true},
        {"Mystery", "x2", "", Color{0.2f, 0.4f, 0.6f, 1.0f}, false},
        {"Skill Book", "x3", "book-cover", WHITE, true},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Text* name = rows[i]->FindDeep("NameText")->Get<Text>();
        EXPECT_EQ(name->Get(), expected[i].name);
        EXPECT_EQ(name->color, expected[i].color) << expected[i].name;
        EXPECT_EQ(rows[i]->FindDeep("AmountText")->Get<Text>()->Get(), expected[i].amount);
        Object* icon = rows[i]->FindDeep("Icon");
        EXPECT_EQ(icon->ActiveSelf(), expected[i].iconShows) << expected[i].name;
        if (expected[i].iconShows) EXPECT_EQ(icon->Get<Image>()->IconName(), expected[i].icon);
        EXPECT_EQ(rows[i]->SiblingIndex(), static_cast<int>(i)) << "the newest row is last";
    }
}

TEST_F(RewardToasts, ASixthRowDropsTheOldestAndEachFadesAfterTwoSecondsOfGameTime) {
    for (int i = 1; i <= 6; ++i) toasts->ShowItem("", "Toast " + std::to_string(i), i);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Toast 2", "Toast 3", "Toast 4", "Toast 5", "Toast 6"}));
    // ActiveRows drops the row immediately; the container's children are counted after a frame has
    // run.
    Engine::Step(FRAME);
    EXPECT_EQ(container->ChildCount(), 5) << "the oldest is destroyed at once";

    Play(1.0);
    // The sixth row again pushes out the oldest, Toast 2, so Toast 3 to 6 and Gold remain. The
    // items are 1.05 seconds old here and 2.10 after the next Play, just into their fade, while
    // Gold is then 1.05.
    toasts->ShowGold(10);
    Play(1.05);
    std::vector<Ref<Object>> rows = toasts->ActiveRows();
    ASSERT_EQ(rows.size(), 6u - 1u);
    const OpacityGroup* fading = rows.front()->Get<OpacityGroup>();
    ASSERT_TRUE(fading);
    EXPECT_GT(fading->opacity, 0.0f);
    EXPECT_LT(fading->opacity, 1.0f) << "fading after its two seconds";
    EXPECT_EQ(rows.back()->Get<OpacityGroup>()->opacity, 1.0f) << "the gold row came a second later";

    // Held still while the game is paused.
    Time::SetScale(0.0f);
    Engine::Step(FRAME);
    Play(5.0);
    EXPECT_EQ(toasts->ActiveRows().size(), 5u);
    Time::SetScale(1.0f);
    // The paused frames added nothing, so the items reach 2.6 seconds and are gone, while Gold is
    // at 1.55 and stays. One more second takes Gold to 2.55 and removes it too.
    Play(0.5);
    EXPECT_EQ(Names(), std::vector<std::string>{"Gold"});
    Play(1.0);
    EXPECT_TRUE(toasts->ActiveRows().empty());
    Engine::Step(FRAME);
    EXPECT_EQ(container->ChildCount(), 0);
}

TEST_F(RewardToasts, ASecondStackDestroysItselfAndOneWithoutATemplateShowsNothing) {
    Ref<Object> other = Object::Create("Other toasts");
    other->Add<RewardFeedbackUI>();
    Engine::Step(FRAME);
    EXPECT_EQ(RewardFeedbackUI::Instance.Get(), toasts.Get());
    EXPECT_FALSE(other) << "the newer one destroyed its own object";

    toasts->rowTemplate = nullptr;
    // A positive amount, which would give a row if the template were still set.
    toasts->ShowGold(5);
    EXPECT_TRUE(toasts->ActiveRows().empty());
}

} // namespace
} // namespace ostras
