#include "GUITestRunner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTextStream>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace dunit {

namespace {

constexpr int TestRole = Qt::UserRole;

ITest* TestOf(const QTreeWidgetItem* Item)
{
    return reinterpret_cast<ITest*>(Item->data(0, TestRole).value<quintptr>());
}

// The path of a case below the root, the key its tick is kept under.
QString TickKey(const ITest& Test)
{
    const std::string Full = Test.FullName();
    const auto Slash = Full.find('/');
    return QString::fromStdString(Slash == std::string::npos ? Full : Full.substr(Slash + 1));
}

QString DefaultSettingsPath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QString::fromStdString(vcl::ProgramFileName()) + ".ini");
}

// Symbol as well as colour, so a state reads without colour vision.
struct TStateLook {
    const char* Text;
    Qt::GlobalColor Colour;
};

QAction* AddCommand(QToolBar* Bar, const QString& Text, const QKeySequence& Key, const char* Name)
{
    QAction* Action = Bar->addAction(Text);
    Action->setShortcut(Key);
    Action->setToolTip(Text + " (" + Key.toString(QKeySequence::NativeText) + ")");
    Action->setObjectName(Name);
    return Action;
}

} // namespace

TGUITestRunner::TGUITestRunner(ITest& Root, QString SettingsPath, QWidget* Parent)
    : QDialog(Parent), FRoot(Root), FSettingsPath(SettingsPath.isEmpty() ? DefaultSettingsPath() : SettingsPath)
{
    setWindowTitle(QString::fromStdString(Root.Name()));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(720, 560);

    auto* Bar = new QToolBar(this);
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(AddCommand(Bar, tr("Run"), Qt::Key_F9, "runTicked"), &QAction::triggered, this,
            &TGUITestRunner::RunTicked);
    connect(AddCommand(Bar, tr("Run selected"), Qt::CTRL | Qt::Key_F9, "runSelected"), &QAction::triggered, this,
            &TGUITestRunner::RunSelected);
    FRunFailedAction = AddCommand(Bar, tr("Run failed"), Qt::SHIFT | Qt::Key_F9, "runFailed");
    FRunFailedAction->setEnabled(false);
    connect(FRunFailedAction, &QAction::triggered, this, &TGUITestRunner::RunFailed);
    Bar->addSeparator();
    connect(AddCommand(Bar, tr("Tick all"), Qt::CTRL | Qt::Key_T, "tickAll"), &QAction::triggered, this,
            &TGUITestRunner::TickAll);
    connect(AddCommand(Bar, tr("Untick all"), Qt::CTRL | Qt::Key_U, "untickAll"), &QAction::triggered, this,
            &TGUITestRunner::UntickAll);
    Bar->addSeparator();
    connect(AddCommand(Bar, tr("Copy results"), Qt::CTRL | Qt::SHIFT | Qt::Key_C, "copyResults"),
            &QAction::triggered, this, &TGUITestRunner::CopyResults);

    FTree = new QTreeWidget(this);
    FTree->setObjectName("tests");
    FTree->setColumnCount(2);
    FTree->setHeaderLabels({tr("Test"), tr("Result")});
    FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    AddItem(nullptr, Root);
    FTree->expandAll();
    FTree->setCurrentItem(FTree->topLevelItem(0));

    FProgress = new QProgressBar(this);
    FProgress->setObjectName("progress");
    FProgress->setRange(0, 1);
    FProgress->setValue(0);
    FProgress->setTextVisible(false);

    auto* Counters = new QHBoxLayout;
    auto AddCounter = [&](const char* Name) {
        auto* Label = new QLabel(this);
        Label->setObjectName(Name);
        Counters->addWidget(Label);
        return Label;
    };
    FTestsLabel = AddCounter("testsCount");
    FRunLabel = AddCounter("runCount");
    FFailuresLabel = AddCounter("failuresCount");
    FErrorsLabel = AddCounter("errorsCount");
    Counters->addStretch();

    FResults = new QTreeWidget(this);
    FResults->setObjectName("results");
    FResults->setRootIsDecorated(false);
    FResults->setHeaderLabels({tr("Test"), tr("Class"), tr("Message")});
    connect(FResults, &QTreeWidget::currentItemChanged, this, &TGUITestRunner::ShowDetails);

    FDetails = new QPlainTextEdit(this);
    FDetails->setObjectName("details");
    FDetails->setReadOnly(true);

    auto* Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->addWidget(FTree);
    auto* Middle = new QWidget(Splitter);
    auto* MiddleLayout = new QVBoxLayout(Middle);
    MiddleLayout->setContentsMargins(0, 0, 0, 0);
    MiddleLayout->addWidget(FProgress);
    MiddleLayout->addLayout(Counters);
    MiddleLayout->addWidget(FResults);
    Splitter->addWidget(Middle);
    Splitter->addWidget(FDetails);
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 2);
    Splitter->setStretchFactor(2, 1);

    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(Bar);
    Layout->addWidget(Splitter);

    UpdateCounters();
    LoadSettings();
}

