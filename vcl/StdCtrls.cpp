#include "StdCtrls.h"

#include "Guard.h"

namespace vcl {

void TButton::Click()
{
    if (OnClick)
        Guard([this] { OnClick(this); });
}

} // namespace vcl
