#include "game/hero/view/PlayerNamePlate.h"

#include <gtest/gtest.h>

#include "engine/render/WorldCanvas.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "scenes/screens/hero/NamePlate.h"

namespace ostras {
namespace {

class NamePlate : public testing::Test {
protected:
    void SetUp() override {
        Ui::Launch({});
        plate = &screens::BuildNamePlate(WorldCanvas::Create());
    }
    void TearDown() override { Engine::Shutdown(); }

    PlayerNamePlate* plate = nullptr;
};

TEST_F(NamePlate, TheBarIsEmptyWithoutAMaximumAndFullAboveIt) {
    struct Case {
        float current, max, fill;
        const char* text;
    };
    for (auto [current, max, fill, text] : {Case{4212.0f, 5400.0f, 0.78f, "4,212/5,400"},
                                            {10.0f, 0.0f, 0.0f, "10/0"},
                                            {900.0f, 600.0f, 1.0f, "900/600"},
                                            {-5.0f, 100.0f, 0.0f, "-5/100"},
                                            {12.5f, 40.0f, 0.3125f, "12.5/40"}}) {
        plate->RefreshHP(current, max);
        EXPECT_NEAR(plate->hpBarFill->fillAmount, fill, 1e-4f) << current << "/" << max;
        EXPECT_EQ(plate->hpText->Get(), text);
    }
}

TEST_F(NamePlate, NamesShowAsTypedWithMortalForAHeroWithoutATitle) {
    EXPECT_EQ(plate->nameText->Get(), "Hero");
    EXPECT_EQ(plate->titleText->Get(), "Mortal");
    plate->ShowIdentity("<color=#ff0000>Vel</color>", "Mortal");
    EXPECT_EQ(plate->nameText->Get(), "<color=#ff0000>Vel</color>");
    EXPECT_FALSE(plate->nameText->style.markup);
    EXPECT_FALSE(plate->titleText->style.markup);
    EXPECT_EQ(plate->titleText->color, WHITE);
}

} // namespace
} // namespace ostras
