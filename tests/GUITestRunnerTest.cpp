// The runner window, driven through its menus and keys as a user would.
#include <dunit/RunnerLooks.h>
#include <dunit/RunnerModel.h>
#include <dunit/RunnerParts.h>
#include <dunit/RunnerSettings.h>
#include <dunit/qt/GUITestRunner.h>
#include <dunit/qt/SettingsFile.h>
#include <vcl/qt/Placement.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "HostileGeometries.h"
#include "SpyFixture.h"

// gtest finds PrintTo by argument-dependent lookup, so these overloads must sit in the namespace
// that holds the Qt types. The two macros open and close that namespace where Qt is built inside
// one, and expand to nothing where it is not.
QT_BEGIN_NAMESPACE
// Readable failure messages.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }
// Prints the corner, then the size, so a rectangle at 20,30 that is 520 wide and 420 high reads
// "20,30 520x420".
inline void PrintTo(const QRect& R, std::ostream* Out)
{
    *Out << R.x() << ',' << R.y() << ' ' << R.width() << 'x' << R.height();
}
inline void PrintTo(const QSize& S, std::ostream* Out) { *Out << S.width() << 'x' << S.height(); }
// name() gives the #rrggbb form, so two colours that differ just in alpha print alike.
inline void PrintTo(const QColor& C, std::ostream* Out) { *Out << C.name().toStdString(); }
QT_END_NAMESPACE

namespace {

using Calls = std::vector<std::string>;

// A file that cannot be opened gives an empty array, the same as an empty file. Tests that search
// the result for a key then get -1 and fail there, with the text printed beside it.
QByteArray ReadAll(const QString& Path)
{
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void and leaves just this helper: when the open fails the
// test is marked failed, but its caller runs on. The file is closed, and so flushed, when File
// goes out of scope, before a window gets to read it.
void WriteAll(const QString& Path, const QByteArray& Text)
{
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
    File.write(Text);
}

// Every file below Folder, as paths relative to it.
QStringList FilesBelow(const QString& Folder)
{
    // Folders themselves are not listed, so an empty folder left behind does not show. Hidden and
    // System are asked for so that dot files, FIFOs and dangling links do show.
    QStringList Files;
    QDirIterator It(Folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (It.hasNext())
        Files << QDir(Folder).relativeFilePath(It.next());
    // The iterator promises no order, and callers compare whole lists with ==.
    Files.sort();
    return Files;
}

// rgb() carries alpha in its top byte. The mask cuts it off, leaving the plain 0xRRGGBB number
// that the library's function is given here.
double ContrastRatio(const QColor& A, const QColor& B)
{
    return dunit::ContrastRatio(A.rgb() & 0xFFFFFF, B.rgb() & 0xFFFFFF);
}

// Starts from a default palette and sets the given roles in every colour group, so active,
// inactive and disabled widgets get the same colour. A role that is not listed keeps its default.
// QColor built from a QRgb is opaque, so the tables can leave out the alpha byte.
QPalette PaletteOf(std::initializer_list<std::pair<QPalette::ColorRole, QRgb>> Colours)
{
    QPalette P;
    for (const auto& [Role, Colour] : Colours)
        P.setColor(Role, QColor(Colour));
    return P;
}

// What Qt takes from GTK's Adwaita dark theme (QT_QPA_PLATFORMTHEME=gtk3,
// GTK_THEME=Adwaita:dark), where the style's tick boxes all but vanish.
QPalette GtkDarkPalette()
{
    return PaletteOf({{QPalette::Window, 0x323232}, {QPalette::WindowText, 0xf0f0f0}, {QPalette::Base, 0x242424},
                      {QPalette::AlternateBase, 0x2b2b2b}, {QPalette::Text, 0xf0f0f0}, {QPalette::Button, 0x323232},
                      {QPalette::ButtonText, 0xf0f0f0}, {QPalette::Light, 0x4b4b4b}, {QPalette::Midlight, 0x2a2a2a},
                      {QPalette::Mid, 0x262626}, {QPalette::Dark, 0x212121}, {QPalette::Shadow, 0x191919},
                      {QPalette::Highlight, 0x308cc6}, {QPalette::HighlightedText, 0xf0f0f0}});
}

QPalette DarkPalette()
{
    return PaletteOf({{QPalette::Window, 0x2d2d2d}, {QPalette::WindowText, 0xeeeeee}, {QPalette::Base, 0x1e1e1e},
                      {QPalette::AlternateBase, 0x262626}, {QPalette::Text, 0xeeeeee}, {QPalette::Button, 0x353535},
                      {QPalette::ButtonText, 0xeeeeee}, {QPalette::Highlight, 0x3d6ea8},
                      {QPalette::HighlightedText, 0xffffff}, {QPalette::PlaceholderText, 0x808080}});
}

// A row of the tests' tree or of the results list as its view shows it; ticked as a click on its
// box ticks it, through the view's item model.
class TRow {
public:
    // Holds a plain QModelIndex, not a persistent one, so a row is good until the model next
    // changes its rows. Tests look a row up again through Item or Result after a run instead of
    // keeping it. The index is expected to be in column 0, where the tick is read.
    explicit TRow(QModelIndex Index) : FIndex(Index) {}
    // Returning this lets a temporary be used like a pointer to an item, as in
    // Item("Other")->text(1), with no item object behind it.
    const TRow* operator->() const { return this; }
    explicit operator bool() const { return FIndex.isValid(); }
    QModelIndex Index() const { return FIndex; }

    // Any column is reached from the one stored index through its sibling. On an invalid row this
    // gives an empty string, so a check for some text fails instead of crashing.
    QString text(int Column) const { return FIndex.siblingAtColumn(Column).data().toString(); }
    QString toolTip(int Column) const { return FIndex.siblingAtColumn(Column).data(Qt::ToolTipRole).toString(); }
    // When the model gives no colour of its own, the variant is empty and the result is a default
    // brush with style NoBrush. The contrast test relies on that to fall back to the palette's
    // text colour.
    QBrush foreground(int Column) const
    {
        return FIndex.siblingAtColumn(Column).data(Qt::ForegroundRole).value<QBrush>();
    }
    // The column argument is ignored: the state is read from the stored index itself.
    Qt::CheckState checkState(int) const { return FIndex.data(Qt::CheckStateRole).value<Qt::CheckState>(); }
    // Goes through setData as an edit from the view would, so ticks that depend on this one are
    // updated by the model. A state already set is left alone, so the call causes no change signal
    // then. The cast is needed because an index hands out its model as const.
    void setCheckState(int, Qt::CheckState State) const
    {
        if (checkState(0) != State)
            const_cast<QAbstractItemModel*>(FIndex.model())->setData(FIndex, State, Qt::CheckStateRole);
    }
    // Goes straight to the index's model, so the row must be valid. The same holds for child().
    int childCount() const { return FIndex.model()->rowCount(FIndex); }
    TRow child(int Row) const { return TRow(FIndex.model()->index(Row, 0, FIndex)); }

private:
    QModelIndex FIndex;
};

// Each test starts with a program of two suites, both made from the same spy class under different
// names. With four cases in each that makes eight cases, which the counts below build on: one
// passes, one fails and two end in error per suite. A case name alone is therefore ambiguous, and
// rows are looked up by suite and case.
class RunnerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The spy's log and its During hook are static and outlive a test, so they are cleared
        // both before and after one.
        TSpy::Reset();
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("TSpy"));
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("Other"));
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can take
        // the folder and the window for granted.
        ASSERT_TRUE(Folder.isValid());
        Settings = Folder.filePath("Runner.ini");
        Open();
    }
    void TearDown() override { TSpy::Reset(); }

    // Starts the runner as a new process start would: a fresh window on the same suites and on
    // whatever path Settings holds now. Tests that plant a file or change the path do so before
    // calling this. Any pointer into the old window is dead afterwards; Tree is fetched again
    // here, other widgets must be looked up again by the test.
    void Open()
    {
        // Destroys the old window before the new one is built. Without this line make_unique would
        // build the second window while the first still stood. This is not a close: tests that
        // want the settings kept call close() first.
        Window.reset();
        Window = std::make_unique<dunit::TGUITestRunner>(Root, Settings);
        Window->show();
        // Sizes, focus and grabbed pictures mean little before the window is on screen, so wait
        // for that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
        Tree = Window->findChild<QTreeView*>("tests");
    }

    // The model has one top row, the program itself; the suites are its children.
    TRow Top() const { return TRow(Tree->model()->index(0, 0)); }
    // Searches two levels by the text shown in column 0. Without a case name it returns the
    // suite's row, otherwise the case inside that suite. If nothing matches, it returns an invalid
    // row.
    TRow Item(const QString& Suite, const QString& Case = {}) const
    {
        // The local name hides the method, hence this->.
        const TRow Top = this->Top();
        for (int I = 0; I < Top->childCount(); ++I)
            if (Top->child(I)->text(0) == Suite) {
                if (Case.isEmpty())
                    return Top->child(I);
                for (int J = 0; J < Top->child(I)->childCount(); ++J)
                    if (Top->child(I)->child(J)->text(0) == Case)
                        return Top->child(I)->child(J);
            }
        return TRow({});
    }

    // Where a row stands in the tree, all its columns.
    QRect RowRect(const TRow& Row) const
    {
        // In viewport coordinates. A row scrolled out of view lies outside the viewport, so
        // callers that need its pixels scroll to it first.
        return Tree->visualRect(Row.Index()) | Tree->visualRect(Row.Index().siblingAtColumn(1));
    }

    // This and the lookups below find widgets by object name, so those names are part of what the
    // tests hold fixed. A name that is not there gives a null pointer, which is not checked here.
    QString Counter(const char* Name) const { return Window->findChild<QLabel*>(Name)->text(); }
    QAction* Command(const char* Name) const { return Window->findChild<QAction*>(Name); }
    QTreeView* Results() const { return Window->findChild<QTreeView*>("results"); }
    int ResultCount() const { return Results()->model()->rowCount(); }
    TRow Result(int Row) const { return TRow(Results()->model()->index(Row, 0)); }
    QString Status() const { return Window->findChild<QStatusBar*>("status")->currentMessage(); }
    // The bar's filled part is painted in the palette's Highlight role, so reading the role gives
    // the run's colour without looking at pixels.
    QColor ProgressColour() const
    {
        return Window->findChild<QProgressBar*>("progress")->palette().color(QPalette::Highlight);
    }
    // The keys go to the window and not to a particular view, so what is tried here is the
    // window-wide shortcuts. Copying a results row needs the focus in the list and sends its keys
    // there instead.
    void Press(QKeySequence Keys) { QTest::keySequence(Window.get(), Keys); }
    // Asks for the screen the window is on at the time of the call, so it needs a live window.
    QRect FreeArea() const { return vcl::qt::FreeArea(*Window->screen()); }

    dunit::TTestSuite Root{"Program"};
    QTemporaryDir Folder;
    QString Settings;
    // Members are destroyed in reverse order, so the window goes while the suites it was built
    // from and the temporary folder still exist.
    std::unique_ptr<dunit::TGUITestRunner> Window;
    // Belongs to the window. It dangles between Window.reset() and the next Open().
    QTreeView* Tree = nullptr;
};

