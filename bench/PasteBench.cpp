// A huge paste into a field of the converter window, through the display's
// real clipboard: another program (xclip) owns a text of that many digits,
// the field gets Ctrl+A, Ctrl+V as from the keyboard. Reports
//   - the seconds from the paste until the window answers again (its event
//     queue runs a timer posted with the paste), then for a key typed into
//     Base right after;
//   - the window's CPU use while it idles with that field focused, its
//     cursor blinking;
//   - its peak memory against the peak of normal use before (a short paste,
//     a click, an error box).
//   PasteBench [megabytes=10] [Number|Text]    on the display DISPLAY names
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <vcl/qt/Widgets.h>

#include "ProcessStatus.h"
#include "main.h"

namespace {

long PeakKiB()
{
    return bench::StatusKiB("VmHWM");
}

double CpuSeconds()
{
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    const auto S = [](const timeval& T) { return static_cast<double>(T.tv_sec) + static_cast<double>(T.tv_usec) / 1e6; };
    return S(Usage.ru_utime) + S(Usage.ru_stime);
}

// Hands Size digits to xclip, which owns the clipboard until another
// program takes it; returns its process id.
pid_t OwnClipboard(std::size_t Size)
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        std::exit(1);
    const pid_t Child = fork();
    if (Child == 0) {
        dup2(Pipe[0], 0);
        close(Pipe[0]);
        close(Pipe[1]);
        // It tells each request it serves: not this program's output.
        const int Null = open("/dev/null", O_WRONLY);
        dup2(Null, 1);
        dup2(Null, 2);
        execlp("xclip", "xclip", "-quiet", "-selection", "clipboard", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(Pipe[0]);
    const std::string Block(1 << 16, '7');
    for (std::size_t Left = Size; Left > 0;) {
        const std::size_t N = std::min(Left, Block.size());
        if (write(Pipe[1], Block.data(), N) != static_cast<ssize_t>(N))
            std::exit(1);
        Left -= N;
    }
    close(Pipe[1]);
    // Owned once the clipboard offers the whole text.
    for (int I = 0; I < 200; ++I) {
        if (QGuiApplication::clipboard()->text().size() == static_cast<qsizetype>(Size))
            return Child;
        QTest::qWait(50);
    }
    std::fprintf(stderr, "xclip did not take the clipboard\n");
    std::exit(1);
}

// Seconds until the event queue runs a timer posted now, after Action.
template <class F>
double UntilItAnswers(F&& Action)
{
    QElapsedTimer Clock;
    Clock.start();
    Action();
    bool Answered = false;
    QTimer::singleShot(0, [&] { Answered = true; });
    while (!Answered)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return static_cast<double>(Clock.nsecsElapsed()) / 1e9;
}

void DismissBoxes()
{
    if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        Box->done(QMessageBox::Ok);
}

} // namespace

int main(int argc, char** argv)
{
    const double Megabytes = argc > 1 ? std::atof(argv[1]) : 10;
    const bool IntoText = argc > 2 && std::string(argv[2]) == "Text";
    const auto Size = static_cast<std::size_t>(Megabytes * 1e6);
    int Argc = 1;
    vcl::TApplication Application(Argc, argv);
    Application.Initialize();

    TfMain Window;
    Window.Show();
    QWidget* Form = vcl::qt::Widget(Window);
    Form->activateWindow();
    if (!QTest::qWaitForWindowActive(Form)) {
        std::fprintf(stderr, "the window did not become active\n");
        return 1;
    }
    QLineEdit* Base = vcl::qt::Widget(*Window.leBase);
    QLineEdit* Field = vcl::qt::Widget(*(IntoText ? Window.leText : Window.leNumber));

    // Normal use: a short paste, a click, an error box.
    QTimer Boxes;
    QObject::connect(&Boxes, &QTimer::timeout, &DismissBoxes);
    Boxes.start(10);
    QGuiApplication::clipboard()->setText("255");
    Base->setText("16");
    Field->setFocus();
    QTest::keySequence(Field, QKeySequence::Paste);
    vcl::qt::Widget(*(IntoText ? Window.btnToNumber : Window.BtnToString))->click();
    Base->setText("1");
    vcl::qt::Widget(*Window.BtnToString)->click();
    Base->setText("10");
    QTest::qWait(500);
    const long NormalPeak = PeakKiB();

    const pid_t Owner = OwnClipboard(Size);
    Field->setFocus();
    const double Paste = UntilItAnswers([&] {
        QTest::keySequence(Field, QKeySequence::SelectAll);
        QTest::keySequence(Field, QKeySequence::Paste);
    });
    DismissBoxes();
    const qsizetype Kept = Field->text().size();
    const double Typing = UntilItAnswers([&] {
        Base->setFocus();
        QTest::keyClick(Base, Qt::Key_End);
        QTest::keyClick(Base, Qt::Key_0);
    });
    Field->setFocus();

    constexpr int IdleMs = 5000;
    const double CpuBefore = CpuSeconds();
    QElapsedTimer Idle;
    Idle.start();
    QTest::qWait(IdleMs);
    const double IdleShare = (CpuSeconds() - CpuBefore) / (static_cast<double>(Idle.nsecsElapsed()) / 1e9);
    const long Peak = PeakKiB();

    kill(Owner, SIGTERM);
    waitpid(Owner, nullptr, 0);
    std::printf("paste of %.1f MB into %s (kept %lld characters)\n", Megabytes, IntoText ? "Text" : "Number",
                static_cast<long long>(Kept));
    std::printf("  until the window answers   %8.3f s\n", Paste);
    std::printf("  a key typed into Base      %8.3f s\n", Typing);
    std::printf("  idle CPU, field focused    %8.1f %%\n", IdleShare * 100);
    std::printf("  peak memory                %8.1f MB, %.2fx the normal peak of %.1f MB\n", Peak / 1024.0,
                static_cast<double>(Peak) / static_cast<double>(NormalPeak), NormalPeak / 1024.0);
    return 0;
}
