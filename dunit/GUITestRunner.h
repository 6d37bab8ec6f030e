// The runner window: a tree of the checks with tick boxes, commands to run
// them, and the results of the last run.
#pragma once

#include <QDialog>
#include <QString>

#include <map>
#include <memory>
#include <vector>

#include "TestFramework.h"

class QAbstractScrollArea;
class QAction;
class QEvent;
class QIcon;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QStyle;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace dunit {

class TGUITestRunner : public QDialog, public ITestListener {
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

    void StartRun(const TTestResult& Result) override;
    void StartTest(const TTestResult& Result, const TTestCase& Test) override;
    void AddFailure(const TTestResult& Result, const TTestFailure& Failure) override;
    void AddError(const TTestResult& Result, const TTestFailure& Error) override;
    void EndTest(const TTestResult& Result, const TTestCase& Test) override;
    void EndRun(const TTestResult& Result) override;

protected:
    void done(int Result) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    // StateLooks in GUITestRunner.cpp follows this order.
    enum class TState { NotRun, Running, Passed, Failed, Error };

    QTreeWidgetItem* AddItem(QTreeWidgetItem* Parent, ITest& Test);
    void Run(std::vector<TTestCase*> Cases, const QString& NothingToRun);
    void SetState(const TTestCase& Test, TState State);
    void Paint(QTreeWidgetItem* Item, TState State) const;
    void Recolour();
    void AddResult(const TTestFailure& Result);
    void ShowDetails();
    void UpdateCounters();
    void PaintProgress();
    void TickChanged(QTreeWidgetItem* Item, int Column);
    void SetTicksBelow(QTreeWidgetItem* Item, Qt::CheckState State);
    void UpdateTicksAbove(QTreeWidgetItem* Item);
    void EnsureDetails();
    void PlaceOnScreen(QRect Normal, bool Placed);
    void FitFrameOnScreen();
    void LoadSettings();
    void SaveSettings() const;
    std::vector<TTestCase*> CasesBelow(QTreeWidgetItem* Item, bool TickedOnly) const;

    ITest& FRoot;
    QString FSettingsPath;
    QTreeWidget* FTree;
    QProgressBar* FProgress;
    QLabel* FTestsLabel;
    QLabel* FRunLabel;
    QLabel* FFailuresLabel;
    QLabel* FErrorsLabel;
    QTreeWidget* FResults;
    // Built on first use: until a run it would show nothing.
    QVBoxLayout* FDetailsPlace;
    QAbstractScrollArea* FDetailsBlank;
    QPlainTextEdit* FDetails = nullptr;
    QStatusBar* FStatus;
    QAction* FRunFailedAction;
    QAction* FCopyAction;
    std::map<const TTestCase*, QTreeWidgetItem*> FItems;
    // The last run; a new run replaces it only once it has cases to run.
    std::unique_ptr<TTestResult> FResult;
    bool FTicking = false;
    bool FFitPending = true;
};

// An icon read from the image file at Path when it is first drawn or asked
// about, not before.
QIcon IconOnDemand(const QString& Path);

// The runner program's style: Base, which it takes over, drawn alike,
// without what the first frame does not need (reading the bars' extension
// icons, starting the painter's worker threads).
QStyle* RunnerStyle(QStyle* Base);

namespace GUITestRunner {
// Opens the runner window over everything registered, modally, with the
// image at IconPath as its window icon; returns when the user has closed it.
void RunRegisteredTests(const QString& IconPath = {});
} // namespace GUITestRunner

} // namespace dunit