TEST_F(RunnerWindow, ShowsTheTreeAllTickedAndRunsNothingBeforeAsked)
{
    EXPECT_EQ(Window->windowTitle(), "Program");
    ASSERT_EQ(Tree->model()->rowCount(), 1);
    const TRow Top = this->Top();
    EXPECT_EQ(Top->text(0), "Program");
    ASSERT_EQ(Top->childCount(), 2);
    EXPECT_EQ(Top->child(0)->text(0), "TSpy");
    EXPECT_EQ(Top->child(1)->text(0), "Other");
    // The order is part of the check: rows stand in the order the suite lists its cases.
    const QStringList Cases{"Passes", "FailsCheck", "RaisesAssertion", "RaisesStd"};
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(Top->child(0)->child(I)->text(0), Cases[I]);
        EXPECT_EQ(Top->child(0)->child(I)->checkState(0), Qt::Checked);
        EXPECT_TRUE(Top->child(0)->child(I)->text(1).contains("not run"));
    }
    EXPECT_TRUE(TSpy::Log().empty());
    // Two suites of four cases. This counts what exists, ticked or not, and stays at eight through
    // later runs.
    EXPECT_EQ(Counter("testsCount"), "Tests: 8");
    EXPECT_EQ(Counter("runCount"), "Run: 0");
    // With no run yet there is neither a failure to repeat nor a report to copy.
    EXPECT_FALSE(Command("runFailed")->isEnabled());
    EXPECT_FALSE(Command("copyResults")->isEnabled());
}

TEST_F(RunnerWindow, RunRunsOnlyTheTickedCasesAndCountsThem)
{
    Item("Other")->setCheckState(0, Qt::Unchecked); // unticks all its cases
    Item("TSpy", "RaisesStd")->setCheckState(0, Qt::Unchecked);
    Press(Qt::Key_F9);

    // Three cases with three entries each. TearDown is there also for the case that fails a check
    // and the one that raises, so a bad outcome does not skip it. Nothing from RaisesStd or from
    // the other suite may appear.
    EXPECT_EQ(TSpy::Log(), (Calls{"Passes:SetUp", "Passes:Passes", "Passes:TearDown", "FailsCheck:SetUp",
                                  "FailsCheck:FailsCheck", "FailsCheck:TearDown", "RaisesAssertion:SetUp",
                                  "RaisesAssertion:RaisesAssertion", "RaisesAssertion:TearDown"}));
    // Of the three, Passes passes, FailsCheck counts as a failure and RaisesAssertion as an error.
    // An exception that is not a failed check is counted apart from failures.
    EXPECT_EQ(Counter("runCount"), "Run: 3");
    EXPECT_EQ(Counter("failuresCount"), "Failures: 1");
    EXPECT_EQ(Counter("errorsCount"), "Errors: 1");
    EXPECT_EQ(Status(), "Tests: 8, Run: 3, Failures: 1, Errors: 1");
    // Compares the channels instead of naming a shade: red must be more than twice green, which
    // leaves the exact colour free to change. The all-passing test asks the reverse.
    const QColor Progress = ProgressColour();
    EXPECT_GT(Progress.red(), 2 * Progress.green()) << Progress.name().toStdString();
    EXPECT_TRUE(Item("TSpy", "Passes")->text(1).contains("passed"));
    EXPECT_TRUE(Item("TSpy", "FailsCheck")->text(1).contains("failed"));
    EXPECT_TRUE(Item("TSpy", "RaisesAssertion")->text(1).contains("error"));
    EXPECT_TRUE(Item("TSpy", "RaisesStd")->text(1).contains("not run"));

    ASSERT_EQ(ResultCount(), 2);
    const TRow First = Result(0);
    // The cell leaves out the program's name, which would be the same in every row; the full path
    // is in the tooltip.
    EXPECT_EQ(First->text(0), "TSpy/FailsCheck");
    EXPECT_EQ(First->toolTip(0), "Program/TSpy/FailsCheck");
    EXPECT_EQ(First->text(1), "ETestFailure");
    EXPECT_EQ(First->text(2), "1 is not 2");
    // Making a row current is what fills the details pane, so this must come before the pane is
    // read.
    Results()->setCurrentIndex(Result(1).Index());
    // Just the beginning is compared, because what follows the bracket is not fixed by this test.
    EXPECT_TRUE(Window->findChild<QPlainTextEdit*>("details")->toPlainText().startsWith(
        "Program/TSpy/RaisesAssertion\nEAssertionFailed: Broken ("));
}

TEST_F(RunnerWindow, ResultsShowWhichCaseFailedInColumnsSizedToTheirText)
{
    Press(Qt::Key_F9);
    // Three cases in each suite do not pass, so eight cases leave six rows.
    ASSERT_EQ(ResultCount(), 6);
    QHeaderView* Header = Results()->header();
    const QFontMetrics Metrics(Results()->font());
    // The message column is left out: a message may be longer than the window is wide.
    for (int Column : {0, 1}) {
        int Widest = 0;
        for (int I = 0; I < ResultCount(); ++I)
            Widest = std::max(Widest, Metrics.horizontalAdvance(Result(I)->text(Column)));
        EXPECT_GE(Header->sectionSize(Column), Widest) << "column " << Column;
    }
    // The name column is wholly in view, not pushed out by the messages.
    EXPECT_LE(Header->sectionViewportPosition(0) + Header->sectionSize(0), Results()->viewport()->width());
    // Zero means the list is not scrolled sideways, so the names begin at the left edge.
    EXPECT_EQ(Header->sectionViewportPosition(0), 0);
}

// The headers are measured in their own font rather than in bold: the
// window looks as the toolkit would have made it.
TEST_F(RunnerWindow, HeadersStandAsTheToolkitWouldSizeThem)
{
    // The results list is there to be measured once a run has given it rows.
    Press(Qt::Key_F9);
    for (QTreeView* View : {Tree, Results()}) {
        // A plain tree with the same font and the same labels serves as the yardstick, so the
        // expected height follows the style and the font in use and needs no fixed number.
        QTreeWidget Plain;
        Plain.setFont(View->font());
        QStringList Labels;
        const int Columns = View->model()->columnCount();
        for (int Column = 0; Column < Columns; ++Column)
            Labels << View->model()->headerData(Column, Qt::Horizontal).toString();
        Plain.setHeaderLabels(Labels);
        EXPECT_EQ(View->header()->sizeHint().height(), Plain.header()->sizeHint().height())
            << View->objectName().toStdString();
        for (int Column = 0; Column < Columns; ++Column) {
            // Measured in the header's font, not the view's, since that is the one the label is
            // drawn in. The section must be wider than the text, not just equal to it.
            const int Text = View->header()->fontMetrics().horizontalAdvance(Labels[Column]);
            EXPECT_GT(View->header()->sectionSize(Column), Text) << Labels[Column].toStdString();
        }
    }
}

TEST_F(RunnerWindow, CtrlF9RunsTheSelectedRowAndShowsItsOutcome)
{
    // A case of the same name stands in the other suite. It must stay "not run" below, which shows
    // that the row is run and not the name. The ticks play no part: all eight are still set, yet
    // one case runs.
    Tree->setCurrentIndex(Item("Other", "FailsCheck").Index());
    Press(Qt::CTRL | Qt::Key_F9);
    EXPECT_EQ(Counter("runCount"), "Run: 1");
    EXPECT_TRUE(Item("Other", "FailsCheck")->text(1).contains("failed"));
    EXPECT_TRUE(Item("TSpy", "FailsCheck")->text(1).contains("not run"));
}

TEST_F(RunnerWindow, ShiftF9RepeatsTheFailuresOnceThereAreAny)
{
    Item("Other")->setCheckState(0, Qt::Unchecked);
    Press(Qt::Key_F9);
    // The action was disabled before the first run; a failure or an error enables it.
    ASSERT_TRUE(Command("runFailed")->isEnabled());
    Press(Qt::SHIFT | Qt::Key_F9);
    // The first run had four cases, of which one failed and two ended in error. The repeat runs
    // those three, so errors count as failures here and the passed case is left out.
    EXPECT_EQ(Counter("runCount"), "Run: 3");
}

