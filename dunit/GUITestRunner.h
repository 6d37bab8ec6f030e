// The runner window: a tree of the checks with tick boxes, commands to run
// them, and the results of the last run.
#pragma once

#include <QDialog>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestFramework.h"
#include "TestReport.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace dunit {

class TGUITestRunner : public QDialog, public ITestListener {
    Q_OBJECT

public:
    // SettingsPath is the INI file that keeps the window's place and the
    // ticks; empty means the one beside the program.
    explicit TGUITestRunner(ITest& Root, QString SettingsPath = {}, QWidget* Parent = nullptr);
    ~TGUITestRunner() override;

    void RunTicked();
    void RunSelected();
    void RunFailed();
    void TickAll();
    void UntickAll();
    void CopyResults();

    // The plain-text report of the last run.
    QString ReportText() const;

    void StartRun(int CaseCount) override;
    void StartTest(const TTestCase& Test) override;
    void AddFailure(const TTestFailure& Failure) override;
    void AddError(const TTestFailure& Error) override;
    void EndTest(const TTestCase& Test) override;
    void EndRun(const TTestResult& Result) override;

protected:
    void done(int Result) override;

private:
    enum class TState { NotRun, Running, Passed, Failed, Error };

    QTreeWidgetItem* AddItem(QTreeWidgetItem* Parent, ITest& Test);
    void Run(const std::vector<TTestCase*>& Cases);
    void SetState(const TTestCase& Test, TState State);
    void AddResult(const TTestFailure& Result);
    void ShowDetails();
    void UpdateCounters();
    void PaintProgress();
    void LoadSettings();
    void SaveSettings() const;
    std::vector<TTestCase*> CasesBelow(QTreeWidgetItem* Item, bool TickedOnly) const;

    ITest& FRoot;
    QString FSettingsPath;
    QTreeWidget* FTree;
    QTreeWidget* FResults;
    QPlainTextEdit* FDetails;
    QProgressBar* FProgress;
    QLabel* FTestsLabel;
    QLabel* FRunLabel;
    QLabel* FFailuresLabel;
    QLabel* FErrorsLabel;
    QAction* FRunFailedAction;
    std::map<const TTestCase*, QTreeWidgetItem*> FItems;
    std::vector<TTestFailure> FLastResults;
    std::vector<TTestCase*> FLastFailed;
    std::unique_ptr<TTestReport> FReport;
    int FRun = 0;
    int FFailures = 0;
    int FErrors = 0;
};

namespace GUITestRunner {
// Opens the runner window over everything registered, modally; returns
// when the user has closed it.
void RunRegisteredTests();
} // namespace GUITestRunner

} // namespace dunit