TGUITestRunner::~TGUITestRunner() = default;

QTreeWidgetItem* TGUITestRunner::AddItem(QTreeWidgetItem* Parent, ITest& Test)
{
    auto* Item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(FTree);
    Item->setText(0, QString::fromStdString(Test.Name()));
    Item->setData(0, TestRole, QVariant::fromValue(reinterpret_cast<quintptr>(&Test)));
    Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    Item->setCheckState(0, Qt::Checked);
    if (const auto* Children = Test.Children()) {
        for (const auto& Child : *Children)
            AddItem(Item, *Child);
    } else if (auto* Case = dynamic_cast<TTestCase*>(&Test)) {
        FItems[Case] = Item;
        SetState(*Case, TState::NotRun);
    }
    return Item;
}

std::vector<TTestCase*> TGUITestRunner::CasesBelow(QTreeWidgetItem* Item, bool TickedOnly) const
{
    std::vector<TTestCase*> Cases;
    if (Item->childCount() == 0) {
        if (auto* Case = dynamic_cast<TTestCase*>(TestOf(Item)); Case && (!TickedOnly || Item->checkState(0) == Qt::Checked))
            Cases.push_back(Case);
        return Cases;
    }
    for (int I = 0; I < Item->childCount(); ++I)
        for (TTestCase* Case : CasesBelow(Item->child(I), TickedOnly))
            Cases.push_back(Case);
    return Cases;
}

void TGUITestRunner::RunTicked()
{
    Run(CasesBelow(FTree->topLevelItem(0), true));
}

void TGUITestRunner::RunSelected()
{
    if (QTreeWidgetItem* Item = FTree->currentItem())
        Run(CasesBelow(Item, false));
}

void TGUITestRunner::RunFailed()
{
    const auto Cases = FLastFailed;
    Run(Cases);
}

void TGUITestRunner::TickAll()
{
    FTree->topLevelItem(0)->setCheckState(0, Qt::Checked);
}

void TGUITestRunner::UntickAll()
{
    FTree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
}

void TGUITestRunner::Run(const std::vector<TTestCase*>& Cases)
{
    FReport = std::make_unique<TTestReport>(FRoot.CountTestCases());
    TTestResult Result;
    Result.AddListener(*FReport);
    Result.AddListener(*this);
    RunTests(Cases, Result);
}

void TGUITestRunner::StartRun(int CaseCount)
{
    FRun = FFailures = FErrors = 0;
    FLastResults.clear();
    FLastFailed.clear();
    FResults->clear();
    FDetails->clear();
    for (const auto& [Case, Item] : FItems)
        SetState(*Case, TState::NotRun);
    FProgress->setRange(0, CaseCount > 0 ? CaseCount : 1);
    FProgress->setValue(0);
    PaintProgress();
    UpdateCounters();
}

