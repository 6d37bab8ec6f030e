#include "StdCtrls.h"

#include "Forms.h"

namespace vcl {

TButton::TButton(QWidget* Parent) : QPushButton(Parent)
{
    // Enter in an edit must not press a button.
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, &TButton::Click);
}

void TButton::Click()
{
    if (OnClick)
        Application().Guard([this] { OnClick(this); });
}

} // namespace vcl
