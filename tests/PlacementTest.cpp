// Where a window goes on its screen, for the forms and the runner window.
#include <vcl/qt/Placement.h>

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Writes a rectangle as position and size, so QRect(0, 30, 800, 570) reads "0,30 800x570" in the
// failure messages of the tests below.
std::string Shown(const QRect& R)
{
    return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" +
           std::to_string(R.height());
}

TEST(FittedInto, ShrinksToTheFreeAreaAndMovesInsideIt)
{
    // The area starts at y 30, not 0, so a fit that forgets the area's own origin fails. Its far
    // edges lie at x 800 and y 600 (30 + 570).
    const QRect Free(0, 30, 800, 570);
    struct Row {
        const char* What;
        QRect Normal;
        QRect Expected;
    };
    // A rectangle that overhangs a far edge is expected back by just its overhang: 700 + 300
    // passes 800, so x becomes 800 - 300 = 500, and 500 + 200 passes 600, so y becomes 400. Size
    // changes only where it exceeds the area, and then the position is the area's corner.
    const Row Table[] = {
        {"inside", {100, 100, 300, 200}, {100, 100, 300, 200}},
        {"touching the far corner", {500, 400, 300, 200}, {500, 400, 300, 200}},
        {"past the right and bottom", {700, 500, 300, 200}, {500, 400, 300, 200}},
        {"above and left of it", {-50, 0, 300, 200}, {0, 30, 300, 200}},
        {"wider and taller", {10, 10, 2000, 1000}, {0, 30, 800, 570}},
        {"far away", {1 << 20, -(1 << 20), 300, 200}, {500, 30, 300, 200}},
    };
    for (const auto& Row : Table) {
        const QRect Got = vcl::qt::FittedInto(Row.Normal, Free);
        EXPECT_EQ(Got, Row.Expected) << Row.What << ": " << Shown(Row.Normal) << " gave " << Shown(Got)
                                     << ", expected " << Shown(Row.Expected);
    }
}

// A client area of 400x100 with bars 15 wide and 14 high.
TEST(ScrollingClientSize, AsksForTheRoomOfEachScrollBarThatMustShowOnly)
{
    struct Row {
        const char* What;
        // Room is the space on offer, Expected the client size asked for in it.
        vcl::TSize Room, Expected;
    };
    // One bar can force the other, since it takes its room from the other direction. In 300x113
    // the width calls for the horizontal bar, which raises the height needed to 100 + 14 = 114;
    // that is one more than there is, so the vertical bar adds 15 to the width as well, giving
    // 415x114. With a height of 114 the second bar is not needed.
    const Row Table[] = {
        {"room for all", {1000, 600}, {400, 100}},
        {"exactly the design", {400, 100}, {400, 100}},
        {"narrower: the horizontal bar below", {300, 600}, {400, 114}},
        {"narrower and just high enough for the bar", {300, 114}, {400, 114}},
        {"lower: the vertical bar beside", {1000, 50}, {415, 100}},
        {"lower and just wide enough for the bar", {415, 50}, {415, 100}},
        {"narrower, and the bar leaves too little height", {300, 113}, {415, 114}},
        {"lower, and the bar leaves too little width", {414, 50}, {415, 114}},
        {"smaller both ways", {100, 50}, {415, 114}},
    };
    for (const auto& Row : Table) {
        const vcl::TSize Got = vcl::ScrollingClientSize({400, 100}, Row.Room, {15, 14});
        EXPECT_EQ(Got, Row.Expected) << Row.What << ": in " << Row.Room.Width << "x" << Row.Room.Height << " gave "
                                     << Got.Width << "x" << Got.Height << ", expected " << Row.Expected.Width << "x"
                                     << Row.Expected.Height;
    }
}

