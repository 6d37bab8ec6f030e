// Push button whose click runs a handler of its form inside the
// application's exception boundary.
#pragma once

#include <QPushButton>

#include <functional>

class QKeyEvent;

namespace vcl {

using TObject = QObject;
// A handler gets the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Never a default button; Space and Enter click it when it has the focus.
class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* Parent = nullptr);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Click();
};

} // namespace vcl