TEST_F(RunnerWindow, AnAllPassingRunIsGreen)
{
    // Ctrl+U unticks every case first, so the single tick below is the whole run.
    Press(Qt::CTRL | Qt::Key_U);
    Item("TSpy", "Passes")->setCheckState(0, Qt::Checked);
    Press(Qt::Key_F9);
    EXPECT_EQ(Counter("runCount"), "Run: 1");
    const QColor Progress = ProgressColour();
    EXPECT_GT(Progress.green(), 2 * Progress.red()) << Progress.name().toStdString();
    // The run has to leave something that failed before this command can be used.
    EXPECT_FALSE(Command("runFailed")->isEnabled());
}

TEST_F(RunnerWindow, F9WithNothingTickedSaysSoAndKeepsTheResultsShown)
{
    Item("Other")->setCheckState(0, Qt::Unchecked);
    Press(Qt::Key_F9);
    // One failure and two errors from the four cases of the suite still ticked. These rows must
    // survive the empty run.
    ASSERT_EQ(ResultCount(), 3);

    Press(Qt::CTRL | Qt::Key_U);
    Press(Qt::Key_F9);
    EXPECT_EQ(Status(), "No case is ticked: nothing was run.");
    EXPECT_EQ(ResultCount(), 3);
    // Still the count of the run before. An empty run that reset the display first would show 0
    // here and lose the rows as well.
    EXPECT_EQ(Counter("runCount"), "Run: 4");
    EXPECT_TRUE(Item("TSpy", "FailsCheck")->text(1).contains("failed"));
    EXPECT_TRUE(Command("runFailed")->isEnabled());
}

// The results list is the model's rows in the model's columns, coloured by
// state; each run selects its first failure, with its details, whatever the
// user had selected; Ctrl+C on a row copies that row as the model words it.
TEST_F(RunnerWindow, TheResultsListShowsTheModelsRowsAndCopiesTheRowCtrlCIsOn)
{
    // The runs are made one after another in the same window, so each starts from the rows and
    // ticks the one before left. They leave 6, 3, 1, 0 and 6 rows. That takes the list through
    // shrinking, emptying and filling again, where a stale row or selection would show. "one
    // suite" relies on the first entry having ticked everything.
    const struct {
        const char* Name;
        std::function<void()> Tick;
    } Runs[] = {
        {"every case", [&] { Press(Qt::CTRL | Qt::Key_T); }},
        {"one suite", [&] { Item("Other")->setCheckState(0, Qt::Unchecked); }},
        {"one failure",
         [&] {
             Press(Qt::CTRL | Qt::Key_U);
             Item("Other", "RaisesStd")->setCheckState(0, Qt::Checked);
         }},
        {"all passing",
         [&] {
             Press(Qt::CTRL | Qt::Key_U);
             Item("TSpy", "Passes")->setCheckState(0, Qt::Checked);
         }},
        {"every case again", [&] { Press(Qt::CTRL | Qt::Key_T); }},
    };
    // A reference, so Rows() below shows the state after each run and not a copy from the start.
    const auto& Model = Window->Model();
    auto* Details = Window->findChild<QPlainTextEdit*>("details");
    // A count that differs would make the index into ResultColumns() below run past its end, so
    // this one is fatal.
    ASSERT_EQ(Results()->model()->columnCount(), static_cast<int>(dunit::ResultColumns().size()));
    for (int Column = 0; Column < Results()->model()->columnCount(); ++Column)
        EXPECT_EQ(Results()->model()->headerData(Column, Qt::Horizontal).toString(),
                  dunit::ResultColumns()[static_cast<std::size_t>(Column)].Title)
            << "column " << Column;
    // The view is compared with the model cell by cell after each run, then the first row's
    // selection, then copying.
    for (const auto& Run : Runs) {
        // The last row selected, as a user would leave it.
        if (ResultCount() > 0)
            Results()->setCurrentIndex(Result(ResultCount() - 1).Index());
        // Done after the last row has been selected, so that finding row 0 current later proves
        // the run moved the selection. On the first pass there are no rows yet to select.
        Run.Tick();
        Press(Qt::Key_F9);
        // Fatal, because the loops below index both sides with the same number.
        ASSERT_EQ(ResultCount(), static_cast<int>(Model.Rows().size())) << Run.Name;
        // Read anew for each run, as the expected colour is worked out against it.
        const QColor Base = Results()->palette().color(QPalette::Base);
        for (int Row = 0; Row < ResultCount(); ++Row) {
            const dunit::TResultRow& Want = Model.Rows()[static_cast<std::size_t>(Row)];
            // In the order of the columns: case, exception class, message.
            const QString Cells[] = {QString::fromStdString(Want.Name), QString::fromStdString(Want.ClassName),
                                     QString::fromStdString(Want.Message)};
            for (int Column = 0; Column < 3; ++Column) {
                EXPECT_EQ(Result(Row)->text(Column), Cells[Column])
                    << Run.Name << ", row " << Row << ", column " << Column;
                // The state's own colour is first passed through Readable with the view's
                // background, so the expected value is the adapted colour and not the raw one from
                // the table of looks.
                EXPECT_EQ(Result(Row)->foreground(Column).color(),
                          QColor(dunit::Readable(dunit::LookOf(Want.State).Colour, Base.rgb() & 0xFFFFFF)))
                    << Run.Name << ", row " << Row << " (" << Want.Name << "), column " << Column;
            }
            EXPECT_EQ(Result(Row)->toolTip(0), QString::fromStdString(Want.FullName)) << Run.Name << ", row " << Row;
            // A message may be cut off in its column, so the tooltip has to carry all of it.
            EXPECT_EQ(Result(Row)->toolTip(2), Cells[2]) << Run.Name << ", row " << Row;
        }
        // After an all-passing run nothing may be left over from the run before: no current row
        // and no details. The rest of the loop reads Rows()[0], which does not exist then, hence
        // the continue.
        if (Model.Rows().empty()) {
            EXPECT_FALSE(Results()->currentIndex().isValid())
                << Run.Name << ": row " << Results()->currentIndex().row() << " is current";
            EXPECT_EQ(Details->toPlainText(), "") << Run.Name;
            continue;
        }
        EXPECT_EQ(Results()->currentIndex().row(), 0) << Run.Name << ": the first failure is not current";
        // In Qt the current row and the selected rows are kept apart, and a row can be current
        // without being selected, so both are checked.
        EXPECT_TRUE(Results()->selectionModel()->isRowSelected(0, {})) << Run.Name;
        EXPECT_EQ(Details->toPlainText(), QString::fromStdString(Model.Rows()[0].Details)) << Run.Name;

        Results()->setFocus();
        // Goes from the last row up, so the row copied first is not the one the run had selected.
        // A copy that took the first row whatever was current would fail at once.
        for (int Row = ResultCount() - 1; Row >= 0; --Row) {
            Results()->setCurrentIndex(Result(Row).Index());
            // Without this a Ctrl+C that did nothing could pass on text left by an earlier copy.
            QGuiApplication::clipboard()->clear();
            QTest::keySequence(Results(), QKeySequence::Copy);
            // What a user sees in the row, joined by tabs. The copy is compared with this and with
            // the model's own wording, so the two cannot drift apart.
            const QString Shown = Result(Row)->text(0) + '\t' + Result(Row)->text(1) + '\t' + Result(Row)->text(2);
            const QString Copied = QGuiApplication::clipboard()->text();
            EXPECT_EQ(Copied, QString::fromStdString(Model.RowText(static_cast<std::size_t>(Row))))
                << Run.Name << ": Ctrl+C on row " << Row;
            EXPECT_EQ(Copied, Shown) << Run.Name << ": Ctrl+C on row " << Row;
        }
    }
}

// A row that comes after the first leaves the row the user chose selected.
TEST_F(RunnerWindow, ALaterResultsRowLeavesTheUsersChoiceAlone)
{
    Item("Other")->setCheckState(0, Qt::Unchecked);
    // Set once the hook has made its choice. The hook is called for other cases too, and the
    // choice must be made a single time.
    bool Chosen = false;
    TSpy::During = [&](const TSpy& Case) {
        // By the time RaisesStd runs, FailsCheck and RaisesAssertion have given the list two rows.
        // The second is chosen, and RaisesStd then adds a third. The exchange stands last so that
        // the flag is set just when the other two conditions hold.
        if (Case.Name() == "RaisesStd" && ResultCount() == 2 && !std::exchange(Chosen, true))
            Results()->setCurrentIndex(Result(1).Index());
    };
    Press(Qt::Key_F9);
    // The hook refers to locals of this test, so it is dropped once the run is over.
    TSpy::During = nullptr;
    // Without this check a hook that never found its moment would look like a selection that was
    // lost.
    ASSERT_TRUE(Chosen) << "the run had " << ResultCount() << " rows by RaisesStd, not 2";
    ASSERT_EQ(ResultCount(), 3);
    // Row 1 is neither the first failure nor the newest row, so staying there can come just from
    // the user's choice.
    EXPECT_EQ(Results()->currentIndex().row(), 1);
    EXPECT_EQ(Window->findChild<QPlainTextEdit*>("details")->toPlainText(),
              QString::fromStdString(Window->Model().Rows()[1].Details));
}

TEST_F(RunnerWindow, CopyResultsPutsThePlainReportOnTheClipboard)
{
    Item("Other")->setCheckState(0, Qt::Unchecked);
    Press(Qt::Key_F9);
    ASSERT_TRUE(Command("copyResults")->isEnabled());
    QGuiApplication::clipboard()->clear();
    Press(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    // One line for each case that ran, in running order, passes included. The unticked suite has
    // no lines, though the total in the last line still counts it. The text of RaisesAssertion is
    // taken from the list because the test does not fix its ending.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "PASS Program/TSpy/Passes\n"
              "FAIL Program/TSpy/FailsCheck ETestFailure: 1 is not 2\n"
              "ERROR Program/TSpy/RaisesAssertion EAssertionFailed: " +
                  Result(1)->text(2).toStdString() +
                  "\n"
                  "ERROR Program/TSpy/RaisesStd runtime_error: bad state\n"
                  "Tests: 8, Run: 4, Failures: 1, Errors: 2\n");
}

