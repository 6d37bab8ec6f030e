// Catches the error box that a click shows, notes what it said and
// dismisses it with its OK button, as a user would.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <optional>

#include <gtest/gtest.h>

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

// The box's text as a reader sees it: without the invisible break
// opportunities that let long runs wrap.
inline QString WithoutBreaks(QString Shown)
{
    return Shown.remove(QChar(0x200B));
}

// Whether a box shows Message: whole up to a thousand characters, else its
// first and last fifty or more around an ellipsis.
inline ::testing::AssertionResult ShowsMessage(const QString& Shown, const QString& Message)
{
    const QString Read = WithoutBreaks(Shown);
    const bool Whole = Message.size() <= 1000;
    const bool Ok = Whole ? Read == Message
                          : Read.size() < 1000 && Read.startsWith(Message.left(50)) &&
                                Read.endsWith(Message.right(50)) && Read.contains(QString::fromUtf8(" \u2026 "));
    if (Ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "box shows \"" << Read.left(200).toStdString() << "\"..., expected "
                                         << (Whole ? "" : "shortened ") << "\"" << Message.left(200).toStdString()
                                         << "\"... (" << Message.size() << " characters)";
}
