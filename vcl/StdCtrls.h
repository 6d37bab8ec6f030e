// Push button whose click runs a handler of its form inside the
// application's exception boundary.
#pragma once

#include <string>

#include "Controls.h"

namespace vcl {

class TForm;
struct TControlLayout;

// Never a default button; Space and Enter click it when it has the focus.
class TButton : public TControl {
public:
    TButton(TForm& Owner, const TControlLayout& Layout);

    std::string Caption() const;

    // What a click does, by the user or by the program: runs OnClick, and
    // hands what it raises to the application's exception display. What
    // OnClick put into an edit last is announced once it has returned.
    void Click();

    TNotifyEvent OnClick;
};

} // namespace vcl
