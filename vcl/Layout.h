// A form's stored layout, read without any toolkit: what a backend builds
// the window and its controls from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Geometry.h"

namespace vcl {

struct TControlLayout {
    std::string Class; // "vcl::TButton", "vcl::TLabeledEdit"
    std::string Name;
    TRect Bounds;       // in the client area
    std::string Caption; // a button's text, an edit's label
    std::string OnClick; // the handler's name; empty for none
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
    // The client area scrolls when the window is smaller than it; its
    // controls keep their places and sizes, whatever the window's size.
    std::string ScrollBoxName;
    std::string ClientName;
    TSize ClientSize;
    std::vector<TControlLayout> Controls; // in the layout's order
    std::vector<std::string> TabOrder;
};

// Reads the stored layout's XML. Raises EAssertionFailed naming what is
// wrong with it.
TFormLayout ReadLayout(std::string_view Text);

} // namespace vcl