TEST_F(RunnerWindow, CopyResultsBeforeAnyRunLeavesTheClipboardAlone)
{
    // The clipboard is given a known text first; an empty one could not show that it was left
    // alone.
    QGuiApplication::clipboard()->setText("kept");
    EXPECT_FALSE(Command("copyResults")->isEnabled());
    Press(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    // Reaches the action without the keyboard, so both ways of starting it are tried.
    Command("copyResults")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// Every command is in a menu with its shortcut, so it is found and used
// without a mouse; the toolbar only repeats them.
TEST_F(RunnerWindow, EveryCommandIsInAMenuWithItsShortcut)
{
    auto* Menus = Window->findChild<QMenuBar*>();
    ASSERT_NE(Menus, nullptr);
    QStringList InMenus;
    for (QAction* Top : Menus->actions()) {
        ASSERT_NE(Top->menu(), nullptr);
        // The ampersand marks the letter that opens the menu with Alt. Without one the menu bar
        // would lack its direct key.
        EXPECT_TRUE(Top->text().contains('&')) << Top->text().toStdString();
        for (QAction* Action : Top->menu()->actions()) {
            if (Action->isSeparator())
                continue;
            EXPECT_FALSE(Action->shortcut().isEmpty()) << Action->objectName().toStdString();
            InMenus << Action->objectName();
        }
    }
    // Sorted, so the test fixes which commands exist and not where they stand. A new command has
    // to be added to the list below.
    InMenus.sort();
    EXPECT_EQ(InMenus,
              (QStringList{"copyResults", "quit", "runFailed", "runSelected", "runTicked", "tickAll", "untickAll"}));
    // A check one way: what the toolbar offers must be in a menu, while a menu may hold more than
    // the toolbar.
    for (QAction* Action : Window->findChild<QToolBar*>()->actions()) {
        if (!Action->isSeparator()) {
            EXPECT_TRUE(InMenus.contains(Action->objectName())) << Action->objectName().toStdString();
        }
    }
}

// The program's only window is a normal one: no dialog to a screen reader
// or the window manager, and Escape on any view leaves it open. Quit
// closes it and keeps the settings.
TEST_F(RunnerWindow, IsANormalWindowThatOnlyQuitOrClosingEnds)
{
    EXPECT_FALSE(Window->isModal());
    EXPECT_EQ(Window->windowType(), Qt::Window);
    // Qt derives the accessible role from the kind of window, so a dialog would be announced as
    // one even if it looked the same.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Window.get())->role(), QAccessible::Window);
    // The braces need one type for all their elements, hence the casts to QWidget*.
    for (QWidget* View : {static_cast<QWidget*>(Tree), static_cast<QWidget*>(Results()),
                          Window->findChild<QWidget*>("details")}) {
        // The key goes to the view with the focus, as it would for a user; each view may handle
        // Escape in its own way before the window sees it.
        View->setFocus();
        QTest::keyClick(View, Qt::Key_Escape);
        EXPECT_TRUE(Window->isVisible()) << View->objectName().toStdString();
    }
    // Gives the closing window a change to write. The 0 looked for below stands for an unticked
    // case.
    Item("Other")->setCheckState(0, Qt::Unchecked);
    Press(Qt::CTRL | Qt::Key_Q);
    EXPECT_FALSE(Window->isVisible());
    EXPECT_NE(ReadAll(Settings).indexOf("Other/Passes=0"), -1) << ReadAll(Settings).toStdString();
}

TEST_F(RunnerWindow, ClosingDuringARunWaitsForTheRunToEnd)
{
    // One entry for each time the hook is called, so the comparison below checks two things at
    // once: the window stayed visible each time, and all eight cases were reached after the first
    // attempt to close.
    std::vector<bool> OpenDuring;
    TSpy::During = [&](const TSpy&) {
        // Called from inside a running case, where the window and the run are still in use further
        // up the stack.
        Window->close();
        OpenDuring.push_back(Window->isVisible());
    };
    Press(Qt::Key_F9);
    EXPECT_EQ(OpenDuring, std::vector<bool>(8, true));
    // The run counted to its end, and the window closed after it.
    EXPECT_EQ(Counter("runCount"), "Run: 8");
    // The window is hidden and not destroyed, which is why its counter could still be read.
    EXPECT_FALSE(Window->isVisible());
}

// Everything a screen reader meets in the window has a name, but for Qt's
// own scrolling parts and the separators between commands: the splitter's
// handles are named separators, and a suite's Result cell says how its
// cases stand.
TEST_F(RunnerWindow, AScreenReaderFindsEveryPartNamed)
{
    QStringList Unnamed, Handles;
    // A std::function, because the lambda has to call itself. It walks the whole accessible tree
    // depth first and carries the path along, so an unnamed part is reported with its place, built
    // from class names and names.
    std::function<void(QAccessibleInterface*, const QString&)> Walk = [&](QAccessibleInterface* Node,
                                                                          const QString& Path) {
        // Null for parts that are no QObject of their own, such as the cells of a view, which are
        // then shown as "cell".
        const QObject* Object = Node->object();
        const QString Name = Node->text(QAccessible::Name);
        const QString Here = Path + '/' + (Object ? QString(Object->metaObject()->className()) : QString("cell")) +
                             '(' + Name + ')';
        const auto* Action = qobject_cast<const QAction*>(Object);
        const bool CommandSeparator =
            (Action && Action->isSeparator()) || (Object && Object->inherits("QToolBarSeparator"));
        const bool Scrolling = Node->role() == QAccessible::ScrollBar ||
                               (Object && Object->objectName().startsWith("qt_scrollarea_"));
        // Failures are collected and not reported one by one, so a single comparison lists them
        // all.
        if (Name.isEmpty() && !CommandSeparator && !Scrolling)
            Unnamed << Here;
        if (Object && Object->inherits("QSplitterHandle")) {
            EXPECT_EQ(Node->role(), QAccessible::Separator) << Here.toStdString();
            // Gathered in walking order, so their names are checked together with their order.
            Handles << Name;
        }
        // A child may come back null and is then skipped.
        for (int I = 0; I < Node->childCount(); ++I)
            if (QAccessibleInterface* Child = Node->child(I))
                Walk(Child, Here);
    };
    auto* StatusLine = QAccessible::queryAccessibleInterface(Window->findChild<QStatusBar*>("status"));
    // Before a run and after it, with results to walk.
    for (const bool Ran : {false, true}) {
        if (Ran) {
            Item("Other")->setCheckState(0, Qt::Unchecked);
            Press(Qt::Key_F9);
        }
        // Both lists are filled anew on each pass, otherwise the handles found before the run
        // would be counted twice.
        Unnamed.clear();
        Handles.clear();
        Walk(QAccessible::queryAccessibleInterface(Window.get()), {});
        EXPECT_EQ(Unnamed, QStringList()) << (Ran ? "after a run" : "before any run");
        // Three handles for three panes: QSplitter also has a handle before its first pane, which
        // it keeps hidden, but the walk still meets it.
        EXPECT_EQ(Handles,
                  (QStringList{"Top of the tests", "Between tests and results", "Between results and details"}));
        // The line's name is its message once there is one; "Status" stands in while it is empty,
        // so that it is never nameless.
        EXPECT_EQ(StatusLine->text(QAccessible::Name), Ran ? Status() : QString("Status"));
    }

    // Cells come row by row: a row's Result cell follows its name.
    QAccessibleInterface* View = QAccessible::queryAccessibleInterface(Tree);
    // Returns the name of the cell after the first one that bears the given name. Headers are
    // skipped, as they are children of the view too. For a name found in both suites this is the
    // row in TSpy, which stands first. The text returned for a missing row makes the comparison
    // fail readably.
    auto ResultOf = [&](const QString& Row) {
        for (int I = 0; I + 1 < View->childCount(); ++I)
            if (View->child(I)->role() != QAccessible::ColumnHeader && View->child(I)->text(QAccessible::Name) == Row)
                return View->child(I + 1)->text(QAccessible::Name);
        return QString("no row ") + Row;
    };
    // The program's row sums up both suites: 1 + 1 + 2 + 4 makes the eight cases. A state without
    // cases is left out of the text, as the two rows below show.
    EXPECT_EQ(ResultOf("Program"), QString("1 passed, 1 failed, 2 errors, 4 not run"));
    EXPECT_EQ(ResultOf("TSpy"), QString("1 passed, 1 failed, 2 errors"));
    EXPECT_EQ(ResultOf("Other"), QString("4 not run"));
    EXPECT_EQ(ResultOf("RaisesStd"), QString::fromUtf8(dunit::LookOf(dunit::TCaseState::Error).Text));
}

// A suite's Result cell follows its cases while they run.
TEST_F(RunnerWindow, SuiteRowsFollowTheirCasesWhileTheyRun)
{
    QString WhileRunning;
    TSpy::During = [&](const TSpy& Case) {
        // Caught once, at the first FailsCheck. The other suite has a case of that name too, and
        // by then the row for TSpy would be finished.
        if (Case.Name() == "FailsCheck" && WhileRunning.isEmpty())
            WhileRunning = Item("TSpy")->text(1);
    };
    EXPECT_EQ(Item("TSpy")->text(1), QString("4 not run"));
    Press(Qt::Key_F9);
    // Passes is done, FailsCheck is the one running, and RaisesAssertion and RaisesStd are still
    // to come.
    EXPECT_EQ(WhileRunning, QString("1 running, 1 passed, 2 not run"));
    EXPECT_EQ(Top()->text(1), QString("2 passed, 2 failed, 4 errors"));
}

// The tick box's frame, as drawn, stands out at 3:1 from its row in a light
// palette, in GTK's dark one and in the one the platform gives (GTK's own
// dark theme when the end-to-end test runs this on an X server with it):
// ticked, partly ticked or not, selected or not. The frame is found in the
// picture as the first column of the row that differs from the row's
// background over a good part of its height.
TEST_F(RunnerWindow, TickBoxFramesStandOutFromTheirRowInALightAndADarkPalette)
{
    // Together with the next two lines this sets up the four kinds of row in the table below: TSpy
    // is partly ticked, one of its cases is ticked and one not, and an unticked case of Other is
    // selected.
    Item("Other")->setCheckState(0, Qt::Unchecked);
    Item("TSpy", "FailsCheck")->setCheckState(0, Qt::Unchecked);
    Tree->setCurrentIndex(Item("Other", "FailsCheck").Index());
    // Taken before the first setPalette, as it could not be read back from the window later.
    const QPalette Platform = Window->palette();
    // Applies just where the environment asks for that theme; elsewhere the platform's palette may
    // be light. If the theme were silently missing, the test would pass on a palette it was not
    // meant for.
    if (qEnvironmentVariable("GTK_THEME").endsWith(":dark") && qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == "gtk3") {
        EXPECT_LT(Platform.color(QPalette::Base).lightness(), 100)
            << "GTK's dark theme not applied: base " << Platform.color(QPalette::Base).name().toStdString();
    }
    const struct {
        const char* Name;
        QPalette Palette;
    } Looks[] = {{"light", QApplication::style()->standardPalette()},
                 {"GTK dark", GtkDarkPalette()},
                 {"the platform's", Platform}};
    const struct {
        const char* What;
        const char* Suite;
        const char* Case;
    } Rows[] = {{"ticked", "TSpy", "Passes"},
                {"unticked", "TSpy", "FailsCheck"},
                {"unticked and selected", "Other", "FailsCheck"},
                {"partly ticked", "TSpy", ""}};
    for (const auto& Look : Looks) {
        // The tree takes the palette over from the window.
        Window->setPalette(Look.Palette);
        for (const auto& Row : Rows) {
            // A small screen shows only a few rows at a time.
            Tree->scrollTo(Item(Row.Suite, Row.Case).Index());
            // Lets the new palette and the scrolling take effect before the picture is taken.
            QCoreApplication::processEvents();
            const QImage Picture = Tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The picture is in device pixels and the row's rectangle in logical ones. At a ratio
            // of 2, a row at y 10 and 20 high is the band at 20, 40 high.
            const qreal Scale = Picture.devicePixelRatio();
            const QRect Logical = RowRect(Item(Row.Suite, Row.Case));
            const QRect Band(Logical.topLeft() * Scale, Logical.size() * Scale);
            // Sampled near the right end at half height, away from the box at the left. For the
            // selected row this gives the selection's colour, the one its box has to stand out
            // from.
            const QColor Background = Picture.pixelColor(Band.right() - 1, Band.center().y());
            QList<double> Frame;
            // From the left edge to the middle at most, stopping at the first column that
            // qualifies.
            for (int X = Band.left(); X < Band.center().x() && Frame.isEmpty(); ++X) {
                QList<double> Column;
                for (int Y = Band.top(); Y <= Band.bottom(); ++Y)
                    if (const QColor Pixel = Picture.pixelColor(X, Y); Pixel != Background)
                        Column << ContrastRatio(Pixel, Background);
                // In a band of 24 pixels at least 8 must differ. The column's contrasts are kept
                // from the same pass, so the one that is found needs no second scan.
                if (Column.size() >= Band.height() / 3)
                    Frame = Column;
            }
            ASSERT_FALSE(Frame.isEmpty()) << Look.Name << ", " << Row.What << ": no box found";
            // The middle value is judged, so a few blended pixels at the corners do not decide the
            // outcome, nor does a single strong one hide a faint frame.
            std::sort(Frame.begin(), Frame.end());
            EXPECT_GE(Frame[Frame.size() / 2], 3.0)
                << Look.Name << ", " << Row.What << ": frame on " << Background.name().toStdString();
        }
    }
    // A default palette sets no role itself, so the window goes back to what it inherits.
    Window->setPalette(QPalette());
}

TEST_F(RunnerWindow, TabGoesThroughTheViewsInScreenOrder)
{
    Press(Qt::Key_F9); // the results views exist once there are results
    Tree->setFocus();
    // The starting view is entered by hand; four presses of Tab add the other four stops.
    QStringList Order{Tree->objectName()};
    for (int I = 0; I < 4; ++I) {
        // Each press goes to whatever has the focus now, so the chain is followed as a user would
        // follow it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* Focus = QApplication::focusWidget();
        // The bars are told apart by their accessible names, the views by their object names.
        Order << (Focus->inherits("QSplitterHandle") ? Focus->accessibleName() : Focus->objectName());
    }
    EXPECT_EQ(Order, (QStringList{"tests", "Between tests and results", "results", "Between results and details",
                                  "details"}));
}

// Finds the kept pane sizes in the settings text. When there is no such line it returns the whole
// text in a sentence, which then shows up in the failed comparison.
QString PanesLine(const QByteArray& Settings)
{
    for (const QByteArray& Line : Settings.split('\n'))
        if (Line.startsWith("Panes="))
            return QString::fromLatin1(Line);
    return "no Panes line in: " + QString::fromLatin1(Settings);
}

// The bars move a line a key, and the panes come back as they were kept;
// kept dragged shut, a pane comes back no smaller than its least.
TEST_F(RunnerWindow, TheBarsMoveWithTheKeysAndThePanesComeBackAsKept)
{
    auto* Panes = Window->findChild<QSplitter*>();
    ASSERT_NE(Panes, nullptr);
    const QList<int> First = Panes->sizes();
    // One key press moves a bar by this much, so the expected sizes follow the font.
    const int Line = Panes->handle(1)->fontMetrics().lineSpacing();
    Panes->handle(1)->setFocus();
    for (int I = 0; I < 3; ++I)
        QTest::keyClick(Panes->handle(1), Qt::Key_Down);
    // The first bar lies between panes 0 and 1, so moving it down makes pane 0 taller.
    EXPECT_EQ(Panes->sizes()[0], First[0] + 3 * Line) << "the first bar after Down thrice";
    // The second bar lies between panes 1 and 2, so moving it up gives the line to pane 2.
    QTest::keyClick(Panes->handle(2), Qt::Key_Up);
    EXPECT_EQ(Panes->sizes()[2], First[2] + Line) << "the second bar after Up";
    const QList<int> Moved = Panes->sizes();
    // Closing writes the sizes; the file is read just after it.
    Window->close();
    const QString Kept = PanesLine(ReadAll(Settings));
    EXPECT_EQ(Kept, QString("Panes=%1,%2,%3").arg(Moved[0]).arg(Moved[1]).arg(Moved[2]));
    Open();
    // Open() has destroyed the splitter found earlier, so the old pointer must not be used.
    Panes = Window->findChild<QSplitter*>();
    EXPECT_EQ(Panes->sizes(), Moved) << "restored from " << Kept.toStdString();

    // The window goes before the file is changed, so that nothing it does can replace the text
    // planted here.
    Window.reset();
    // Keeps the rest of the file and swaps one line: the outer panes at 0, the middle one far
    // larger than a window can hold.
    WriteAll(Settings, ReadAll(Settings).replace(Kept.toLatin1(), "Panes=0,100000,0"));
    Open();
    Panes = Window->findChild<QSplitter*>();
    // Checks the middle pane as well, since giving the outer two their least takes room from it.
    for (int Pane = 0; Pane < Panes->count(); ++Pane)
        EXPECT_GE(Panes->sizes()[Pane], Panes->widget(Pane)->minimumSizeHint().height())
            << "pane " << Pane << " kept shut, of " << testing::PrintToString(Panes->sizes());
}

// An arrow key moves a bar a line of the view's font, four with Ctrl held,
// at a smaller and a larger font alike.
TEST_F(RunnerWindow, AnArrowKeyMovesABarALineAndCtrlWithItFourInTheViewsFont)
{
    auto* Panes = Window->findChild<QSplitter*>();
    ASSERT_NE(Panes, nullptr);
    QSplitterHandle* Bar = Panes->handle(1);
    // The moves cancel out: 4 lines up, 4 down, 1 up, 1 down. Each size of font therefore starts
    // from the same place, and up comes first so that the following move down has room.
    const struct {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        int Lines;
    } Keys[] = {
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, -4},
        {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, 4},
        {"Up", Qt::Key_Up, Qt::NoModifier, -1},
        {"Down", Qt::Key_Down, Qt::NoModifier, 1},
    };
    const QFont Normal = Window->font();
    std::vector<int> Lines;
    for (const double Scale : {0.8, 1.5}) {
        QFont Font = Normal;
        // A font set in pixels reports a point size of -1, so it has to be scaled by its pixels
        // instead.
        if (Normal.pointSizeF() > 0)
            Font.setPointSizeF(Normal.pointSizeF() * Scale);
        else
            Font.setPixelSize(static_cast<int>(std::lround(Normal.pixelSize() * Scale)));
        Window->setFont(Font);
        // The new font has to reach the tree and the layout before a line is measured and the
        // panes are read.
        QCoreApplication::processEvents();
        const int Line = Tree->fontMetrics().lineSpacing();
        Lines.push_back(Line);
        Bar->setFocus();
        for (const auto& Key : Keys) {
            const int Before = Panes->sizes()[0];
            // The height the first pane cannot go below: the larger of its set minimum and the one
            // its content asks for.
            const int Least = std::max(Panes->widget(0)->minimumHeight(), Panes->widget(0)->minimumSizeHint().height());
            // A bar that stops at the pane's least would look like a wrong step. Fatal, so that a
            // lack of room is reported as such.
            ASSERT_GE(Before + Key.Lines * Line, Least)
                << "font at " << Scale << "x: no room to move the bar " << Key.Name;
            QTest::keyClick(Bar, static_cast<Qt::Key>(Key.Key), Key.Modifiers);
            EXPECT_EQ(Panes->sizes()[0] - Before, Key.Lines * Line)
                << Key.Name << " with the font at " << Scale << "x (a line is " << Line << " pixels)";
        }
    }
    // If both scales gave the same line height, the test would have tried one font twice.
    EXPECT_LT(Lines[0], Lines[1]) << "the two fonts' lines";
}

// What a screen reader is given: named views in the order they stand, and
// each tick as a checkable state.
// A results cell reads focused only while the list has the focus, as a
// tree row does: a screen reader tells the focus where it is.
TEST_F(RunnerWindow, AResultsCellReadsFocusedOnlyWhileTheListHasTheFocus)
{
    // Tells Qt that an accessibility client is present, so that it keeps that side up to date as
    // if a screen reader ran.
    QAccessible::setActive(true);
    Press(Qt::Key_F9);
    ASSERT_TRUE(Results()->currentIndex().isValid()) << "no current result after a run";
    // Lists the names of the cells that report focus, so a failure says which cells did.
    auto FocusedCells = [this] {
        QAccessibleInterface* List = QAccessible::queryAccessibleInterface(Results());
        QStringList Focused;
        for (int Child = 0; List && Child < List->childCount(); ++Child)
            if (QAccessibleInterface* Cell = List->child(Child); Cell && Cell->state().focused)
                Focused << Cell->text(QAccessible::Name);
        return Focused;
    };
    const struct {
        const char* Where;
        QWidget* Focus;
        bool CellFocused;
    } Table[] = {{"the tree", Tree, false}, {"the results", Results(), true},
                 {"the details", Window->findChild<QPlainTextEdit*>("details"), false}};
    // The current row in the list stays set throughout; what changes is the widget with the focus.
    // A cell that reported focus just for being current would fail in the first and last row of
    // the table.
    for (const auto& Row : Table) {
        Row.Focus->setFocus(Qt::TabFocusReason);
        // A widget has the focus in effect only while its window is the active one.
        QApplication::setActiveWindow(Window.get());
        QCoreApplication::processEvents();
        const QStringList Focused = FocusedCells();
        EXPECT_EQ(!Focused.isEmpty(), Row.CellFocused)
            << "focus in " << Row.Where << ": cells read focused: " << Focused.join(", ").toStdString();
    }
}

TEST_F(RunnerWindow, AScreenReaderGetsNamedViewsInScreenOrderAndTheTicks)
{
    Press(Qt::Key_F9);
    std::vector<std::pair<QString, QRect>> Named;
    // Unlike a walk of the whole tree, this follows widgets alone and does not go into cells, some
    // of which could bear the same words.
    std::function<void(QAccessibleInterface*)> Walk = [&](QAccessibleInterface* Node) {
        const QString Name = Node->text(QAccessible::Name);
        if (Name == "Tests" || Name == "Results" || Name == "Details")
            Named.emplace_back(Name, Node->rect());
        for (int I = 0; I < Node->childCount(); ++I)
            if (QAccessibleInterface* Child = Node->child(I); Child && Child->object() && Child->object()->isWidgetType())
                Walk(Child);
    };
    Walk(QAccessible::queryAccessibleInterface(Window.get()));
    // Exactly three: a missing view and a name used twice both show up here, and the indexing
    // below relies on it.
    ASSERT_EQ(Named.size(), 3u);
    EXPECT_EQ(Named[0].first, "Tests");
    EXPECT_EQ(Named[1].first, "Results");
    EXPECT_EQ(Named[2].first, "Details");
    // The rectangles are in screen coordinates, so their tops can be compared across widgets.
    EXPECT_LT(Named[0].second.top(), Named[1].second.top());
    EXPECT_LT(Named[1].second.top(), Named[2].second.top());

    Item("TSpy", "FailsCheck")->setCheckState(0, Qt::Unchecked);
    Item("Other")->setCheckState(0, Qt::Unchecked);
    // What a screen reader should be told about one row of the tree.
    struct Expect {
        QString Text;
        bool Checked;
        bool Mixed;
    };
    // Program is mixed because TSpy is partly ticked and Other not at all. A mixed row is not
    // reported as checked. Names found in both suites mean the row in TSpy.
    const Expect Table[] = {
        {"Program", false, true}, {"TSpy", false, true}, {"Passes", true, false},
        {"FailsCheck", false, false}, {"Other", false, false},
    };
    QAccessibleInterface* View = QAccessible::queryAccessibleInterface(Tree);
    for (const auto& Row : Table) {
        QAccessibleInterface* Cell = nullptr;
        // Stops at the first cell with the name, which is the upper one of two equal rows. Header
        // cells are passed over.
        for (int I = 0; I < View->childCount() && !Cell; ++I)
            if (QAccessibleInterface* Child = View->child(I); Child && Child->text(QAccessible::Name) == Row.Text &&
                                                              Child->role() != QAccessible::ColumnHeader)
                Cell = Child;
        ASSERT_NE(Cell, nullptr) << Row.Text.toStdString();
        const QAccessible::State State = Cell->state();
        EXPECT_TRUE(State.checkable) << Row.Text.toStdString();
        EXPECT_EQ(Cell->role(), QAccessible::CheckBox) << Row.Text.toStdString();
        // The state's flags are one-bit fields; turned into bool, they compare and print like the
        // table's values.
        EXPECT_EQ(bool(State.checked), Row.Checked) << Row.Text.toStdString();
        EXPECT_EQ(bool(State.checkStateMixed), Row.Mixed) << Row.Text.toStdString();
    }
}

// Each state's text reads against the view's background, in a light and
// in a dark palette; the symbols say the same without colour.
TEST_F(RunnerWindow, EveryStateReadsAgainstTheBackgroundInALightAndADarkPalette)
{
    struct Look {
        const char* Name;
        QPalette Palette;
    };
    // The loop below runs the suite under each palette in turn, in the same window, so the second
    // pass starts with the rows the first one left.
    const Look Looks[] = {{"light", QApplication::style()->standardPalette()}, {"dark", DarkPalette()}};
    for (const auto& Look : Looks) {
        Window->setPalette(Look.Palette);
        // Read from the tree after the window's palette has changed, to measure against what the
        // view really has.
        const QColor Background = Tree->palette().color(QPalette::Base);
        // Generic in its row so that rows of the tree and of the results list can both be given to
        // it.
        auto Check = [&](const auto& Row, int Column, const std::string& What) {
            const QBrush Drawn = Row->foreground(Column);
            // A row without a colour of its own is drawn in the palette's text colour, so that is
            // the one to measure.
            QColor Text = Drawn.style() == Qt::NoBrush ? Tree->palette().color(QPalette::Text) : Drawn.color();
            EXPECT_GE(ContrastRatio(Text, Background), 4.5)
                << Look.Name << ' ' << What << " column " << Column << ": " << Text.name().toStdString() << " on "
                << Background.name().toStdString();
        };
        // Rows drawn before the palette changed are coloured for the new one.
        for (const char* Suite : {"TSpy", "Other"})
            for (const char* Case : {"Passes", "FailsCheck", "RaisesAssertion", "RaisesStd"})
                for (int Column : {0, 1})
                    Check(Item(Suite, Case), Column, std::string("as it stood: ") + Suite + "/" + Case);
        // The running state exists just while a case runs, so it can be measured only from inside
        // the run. With the other suite unticked, Passes here means the one in TSpy.
        TSpy::During = [&](const TSpy& Case) {
            if (Case.Name() == "Passes")
                for (int Column : {0, 1})
                    Check(Item("TSpy", "Passes"), Column, "running");
        };
        // Leaves the other suite's rows in the "not run" state, so that this state is measured
        // after the run too. On the second pass it is unticked already and nothing happens.
        Item("Other")->setCheckState(0, Qt::Unchecked);
        Press(Qt::Key_F9);
        // The hook refers to Check and Look, which end with this pass of the loop.
        TSpy::During = nullptr;
        for (int Column : {0, 1}) {
            Check(Item("TSpy", "Passes"), Column, "passed");
            Check(Item("TSpy", "FailsCheck"), Column, "failed");
            Check(Item("TSpy", "RaisesStd"), Column, "error");
            Check(Item("Other", "Passes"), Column, "not run");
        }
        for (int I = 0; I < ResultCount(); ++I)
            for (int Column : {0, 1, 2})
                Check(Result(I), Column, "result row");
    }
    Window->setPalette(QPalette());
}

// The window as it stands on screen after each command: every row drawn
// as its state is, not only as it is stored.
TEST_F(RunnerWindow, EveryCommandLeavesEveryTickDrawnAsItStands)
{
    // Pending paint events are worked off first, so a row whose update was asked for is in the
    // picture. A row nobody asked to update still shows its old state.
    auto Drawn = [&] {
        QCoreApplication::processEvents();
        const QRect Area(Tree->viewport()->mapTo(Window.get(), QPoint()), Tree->viewport()->size());
        // The offscreen platform hands out its backing store: what was last drawn.
        return Window->screen()->grabWindow(Window->winId(), Area.x(), Area.y(), Area.width(), Area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // Asks for the whole viewport to be painted again, which brings every visible row up to date.
    auto Fresh = [&] {
        Tree->viewport()->update();
        return Drawn();
    };
    // Takes the picture before and after a forced repaint. If they differ, the command changed a
    // row without having it redrawn. The order matters: once Fresh has run, the stale row is gone.
    auto ExpectDrawnAsItStands = [&](const char* After) {
        const QImage Before = Drawn();
        EXPECT_TRUE(Before == Fresh()) << "stale rows after " << After;
    };
    const QStringList Cases{"Passes", "FailsCheck", "RaisesAssertion", "RaisesStd"};
    // Unticks the eight cases one at a time, so the suites and the top row pass through their
    // partly ticked state to unticked by following their cases.
    for (const char* Suite : {"TSpy", "Other"})
        for (const QString& Case : Cases) {
            Item(Suite, Case)->setCheckState(0, Qt::Unchecked);
            ExpectDrawnAsItStands("unticking a case");
        }
    EXPECT_EQ(Item("TSpy")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Top()->checkState(0), Qt::Unchecked);

    // Each command starts from the ticks the one before it left, so the order of the table
    // matters. Ticking the partly ticked suite makes the top row fully ticked because Other was
    // still complete; after "Untick all" the same action gives a partly ticked top row. A run must
    // not change a tick.
    const struct {
        const char* Name;
        std::function<void()> Do;
        Qt::CheckState Root, TSpySuite, FailsCheck;
    } Commands[] = {
        {"Tick all", [&] { Press(Qt::CTRL | Qt::Key_T); }, Qt::Checked, Qt::Checked, Qt::Checked},
        {"unticking one case", [&] { Item("TSpy", "FailsCheck")->setCheckState(0, Qt::Unchecked); },
         Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::Unchecked},
        {"ticking a partly ticked suite", [&] { Item("TSpy")->setCheckState(0, Qt::Checked); }, Qt::Checked,
         Qt::Checked, Qt::Checked},
        {"Untick all", [&] { Press(Qt::CTRL | Qt::Key_U); }, Qt::Unchecked, Qt::Unchecked, Qt::Unchecked},
        {"ticking one suite", [&] { Item("TSpy")->setCheckState(0, Qt::Checked); }, Qt::PartiallyChecked,
         Qt::Checked, Qt::Checked},
        {"Run", [&] { Press(Qt::Key_F9); }, Qt::PartiallyChecked, Qt::Checked, Qt::Checked},
    };
    // The loop's variable hides the fixture's Command method.
    for (const auto& Command : Commands) {
        Command.Do();
        EXPECT_EQ(Top()->checkState(0), Command.Root) << Command.Name;
        EXPECT_EQ(Item("TSpy")->checkState(0), Command.TSpySuite) << Command.Name;
        EXPECT_EQ(Item("TSpy", "FailsCheck")->checkState(0), Command.FailsCheck) << Command.Name;
        ExpectDrawnAsItStands(Command.Name);
    }
}

TEST_F(RunnerWindow, RestoresTicksAndPlaceOnTheNextStart)
{
    Item("TSpy", "FailsCheck")->setCheckState(0, Qt::Unchecked);
    Item("Other")->setCheckState(0, Qt::Unchecked);
    // Measured from the free area's corner and not from 0,0, as a panel or another screen may take
    // up that place.
    const QRect Place(FreeArea().topLeft() + QPoint(20, 30), QSize(520, 420));
    Window->setGeometry(Place);
    // Closing keeps the settings; Open() alone would destroy the window without that.
    Window->close();
    Open();
    EXPECT_EQ(Item("TSpy", "Passes")->checkState(0), Qt::Checked);
    EXPECT_EQ(Item("TSpy", "FailsCheck")->checkState(0), Qt::Unchecked);
    // The suite's partly ticked state comes back along with its cases.
    EXPECT_EQ(Item("TSpy")->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(Item("Other", "Passes")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Window->geometry(), Place);
}

TEST_F(RunnerWindow, ItsFirstSizeIsWithinTheScreen)
{
    Window.reset();
    // No kept place may exist, so that the window has to choose its own size.
    QFile::remove(Settings);
    Open();
    EXPECT_TRUE(FreeArea().contains(Window->frameGeometry()))
        << testing::PrintToString(Window->frameGeometry()) << " on " << testing::PrintToString(FreeArea());
    // The model's first size in lines of the tree's font.
    const int Line = Tree->fontMetrics().lineSpacing();
    // The first size is given in lines, possibly with a fraction, and becomes pixels by way of the
    // font's line height, rounded to the nearest.
    const QSize First(static_cast<int>(std::lround(dunit::FirstSize.Width * Line)),
                      static_cast<int>(std::lround(dunit::FirstSize.Height * Line)));
    // size() leaves out the window's frame and the free area has to hold it, so the frame's share
    // is taken off before the size is cut down to fit.
    EXPECT_EQ(Window->size(), First.boundedTo(FreeArea().size() - (Window->frameGeometry().size() - Window->size())));
}

// The least size fits the smallest screen the window may meet, 1024x600 at
// 2x (512x300); at that size and maximised every pane shows a line or more
// and the status line is in view.
TEST_F(RunnerWindow, MaximisedOrAtItsLeastEveryPaneAndTheStatusLineAreInView)
{
    // The same sum is used by the test for small screens with the comparison turned round, so on a
    // given screen one of the two runs and the other is skipped.
    if (Window->findChild<QSplitter*>()->minimumSizeHint().height() + 100 > FreeArea().height())
        GTEST_SKIP() << "the panes scroll on " << testing::PrintToString(FreeArea());
    Press(Qt::Key_F9);
    // The larger of the two in each direction: a set minimum can be above or below what the layout
    // asks for.
    const QSize Least = Window->minimumSizeHint().expandedTo(Window->minimumSize());
    EXPECT_TRUE(Least.width() <= 512 && Least.height() <= 300) << testing::PrintToString(Least);
    auto* Details = Window->findChild<QPlainTextEdit*>("details");
    auto* Status = Window->findChild<QStatusBar*>("status");
    // The height of a row as it is drawn now, which both lists have to be able to show.
    const int Row = RowRect(Top()).height();
    for (const bool Maximised : {false, true}) {
        const char* Size = Maximised ? "maximised" : "at its least";
        if (Maximised)
            Window->showMaximized();
        else
            Window->resize(Least);
        QCoreApplication::processEvents();
        // Maximised, the platform sizes it to the whole available area.
        if (Maximised) {
            // Maximising is the platform's doing, so the frame is held to the platform's available
            // area and not to FreeArea().
            const QRect Available = Window->screen()->availableGeometry();
            EXPECT_TRUE(Available.contains(Window->frameGeometry()))
                << testing::PrintToString(Window->frameGeometry()) << " on " << testing::PrintToString(Available);
        }
        const struct {
            const char* Name;
            QWidget* Part;
            // The height in pixels that must be left for this part.
            int Least;
        } Parts[] = {{"tests", Tree->viewport(), Row},
                     {"results", Results()->viewport(), Row},
                     {"details", Details->viewport(), Details->fontMetrics().lineSpacing()},
                     {"status line", Status, Status->sizeHint().height()}};
        for (const auto& Part : Parts) {
            // Brought into the window's coordinates so that it can be compared with the window's
            // own rectangle. The viewports are measured, not the views, so headers and borders do
            // not count as room for rows.
            const QRect Shown(Part.Part->mapTo(Window.get(), QPoint()), Part.Part->size());
            EXPECT_TRUE(Part.Part->isVisible() && Window->rect().contains(Shown))
                << Size << ": " << Part.Name << " at " << testing::PrintToString(Shown) << " in "
                << testing::PrintToString(Window->rect());
            EXPECT_GE(Shown.height(), Part.Least) << Size << ": " << Part.Name;
        }
    }
}

// On a screen smaller than its least (1024x600 at 3x is 341x200), the
// least it asks for leaves its frame on the screen; there the menus, the
// commands and the status line stay in view, and the panes scroll, each
// showing a line or more once scrolled to.
TEST_F(RunnerWindow, OnAScreenSmallerThanItsLeastThePanesScroll)
{
    auto* Area = Window->findChild<QScrollArea*>();
    ASSERT_NE(Area, nullptr);
    auto* Panes = Window->findChild<QSplitter*>();
    const QSize Needed = Panes->minimumSizeHint();
    // Large screens are skipped, since there the panes fit and nothing needs to scroll.
    if (Needed.height() + 100 <= FreeArea().height())
        GTEST_SKIP() << "the panes' least fits " << testing::PrintToString(FreeArea());
    const QSize Least = Window->minimumSize();
    // What the frame adds in each direction, zero where the platform draws none.
    const QSize Border = Window->frameGeometry().size() - Window->size();
    EXPECT_TRUE(Least.width() + Border.width() <= FreeArea().width() &&
                Least.height() + Border.height() <= FreeArea().height())
        << "least " << testing::PrintToString(Least) << " with frame " << testing::PrintToString(Border) << " on "
        << testing::PrintToString(FreeArea());
    // The window is brought to its least, the tightest case, before the parts are looked for.
    Window->resize(Least);
    QCoreApplication::processEvents();
    for (const char* Name : {"commands", "status"}) {
        auto* Part = Window->findChild<QWidget*>(Name);
        const QRect Shown(Part->mapTo(Window.get(), QPoint()), Part->size());
        EXPECT_TRUE(Part->isVisible() && Window->rect().contains(Shown))
            << Name << " at " << testing::PrintToString(Shown) << " in " << testing::PrintToString(Window->rect());
    }
    EXPECT_TRUE(Area->verticalScrollBar()->isVisible()) << "the panes need " << Needed.height() << ", have "
                                                        << Area->viewport()->height();
    for (QWidget* Pane : {static_cast<QWidget*>(Tree), Window->findChild<QWidget*>("results"),
                          Window->findChild<QWidget*>("details")}) {
        // Zero margins ask for no more than the pane itself, so what is seen is not helped by
        // extra scrolling.
        Area->ensureWidgetVisible(Pane, 0, 0);
        QCoreApplication::processEvents();
        // The part of the pane inside the scrolled area; it is empty if the pane is still out of
        // view.
        const QRect InView = QRect(Pane->mapTo(Area->viewport(), QPoint()), Pane->size()) & Area->viewport()->rect();
        EXPECT_GE(InView.height(), Pane->fontMetrics().lineSpacing())
            << Pane->objectName().toStdString() << " scrolled to shows " << testing::PrintToString(InView);
    }
}

TEST_F(RunnerWindow, MaximisedIsRememberedAsMaximisedOnScreen)
{
    // Within the smallest screen too, and no smaller than the window's least.
    const QSize Size = QSize(420, 380).boundedTo(FreeArea().size() - QSize(20, 20)).expandedTo(Window->minimumSize());
    // What is left of the free area beside the window and its frame.
    const QSize Slack = FreeArea().size() - Size - (Window->frameGeometry().size() - Window->size());
    // From the frame's corner to the window's inner corner. setGeometry places the inner
    // rectangle, so this offset keeps the frame on the screen as well.
    const QPoint Inside = Window->geometry().topLeft() - Window->frameGeometry().topLeft();
    // Up to 10 pixels in from the corner, and fewer where there is less to spare: with a slack of
    // 4 by 200 the window is put 4 to the right and 10 down.
    const QRect Normal(FreeArea().topLeft() + Inside + QPoint(std::min(10, Slack.width()), std::min(10, Slack.height())),
                       Size);
    // Must come before showMaximized: this is the size and place that the window has to come back
    // to.
    Window->setGeometry(Normal);
    Window->showMaximized();
    QCoreApplication::processEvents();
    Window->close();
    // Proves that the state itself is kept, not just a rectangle as large as the screen.
    EXPECT_NE(ReadAll(Settings).indexOf("Maximized=1"), -1) << ReadAll(Settings).toStdString();
    Open();
    EXPECT_TRUE(Window->isMaximized());
    // Leaving the maximised state has to give the place from the earlier window, which can only
    // have come from the file.
    Window->showNormal();
    // Put back once the platform is done with the change.
    (void)QTest::qWaitFor([&] { return Window->geometry() == Normal; }, 5000);
    // The wait's own result is dropped because this comparison says more: it prints both
    // rectangles when they differ.
    EXPECT_EQ(Window->geometry(), Normal);
}

// The fixture's window and helpers, together with GetParam() for the row being tried.
class HostileGeometries : public RunnerWindow, public ::testing::WithParamInterface<HostileGeometry> {};

// A size and place from the file are clamped to the screen the window opens
// on, and saved again as the window stood.
TEST_P(HostileGeometries, AreClampedToTheScreenAndSavedAsShown)
{
    // The window from SetUp goes first, so that it cannot touch the file written next.
    Window.reset();
    // The row's text goes in as it is, unparsed, after the key.
    WriteAll(Settings, QByteArray("[Window]\nGeometry=") + GetParam().Line + "\n");
    Open();
    EXPECT_TRUE(FreeArea().contains(Window->frameGeometry()))
        << testing::PrintToString(Window->frameGeometry()) << " on " << testing::PrintToString(FreeArea());
    Window->close();
    // Read back through the library's own reader and parser, so the check is on what the next
    // start would see and not on the file's wording.
    const dunit::TWindowPlace Saved = dunit::ParseSettings(dunit::ReadSettingsFile(Settings)).Place;
    // Without a known place the four numbers mean nothing, so the test ends here.
    ASSERT_TRUE(Saved.Known);
    const QRect Again(Saved.X, Saved.Y, Saved.Width, Saved.Height);
    EXPECT_TRUE(FreeArea().contains(Again)) << testing::PrintToString(Again);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(OnScreen, HostileGeometries, ::testing::ValuesIn(HostileGeometryRows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Whatever stands where the settings file should be, the window opens
// normally, shows on screen, and writes through nothing.
struct HostileFile {
    // Names the test and appears in failure messages, so it follows gtest's rules for test names.
    const char* Name;
    // Puts the obstacle at Path before the window opens. Folder is there for anything that has to
    // lie beside it.
    std::function<void(const QString& Path, const QString& Folder)> Make;
    // Looks at Path again after the window has run and closed, when the settings would have been
    // written.
    std::function<void(const QString& Path, const QString& Folder)> CheckAfter;
};

// Without this gtest would print the row as raw bytes.
void PrintTo(const HostileFile& Row, std::ostream* Out) { *Out << Row.Name; }

class HostileSettingsFiles : public RunnerWindow, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileSettingsFiles, AreReadSafelyAndReplacedNotWrittenThrough)
{
    Window.reset();
    // An ASSERT inside Make leaves the lambda and not this test, which goes on with the failure
    // noted.
    GetParam().Make(Settings, Folder.path());
    Open();
    EXPECT_TRUE(FreeArea().contains(Window->frameGeometry())) << testing::PrintToString(Window->frameGeometry());
    Press(Qt::Key_F9);
    // All eight cases run, so whatever stood in the file has unticked none of them.
    EXPECT_EQ(Counter("runCount"), "Run: 8");
    // Closing is when the settings are written, so this is the moment the obstacle could be
    // damaged.
    Window->close();
    GetParam().CheckAfter(Settings, Folder.path());
}

// A text that the runner would not write itself, so any change to it can be seen.
const QByteArray Target = "not the runner's\n";

INSTANTIATE_TEST_SUITE_P(
    InItsPlace, HostileSettingsFiles,
    ::testing::Values(
        HostileFile{"Symlink",
                    [](const QString& Path, const QString& Folder) {
                        WriteAll(Folder + "/target", Target);
                        ASSERT_TRUE(QFile::link(Folder + "/target", Path));
                    },
                    [](const QString& Path, const QString& Folder) {
                        // The file the link points to must be untouched, while the link itself
                        // gives way to a real file with the settings in it.
                        EXPECT_EQ(ReadAll(Folder + "/target"), Target);
                        EXPECT_FALSE(QFileInfo(Path).isSymLink());
                        EXPECT_NE(ReadAll(Path).indexOf("[Ticks]"), -1);
                    }},
        // Someone's FIFO is left as it is, as a folder is.
        HostileFile{"Fifo",
                    [](const QString& Path, const QString&) {
                        // Opening a FIFO to read normally blocks until someone opens it to write.
                        // Nobody does here, so a window that simply opened its settings file would
                        // hang in Open().
                        ASSERT_EQ(::mkfifo(QFile::encodeName(Path).constData(), 0600), 0);
                    },
                    [](const QString& Path, const QString&) {
                        struct stat Info {};
                        // lstat looks at the entry itself without opening it, so the check cannot
                        // block and would notice a link put in its place.
                        ASSERT_EQ(::lstat(QFile::encodeName(Path).constData(), &Info), 0);
                        EXPECT_TRUE(S_ISFIFO(Info.st_mode)) << "mode " << std::oct << Info.st_mode;
                    }},
        HostileFile{"Directory",
                    [](const QString& Path, const QString&) { ASSERT_TRUE(QDir().mkpath(Path)); },
                    [](const QString& Path, const QString&) {
                        EXPECT_TRUE(QFileInfo(Path).isDir());
                        // Nothing may be left inside either, such as a temporary file from an
                        // attempt to write.
                        EXPECT_TRUE(QDir(Path).isEmpty());
                    }},
        // 100 MB without a disk's worth of writing: a hole reads as zeros.
        HostileFile{"Huge",
                    [](const QString& Path, const QString&) {
                        QFile File(Path);
                        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
                        // 104857600 bytes. The check afterwards asks for under 4096, so the file
                        // must have been replaced by a short one and not written over at its
                        // beginning.
                        ASSERT_TRUE(File.resize(100 * 1024 * 1024));
                    },
                    [](const QString& Path, const QString&) { EXPECT_LT(QFileInfo(Path).size(), 4096); }},
        HostileFile{"Binary",
                    [](const QString& Path, const QString&) {
                        QByteArray Junk(50000, '\0');
                        // The seed is fixed, so each run gets the same bytes and a failure can be
                        // repeated.
                        QRandomGenerator Random(12345);
                        for (char& C : Junk)
                            C = static_cast<char>(Random.bounded(256));
                        // The junk stands once as a value and once as a section's content, so both
                        // kinds of parsing meet it. It may contain line breaks and zero bytes.
                        WriteAll(Path, "[Window]\nGeometry=" + Junk + "\n[Ticks]\n" + Junk);
                    },
                    [](const QString& Path, const QString&) { EXPECT_NE(ReadAll(Path).indexOf("[Ticks]"), -1); }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Settings that cannot be kept cost nothing else: the window works, and no
// file appears anywhere instead.
TEST_F(RunnerWindow, SettingsThatCannotBeWrittenCostNothingElse)
{
    Window.reset();
    // Taken before the window opens, as the yardstick for the last check: the program's own folder
    // is a likely place for a fallback file.
    const QStringList Beside = FilesBelow(QCoreApplication::applicationDirPath());
    // A file where its folder should be: no folder can be made there.
    WriteAll(Folder.filePath("blocked"), "x");
    // The path leads through a plain file, so neither the folder nor the file in it can be
    // created, whatever rights the user has.
    Settings = Folder.filePath("blocked/folder/Runner.ini");
    Open();
    Press(Qt::Key_F9);
    EXPECT_EQ(Counter("runCount"), "Run: 8");
    EXPECT_EQ(ResultCount(), 6);
    // Leaves a changed tick, so that closing has something to keep.
    Item("TSpy")->setCheckState(0, Qt::Unchecked);
    Window->close();
    // This also holds that the window from SetUp, destroyed without being closed, wrote no
    // Runner.ini of its own.
    EXPECT_EQ(FilesBelow(Folder.path()), QStringList{"blocked"});
    EXPECT_EQ(ReadAll(Folder.filePath("blocked")), "x");
    EXPECT_EQ(FilesBelow(QCoreApplication::applicationDirPath()), Beside);
}

} // namespace
