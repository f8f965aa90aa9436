#pragma once

#include <array>

#include "base/Color.h"
#include "base/Math.h"
#include "engine/ui/paint/TextFonts.h"

/// Every token of the game's look, in one place: the colours, the type, the grid, the corners and the sizes that the
/// kit's widgets are built from. A screen takes its colours and sizes from here or from a widget, never from a
/// number of its own, so that a change of theme is a change to this file.
namespace ostras::kit::theme {

// Colours.
inline constexpr Color BACKDROP = Color::Hex(0x0b0d14);
inline constexpr Color WINDOW_TOP = Color::Hex(0x181d2f);
inline constexpr Color WINDOW_BOTTOM = Color::Hex(0x10131f);
inline constexpr Color CARD = Color::Hex(0x1d2236);
inline constexpr Color LINE = Color::Hex(0x39405a);
inline constexpr Color TEXT = Color::Hex(0xece7da);
inline constexpr Color MUTED = Color::Hex(0x9aa1b5);
/// Titles, window edges, what is selected, and the one main button of a screen.
inline constexpr Color GOLD = Color::Hex(0xe8c877);
inline constexpr Color PRIMARY_TOP = Color::Hex(0xf0cf7a);
inline constexpr Color PRIMARY_BOTTOM = Color::Hex(0xc9962f);
/// The dark text on a gold face.
inline constexpr Color ON_GOLD = Color::Hex(0x21170a);
inline constexpr Color GOOD = Color::Hex(0x6be08f);
inline constexpr Color BAD = Color::Hex(0xe5484d);
inline constexpr Color INFO = Color::Hex(0x6fd3ff);

/// What lies behind a window: the backdrop, letting the world show through a little.
inline constexpr Color SCRIM = BACKDROP.WithAlpha(0.72f);
inline constexpr Color SHADOW = Color{0.0f, 0.0f, 0.0f, 0.55f};
/// A control's face, top to bottom, and its edge.
inline constexpr Color CONTROL_TOP = Color::Hex(0x2f3757);
inline constexpr Color CONTROL_BOTTOM = Color::Hex(0x232941);
inline constexpr Color CONTROL_EDGE = Color::Hex(0x4a5375);
/// Sunk into a window: a wallet chip, a bar's empty track.
inline constexpr Color WELL = Color::Hex(0x141827);
inline constexpr Color TRACK = Color::Hex(0x090b12);

/// The colours of the equipment tiers, lowest first: D, C, B, A, S, SS, SSS.
inline constexpr std::array<Color, 7> TIER_COLORS{
    MUTED,
    TEXT,
    Color::Hex(0x66ccff),
    Color::Hex(0xa98bff),
    Color::Hex(0xffd700),
    Color::Hex(0xff8a3d),
    Color::Hex(0xff4f7b),
};

constexpr Color TierColor(int tier) {
    return TIER_COLORS[static_cast<size_t>(Clamp(tier, 0, static_cast<int>(TIER_COLORS.size()) - 1))];
}

/// A control's face: its fill, top to bottom, its edge (none when clear), and the colour of its label and icon.
struct ControlFace {
    Color top;
    Color bottom;
    Color edge;
    Color ink;
};

inline constexpr ControlFace SECONDARY_FACE{CONTROL_TOP, CONTROL_BOTTOM, CONTROL_EDGE, TEXT};
inline constexpr ControlFace PRIMARY_FACE{PRIMARY_TOP, PRIMARY_BOTTOM, CLEAR, ON_GOLD};
/// What cannot be taken back: a delete, a sale.
inline constexpr ControlFace DANGER_FACE{Color::Hex(0xe85a5e), Color::Hex(0xb8343a), CLEAR, TEXT};
/// The selected tab of a row of tabs.
inline constexpr ControlFace OUTLINED_FACE{CONTROL_TOP, CONTROL_BOTTOM, GOLD, GOLD};
/// A switch, off and on; its ink is the knob's colour.
inline constexpr ControlFace SWITCH_OFF_FACE{TRACK, TRACK, LINE, MUTED};
inline constexpr ControlFace SWITCH_ON_FACE{PRIMARY_TOP, PRIMARY_BOTTOM, CLEAR, TEXT};
/// An input field, and the same while it has the keyboard.
inline constexpr ControlFace FIELD_FACE{WELL, WELL, LINE, TEXT};
inline constexpr ControlFace EDITING_FACE{WELL, WELL, GOLD, TEXT};
/// A row of a list.
inline constexpr ControlFace ROW_FACE{CARD, CARD, LINE, TEXT};

/// Multiplied into a face while a finger is on it: a dark face lights up, a bright one darkens.
inline constexpr Color PRESSED_LIGHTER{1.3f, 1.3f, 1.35f, 1.0f};
inline constexpr Color PRESSED_DARKER{0.84f, 0.84f, 0.84f, 1.0f};
/// Multiplied into a face, its label and its icon while the control cannot be used.
inline constexpr Color DISABLED{0.6f, 0.6f, 0.6f, 0.5f};

// Type.
/// How a text is set: its face, its size in canvas units and its colour.
struct TextLook {
    FontFace face = FontFace::Regular;
    float size = 16.0f;
    Color color = TEXT;
};

/// Nothing is set smaller than this, shrunk or not.
inline constexpr float MIN_TEXT = 14.0f;
inline constexpr TextLook BODY{FontFace::Regular, 16.0f, TEXT};
inline constexpr TextLook STRONG{FontFace::SemiBold, 16.0f, TEXT};
inline constexpr TextLook MUTED_TEXT{FontFace::Regular, 16.0f, MUTED};
inline constexpr TextLook SMALL{FontFace::Regular, MIN_TEXT, MUTED};
/// The grade, count and bonus printed on an item cell.
inline constexpr TextLook BADGE{FontFace::Bold, MIN_TEXT, TEXT};
inline constexpr TextLook LABEL{FontFace::SemiBold, 16.0f, TEXT};
inline constexpr TextLook TILE_LABEL{FontFace::Medium, MIN_TEXT, TEXT};
inline constexpr TextLook CLOSE_SIGN{FontFace::Bold, 28.0f, TEXT};
inline constexpr TextLook NUMBER{FontFace::SemiBold, 16.0f, TEXT};
inline constexpr TextLook TITLE{FontFace::Title, 28.0f, GOLD};
inline constexpr TextLook HEADING{FontFace::Title, 24.0f, TEXT};
/// A pop-up's title, a size below a window's.
inline constexpr TextLook POPUP_TITLE{FontFace::Title, 24.0f, GOLD};

// Shape, in canvas units (a 1280 by 720 screen).
inline constexpr float GRID = 8.0f;
inline constexpr float GAP = GRID;
inline constexpr float GAP_WIDE = 2 * GRID;
inline constexpr float CONTROL_RADIUS = 10.0f;
inline constexpr float WINDOW_RADIUS = 16.0f;
inline constexpr float CONTROL_HEIGHT = 48.0f;
/// No control is smaller than this either way.
inline constexpr float MIN_CONTROL = 44.0f;
/// Across a button, each side of its label.
inline constexpr float CONTROL_PADDING = 2 * GRID;
inline constexpr float BORDER = 1.0f;
inline constexpr float ICON = 24.0f;
inline constexpr float TITLE_ICON = 32.0f;
/// An icon over a word, on the play screen's bars.
inline constexpr float TILE_WIDTH = 8 * GRID;
inline constexpr float TILE_HEIGHT = 7.5f * GRID;
inline constexpr float TILE_ICON = 28.0f;

inline constexpr float WINDOW_PADDING = 3 * GRID;
/// A window that fills the screen leaves this much of it showing at the sides and at the top and bottom.
inline constexpr Vec2 WINDOW_MARGIN{5 * GRID, 4 * GRID};
inline constexpr float WINDOW_EDGE = 1.5f;
inline constexpr Color WINDOW_EDGE_COLOR = GOLD.WithAlpha(0.7f);
inline constexpr float SHADOW_SOFTNESS = 3 * GRID;
inline constexpr float CARD_PADDING = 1.5f * GRID;

inline constexpr float ITEM_CELL = 12 * GRID;
inline constexpr float ITEM_BORDER = 2.0f;
/// How far the ring around the selected cell stands out of it; a grid of cells keeps this much room at its edges.
inline constexpr float RING_REACH = 4.0f;
inline constexpr float BAR_HEIGHT = 12.0f;
inline constexpr float LABELLED_BAR_HEIGHT = 20.0f;
inline constexpr float LIST_ROW_HEIGHT = 8 * GRID;
inline constexpr float CHIP_HEIGHT = 5 * GRID;
inline constexpr float RED_DOT = 14.0f;
inline constexpr float DIALOG_WIDTH = 60 * GRID;
inline constexpr float TOAST_WIDTH = 45 * GRID;
inline constexpr float SPINNER = 4 * GRID;
inline constexpr Vec2 SWITCH{52.0f, 30.0f};
inline constexpr float KNOB = 22.0f;
inline constexpr float KNOB_INSET = 4.0f;
inline constexpr float SLIDER_TRACK = GRID;
inline constexpr float SLIDER_HANDLE = 3 * GRID;

// The battle screen's controls: round, so that a thumb finds them without looking.
inline constexpr float ATTACK_BUTTON = 15 * GRID;
inline constexpr float SKILL_BUTTON = 8 * GRID;
inline constexpr float DASH_BUTTON = 7.5f * GRID;
inline constexpr float STICK = 20 * GRID;
inline constexpr float STICK_KNOB = 9 * GRID;
/// The disc of a round control, its rim, and the wipe of a cooldown over it.
inline constexpr Color DISC_TOP = Color::Hex(0x232a45);
inline constexpr Color DISC_BOTTOM = Color::Hex(0x10131f);
inline constexpr Color DISC_RIM = GOLD.WithAlpha(0.85f);
inline constexpr Color COOLDOWN_SHADE = BACKDROP.WithAlpha(0.72f);
inline constexpr Color STICK_BASE = BACKDROP.WithAlpha(0.35f);
inline constexpr Color STICK_RIM = MUTED.WithAlpha(0.45f);
inline constexpr Color STICK_KNOB_COLOR = Color::Hex(0xd9d6cf);
/// The seconds of a cooldown, over its wipe.
inline constexpr TextLook COOLDOWN_COUNT{FontFace::Bold, 18.0f, TEXT};

// Things of the world drawn by the interface: a fighter's name plate, the numbers a hit throws up.
inline constexpr Vec2 NAME_PLATE{22 * GRID, 10 * GRID};
inline constexpr float PLATE_BAR_HEIGHT = LABELLED_BAR_HEIGHT;
inline constexpr TextLook PLATE_NAME{FontFace::Bold, 15.0f, TEXT};
inline constexpr TextLook PLATE_TITLE{FontFace::SemiBold, MIN_TEXT, GOLD};
inline constexpr Color OUTLINE_DARK = Color::Hex(0x07080d);

// The title screen.
/// The game's name, as large as a title ever is.
inline constexpr TextLook GAME_NAME{FontFace::Title, 72.0f, GOLD};
inline constexpr float EMBLEM = 8 * GRID;
/// The gold rule under the game's name, which fades out either way from a gem in its middle.
inline constexpr float ORNAMENT_WIDTH = 40 * GRID;
inline constexpr float ORNAMENT_GEM = 2 * GRID;
/// The backdrop's centre, lit a little behind the name.
inline constexpr Color BACKDROP_GLOW = WINDOW_TOP;

// Motion, in real seconds, so that slow motion does not stretch the interface.
inline constexpr double TOAST_FADE_IN = 0.15;
inline constexpr double TOAST_STAY = 2.0;
inline constexpr double TOAST_FADE_OUT = 0.3;
inline constexpr int TOAST_MOST = 5;
/// One turn of the wait indicator.
inline constexpr double SPINNER_TURN = 1.1;

// Layers: canvases draw in this order, and a higher one takes touches first.
inline constexpr int LAYER_SCREEN = 0;
inline constexpr int LAYER_WINDOW = 100;
inline constexpr int LAYER_DIALOG = 200;
inline constexpr int LAYER_TOAST = 300;

} // namespace ostras::kit::theme
