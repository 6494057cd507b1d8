#pragma once

// A point of a dialog's client area in per cent of its width and height, which a corner of a
// control follows while the dialog is resized.
struct Anchor {
    int x;
    int y;
    bool operator==(const Anchor& other) const { return x == other.x && y == other.y; }
};

inline constexpr Anchor AnchorTopLeft{0, 0};
inline constexpr Anchor AnchorTopCenter{50, 0};
inline constexpr Anchor AnchorTopRight{100, 0};
inline constexpr Anchor AnchorMiddleLeft{0, 50};
inline constexpr Anchor AnchorMiddleCenter{50, 50};
inline constexpr Anchor AnchorMiddleRight{100, 50};
inline constexpr Anchor AnchorBottomLeft{0, 100};
inline constexpr Anchor AnchorBottomCenter{50, 100};
inline constexpr Anchor AnchorBottomRight{100, 100};
// As a bottom-right anchor: the same as the top-left one.
inline constexpr Anchor AnchorNone{-1, -1};
