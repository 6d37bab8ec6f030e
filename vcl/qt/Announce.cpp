// An announcement on AT-SPI: a notification object that shows, which Orca
// speaks, name and all, wherever the focus is. Qt 6.4 has no announcement
// event of its own; a text inserted into a field away from the focus, or a
// changed name, is not spoken.
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <string>
#include <utility>

#include <vcl/Announce.h>
#include <vcl/qt/Widgets.h>

namespace vcl {

namespace {

// Childless, shown nowhere, a child of the window it tells of, which does
// not list it: it is no part of what a screen reader browses.
class TAnnouncement : public QAccessibleInterface {
public:
    TAnnouncement(QString Text, QWidget* Window) : FText(std::move(Text)), FWindow(Window) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FWindow ? FWindow->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return FWindow ? QAccessible::queryAccessibleInterface(FWindow.data())
                       : QAccessible::queryAccessibleInterface(qApp);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text Kind) const override { return Kind == QAccessible::Name ? FText : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QString FText;
    QPointer<QWidget> FWindow;
};

qt::TAnnouncementHearer& Hearer()
{
    static qt::TAnnouncementHearer Hear = nullptr;
    return Hear;
}

} // namespace

void qt::HearAnnouncements(TAnnouncementHearer Hear)
{
    Hearer() = Hear;
}

void Announce(const std::string& Text)
{
    if (Text.empty() || !qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        (!QAccessible::isActive() && !Hearer()))
        return;
    // The last one stays, for the screen reader to read once it hears of
    // it; the next replaces it.
    static QAccessible::Id Last = 0;
    if (Last)
        QAccessible::deleteAccessibleInterface(Last);
    auto* Announcement = new TAnnouncement(QString::fromStdString(Text), QApplication::activeWindow());
    Last = QAccessible::registerAccessibleInterface(Announcement);
    QAccessibleEvent Shown(Announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&Shown);
    if (Hearer())
        Hearer()(Announcement->text(QAccessible::Name).toStdString());
}

} // namespace vcl
