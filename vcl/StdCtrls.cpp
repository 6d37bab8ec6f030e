#include "StdCtrls.h"

#include <QKeyEvent>

#include "Forms.h"

namespace vcl {

TButton::TButton(QWidget* Parent) : QPushButton(Parent)
{
    // Enter in an edit must not press a button.
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, &TButton::Click);
}

// Qt clicks a focused button on Enter only when it is a default button;
// on the desktop this system keeps to, the focused button takes Enter.
void TButton::keyPressEvent(QKeyEvent* Event)
{
    const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    const auto Modifiers = Event->modifiers() & ~Qt::KeypadModifier;
    if (Enter && Modifiers == Qt::NoModifier && !Event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(Event);
}

void TButton::Click()
{
    if (OnClick)
        Application().Guard([this] { OnClick(this); });
}

} // namespace vcl
