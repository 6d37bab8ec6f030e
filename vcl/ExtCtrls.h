// An edit with its label: the label stands 3 pixels above the edit, flush
// with its left edge, and moves with it.
#pragma once

#include <string>

#include "Controls.h"

namespace vcl {

class TForm;
struct TControlLayout;

// Takes any text as typed, however long.
class TLabeledEdit : public TControl {
public:
    TLabeledEdit(TForm& Owner, const TControlLayout& Layout);

    std::string LabelCaption() const;

    // The whole text as the system's 8-bit text (UTF-8).
    std::string Text() const;
    void SetText(const std::string& Text);
};

} // namespace vcl
