// Where a window goes on its screen: one home for the forms and the
// runner window.
#pragma once

#include <QSize>

#include <functional>

#include <vcl/Geometry.h>

class QRect;
class QScreen;
class QWidget;

namespace vcl::qt {

// The toolkit's rectangles and the toolkit-free ones.
TRect FromQt(const QRect& Rect);
QRect ToQt(const TRect& Rect);

// Normal (a client-area rectangle, as normalGeometry() gives it) shrunk to
// fit Free and moved inside it.
QRect FittedInto(QRect Normal, const QRect& Free);

// The part of Screen's available area that surely lies on the screen,
// in logical pixels.
QRect FreeArea(const QScreen& Screen);

// The size the window manager's frame adds around the client area; null
// until the frame is known (and always without a window manager).
QSize FrameBorder(const QWidget& Window);
// The same on each side; none until the window is shown.
TInsets FrameInsets(const QWidget& Window);

// The client size a window wants in the room its screen leaves it; by
// default its size now.
using TWantedClient = std::function<QSize(const QSize& Room)>;

// Shrinks and moves Window so that its frame (until the frame is known,
// its client area) lies within its screen's available area; not when
// maximised or full screen. Where it does not fit, it takes the size
// Wanted gives, as far as the area holds it. Call again once the frame
// is known.
void FitFrameOnScreen(QWidget& Window, const TWantedClient& Wanted = {});

// Fits Window's frame on its screen whenever the window is shown, moved or
// resized until it is first active, and for a second after that while the
// window manager has told no frame: it tells the frame some time after
// mapping the window.
void FitFrameOnScreenWhileMapped(QWidget& Window, TWantedClient Wanted = {});

} // namespace vcl::qt
