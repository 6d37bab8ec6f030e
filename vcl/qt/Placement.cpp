#include "Placement.h"

#include <QRect>
#include <QScreen>
#include <QSize>
#include <QWidget>

#include <algorithm>

namespace vcl::qt {

QRect FittedInto(QRect Normal, const QRect& Free)
{
    Normal.setSize(Normal.size().boundedTo(Free.size()));
    Normal.moveLeft(std::clamp(Normal.left(), Free.left(), Free.right() + 1 - Normal.width()));
    Normal.moveTop(std::clamp(Normal.top(), Free.top(), Free.bottom() + 1 - Normal.height()));
    return Normal;
}

QSize FrameBorder(const QWidget& Window)
{
    return Window.frameGeometry().size() - Window.size();
}

void FitFrameOnScreen(QWidget& Window)
{
    if (Window.isMaximized() || Window.isFullScreen() || !Window.screen())
        return;
    const QRect Free = Window.screen()->availableGeometry();
    const QRect Frame = Window.frameGeometry();
    if (Free.contains(Frame))
        return;
    const QSize Border = FrameBorder(Window);
    const QSize Client = Window.size().boundedTo(Free.size() - Border);
    Window.resize(Client);
    const QRect Outer = FittedInto(QRect(Frame.topLeft(), Client + Border), Free);
    Window.move(Outer.topLeft());
}

} // namespace vcl::qt
