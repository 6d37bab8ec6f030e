// Catches the error box that a click shows, notes what it said and
// dismisses it with its OK button, as a user would.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <optional>

struct TShownBox {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon;
    int ButtonCount;
    bool Modal;
};

class TBoxWatcher {
public:
    // Runs Action; returns the box it showed, if any. Boxes are counted.
    template <class F>
    std::optional<TShownBox> Around(F&& Action)
    {
        std::optional<TShownBox> Shown;
        Count = 0;
        QTimer Poll;
        Poll.setInterval(0);
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Box)
                return;
            ++Count;
            Shown = TShownBox{Box->windowTitle(), Box->text(), Box->icon(),
                              static_cast<int>(Box->buttons().size()), Box->isModal()};
            if (OnShown)
                OnShown(Box);
            Box->button(QMessageBox::Ok)->click();
        });
        Poll.start();
        Action();
        QApplication::processEvents();
        Poll.stop();
        return Shown;
    }

    int Count = 0;
    std::function<void(QMessageBox*)> OnShown;
};
