#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/ui/paint/DrawList.h"
#include "engine/ui/paint/Rect.h"

/// The interface as a whole. Each frame it takes the input events, lays out every active canvas and paints it into
/// one draw list, recording on the way what can be touched where, so that the hit test sees exactly what is drawn.
/// Hidden objects are neither laid out nor painted, so a closed panel costs nothing.
namespace ostras {

class Object;
class TextFonts;

class Ui {
public:
    /// Joins the engine's frame. `content` is the folder that holds icons/.
    static void Launch(std::filesystem::path content);
    static bool Launched() { return _launched; }
    static const std::filesystem::path& ContentRoot() { return _content; }

    /// The fonts, opened on first use; null, after one error line, when they cannot be.
    static TextFonts* Fonts();

    /// Screen pixels per canvas unit.
    static float Scale();
    /// The screen in canvas units: 720 high, and as wide as the screen's shape makes it.
    static Vec2 CanvasSize();

    /// Lays out and paints now, as the end of the frame would; for a test, or before a screenshot.
    static void Refresh();
    static const DrawList& Drawn() { return _drawn; }
    /// How many frames have been painted; a rectangle painted in the last one is on screen.
    static int64_t PaintedFrames() { return _paintedFrames; }

    /// The object whose graphic is in front at a point of the screen, or null.
    static Object* HitTest(Vec2 screen);

private:
    struct Touchable {
        Ref<Object> object;
        Rect area;
        Rect clip;
    };

    static void Paint(Object& object, Vec2 offset, float opacity, bool blocks);
    static void Shutdown();

    static inline bool _launched = false;
    static inline std::filesystem::path _content;
    static inline bool _fontsFailed = false;
    static inline DrawList _drawn;
    static inline std::vector<Touchable> _touchables;
    static inline int64_t _paintedFrames = 0;
};

} // namespace ostras
