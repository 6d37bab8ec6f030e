/*
 * Runs a button's handler through TApplication::Guard, if one is set.
 */
#include "StdCtrls.h"

#include "Forms.h"

namespace vcl {

void TButton::Click()
{
    if (OnClick)
        TApplication::Guard([this] { OnClick(this); });
}

} // namespace vcl
