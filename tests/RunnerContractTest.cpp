// The runner's one contract, run against the Qt view: menus, keys and the
// toolbar as QTest gives them, tick boxes by Space, a click and the screen
// reader's action.
#include <dunit/RunnerParts.h>
#include <dunit/qt/GUITestRunner.h>
#include <vcl/qt/Placement.h>
#include <vcl/qt/Widgets.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeySequence>
#include <QList>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RunnerContract.h"

namespace {

using contract::TTickWay;
using contract::TWay;

// Drives a real dunit::TGUITestRunner with synthetic mouse and key events, and reads back what its
// widgets show. Widgets are looked up by object name on each call instead of being stored, because
// Reopen replaces the whole window. The const methods only read. An ASSERT that fails in a void
// method ends that method alone, so the row still runs on and returns a text.
class TQtDriver : public contract::TRunnerDriver {
public:
    // The order matters: the suites and the settings path must be in place before Reopen, which
    // builds the window from both. The temporary folder is new for each driver, so the settings of
    // one row never reach another.
    TQtDriver()
    {
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("TSpy"));
        Root.AddTest(dunit::TTestSuite::Of<TSpy>("Other"));
        Settings = Folder.filePath("Runner.ini");
        // What an earlier row copied is not this one's.
        QGuiApplication::clipboard()->clear();
        Reopen();
    }
    // The listener is static and outlives the driver, so it is taken off here; otherwise it would
    // go on collecting from later windows.
    ~TQtDriver() override { vcl::qt::HearAnnouncements(nullptr); }
    TQtDriver(const TQtDriver&) = delete;
    TQtDriver& operator=(const TQtDriver&) = delete;

