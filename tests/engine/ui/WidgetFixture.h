#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"

/// A canvas on a 1280×720 screen, where a canvas unit is a pixel, and a finger to work the widgets with.
namespace ostras {

class WidgetFixture : public testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        canvas = &Object::Create("Canvas");
        canvas->Add<UiRect>();
        canvas->Add<Canvas>();
    }
    void TearDown() override { Engine::Shutdown(); }

    /// A box with an image, of a fixed size, whose centre is at `anchor` of its parent.
    static Object& Panel(const char* name, Object& parent, Vec2 anchor, Vec2 size) {
        Object& box = Object::Create(name, &parent);
        box.Add<UiRect>().Place(anchor, size);
        box.Add<Image>();
        return box;
    }
    static void Frame() { Engine::Step(1.0 / 60); }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    static Vec2 CentreOf(const Object& object) { return object.Get<UiRect>()->ScreenArea().Center(); }
    static void Tap(Vec2 at) {
        Input::PointerDown(0, at);
        Input::PointerUp(0, at);
        Frame();
    }
    static void Press(Key key) {
        Input::KeyDown(key);
        Input::KeyUp(key);
        Frame();
    }

    Object* canvas = nullptr;
};

} // namespace ostras
