// Push button whose click runs a handler of its form inside the
// application's exception boundary.
#pragma once

#include <QPushButton>

#include <functional>

namespace vcl {

using TObject = QObject;
// A handler gets the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* Parent = nullptr);

    TNotifyEvent OnClick;

private:
    void Click();
};

} // namespace vcl
