// The runner window on Qt Widgets: draws a TRunnerModel and hands it the
// user's commands.
#pragma once

#include <QWidget>
#include <QString>

#include <cstddef>
#include <vector>

#include <dunit/RunnerModel.h>

class QAction;
class QCloseEvent;
class QEvent;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace dunit {

// The program's main window, a normal top-level window: Escape does not
// close it; the close button, Alt+F4 and Quit (Ctrl+Q) do.
class TGUITestRunner : public QWidget, private IRunnerView {
    Q_OBJECT

public:
    // SettingsPath is the INI file that keeps the window's place and the
    // ticks; empty means the one DefaultSettingsPath() gives.
    explicit TGUITestRunner(ITest& Root, QString SettingsPath = {}, QWidget* Parent = nullptr);
    ~TGUITestRunner() override;

    void RunTicked();
    void RunSelected();
    void RunFailed();
    void TickAll();
    void UntickAll();
    void CopyResults();

    // The plain-text report of the last run; empty before any run.
    QString ReportText() const;

    const TRunnerModel& Model() const { return FModel; }

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void TicksChanged() override;
    void StateChanged(std::size_t Node) override;
    void ResultsChanged() override;
    void SummaryChanged() override;

    void BuildCommands();
    void BuildViews();
    void KeepSmall();
    void AddItem(QTreeWidgetItem* Parent, std::size_t Node);
    void TickClicked(QTreeWidgetItem* Item, int Column);
    void ShowDetails();
    void Recolour();
    void PaintState(QTreeWidgetItem* Item, TCaseState State) const;
    void PaintProgress();
    void Place();
    void SaveSettings() const;

    TRunnerModel FModel;
    QString FSettingsPath;
    QTreeWidget* FTree = nullptr;
    QProgressBar* FProgress = nullptr;
    QLabel* FTestsLabel = nullptr;
    QLabel* FRunLabel = nullptr;
    QLabel* FFailuresLabel = nullptr;
    QLabel* FErrorsLabel = nullptr;
    QTreeWidget* FResults = nullptr;
    QPlainTextEdit* FDetails = nullptr;
    QStatusBar* FStatus = nullptr;
    QAction* FRunFailedAction = nullptr;
    QAction* FCopyAction = nullptr;
    // The tree's item of each of the model's rows.
    std::vector<QTreeWidgetItem*> FItems;
    bool FDrawingTicks = false;
};

} // namespace dunit
