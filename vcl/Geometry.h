// Points, sizes, rectangles and insets in a view's pixels, without any
// toolkit: the one geometry every layer and backend speaks.
#pragma once

#include <algorithm>

namespace vcl {

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int Width = 0, Height = 0;
    bool operator==(const TSize&) const = default;
};

struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TRect&) const = default;
};

// What lies around a rectangle: a window's frame around its client area.
struct TInsets {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TInsets&) const = default;
};

// Rect with Around about it.
constexpr TRect Grown(const TRect& Rect, const TInsets& Around)
{
    return {Rect.Left - Around.Left, Rect.Top - Around.Top, Rect.Width + Around.Left + Around.Right,
            Rect.Height + Around.Top + Around.Bottom};
}

// Rect less Around, never of a negative size.
constexpr TRect Shrunk(const TRect& Rect, const TInsets& Around)
{
    return {Rect.Left + Around.Left, Rect.Top + Around.Top, std::max(0, Rect.Width - Around.Left - Around.Right),
            std::max(0, Rect.Height - Around.Top - Around.Bottom)};
}

// Rect made no larger than Area, and moved the least that puts it inside.
constexpr TRect FittedInto(TRect Rect, const TRect& Area)
{
    Rect.Width = std::clamp(Rect.Width, 0, std::max(0, Area.Width));
    Rect.Height = std::clamp(Rect.Height, 0, std::max(0, Area.Height));
    Rect.Left = std::clamp(Rect.Left, Area.Left, std::max(Area.Left, Area.Left + Area.Width - Rect.Width));
    Rect.Top = std::clamp(Rect.Top, Area.Top, std::max(Area.Top, Area.Top + Area.Height - Rect.Height));
    return Rect;
}

// The client size a client area that scrolls wants in Room, for a content
// of Content and scroll bars Bars thick: the content, and the room of each
// bar that must show, so that a bar that takes room from the other side
// does not bring that side's bar too. Larger than Room where even that
// does not fit; the window is then made to fit, and the bars show.
constexpr TSize ScrollingClientSize(const TSize& Content, const TSize& Room, const TSize& Bars)
{
    bool Horizontal = Content.Width > Room.Width;
    const bool Vertical = Content.Height + (Horizontal ? Bars.Height : 0) > Room.Height;
    Horizontal = Content.Width + (Vertical ? Bars.Width : 0) > Room.Width;
    return {Content.Width + (Vertical ? Bars.Width : 0), Content.Height + (Horizontal ? Bars.Height : 0)};
}

} // namespace vcl
