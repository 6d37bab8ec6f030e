// A form's stored layout, read without any toolkit: what a backend builds
// the window and its controls from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Geometry.h"

namespace vcl {

// How a control follows its client area when that is wider than the
// design: the share, in percent, of the width gained that moves its left
// edge and its right edge. 0 and 0 keep its place and width; 0 and 100
// stretch it with the window; 50 and 100 put it in the right half of the
// gain, beside one that takes 0 and 50.
struct TGrowth {
    int Left = 0, Right = 0;
    bool operator==(const TGrowth&) const = default;
};

struct TControlLayout {
    std::string Class; // "vcl::TButton", "vcl::TLabeledEdit"
    std::string Name;
    TRect Bounds;       // in the client area
    std::string Caption; // a button's text, an edit's label
    std::string OnClick; // the handler's name; empty for none
    TGrowth Growth;
};

struct TFormLayout {
    std::string Name;
    std::string Caption;
    std::string Icon;       // the icon's resource name; empty for none
    std::string FontFamily; // empty: the platform's
    int FontPointSize = 0;  // 0: the platform's
    TSize Size;             // the client size the layout was drawn at
    // The window's place and outer size, frame included. The outer size is
    // the design's frame around ClientSize; another platform's frame is
    // another size, so a window opens at ClientSize, in its own frame.
    std::optional<TPoint> DesignPosition;
    std::optional<TSize> DesignOuterSize;
    // The client area scrolls when the window is smaller than it, and its
    // controls grow (TGrowth) when the window is wider.
    std::string ScrollBoxName;
    std::string ClientName;
    TSize ClientSize;
    std::vector<TControlLayout> Controls; // in the layout's order
    std::vector<std::string> TabOrder;
};

// Where Control goes in a client area ClientWidth wide, for a layout drawn
// DesignWidth wide. A narrower client area keeps the design's places (the
// client area scrolls).
TRect GrownBounds(const TControlLayout& Control, int DesignWidth, int ClientWidth);

// Reads the stored layout's XML. Raises EAssertionFailed naming what is
// wrong with it.
TFormLayout ReadLayout(std::string_view Text);

} // namespace vcl
