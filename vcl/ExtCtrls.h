// An edit with its label: the label stands 3 pixels above the edit, flush
// with its left edge, and moves with it.
#pragma once

#include <string>
#include <string_view>

#include "Controls.h"

namespace vcl {

class TForm;
struct TControlLayout;

// The most characters an edit holds. A key beyond them only beeps; what a
// paste or a drop would put in beyond them is left out, and CutNotice, for
// the field of that caption, tells the user so.
inline constexpr int MaxEditLength = 32767;
std::string CutNotice(std::string_view FieldCaption);

// Holds one line of at most MaxEditLength characters.
class TLabeledEdit : public TControl {
public:
    TLabeledEdit(TForm& Owner, const TControlLayout& Layout);

    std::string LabelCaption() const;

    // The whole text as the system's 8-bit text (UTF-8).
    std::string Text() const;
    void SetText(const std::string& Text);
};

} // namespace vcl
