// The runner window on Qt Widgets: draws a TRunnerModel and hands it the
// user's commands.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include <dunit/RunnerModel.h>
#include <dunit/RunnerParts.h>
#include <dunit/SettingsStore.h>

class QAction;
class QCloseEvent;
class QEvent;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QStatusBar;

namespace vcl::qt {
class TKeyboardSplitter;
class TTickBoxTreeView;
class TProgressBar;
} // namespace vcl::qt

namespace dunit {

class TResultItems;
class TTestItems;

// The program's main window, a normal top-level window: Escape does not
// close it; the close button, Alt+F4 and File > Quit (Ctrl+Q) do.
class TGUITestRunner : public QWidget, private IRunnerView {
    Q_OBJECT

public:
    // Qt draws it on Linux desktops, whose guidelines it follows.
    static constexpr TMenuConvention Convention = TMenuConvention::LinuxDesktop;

    // SettingsPath is the INI file that keeps the window's place and the
    // ticks; empty means the one DefaultSettingsPath() gives.
    explicit TGUITestRunner(ITest& Root, QString SettingsPath = {}, QWidget* Parent = nullptr);
    ~TGUITestRunner() override;

    const TRunnerModel& Model() const { return FModel; }

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void TicksChanged() override;
    void StateChanged(std::size_t Node) override;
    void ResultsChanged() override;
    void SummaryChanged() override;
    void RunEnded() override;

    void BuildCommands();
    void BuildViews();
    // The view's lines and characters, in the tree's font.
    TTextMetrics Metrics() const;
    void FollowFont();
    void SetLeastSizes(const TTextMetrics& Font);
    std::size_t Selected() const;
    void Execute(TCommand Command);
    void ShowDetails();
    void Recolour();
    void PaintProgress();
    void Place();
    void RestorePanes();
    void FitLeast();
    void NotePlace();
    void SaveSettings() const;
    // Saves every runner window not yet closed: when its display goes, the
    // toolkit ends the program at once, and only exit's handlers and the
    // statics' destructors run.
    static void SaveUnclosed();

    TRunnerModel FModel;
    TSettingsStore FSettings;
    vcl::qt::TTickBoxTreeView* FTree = nullptr;
    TTestItems* FItems = nullptr;
    vcl::qt::TProgressBar* FProgress = nullptr;
    std::vector<QLabel*> FCounters;
    vcl::qt::TTickBoxTreeView* FResults = nullptr;
    TResultItems* FResultItems = nullptr;
    QPlainTextEdit* FDetails = nullptr;
    QStatusBar* FStatus = nullptr;
    vcl::qt::TKeyboardSplitter* FPaneSplitter = nullptr;
    QScrollArea* FPaneArea = nullptr;
    // The least client area the window's parts need, in its pixels.
    QSize FLeast;
    std::optional<TPlaceKeeper> FKeeper;
    bool FPanesRestored = false;
    std::vector<std::pair<TCommand, QAction*>> FActions;
};

} // namespace dunit
