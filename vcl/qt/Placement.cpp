#include "Placement.h"

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace vcl::qt {

TRect FromQt(const QRect& Rect)
{
    return {Rect.x(), Rect.y(), Rect.width(), Rect.height()};
}

QRect ToQt(const TRect& Rect)
{
    return {Rect.Left, Rect.Top, Rect.Width, Rect.Height};
}

QRect FittedInto(QRect Normal, const QRect& Free)
{
    return ToQt(vcl::FittedInto(FromQt(Normal), FromQt(Free)));
}

QRect FreeArea(const QScreen& Screen)
{
    QRect Free = Screen.availableGeometry();
    // Above 1x the toolkit rounds the screen's pixels to whole logical
    // ones, up as often as down: the last logical column and row may lie
    // partly off the screen (1280 at 3x is 426.7, given as 427).
    if (Screen.devicePixelRatio() > 1)
        Free.adjust(0, 0, -1, -1);
    return Free;
}

QSize FrameBorder(const QWidget& Window)
{
    return Window.frameGeometry().size() - Window.size();
}

TInsets FrameInsets(const QWidget& Window)
{
    if (!Window.isVisible())
        return {};
    const QRect Frame = Window.frameGeometry(), Client = Window.geometry();
    return {Client.left() - Frame.left(), Client.top() - Frame.top(), Frame.right() - Client.right(),
            Frame.bottom() - Client.bottom()};
}

void FitFrameOnScreen(QWidget& Window, const TWantedClient& Wanted)
{
    if (Window.isMaximized() || Window.isFullScreen() || !Window.screen())
        return;
    const QRect Free = FreeArea(*Window.screen());
    const QRect Frame = Window.frameGeometry();
    if (Free.contains(Frame))
        return;
    const QSize Border = FrameBorder(Window);
    const QSize Room = Free.size() - Border;
    const QSize Client = (Wanted ? Wanted(Room) : Window.size()).boundedTo(Room);
    Window.resize(Client);
    const QRect Outer = FittedInto(QRect(Frame.topLeft(), Client + Border), Free);
    Window.move(Outer.topLeft());
}

namespace {

class TFrameFitter : public QObject {
public:
    TFrameFitter(QWidget& Window, TWantedClient Wanted)
        : QObject(&Window), FWindow(Window), FWanted(std::move(Wanted))
    {
        Window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched != &FWindow)
            return false;
        switch (Event->type()) {
        case QEvent::WindowActivate:
            if (!FEnding) {
                FEnding = true;
                QTimer::singleShot(1000, this, &QObject::deleteLater);
            }
            [[fallthrough]];
        case QEvent::Show:
            // On Wayland the toolkit draws the frame, and knows it only once
            // the window is up, with no event of its own.
            QTimer::singleShot(0, this, [this] { Fit(); });
            Fit();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Once the window is active and framed, a place the window
            // manager gives is the user's: a maximise may come as its place
            // and frame before its state (xfwm4), and a fit would undo it.
            if (!FEnding || FFramed == TInsets{})
                Fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Fit()
    {
        FitFrameOnScreen(FWindow, FWanted);
        // A window opened maximised is fitted once it is first normal.
        if (!FWindow.isMaximized() && !FWindow.isFullScreen())
            FFramed = FrameInsets(FWindow);
    }

    QWidget& FWindow;
    TWantedClient FWanted;
    bool FEnding = false;
    TInsets FFramed; // the frame at the last normal fit; none until told
};

} // namespace

void FitFrameOnScreenWhileMapped(QWidget& Window, TWantedClient Wanted)
{
    new TFrameFitter(Window, std::move(Wanted));
}

} // namespace vcl::qt
