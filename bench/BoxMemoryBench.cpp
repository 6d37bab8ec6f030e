// What the error box leaves behind: the resident memory of the converter
// window over so many failing clicks (each shows a box, closed with Enter
// once it is on screen), after a warm-up that fills the toolkit's caches,
// and the window's child objects before and after. On a display (xcb) the
// boxes are painted with the desktop's look, which offscreen they are not.
//   BoxMemoryBench [boxes=3000]    offscreen unless QT_QPA_PLATFORM is set
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <vcl/qt/Widgets.h>

#include "ProcessStatus.h"
#include "main.h"

namespace {

long ResidentKiB()
{
    return bench::StatusKiB("VmRSS");
}

// Clicks that fail in turn on each field, each box dismissed once shown.
void FailingClicks(TfMain& Window, int Count)
{
    const char* const Bases[] = {"1", "", "10", "10"};
    const char* const Numbers[] = {"5", "5", "-", "x"};
    QTimer Poll;
    Poll.setInterval(0);
    // Closed with Enter once it is on screen and active, as a user closes it.
    QObject::connect(&Poll, &QTimer::timeout, [] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (Box && Box->windowHandle() && Box->windowHandle()->isExposed() && Box->isActiveWindow())
            QTest::keyClick(Box, Qt::Key_Return);
    });
    Poll.start();
    for (int I = 0; I < Count; ++I) {
        vcl::qt::Widget(*Window.leBase)->setText(Bases[I % 4]);
        // Each text differs, as a user's do; now and then one is as long
        // as a field holds, which its box shows shortened.
        const QString Number = Numbers[I % 4] + QString::number(I);
        vcl::qt::Widget(*Window.leNumber)
            ->setText(I % 50 == 0 ? Number + QString(vcl::qt::MaxEditLength - Number.size(), '7') : Number);
        QTest::mouseClick(vcl::qt::Widget(*Window.BtnToString), Qt::LeftButton);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int Boxes = argc > 1 ? std::atoi(argv[1]) : 3000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int Argc = 1;
    vcl::TApplication Application(Argc, argv);
    Application.Initialize();
    TfMain Window;
    Window.Show();
    QWidget* Form = vcl::qt::Widget(Window);
    Form->activateWindow();
    if (!QTest::qWaitForWindowActive(Form))
        return 1;

    FailingClicks(Window, 300);
    QApplication::processEvents();
    const long Before = ResidentKiB();
    const auto ChildrenBefore = Form->findChildren<QObject*>().size();
    FailingClicks(Window, Boxes);
    QApplication::processEvents();
    const long After = ResidentKiB();
    const auto ChildrenAfter = Form->findChildren<QObject*>().size();
    std::printf("accessibility %s\n", QAccessible::isActive() ? "active" : "inactive");
    std::printf("%d error boxes: resident memory %.1f -> %.1f MB, %+.0f bytes a box; window's children %lld -> %lld\n",
                Boxes, Before / 1024.0, After / 1024.0, (After - Before) * 1024.0 / Boxes,
                static_cast<long long>(ChildrenBefore), static_cast<long long>(ChildrenAfter));
    return 0;
}