// Offscreen, a window's frame is known as soon as it shows.
TEST(FitFrameOnScreen, BringsTheFrameOfAWindowTooLargeOrOffTheScreenWithinIt)
{
    const QRect Free = vcl::qt::FreeArea(*QGuiApplication::primaryScreen());
    struct Row {
        const char* What;
        // Passed to setGeometry, which places the client area; the frame extends beyond it.
        QRect Geometry;
        // The frame expected, from the frame the window had.
        std::function<QRect(const QRect&)> Expected;
    };
    // Positions are relative to the free area, so the rows don't depend on where it starts.
    // QRect::right() is the last column inside (x + width - 1), so subtracting two of them gives
    // the exact shift that lines up the right edges.
    const Row Table[] = {
        {"fits already", {Free.x() + 10, Free.y() + 10, 200, 100}, [](const QRect& Frame) { return Frame; }},
        {"past the right", {Free.right() - 50, Free.y() + 10, 200, 100},
         [&](const QRect& Frame) { return Frame.translated(Free.right() - Frame.right(), 0); }},
        {"past the top left", {Free.x() - 40, Free.y() - 30, 200, 100},
         [&](const QRect& Frame) { return QRect(Free.topLeft(), Frame.size()); }},
        {"larger than the screen", {Free.x(), Free.y(), Free.width() + 300, Free.height() + 200},
         [&](const QRect&) { return Free; }},
    };
    for (const auto& Row : Table) {
        // A new window for each row, so no placement carries over to the next.
        QWidget Window;
        Window.setGeometry(Row.Geometry);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        // Taken before the fit, because the row's expected frame is worked out from it.
        const QRect Frame = Window.frameGeometry();
        EXPECT_EQ(vcl::qt::FrameBorder(Window), Frame.size() - Window.size()) << Row.What;
        vcl::qt::FitFrameOnScreen(Window);
        const QRect Expected = Row.Expected(Frame);
        EXPECT_EQ(Window.frameGeometry(), Expected) << Row.What << ": frame " << Shown(Frame) << " became "
                                                    << Shown(Window.frameGeometry()) << ", expected "
                                                    << Shown(Expected);
    }
}

// Until the window manager has told the frame, and then the user's to place:
// a maximise may come as its place and frame before its state.
TEST(FitFrameOnScreenWhileMapped, FitsTheFrameUntilTheWindowIsActiveAndFramed)
{
    const QRect Free = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint PastTheRight(Free.right() - 50, Free.y() + 10);
    QWidget Window;
    Window.setGeometry(QRect(PastTheRight, QSize(200, 100)));
    // Called once, before the window shows; the moves further down test that it goes on acting
    // afterwards.
    vcl::qt::FitFrameOnScreenWhileMapped(Window);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    EXPECT_TRUE(Free.contains(Window.frameGeometry())) << "shown: " << Shown(Window.frameGeometry());
    Window.move(PastTheRight);
    QApplication::processEvents();
    EXPECT_TRUE(Free.contains(Window.frameGeometry())) << "moved before it was active: " << Shown(Window.frameGeometry());
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    // A default QSize is -1 by -1, so a border of 0x0 would still count as told.
    ASSERT_NE(vcl::qt::FrameBorder(Window), QSize()) << "no frame told";
    // QWidget::move places the frame's corner, not the client area's, so the frame's top left can
    // be compared with the target directly.
    Window.move(PastTheRight);
    QApplication::processEvents();
    EXPECT_EQ(Window.frameGeometry().topLeft(), PastTheRight) << "moved once active and framed";
    // Events are still handled during this wait, so a correction that came late would have its
    // chance to run.
    QTest::qWait(1200);
    // Ten pixels further left makes this a real change of place, while the window still overhangs
    // the right edge.
    Window.move(PastTheRight - QPoint(10, 0));
    QApplication::processEvents();
    EXPECT_EQ(Window.frameGeometry().topLeft(), PastTheRight - QPoint(10, 0)) << "moved a second later";
}

TEST(FitFrameOnScreen, LeavesAMaximisedWindowAlone)
{
    QWidget Window;
    Window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    // Read once the window is exposed, so that it holds the maximised geometry and not the one
    // before showing.
    const QRect Before = Window.geometry();
    vcl::qt::FitFrameOnScreen(Window);
    EXPECT_EQ(Window.geometry(), Before);
    // The state is checked too, as a window could keep its geometry and yet no longer be
    // maximised.
    EXPECT_TRUE(Window.isMaximized());
}

} // namespace