void TGUITestRunner::StartTest(const TTestCase& Test)
{
    SetState(Test, TState::Running);
    // Keep the window alive while long cases run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TGUITestRunner::AddFailure(const TTestFailure& Failure)
{
    ++FFailures;
    AddResult(Failure);
}

void TGUITestRunner::AddError(const TTestFailure& Error)
{
    ++FErrors;
    AddResult(Error);
}

void TGUITestRunner::AddResult(const TTestFailure& Result)
{
    FLastResults.push_back(Result);
    auto* Row = new QTreeWidgetItem(FResults);
    Row->setText(0, QString::fromStdString(Result.TestName));
    Row->setText(1, QString::fromStdString(Result.ClassName));
    Row->setText(2, QString::fromStdString(Result.Message));
    Row->setData(0, TestRole, static_cast<int>(FLastResults.size() - 1));
    Row->setForeground(0, Result.Kind == TTestFailure::TKind::Failure ? Qt::darkMagenta : Qt::red);
    if (FLastFailed.empty() || FLastFailed.back() != Result.Test)
        FLastFailed.push_back(const_cast<TTestCase*>(Result.Test));
    if (FResults->topLevelItemCount() == 1)
        FResults->setCurrentItem(Row);
    PaintProgress();
}

void TGUITestRunner::EndTest(const TTestCase& Test)
{
    ++FRun;
    TState State = TState::Passed;
    for (auto It = FLastResults.rbegin(); It != FLastResults.rend() && It->Test == &Test; ++It)
        State = It->Kind == TTestFailure::TKind::Error || State == TState::Error ? TState::Error : TState::Failed;
    SetState(Test, State);
    FProgress->setValue(FRun);
    UpdateCounters();
}

void TGUITestRunner::EndRun(const TTestResult&)
{
    FRunFailedAction->setEnabled(!FLastFailed.empty());
    PaintProgress();
    UpdateCounters();
}

void TGUITestRunner::SetState(const TTestCase& Test, TState State)
{
    static const std::map<TState, TStateLook> Looks = {
        {TState::NotRun, {"\u25CB not run", Qt::gray}},
        {TState::Running, {"\u25B6 running", Qt::blue}},
        {TState::Passed, {"\u2714 passed", Qt::darkGreen}},
        {TState::Failed, {"\u2716 failed", Qt::darkMagenta}},
        {TState::Error, {"\u26A0 error", Qt::red}},
    };
    QTreeWidgetItem* Item = FItems.at(&Test);
    const TStateLook& Look = Looks.at(State);
    Item->setText(1, QString::fromUtf8(Look.Text));
    Item->setForeground(1, Look.Colour);
    Item->setForeground(0, State == TState::NotRun ? QBrush() : QBrush(Look.Colour));
}

void TGUITestRunner::ShowDetails()
{
    const QTreeWidgetItem* Row = FResults->currentItem();
    if (!Row) {
        FDetails->clear();
        return;
    }
    const TTestFailure& Result = FLastResults.at(static_cast<std::size_t>(Row->data(0, TestRole).toInt()));
    FDetails->setPlainText(QString::fromStdString(Result.TestName + "\n" + Result.ClassName + ": " + Result.Message));
}

void TGUITestRunner::UpdateCounters()
{
    FTestsLabel->setText(tr("Tests: %1").arg(FRoot.CountTestCases()));
    FRunLabel->setText(tr("Run: %1").arg(FRun));
    FFailuresLabel->setText(tr("Failures: %1").arg(FFailures));
    FErrorsLabel->setText(tr("Errors: %1").arg(FErrors));
}

void TGUITestRunner::PaintProgress()
{
    // Green only when cases ran and every one passed so far.
    // Through the palette: a style sheet would bring in the style sheet engine.
    const QColor Colour(FFailures + FErrors > 0 ? 0xc62828 : FRun > 0 ? 0x2e7d32 : 0x9e9e9e);
    QPalette Palette = FProgress->palette();
    Palette.setColor(QPalette::Highlight, Colour);
    FProgress->setPalette(Palette);
    FProgress->setProperty("worst", FFailures + FErrors > 0 ? "red" : FRun > 0 ? "green" : "none");
}

QString TGUITestRunner::ReportText() const
{
    return FReport ? QString::fromStdString(FReport->Text()) : QString();
}

void TGUITestRunner::CopyResults()
{
    QGuiApplication::clipboard()->setText(ReportText());
}

void TGUITestRunner::done(int Result)
{
    SaveSettings();
    QDialog::done(Result);
}

// The settings file is a small INI written by hand: QSettings would leave a
// lock file beside it, and this window writes no file but its own.
void TGUITestRunner::LoadSettings()
{
    QFile File(FSettingsPath);
    if (!File.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    std::map<QString, QString> Values;
    QTextStream In(&File);
    QString Section;
    while (!In.atEnd()) {
        const QString Line = In.readLine().trimmed();
        if (Line.startsWith('[') && Line.endsWith(']'))
            Section = Line.mid(1, Line.size() - 2);
        else if (const auto Equals = Line.indexOf('='); Equals > 0)
            Values[Section + "/" + Line.left(Equals)] = Line.mid(Equals + 1);
    }
    if (const auto It = Values.find("Window/Geometry"); It != Values.end()) {
        const QStringList Parts = It->second.split(',');
        if (Parts.size() == 4) {
            const int X = Parts[0].toInt(), Y = Parts[1].toInt(), W = Parts[2].toInt(), H = Parts[3].toInt();
            if (W > 100 && H > 100) {
                move(X, Y);
                resize(W, H);
            }
        }
    }
    for (const auto& [Case, Item] : FItems)
        if (const auto It = Values.find("Ticks/" + TickKey(*Case)); It != Values.end())
            Item->setCheckState(0, It->second == "0" ? Qt::Unchecked : Qt::Checked);
}

void TGUITestRunner::SaveSettings() const
{
    QFile File(FSettingsPath);
    // A read-only folder only means the settings are not kept.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream Out(&File);
    Out << "[Window]\nGeometry=" << x() << ',' << y() << ',' << width() << ',' << height() << "\n\n[Ticks]\n";
    for (const TTestCase* Case : CasesBelow(FTree->topLevelItem(0), false))
        Out << TickKey(*Case) << '=' << (FItems.at(Case)->checkState(0) == Qt::Checked ? 1 : 0) << '\n';
}

void GUITestRunner::RunRegisteredTests()
{
    TGUITestRunner Runner(RegisteredTests());
    Runner.exec();
}

} // namespace dunit