    void Give(dunit::TCommand Command, TWay Way) override
    {
        // The command table gives the object name, the shortcut and whether there is a toolbar
        // button, so each way below reaches the same QAction.
        const dunit::TCommandInfo& Info = dunit::CommandInfo(Command, dunit::TGUITestRunner::Convention);
        auto* Action = Window->findChild<QAction*>(Info.Name);
        ASSERT_NE(Action, nullptr) << Info.Name;
        switch (Way) {
        case TWay::Menu:
            for (QMenu* Menu : Window->findChildren<QMenu*>())
                if (Menu->actions().contains(Action)) {
                    // popup() returns at once, where exec() would block until the menu closes. The
                    // menu must be exposed before the click, which is aimed at the middle of the
                    // item's rectangle in the menu's own coordinates.
                    Menu->popup(Window->mapToGlobal(QPoint(0, 0)));
                    ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu)) << Info.Name;
                    QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Action).center());
                    // A disabled command's item leaves its menu open.
                    if (Menu->isVisible())
                        QTest::keyClick(Menu, Qt::Key_Escape);
                    return;
                }
            // FAIL returns from the method, so control does not fall into the Key case.
            FAIL() << Info.Name << " is in no menu";
        case TWay::Key:
            // The keys go to the window rather than triggering the action directly, so the row
            // also checks that the shortcut is bound.
            QTest::keySequence(Window.get(), QKeySequence(QString::fromStdString(dunit::ShortcutText(Info.Shortcut))));
            return;
        case TWay::Toolbar: {
            auto* Bar = Window->findChild<QToolBar*>("commands");
            QWidget* Button = Bar ? Bar->widgetForAction(Action) : nullptr;
            // A command that is not on the toolbar is given by its menu.
            if (!Info.OnToolbar)
                return Give(Command, TWay::Menu);
            ASSERT_NE(Button, nullptr) << Info.Name << " has no button";
            QTest::mouseClick(Button, Qt::LeftButton);
            return;
        }
        }
    }

    bool Tick(const std::string& Path, TTickWay Way) override
    {
        const QModelIndex Row = IndexOf(Path);
        // EXPECT rather than ASSERT, here and below: a fatal assertion returns void and would not
        // compile in a method that returns bool.
        EXPECT_TRUE(Row.isValid()) << Path;
        switch (Way) {
        case TTickWay::Space:
            Tree()->setFocus();
            Tree()->setCurrentIndex(Row);
            QTest::keyClick(Tree(), Qt::Key_Space);
            return true;
        case TTickWay::Mouse: {
            // Where the style puts the row's tick box, once scrolled to.
            Tree()->scrollTo(Row);
            // visualRect is in viewport coordinates, hence the click on viewport() and not on the
            // tree. With a cell starting at 20, a margin of 3 and a box 16 wide, the click lands
            // at x = 20 + 3 + 8 = 31, the middle of the box.
            const QRect Cell = Tree()->visualRect(Row);
            const int Box = Tree()->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, Tree());
            const int Margin = Tree()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Tree()) + 1;
            QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                              QPoint(Cell.left() + Margin + Box / 2, Cell.center().y()));
            return true;
        }
        case TTickWay::Accessibility: {
            QAccessible::setActive(true);
            QAccessibleInterface* Cell = CellOf(Row);
            EXPECT_NE(Cell, nullptr) << Path;
            if (Cell && Cell->actionInterface())
                Cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            else
                ADD_FAILURE() << Path << " offers a screen reader no actions";
            return true;
        }
        }
        return false;
    }

    void Select(const std::string& Path) override
    {
        Tree()->setFocus();
        Tree()->setCurrentIndex(IndexOf(Path));
    }
    void Close() override
    {
        // close() is a request that the window may refuse, as it must during a run. A closed
        // window is hidden but still held here, so Shown() can ask it afterwards.
        if (Window)
            Window->close();
    }
    void MoveBar(int Bar, int Towards, bool Ctrl) override
    {
        // QSplitter's handle 0 is a hidden one before the first pane, so bar 0 is handle 1 and bar
        // 1 is handle 2.
        QSplitterHandle* Handle = Splitter()->handle(Bar + 1);
        Handle->setFocus();
        QTest::keyClick(Handle, Towards < 0 ? Qt::Key_Up : Qt::Key_Down, Ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    void CopyResultRow(int Row) override
    {
        QAbstractItemView* List = Results();
        List->setFocus();
        List->setCurrentIndex(List->model()->index(Row, 0));
        // Cleared after the row is selected and just before the keys, so that whatever is read
        // next can only come from this Ctrl+C. If nothing is copied, the clipboard reads empty and
        // the row fails.
        QGuiApplication::clipboard()->clear();
        QTest::keySequence(List, QKeySequence::Copy);
    }
    void ShrinkToLeast() override
    {
        // Qt bounds a resize by the window's minimum size, so asking for 1 by 1 gives the least
        // size. Processing events lets the layout settle before the panes are measured.
        Window->resize(1, 1);
        QCoreApplication::processEvents();
    }
    void SizeInLines(double Width, double Height) override
    {
        const dunit::TTextMetrics Font{Line(), 0};
        Window->resize(dunit::LinesToPixels(Width, Font), dunit::LinesToPixels(Height, Font));
        QCoreApplication::processEvents();
    }
    bool ChangeScale() override
    {
        // Takes the first screen whose pixel ratio differs from the current one. With a single
        // screen, or several of one scale, it returns false and the row is skipped.
        for (QScreen* Screen : QGuiApplication::screens())
            if (Screen->devicePixelRatio() != Window->screen()->devicePixelRatio()) {
                const QRect Free = vcl::qt::FreeArea(*Screen);
                Window->move(Free.topLeft() + QPoint(10, 10));
                Window->windowHandle()->setScreen(Screen);
                QCoreApplication::processEvents();
                // The move is only asked for above, so the answer is where the window really ended
                // up.
                return Window->screen() == Screen;
            }
        return false;
    }
    void Reopen() override
    {
        // The old window must be gone before the new one is built: assigning straight from
        // make_unique would construct the second while the first was still open on the same
        // settings.
        Window.reset();
        Window = std::make_unique<dunit::TGUITestRunner>(Root, Settings);
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    bool Shown() const override { return Window && Window->isVisible(); }
    std::string TickOf(const std::string& Path) const override
    {
        const auto State = IndexOf(Path).data(Qt::CheckStateRole).value<Qt::CheckState>();
        return State == Qt::Checked ? "on" : State == Qt::Unchecked ? "off" : "partly";
    }
    std::string Counters() const override
    {
        std::string Text;
        for (const dunit::TCounter& Counter : dunit::Counters())
        {
            if (!Text.empty())
                Text += ", ";
            Text += Window->findChild<QLabel*>(Counter.Name)->text().toStdString();
        }
        return Text;
    }
    int Line() const override { return Tree()->fontMetrics().lineSpacing(); }
    int BarTop(int Bar) const override
    {
        return Splitter()->handle(Bar + 1)->mapTo(Window.get(), QPoint(0, 0)).y();
    }
    std::array<int, dunit::PaneCount> PaneHeights() const override
    {
        auto* Details = Window->findChild<QPlainTextEdit*>("details");
        // The rows a list has room for, below its header, in lines.
        auto Rows = [this](QAbstractItemView* View) {
            // Turns the rows that fit into the height of as many text lines, so that padding
            // around rows does not count as room. A viewport of 200 px with rows of 20 px and
            // lines of 16 px holds 10 rows, which gives 200 * 16 / 20 = 160 px, or 10 lines. The
            // larger of the two heights also covers an empty list, which has no row to measure.
            const int Row = std::max(View->sizeHintForRow(0), Line());
            return View->viewport()->height() * Line() / Row;
        };
        return {Rows(Tree()), Rows(Results()), Details->viewport()->height()};
    }
    bool StatusLineInView() const override
    {
        auto* Status = Window->findChild<QStatusBar*>("status");
        // A status bar pushed past the window's edge still counts as visible to Qt, so its whole
        // rectangle must also lie inside the window.
        const QRect Shown(Status->mapTo(Window.get(), QPoint()), Status->size());
        return Status->isVisible() && Window->rect().contains(Shown);
    }
    bool OnItsScreen() const override
    {
        // frameGeometry includes the title bar and borders, which must fit on the screen too.
        return vcl::qt::FreeArea(*Window->screen()).contains(Window->frameGeometry());
    }
    std::string Clipboard() const override { return QGuiApplication::clipboard()->text().toStdString(); }
    int ResultCount() const override { return Results()->model()->rowCount(); }
    std::string ResultCells(int Row) const override
    {
        std::string Text;
        for (int Column = 0; Column < Results()->model()->columnCount(); ++Column) {
            if (Column)
                Text += '\t';
            Text += Results()->model()->index(Row, Column).data().toString().toStdString();
        }
        return Text;
    }
    int SelectedResult() const override
    {
        const QModelIndex Current = Results()->currentIndex();
        // A list can have a current row that is not selected, so both are required; -1 stands for
        // none.
        return Current.isValid() && Results()->selectionModel()->isSelected(Current) ? Current.row() : -1;
    }
    std::string Details() const override
    {
        return Window->findChild<QPlainTextEdit*>("details")->toPlainText().toStdString();
    }
    std::string SavedGeometry() const override
    {
        QFile File(Settings);
        if (!File.open(QIODevice::ReadOnly))
            return "no settings file";
        // "Geometry=" is 9 characters, so "Geometry=4,42,720,560,0" gives "4,42,720,560,0";
        // trimming drops a carriage return at the line's end. The two fallback texts hold letters,
        // which SameSize never takes for a size, so the row fails and shows them.
        for (const QByteArray& Line : File.readAll().split('\n'))
            if (Line.startsWith("Geometry="))
                return Line.mid(9).trimmed().toStdString();
        return "no Geometry line";
    }
    std::vector<std::vector<std::string>> MenuBar() const override
    {
        std::vector<std::vector<std::string>> Bar;
        for (QAction* Top : MenusOf()) {
            Bar.push_back({Top->text().toStdString()});
            for (QAction* Action : ItemsOf(Top)) {
                // PortableText spells the keys the same in every language, as the expected
                // "Ctrl+Q" needs. The label keeps its "&".
                const QString Keys = Action->shortcut().toString(QKeySequence::PortableText);
                Bar.back().push_back((Keys.isEmpty() ? Action->text() : Action->text() + '\t' + Keys).toStdString());
            }
        }
        return Bar;
    }
    contract::TItemPlace PlaceOf(dunit::TCommand Command) const override
    {
        // Walks the same MenusOf and ItemsOf lists as MenuBar(), so the places agree, separators
        // skipped in both. MenuBar() puts the title first, so item 0 here is entry 1 there.
        const QString Name = QString::fromUtf8(dunit::CommandInfo(Command, dunit::TGUITestRunner::Convention).Name);
        const QList<QAction*> Menus = MenusOf();
        for (int Menu = 0; Menu < Menus.size(); ++Menu) {
            const QList<QAction*> Items = ItemsOf(Menus[Menu]);
            for (int Item = 0; Item < Items.size(); ++Item)
                if (Items[Item]->objectName() == Name)
                    return {Menu, Item};
        }
        return {};
    }

    // The notifications the view shows a screen reader, which the offscreen
    // platform has none to show: each is heard as it is shown.
    bool HearAnnouncements() override
    {
        // The list is shared by all drivers, so what an earlier row heard is dropped before
        // listening starts.
        Heard().clear();
        vcl::qt::HearAnnouncements(&Hear);
        return true;
    }
    std::vector<std::string> Announced() override
    {
        // Lets announcements still queued in the event loop arrive before the list is read.
        QCoreApplication::processEvents();
        return Heard();
    }
    std::string Outcome() const override { return Window->Model().Outcome(); }

private:
    // Static because Hear is called without a driver to store into.
    static std::vector<std::string>& Heard()
    {
        static std::vector<std::string> Texts;
        return Texts;
    }
    static void Hear(const std::string& Text) { Heard().push_back(Text); }

    QList<QAction*> MenusOf() const
    {
        auto* Bar = Window->findChild<QMenuBar*>();
        return Bar ? Bar->actions() : QList<QAction*>();
    }
    static QList<QAction*> ItemsOf(QAction* Top)
    {
        QList<QAction*> Items;
        if (Top->menu())
            for (QAction* Action : Top->menu()->actions())
                if (!Action->isSeparator())
                    Items.push_back(Action);
        return Items;
    }

    QTreeView* Tree() const { return Window->findChild<QTreeView*>("tests"); }
    QAbstractItemView* Results() const { return Window->findChild<QAbstractItemView*>("results"); }
    QSplitter* Splitter() const { return Window->findChild<QSplitter*>(); }

    // Walks down from the root row, one level for each part between slashes: "TSpy/Passes" finds
    // TSpy below Program, then Passes below TSpy. Of siblings with the same name the last is
    // taken. A part that is not found gives an invalid index.
    QModelIndex IndexOf(const std::string& Path) const
    {
        QAbstractItemModel* Items = Tree()->model();
        QModelIndex At = Items->index(0, 0);
        if (Path == "Program")
            return At;
        const QString Name = QString::fromStdString(Path);
        const QStringList Parts = Name.split('/');
        for (const QString& Part : Parts) {
            QModelIndex Found;
            for (int Row = 0; Row < Items->rowCount(At); ++Row)
                if (Items->index(Row, 0, At).data().toString() == Part)
                    Found = Items->index(Row, 0, At);
            if (!Found.isValid())
                return {};
            At = Found;
        }
        return At;
    }
    // The tree's cell for Row as a screen reader finds it: by where it stands.
    QAccessibleInterface* CellOf(const QModelIndex& Row) const
    {
        QAccessibleInterface* View = QAccessible::queryAccessibleInterface(Tree());
        // childAt expects screen coordinates, so the middle of the row is mapped from the viewport
        // to the screen.
        const QPoint At = Tree()->viewport()->mapToGlobal(Tree()->visualRect(Row).center());
        return View ? View->childAt(At.x(), At.y()) : nullptr;
    }

    // Members are destroyed in reverse order, so the window goes first, while the suites, the
    // settings path and the folder it was opened on still exist.
    dunit::TTestSuite Root{"Program"};
    QTemporaryDir Folder;
    QString Settings;
    std::unique_ptr<dunit::TGUITestRunner> Window;
};

// TSpy's state, such as its During hook, is static and shared by all rows, so it is reset on both
// sides of each one.
class RunnerContract : public ::testing::TestWithParam<contract::TContractRow> {
protected:
    void SetUp() override { TSpy::Reset(); }
    void TearDown() override { TSpy::Reset(); }
};

TEST_P(RunnerContract, Holds)
{
    TQtDriver View;
    const std::string Seen = GetParam().Run(View);
    // Searching back from position 0 matches only a text that starts with the prefix. "cannot
    // here: its screen has no other scale" is therefore reported as skipped, not as failed.
    if (Seen.rfind(contract::CannotHere, 0) == 0)
        GTEST_SKIP() << Seen;
    EXPECT_EQ(Seen, GetParam().ExpectedOn(contract::TPlatform::Linux)) << GetParam().Name;
}

// The rows are built while the tests are registered, when no view exists yet; each holds a
// function to run later. A row's name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Qt, RunnerContract, ::testing::ValuesIn(contract::ContractRows()),
                         [](const auto& Info) { return Info.param.Name; });

} // namespace
