// What the error box leaves behind: the resident memory of the converter
// window over so many failing clicks (each shows a box, closed with Enter
// once it is on screen), after a warm-up that fills the toolkit's caches,
// and the window's child objects before and after. On a display (xcb) the
// boxes are painted with the desktop's look, which offscreen they are not.
// Then a tenth as many boxes, each quoting another 40-character text typed
// into Number over its last one, against the same typing without a click:
// the heap in use a box, and what the boxes cost beyond the typing (the
// field's undo history grows with every key, box or none).
//   BoxMemoryBench [boxes=3000]    offscreen unless QT_QPA_PLATFORM is set
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <malloc.h>

#include <cstdio>
#include <algorithm>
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

// The bytes malloc has handed out and not had back, mapped blocks included.
double HeapBytes()
{
    const struct mallinfo2 Heap = mallinfo2();
    return static_cast<double>(Heap.uordblks + Heap.hblkhd);
}

// Closes each box with Enter once it is on screen and active, as a user
// closes it, while it lives.
class TBoxCloser {
public:
    TBoxCloser()
    {
        FPoll.setInterval(0);
        QObject::connect(&FPoll, &QTimer::timeout, [] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (Box && Box->windowHandle() && Box->windowHandle()->isExposed() && Box->isActiveWindow())
                QTest::keyClick(Box, Qt::Key_Return);
        });
        FPoll.start();
    }

private:
    QTimer FPoll;
};

// Clicks that fail in turn on each field, each box dismissed once shown.
void FailingClicks(TfMain& Window, int Count)
{
    const char* const Bases[] = {"1", "", "10", "10"};
    const char* const Numbers[] = {"5", "5", "-", "x"};
    const TBoxCloser Closer;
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

// Count texts of 40 letters, each another, typed into Number over the one
// before (selected first, as a user replaces a text), each followed by a
// failing click when Click is set.
void TypedTexts(TfMain& Window, int Count, bool Click, unsigned& Seed)
{
    const TBoxCloser Closer;
    QLineEdit* const Number = vcl::qt::Widget(*Window.leNumber);
    vcl::qt::Widget(*Window.leBase)->setText("10");
    for (int I = 0; I < Count; ++I) {
        QString Text;
        while (Text.size() < 40) {
            Seed = Seed * 1103515245u + 12345u;
            Text += QChar(static_cast<char16_t>((Seed >> 16) % 2 ? 'a' + (Seed >> 17) % 26 : 'A' + (Seed >> 17) % 26));
        }
        Number->setFocus();
        Number->selectAll();
        QTest::keyClicks(Number, Text);
        if (Click)
            QTest::mouseClick(vcl::qt::Widget(*Window.BtnToString), Qt::LeftButton);
    }
    QApplication::processEvents();
}

// The heap bytes and resident KiB that Count typed texts add.
struct TGrowth {
    double Heap;
    long Resident;
};

// In a window of its own, so that no field's history from before is reused.
TGrowth TypedGrowth(int Count, bool Click, unsigned& Seed)
{
    TfMain Window;
    Window.Show();
    QWidget* Form = vcl::qt::Widget(Window);
    Form->activateWindow();
    if (!QTest::qWaitForWindowActive(Form))
        std::exit(1);
    const double Heap = HeapBytes();
    const long Resident = ResidentKiB();
    TypedTexts(Window, Count, Click, Seed);
    return {HeapBytes() - Heap, ResidentKiB() - Resident};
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

    // Typing alone, then with a box after each text, each in a fresh
    // window, after a warm-up that draws every letter in both.
    const int Typed = std::max(1, Boxes / 10);
    unsigned Seed = 1;
    TypedTexts(Window, Typed / 10 + 1, true, Seed);
    const TGrowth Typing = TypedGrowth(Typed, false, Seed);
    const TGrowth WithBoxes = TypedGrowth(Typed, true, Seed);
    std::printf("%d typed 40-character texts: heap %+.0f bytes a text alone, %+.0f with a box (resident %+ld, %+ld KB); "
                "%+.0f bytes a box beyond the typing\n",
                Typed, Typing.Heap / Typed, WithBoxes.Heap / Typed, Typing.Resident, WithBoxes.Resident,
                (WithBoxes.Heap - Typing.Heap) / Typed);
    return 0;
}
