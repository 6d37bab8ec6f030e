// How long an error box takes to appear for a short message and for one
// that holds a ten-megabyte text, on the offscreen platform: the box alone,
// and a failing click in the window whose field holds what it keeps of the
// text, as much as a field holds (there the field's own repaint is part of
// the time); and one repaint of that field.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <chrono>

#include <vcl/qt/Widgets.h>

#include "main.h"

namespace {

const QString Huge = QString(10'000'000, '7') + "x4";

// Runs Action and returns the seconds until its box was on screen.
template <class F>
double UntilTheBoxShows(F&& Action)
{
    std::chrono::steady_clock::time_point Shown;
    QTimer Poll;
    Poll.setInterval(0);
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (Box && Box->isVisible()) {
            Shown = std::chrono::steady_clock::now();
            Box->done(QMessageBox::Ok);
        }
    });
    Poll.start();
    const auto Start = std::chrono::steady_clock::now();
    Action();
    Poll.stop();
    return std::chrono::duration<double>(Shown - Start).count();
}

void BoxAlone(benchmark::State& State, const QString& Text)
{
    std::string Message = "'";
    Message += Text.toStdString();
    Message += "' is not a valid integer value";
    const vcl::EConvertError Error(Message);
    for (auto _ : State)
        State.SetIterationTime(UntilTheBoxShows([&] { vcl::Application().ShowException(Error); }));
}

void ClickInTheWindow(benchmark::State& State, const QString& Text)
{
    TfMain Window;
    Window.Show();
    vcl::qt::Widget(*Window.leBase)->setText("10");
    // Not a number: the message holds the whole text.
    vcl::qt::Widget(*Window.leNumber)->setText(Text);
    for (auto _ : State)
        State.SetIterationTime(UntilTheBoxShows([&] { vcl::qt::Widget(*Window.BtnToString)->click(); }));
}

// What each blink of the cursor costs in a focused field holding the text.
void FieldRepaint(benchmark::State& State, const QString& Text)
{
    TfMain Window;
    Window.Show();
    while (!vcl::qt::Widget(Window)->windowHandle()->isExposed())
        QApplication::processEvents();
    QLineEdit* Number = vcl::qt::Widget(*Window.leNumber);
    Number->setText(Text);
    Number->setFocus();
    for (auto _ : State) {
        const auto Start = std::chrono::steady_clock::now();
        Number->repaint();
        State.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
    }
}

BENCHMARK_CAPTURE(BoxAlone, ShortText, QString("12x4"))->UseManualTime()->Unit(benchmark::kMillisecond);
// As many characters as the ten-megabyte text keeps once shortened: a box
// of several lines, which takes longer than a box of one whatever the text.
BENCHMARK_CAPTURE(BoxAlone, TextAsLongAsTheShortened, QString(120, '7') + "x4")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BoxAlone, TenMegabyteText, Huge)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClickInTheWindow, ShortText, QString("12x4"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ClickInTheWindow, TenMegabyteText, Huge)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FieldRepaint, ShortText, QString("12x4"))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FieldRepaint, TenMegabyteText, Huge)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::TApplication Application(argc, argv);
    Application.Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
