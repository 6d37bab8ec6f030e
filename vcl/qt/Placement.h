// Where a window goes on screen: one place for every window of the system.
#pragma once

class QRect;
class QSize;
class QWidget;

namespace vcl::qt {

// Normal (a client-area rectangle, as normalGeometry() gives it) shrunk to
// fit Free and moved inside it.
QRect FittedInto(QRect Normal, const QRect& Free);

// The size the window manager's frame adds around the client area; empty
// until the frame is known.
QSize FrameBorder(const QWidget& Window);

// Once the frame is known: shrinks and moves Window so that its frame lies
// within its screen's available area (not when maximised or full screen).
void FitFrameOnScreen(QWidget& Window);

} // namespace vcl::qt
