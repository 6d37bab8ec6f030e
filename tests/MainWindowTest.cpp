// The converter window, typed into and clicked as a user would.
#include "main.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPointF>
#include <QProxyStyle>
#include <QPushButton>
#include <QRect>
#include <QRectF>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <set>

#include "BoxWatcher.h"
#include "MainLayout.h"
#include "SourceLine.h"
#include "WindowCases.h"

#include <vcl/qt/Placement.h>
#include <vcl/qt/Widgets.h>
// Places and sizes as GoogleTest shows them when a check fails.
void PrintTo(const QPoint& P, std::ostream* Out) { *Out << P.x() << ',' << P.y(); }
// GoogleTest looks these overloads up through the namespace of their argument. The Qt types live
// in the global namespace, so these must too: inside the unnamed namespace below they would not be
// found, and failures would show raw bytes.
void PrintTo(const QSize& S, std::ostream* Out) { *Out << S.width() << 'x' << S.height(); }
void PrintTo(const QRect& R, std::ostream* Out)
{
    *Out << R.x() << ',' << R.y() << ' ' << R.width() << 'x' << R.height();
}

namespace {

// The widget a control, or the window, is drawn with.
template <class TControl>
auto* Q(const TControl* Control)
{
    // The result type follows the control: a TLabeledEdit gives its QLineEdit, so callers can use
    // text() or setFocus() on it without a cast.
    return vcl::qt::Widget(*Control);
}

const QString IllegalBase = QString::fromStdString(ConvertorMessage("Illegal Base specfied"));
const QString IllegalCharacter = QString::fromStdString(ConvertorMessage("Illegal character"));
const QString Negative = QString::fromStdString(ConvertorMessage("Only positive numbers can be converted"));

// ToString reads Base and Number and writes Text; ToNumber reads Base and Text and writes Number.
enum class TButtonKind { ToString, ToNumber };

// The three fields as raw text, so that a row can hold input that is not a number. The same type
// serves as what to type in and as a snapshot of what the window shows.
struct Fields {
    QString Base, Number, Text;
};

// Names the failing row in a check's message. The quotes make an empty field or a stray space
// visible, as in "16 " against "16".
std::ostream& operator<<(std::ostream& Out, const Fields& F)
{
    return Out << "Base \"" << F.Base.toStdString() << "\", Number \"" << F.Number.toStdString() << "\", Text \""
               << F.Text.toStdString() << '"';
}

class ConverterWindow : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can take a window
    // that is on screen for granted.
    void SetUp() override
    {
        Window = std::make_unique<TfMain>();
        Window->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Q(Window.get())));
    }

    static void TypeInto(QLineEdit* Edit, const QString& Text)
    {
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Backspace);
        // QTest types only ASCII; the rest comes as a paste would.
        if (std::all_of(Text.begin(), Text.end(), [](QChar C) { return C.unicode() < 0x80; }))
            QTest::keyClicks(Edit, Text);
        else
            Edit->insert(Text);
    }

    // Sets all three fields, also those the row leaves empty, which clears what the previous row
    // typed or converted.
    void Fill(const Fields& F)
    {
        TypeInto(Q(Window->leBase), F.Base);
        TypeInto(Q(Window->leNumber), F.Number);
        TypeInto(Q(Window->leText), F.Text);
    }

    // Clicks with the mouse and returns the box that appeared during the click, or an empty
    // optional when there was none. Success rows expect empty, failure rows a value.
    std::optional<TShownBox> Press(TButtonKind Kind)
    {
        QWidget* Button = Q(Kind == TButtonKind::ToString ? Window->BtnToString : Window->btnToNumber);
        return Boxes.Around([&] { QTest::mouseClick(Button, Qt::LeftButton); });
    }

    // Copies the texts, so a snapshot stays as it was when the window changes later.
    Fields Current() const
    {
        return {Q(Window->leBase)->text(), Q(Window->leNumber)->text(), Q(Window->leText)->text()};
    }

    // A pointer, so that a test can swap in a new window halfway. Being declared before the
    // watcher, the window is destroyed after it.
    std::unique_ptr<TfMain> Window;
    TBoxWatcher Boxes;
};

Fields Before(const TWindowCase& Case)
{
    return {QString::fromStdString(Case.Base), QString::fromStdString(Case.Number), QString::fromStdString(Case.Text)};
}

TButtonKind ButtonOf(const TWindowCase& Case)
{
    return Case.ToString ? TButtonKind::ToString : TButtonKind::ToNumber;
}

TEST_F(ConverterWindow, ConvertsIntoTheTargetFieldOnly)
{
    for (const TWindowCase& Row : WindowCases()) {
        if (Row.Fails())
            continue;
        Fill(Before(Row));
        const auto Box = Press(ButtonOf(Row));
        EXPECT_FALSE(Box) << Row.Line << ": box \"" << Box->Text.toStdString() << '"';
        Fields Expected = Before(Row);
        (Row.Field == "text" ? Expected.Text : Expected.Number) = QString::fromStdString(Row.Expected);
        const Fields After = Current();
        EXPECT_EQ(After.Base, Expected.Base) << Row.Line;
        EXPECT_EQ(After.Number, Expected.Number) << Row.Line;
        EXPECT_EQ(After.Text, Expected.Text) << Row.Line;
    }
}

TEST_F(ConverterWindow, EveryFailureShowsOneErrorBoxAndChangesNoField)
{
    for (const TWindowCase& Row : WindowCases()) {
        if (!Row.Fails())
            continue;
        // The whole message, with the line of the check that raised it.
        const std::string Message =
            Row.MessageWithoutLine().empty() ? Row.Expected : ConvertorMessage(Row.MessageWithoutLine());
        Fill(Before(Row));
        const auto Box = Press(ButtonOf(Row));
        ASSERT_TRUE(Box) << Row.Line << ": no box";
        EXPECT_EQ(Boxes.Count, 1) << Row.Line;
        EXPECT_EQ(Box->Caption, "Radixmill") << Row.Line;
        EXPECT_EQ(Box->Text.toStdString(), Message) << Row.Line;
        EXPECT_EQ(Box->Icon, QMessageBox::Critical) << Row.Line;
        EXPECT_EQ(Box->ButtonCount, 1) << Row.Line;
        EXPECT_TRUE(Box->Modal) << Row.Line;
        const Fields After = Current();
        EXPECT_EQ(After.Base, Before(Row).Base) << Row.Line;
        EXPECT_EQ(After.Number, Before(Row).Number) << Row.Line;
        EXPECT_EQ(After.Text, Before(Row).Text) << Row.Line;
    }
}

TEST_F(ConverterWindow, TheNextClickWithCorrectedInputSucceeds)
{
    // The lower case f is refused as an illegal character. Correcting Text alone must be enough:
    // the failed click may leave nothing behind that spoils the next one.
    Fill({"16", "", "fF"});
    ASSERT_TRUE(Press(TButtonKind::ToNumber));
    TypeInto(Q(Window->leText), "FF");
    EXPECT_FALSE(Press(TButtonKind::ToNumber));
    EXPECT_EQ(Q(Window->leNumber)->text(), "255");
}

TEST_F(ConverterWindow, FocusStartsOnBaseFollowsTabOrderAndReturnsAfterABox)
{
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // window is activated before focus is looked at.
    QApplication::setActiveWindow(Q(Window.get()));
    EXPECT_EQ(QApplication::focusWidget(), Q(Window->leBase));
    // Starts and ends with Base, so the last step checks that Tab wraps round from the last
    // button.
    QWidget* const Order[] = {Q(Window->leBase), Q(Window->leNumber), Q(Window->leText), Q(Window->BtnToString),
                              Q(Window->btnToNumber), Q(Window->leBase)};
    // Begins at 1 because entry 0 is where the focus already is. The key goes to whichever widget
    // has the focus, as a real Tab would.
    for (std::size_t I = 1; I < std::size(Order); ++I) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Order[I]) << "after tab " << I;
    }

    Q(Window->leText)->setFocus();
    Fill({"", "", ""});
    Q(Window->leText)->setFocus();
    // click() leaves the focus where it is, while a mouse click could move it to the button. So
    // Text still has the focus when the box opens, and it must get it back. The empty Base is what
    // makes the conversion fail.
    ASSERT_TRUE(Boxes.Around([&] { Q(Window->btnToNumber)->click(); }));
    EXPECT_EQ(QApplication::focusWidget(), Q(Window->leText));
}

TEST_F(ConverterWindow, EnterInAFieldPressesNoButton)
{
    EXPECT_FALSE(Q(Window->BtnToString)->isDefault());
    EXPECT_FALSE(Q(Window->btnToNumber)->isDefault());
    // Qt tells the main Return key from the keypad's Enter, so both are tried in each field.
    for (QLineEdit* Edit : {Q(Window->leBase), Q(Window->leNumber), Q(Window->leText)})
        for (const Qt::Key Key : {Qt::Key_Return, Qt::Key_Enter}) {
            Fill({"16", "255", "FF"});
            Edit->setFocus();
            const auto Box = Boxes.Around([&] { QTest::keyClick(Edit, Key); });
            EXPECT_FALSE(Box) << Edit->objectName().toStdString();
            EXPECT_EQ(Current().Number, "255") << Edit->objectName().toStdString();
            EXPECT_EQ(Current().Text, "FF") << Edit->objectName().toStdString();
            // The field that received the key must not have taken it as input either; the expected
            // text depends on which field that was.
            EXPECT_EQ(Edit->text(), Edit == Q(Window->leBase) ? "16" : Edit == Q(Window->leNumber) ? "255" : "FF");
        }
}

TEST_F(ConverterWindow, EnterOrSpaceOnAFocusedButtonClicksIt)
{
    struct Row {
        TButtonKind Button;
        Qt::Key Key;
        Fields Before;
        Fields After;
    };
    // After is the whole window after the key. In the first row 11 in base 2 is 1011, in the last
    // two FF in base 16 is 255.
    const Row Table[] = {
        {TButtonKind::ToString, Qt::Key_Return, {"2", "11", ""}, {"2", "11", "1011"}},
        {TButtonKind::ToString, Qt::Key_Enter, {"2", "11", ""}, {"2", "11", "1011"}},
        {TButtonKind::ToNumber, Qt::Key_Return, {"16", "", "FF"}, {"16", "255", "FF"}},
        {TButtonKind::ToNumber, Qt::Key_Space, {"16", "", "FF"}, {"16", "255", "FF"}},
    };
    QApplication::setActiveWindow(Q(Window.get()));
    for (const auto& Row : Table) {
        Fill(Row.Before);
        QWidget* Button = Q(Row.Button == TButtonKind::ToString ? Window->BtnToString : Window->btnToNumber);
        // Reached with the keyboard alone: Tab from the Text field.
        Q(Window->leText)->setFocus();
        // One Tab from Text reaches To String and a second one To Number, the order that the focus
        // test above establishes.
        QTest::keyClick(Q(Window->leText), Qt::Key_Tab);
        if (Row.Button == TButtonKind::ToNumber)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Fatal, since a key sent to a button without the focus would not show what a keyboard
        // user gets.
        ASSERT_EQ(QApplication::focusWidget(), Button);
        EXPECT_FALSE(Boxes.Around([&] { QTest::keyClick(Button, Row.Key); })) << Row.Before;
        EXPECT_EQ(Current().Number, Row.After.Number) << Row.Before;
        EXPECT_EQ(Current().Text, Row.After.Text) << Row.Before;
    }
}

TEST_F(ConverterWindow, EnterOnAFocusedButtonReportsAFailureInABox)
{
    // The empty Base fails to parse. This time the error is raised inside a key event instead of a
    // mouse event, and it has to end in the same box.
    Fill({"", "", ""});
    Q(Window->BtnToString)->setFocus();
    const auto Box = Boxes.Around([&] { QTest::keyClick(Q(Window->BtnToString), Qt::Key_Return); });
    ASSERT_TRUE(Box);
    EXPECT_EQ(Box->Text, "'' is not a valid integer value.");
}

// Both of the window's boxes: the error box and the notice of a cut paste.
TEST_F(ConverterWindow, BoxesCopyCaptionAndTextWithCtrlC)
{
    struct Row {
        const char* Box;
        std::function<void()> Show;
        QString Text;
    };
    const Row Table[] = {
        {"error box", [this] { Fill({"", "", ""}); QTest::mouseClick(Q(Window->BtnToString), Qt::LeftButton); },
         "'' is not a valid integer value."},
        {"cut notice",
         [this] {
             Fill({"", "", ""});
             QGuiApplication::clipboard()->setText(QString(vcl::qt::MaxEditLength + 1, QChar('7')));
             Q(Window->leNumber)->setFocus();
             QTest::keySequence(Q(Window->leNumber), QKeySequence::Paste);
         },
         vcl::qt::CutNotice("Number")},
    };
    QApplication::setActiveWindow(Q(Window.get()));
    Boxes.OnShown = [](QMessageBox* Box) {
        QGuiApplication::clipboard()->clear();
        QApplication::setActiveWindow(Box);
        QTest::keySequence(Box, QKeySequence::Copy);
    };
    const QString Rule = "---------------------------\n";
    for (const Row& Row : Table) {
        ASSERT_TRUE(Boxes.Around(Row.Show)) << Row.Box;
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
                  (Rule + "Radixmill\n" + Rule + Row.Text + "\n" + Rule + "OK\n" + Rule).toStdString())
            << Row.Box;
    }
}

// Where main.ui, the stored layout, puts the window and each control.
TEST_F(ConverterWindow, IsLaidOutAsDesigned)
{
    QWidget* const Form = Q(Window.get());
    EXPECT_EQ(Form->windowTitle(), "Radixmill");
    // For a window, pos() is the corner of the frame, while size() leaves the frame out.
    EXPECT_EQ(Form->pos(), MainLayout::DesignPosition);
    // The design's client area, whatever frame goes around it.
    EXPECT_EQ(Form->size(), MainLayout::Client.size());
    EXPECT_FALSE(Form->windowIcon().isNull());
    // value(0) gives an invalid size when the icon lists none, so a missing icon fails the check
    // instead of reading past the end of the list.
    EXPECT_EQ(Form->windowIcon().availableSizes().value(0), QSize(32, 32));

    // Holds the common base type, so edits and buttons fit in one table. The loop finds out by
    // dynamic_cast which of the two it has.
    struct Place {
        vcl::TControl* Control;
        QRect Geometry;
        QString Caption;
    };
    const Place Table[] = {
        {Window->leBase, MainLayout::leBase, "Base"},
        {Window->leNumber, MainLayout::leNumber, "Number"},
        {Window->leText, MainLayout::leText, "Text"},
        {Window->BtnToString, MainLayout::BtnToString, "To String"},
        {Window->btnToNumber, MainLayout::btnToNumber, "To Number"},
    };
    for (const auto& Row : Table) {
        EXPECT_EQ(Q(Row.Control)->geometry(), Row.Geometry) << Row.Caption.toStdString();
        if (auto* Labeled = dynamic_cast<vcl::TLabeledEdit*>(Row.Control)) {
            QLineEdit* Edit = Q(Labeled);
            QLabel* Label = vcl::qt::EditLabel(*Labeled);
            EXPECT_EQ(Label->text(), Row.Caption);
            // The buddy ties the label to its edit, for the label's shortcut key and for the name
            // that screen readers announce.
            EXPECT_EQ(Label->buddy(), Edit);
            EXPECT_EQ(Label->x(), Edit->x()) << Row.Caption.toStdString();
            // QRect::bottom() is the last row inside the label, so adding 1 gives the row below
            // it, and 3 more is the gap. A field at y 20 needs a label whose bottom() is 16.
            EXPECT_EQ(Label->geometry().bottom() + 1 + 3, Edit->y()) << Row.Caption.toStdString();
            EXPECT_TRUE(Edit->text().isEmpty());
        } else {
            EXPECT_EQ(Q(dynamic_cast<vcl::TButton*>(Row.Control))->text(), Row.Caption);
        }
    }
}

// The design size is the size the window opens with; after that it is the user's.
TEST_F(ConverterWindow, KeepsTheSizeAndStateTheUserGaveItWhenActivatedAgain)
{
    // Size is left invalid where the screen decides it, as for the maximised row; State is the
    // part of the window state that must survive.
    struct Row {
        const char* What;
        std::function<void(QWidget*)> Change;
        QSize Size;
        Qt::WindowStates State;
    };
    const Row Table[] = {
        {"resized larger", [](QWidget* W) { W->resize(600, 300); }, {600, 300}, Qt::WindowNoState},
        {"resized smaller", [](QWidget* W) { W->resize(300, 100); }, {300, 100}, Qt::WindowNoState},
        {"maximised", [](QWidget* W) { W->showMaximized(); }, {}, Qt::WindowMaximized},
    };
    for (const auto& Row : Table) {
        // A new window for each row, so that being resized or maximised does not carry over. The
        // old one is destroyed as the new one is assigned.
        Window = std::make_unique<TfMain>();
        QWidget* const Form = Q(Window.get());
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        QApplication::setActiveWindow(Form);
        Row.Change(Form);
        QApplication::processEvents();
        // Measured after the change has settled. This is the reference for the check at the end,
        // also for the maximised row, whose size is not known beforehand.
        const QSize Given = Form->size();
        if (Row.Size.isValid()) {
            EXPECT_EQ(Given, Row.Size) << Row.What;
        }
        // Away and back, then an error box closed over it.
        QWidget Other;
        // Local to the pass, so this second window is gone before the next row starts.
        Other.show();
        QApplication::setActiveWindow(&Other);
        QApplication::processEvents();
        QApplication::setActiveWindow(Form);
        QApplication::processEvents();
        Fill({"", "", ""});
        ASSERT_TRUE(Press(TButtonKind::ToString)) << Row.What;
        QApplication::processEvents();
        EXPECT_EQ(Form->size(), Given) << Row.What;
        // Masked, because the state also carries flags such as WindowActive, which may differ and
        // do not matter here.
        EXPECT_EQ(Form->windowState() & Qt::WindowMaximized, Row.State) << Row.What;
    }
}

TEST_F(ConverterWindow, IsAFrameToScreenReadersWithLabelledFields)
{
    // Qt owns the interface and keeps it for as long as the widget lives, so it is not deleted
    // here.
    QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(Q(Window.get()));
    ASSERT_TRUE(Face);
    EXPECT_EQ(Face->role(), QAccessible::Window);
    EXPECT_EQ(Face->text(QAccessible::Name), "Radixmill");
    for (vcl::TLabeledEdit* Labeled : {Window->leBase, Window->leNumber, Window->leText}) {
        QLineEdit* Edit = Q(Labeled);
        QLabel* Label = vcl::qt::EditLabel(*Labeled);
        QAccessibleInterface* EditFace = QAccessible::queryAccessibleInterface(Edit);
        ASSERT_TRUE(EditFace);
        EXPECT_EQ(EditFace->role(), QAccessible::EditableText);
        // The relation says what the other object is to the edit: its label.
        const auto Labels = EditFace->relations(QAccessible::Label);
        // Fatal, as the next line reads the first entry. More than one label would also be wrong.
        ASSERT_EQ(Labels.size(), 1) << Labeled->LabelCaption();
        EXPECT_EQ(Labels[0].first->object(), Label);
        // The edit has no caption of its own, so its accessible name has to come from the label.
        EXPECT_EQ(EditFace->text(QAccessible::Name), QString::fromStdString(Labeled->LabelCaption()));
    }
}

// A call that never returns fails the test instead of hanging it: past
// its deadline a FAIL line names the call, and the program ends, since
// nothing can stop the call from outside.
class TCallWatch {
public:
    explicit TCallWatch(std::chrono::seconds Deadline) : FDeadline(Deadline), FWatcher([this] { Watch(); }) {}
    ~TCallWatch()
    {
        {
            const std::lock_guard Lock(FMutex);
            FDone = true;
        }
        FChanged.notify_all();
        FWatcher.join();
    }
    template <class TCall>
    auto operator()(const std::string& What, TCall&& Call)
    {
        Begin(What);
        struct TEnd {
            TCallWatch& Watch;
            ~TEnd() { Watch.Begin({}); }
        } End{*this};
        return Call();
    }

private:
    void Begin(const std::string& What)
    {
        {
            const std::lock_guard Lock(FMutex);
            FCall = What;
            ++FCalls;
        }
        FChanged.notify_all();
    }
    void Watch()
    {
        std::unique_lock Lock(FMutex);
        while (!FDone) {
            if (FCall.empty()) {
                FChanged.wait(Lock);
                continue;
            }
            const auto Calls = FCalls;
            if (!FChanged.wait_for(Lock, FDeadline, [&] { return FDone || FCalls != Calls; })) {
                std::fprintf(stderr, "FAIL %s: no answer within %lld s\n", FCall.c_str(),
                             static_cast<long long>(FDeadline.count()));
                std::fflush(stderr);
                std::_Exit(1);
            }
        }
    }

    const std::chrono::seconds FDeadline;
    std::mutex FMutex;
    std::condition_variable FChanged;
    std::string FCall;
    unsigned long FCalls = 0;
    bool FDone = false;
    std::thread FWatcher;
};

// An item of text as an accessible text gives it: its start, end and text.
struct TTextItem {
    int Start, End;
    QString Text;
    bool operator==(const TTextItem&) const = default;
};

std::ostream& operator<<(std::ostream& Out, const TTextItem& Item)
{
    return Out << '(' << Item.Start << ", " << Item.End << ", \"" << Item.Text.toStdString() << "\")";
}

// The items from their definition: a character with the marks that follow
// it; a word a run of letters, digits and marks with what follows it up to
// the next word; a single line of one sentence whole. At the end of the
// text a character is none, any other item the last one.
TTextItem ExpectedAt(const QString& Text, QAccessible::TextBoundaryType Kind, int Offset)
{
    const int Length = static_cast<int>(Text.size());
    const auto Starts = [&](auto IsStart) {
        std::vector<int> Found{0};
        for (int I = 1; I < Length; ++I)
            if (IsStart(I))
                Found.push_back(I);
        return Found;
    };
    const auto InWord = [&](int I) { return Text[I].isLetterOrNumber() || Text[I].isMark(); };
    std::vector<int> Items{0};
    if (Kind == QAccessible::CharBoundary) {
        if (Offset == Length)
            return {Length, Length, {}};
        Items = Starts([&](int I) { return !Text[I].isMark(); });
    } else if (Kind == QAccessible::WordBoundary) {
        Items = Starts([&](int I) { return InWord(I) && !InWord(I - 1); });
    }
    const auto Next = std::upper_bound(Items.begin(), Items.end(), Offset);
    const int Start = *std::prev(Next), End = Next == Items.end() ? Length : *Next;
    return {Start, End, Text.mid(Start, End - Start)};
}

// The item before the one at the offset, and after it; none is an empty
// text at 0, or at the end.
TTextItem ExpectedBefore(const QString& Text, QAccessible::TextBoundaryType Kind, int Offset)
{
    const TTextItem At = ExpectedAt(Text, Kind, Offset);
    return At.Start > 0 ? ExpectedAt(Text, Kind, At.Start - 1) : TTextItem{0, 0, {}};
}

TTextItem ExpectedAfter(const QString& Text, QAccessible::TextBoundaryType Kind, int Offset)
{
    const TTextItem At = ExpectedAt(Text, Kind, Offset);
    const int Length = static_cast<int>(Text.size());
    return At.End < Length ? ExpectedAt(Text, Kind, At.End) : TTextItem{Length, Length, {}};
}

// What a screen reader reads of a field, by character, word, sentence and
// line, at every offset from 0 to the length, where Qt's own looks for the
// word at the end of the text for good; and the run of attributes there,
// the whole text, where Qt's own covers nothing.
TEST_F(ConverterWindow, FieldsGiveScreenReadersEveryItemAndRunAtEveryOffset)
{
    using TRead = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    using TExpected = TTextItem (*)(const QString&, QAccessible::TextBoundaryType, int);
    const struct {
        const char* Name;
        TRead Read;
        TExpected Expected;
    } Reads[] = {
        {"textAtOffset", &QAccessibleTextInterface::textAtOffset, ExpectedAt},
        {"textBeforeOffset", &QAccessibleTextInterface::textBeforeOffset, ExpectedBefore},
        {"textAfterOffset", &QAccessibleTextInterface::textAfterOffset, ExpectedAfter},
    };
    const struct {
        QAccessible::TextBoundaryType Kind;
        const char* Name;
    } Kinds[] = {{QAccessible::CharBoundary, "char"},         {QAccessible::WordBoundary, "word"},
                 {QAccessible::SentenceBoundary, "sentence"}, {QAccessible::LineBoundary, "line"},
                 {QAccessible::ParagraphBoundary, "paragraph"}, {QAccessible::NoBoundary, "none"}};
    // A space, a sign, letters not in ASCII, a mark after its letter.
    const QString Texts[] = {QStringLiteral("255"), QString(), QStringLiteral("1"), QStringLiteral("FF"),
                             QStringLiteral("-2147483648"), QStringLiteral("12 34"), QStringLiteral(" 7 "),
                             QStringLiteral("\u00e912"), QStringLiteral("e\u030112")};
    TCallWatch Watch(std::chrono::seconds(20));
    for (vcl::TLabeledEdit* Labeled : {Window->leNumber, Window->leBase, Window->leText}) {
        QLineEdit* Edit = Q(Labeled);
        QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(Edit);
        ASSERT_TRUE(Face && Face->textInterface()) << Labeled->LabelCaption();
        QAccessibleTextInterface* Reader = Face->textInterface();
        for (const QString& Text : Texts) {
            Edit->setText(Text);
            const std::string Holding = Labeled->LabelCaption() + " holding \"" + Text.toStdString() + "\": ";
            const int Length = static_cast<int>(Text.size());
            ASSERT_EQ(Reader->characterCount(), Length) << Holding;
            for (const auto& Read : Reads)
                for (int Offset = 0; Offset <= Length; ++Offset)
                    for (const auto& Kind : Kinds) {
                        const std::string What =
                            Holding + Read.Name + '(' + std::to_string(Offset) + ", " + Kind.Name + ')';
                        TTextItem Got{};
                        Got.Text = Watch(What, [&] { return (Reader->*Read.Read)(Offset, Kind.Kind, &Got.Start, &Got.End); });
                        const bool Whole = Kind.Kind != QAccessible::CharBoundary && Kind.Kind != QAccessible::WordBoundary;
                        // A line, a paragraph, a sentence here, and no boundary at all: the whole text.
                        const TTextItem Expected = Whole && Read.Read == &QAccessibleTextInterface::textAtOffset
                                                       ? TTextItem{0, Length, Text}
                                                   : Whole && Read.Read == &QAccessibleTextInterface::textBeforeOffset
                                                       ? TTextItem{0, 0, {}}
                                                   : Whole ? TTextItem{Length, Length, {}}
                                                           : Read.Expected(Text, Kind.Kind, Offset);
                        EXPECT_EQ(Got, Expected) << What;
                    }
            for (int Offset = 0; Offset <= Length; ++Offset) {
                const std::string What = Holding + "attributes(" + std::to_string(Offset) + ')';
                int Start = -1, End = -1;
                const QString Attributes = Watch(What, [&] { return Reader->attributes(Offset, &Start, &End); });
                EXPECT_EQ(std::pair(Start, End), std::pair(0, Length)) << What;
                EXPECT_TRUE(Attributes.contains(QStringLiteral("font-family:") + Edit->font().family()))
                    << What << ": " << Attributes.toStdString();
            }
        }
    }
}

// What worked for a screen reader before the field got a text interface of
// its own works as Qt's own line edit does it: its value, states, caret,
// selection, edits, and where its characters are.
TEST_F(ConverterWindow, FieldsWorkForScreenReadersAsQtsOwnLineEdit)
{
    QLineEdit* Field = Q(Window->leNumber);
    QLineEdit Plain;
    Plain.setFont(Field->font());
    Plain.resize(Field->size());
    Plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Plain));
    QAccessibleInterface* Ours = QAccessible::queryAccessibleInterface(Field);
    QAccessibleInterface* Qts = QAccessible::queryAccessibleInterface(&Plain);
    ASSERT_TRUE(Ours && Qts && Ours->textInterface() && Ours->editableTextInterface());
    const auto Same = [&](const std::string& Step) {
        EXPECT_EQ(Field->text().toStdString(), Plain.text().toStdString()) << Step;
        EXPECT_EQ(Ours->text(QAccessible::Value).toStdString(), Qts->text(QAccessible::Value).toStdString()) << Step;
        EXPECT_EQ(Ours->textInterface()->text(0, Ours->textInterface()->characterCount()).toStdString(),
                  Plain.text().toStdString())
            << Step;
        EXPECT_EQ(Ours->textInterface()->characterCount(), Qts->textInterface()->characterCount()) << Step;
        EXPECT_EQ(Ours->textInterface()->cursorPosition(), Qts->textInterface()->cursorPosition()) << Step;
        EXPECT_EQ(Ours->textInterface()->selectionCount(), Qts->textInterface()->selectionCount()) << Step;
        int OursStart = -1, OursEnd = -1, QtsStart = -1, QtsEnd = -1;
        Ours->textInterface()->selection(0, &OursStart, &OursEnd);
        Qts->textInterface()->selection(0, &QtsStart, &QtsEnd);
        EXPECT_EQ(std::pair(OursStart, OursEnd), std::pair(QtsStart, QtsEnd)) << Step;
        const QAccessible::State OurState = Ours->state(), QtState = Qts->state();
        EXPECT_EQ(OurState.editable, QtState.editable) << Step;
        EXPECT_EQ(OurState.readOnly, QtState.readOnly) << Step;
        EXPECT_EQ(OurState.focusable, QtState.focusable) << Step;
        EXPECT_EQ(OurState.selectableText, QtState.selectableText) << Step;
        EXPECT_EQ(OurState.passwordEdit, QtState.passwordEdit) << Step;
        EXPECT_EQ(OurState.disabled, QtState.disabled) << Step;
    };
    const auto Both = [&](const std::string& Step, const std::function<void(QAccessibleInterface*)>& Do) {
        Do(Ours);
        Do(Qts);
        Same(Step);
    };
    Both("the value set", [](QAccessibleInterface* Face) { Face->setText(QAccessible::Value, "2147483647"); });
    Both("the caret put", [](QAccessibleInterface* Face) { Face->textInterface()->setCursorPosition(4); });
    Both("a selection made", [](QAccessibleInterface* Face) { Face->textInterface()->setSelection(0, 2, 6); });
    Both("a selection added", [](QAccessibleInterface* Face) { Face->textInterface()->addSelection(1, 3); });
    Both("the selection removed", [](QAccessibleInterface* Face) { Face->textInterface()->removeSelection(0); });
    Both("text inserted", [](QAccessibleInterface* Face) { Face->editableTextInterface()->insertText(3, "xy"); });
    Both("text deleted", [](QAccessibleInterface* Face) { Face->editableTextInterface()->deleteText(0, 2); });
    Both("text replaced", [](QAccessibleInterface* Face) { Face->editableTextInterface()->replaceText(1, 4, "é"); });
    Both("made read-only", [](QAccessibleInterface* Face) { static_cast<QLineEdit*>(Face->object())->setReadOnly(true); });
    Both("made writable again", [](QAccessibleInterface* Face) { static_cast<QLineEdit*>(Face->object())->setReadOnly(false); });
    Both("disabled", [](QAccessibleInterface* Face) { static_cast<QWidget*>(Face->object())->setEnabled(false); });
    Both("enabled", [](QAccessibleInterface* Face) { static_cast<QWidget*>(Face->object())->setEnabled(true); });
    QApplication::setActiveWindow(Q(Window.get()));
    Field->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Ours->state().focused);

    // Each character between the caret before it and the caret after it, as
    // Qt's own line edit of the same size draws its caret (Qt's own
    // rectangles leave out the frame); a point on one reads the offset Qt's
    // reads there.
    Both("a number to measure", [](QAccessibleInterface* Face) {
        Face->setText(QAccessible::Value, "-2147483648");
        Face->textInterface()->setCursorPosition(5);
    });
    const int Length = Ours->textInterface()->characterCount();
    const auto CaretAt = [&](int Offset) {
        Plain.setCursorPosition(Offset);
        return Plain.inputMethodQuery(Qt::ImCursorRectangle).toRectF().center();
    };
    for (int Offset = 0; Offset < Length; ++Offset) {
        const QRect Mine =
            Ours->textInterface()->characterRect(Offset).translated(-Field->mapToGlobal(QPoint(0, 0)));
        const QPointF Before = CaretAt(Offset), After = CaretAt(Offset + 1);
        EXPECT_NEAR(Mine.left(), Before.x(), 1) << "offset " << Offset;
        EXPECT_NEAR(Mine.left() + Mine.width(), After.x(), 1) << "offset " << Offset;
        EXPECT_TRUE(Mine.contains(Mine.left(), qRound(Before.y()))) << "offset " << Offset;
        EXPECT_EQ(Ours->textInterface()->offsetAtPoint(Field->mapToGlobal(Mine.center())),
                  Plain.cursorPositionAt(Mine.center()))
            << "offset " << Offset;
    }
    EXPECT_EQ(Ours->textInterface()->characterRect(Length), QRect());
}

TEST_F(ConverterWindow, ShowsScrollBarsWhenTooSmallForItsControls)
{
    // Smaller than the 406x110 client area in both directions, so both scroll bars are needed.
    Q(Window.get())->resize(200, 60);
    QApplication::processEvents();
    auto* Area = Q(Window.get())->findChild<QScrollArea*>("ClientArea");
    ASSERT_TRUE(Area);
    EXPECT_TRUE(Area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(Area->verticalScrollBar()->isVisible());
    // The controls are scrolled, not squeezed: Base keeps its design geometry.
    EXPECT_EQ(Q(Window->leBase)->geometry(), MainLayout::leBase);
}

struct LongInput {
    const char* Name;
    qsizetype Before; // characters in the field, the cursor at its end
    std::function<void(QLineEdit*)> Put;
    qsizetype After;
    bool Told; // whether a box said that text was left out
    bool Beeped; // whether the field beeped instead
};

// A field holds as much as a classic single-line edit; what a paste would
// put in past that is left out, and the user is told so. A key past it
// only beeps, as a classic edit's does, so typing goes on.
TEST_F(ConverterWindow, LongInputIsCutAtTheFieldsLimitAndTheCutIsSaid)
{
    constexpr qsizetype Limit = vcl::qt::MaxEditLength;
    QApplication::setActiveWindow(Q(Window.get()));
    const auto Paste = [](qsizetype Size) {
        return [Size](QLineEdit* Edit) {
            QGuiApplication::clipboard()->setText(QString(Size, QChar('7')));
            QTest::keySequence(Edit, QKeySequence::Paste);
        };
    };
    const auto Key = [](QLineEdit* Edit) { QTest::keyClick(Edit, Qt::Key_1); };
    const LongInput Table[] = {
        {"PasteAsLongAsTheLimit", 0, Paste(Limit), Limit, false, false},
        {"PastePastTheLimit", 0, Paste(Limit + 1), Limit, true, false},
        {"TenMegabytePaste", 0, Paste(10'000'000), Limit, true, false},
        {"PasteOntoAFullerField", Limit - 5, Paste(9), Limit, true, false},
        {"PasteThatJustFits", Limit - 9, Paste(9), Limit, false, false},
        {"KeyIntoAFullField", Limit, Key, Limit, false, true},
        {"KeysIntoAFullField", Limit, [](QLineEdit* Edit) { QTest::keyClicks(Edit, "123"); }, Limit, false, true},
        {"KeyIntoAFieldOneShort", Limit - 1, Key, Limit, false, false},
        {"KeyOverASelectionInAFullField", Limit,
         [Key](QLineEdit* Edit) {
             Edit->setSelection(0, 1);
             Key(Edit);
         },
         Limit, false, false},
    };
    for (vcl::TLabeledEdit* Labeled : {Window->leNumber, Window->leText})
        for (const auto& Row : Table) {
            QLineEdit* Edit = Q(Labeled);
            const std::string Where = Labeled->LabelCaption() + ", " + Row.Name;
            Edit->setText(QString(Row.Before, QChar('1')));
            Edit->setFocus();
            Edit->end(false);
            const int Beeps = vcl::qt::EditBeeps();
            const auto Box = Boxes.Around([&] { Row.Put(Edit); });
            EXPECT_EQ(vcl::qt::EditBeeps() > Beeps, Row.Beeped) << Where;
            EXPECT_EQ(Edit->text().size(), Row.After) << Where;
            EXPECT_TRUE(Edit->text().startsWith(QString(Row.Before, QChar('1')))) << Where;
            ASSERT_EQ(Box.has_value(), Row.Told) << Where;
            if (Box) {
                EXPECT_EQ(Boxes.Count, 1) << Where;
                EXPECT_EQ(Box->Caption, "Radixmill") << Where;
                EXPECT_EQ(Box->Text, vcl::qt::CutNotice(QString::fromStdString(Labeled->LabelCaption()))) << Where;
                EXPECT_TRUE(Box->Text.contains("32767")) << Where;
                EXPECT_EQ(Box->Icon, QMessageBox::Warning) << Where;
                // Back in the field once the window is active again.
                QApplication::processEvents();
                EXPECT_EQ(QApplication::focusWidget(), Edit) << Where;
            }
        }
}

// Before, Pasted and After are plain C strings and may contain the line breaks under test.
struct PastedLines {
    const char* Name;
    const char* Before; // the field's text, the cursor after its first character when not empty
    const char* Pasted;
    const char* After;
};

// A single-line field keeps the first line of what is pasted into it, so
// no line break hides in the text a click reads.
TEST_F(ConverterWindow, PastesKeepTheirFirstLineOnly)
{
    // With the cursor after the 1 of "12", pasting "9\r\n8" inserts just the 9 and gives 192. "34"
    // has no line break and goes in whole, giving 1342.
    const PastedLines Table[] = {
        {"LF", "", "255\n", "255"},
        {"CRLF", "", "255\r\n", "255"},
        {"CR", "", "255\r", "255"},
        {"SeveralLines", "", "25\n5\n7", "25"},
        {"IntoTheMiddle", "12", "9\r\n8", "192"},
        {"NoLineBreak", "12", "34", "1342"},
    };
    QLineEdit* Number = Q(Window->leNumber);
    for (const auto& Row : Table) {
        Number->setText(Row.Before);
        Number->setFocus();
        Number->setCursorPosition(Number->text().isEmpty() ? 0 : 1);
        QGuiApplication::clipboard()->setText(Row.Pasted);
        QTest::keySequence(Number, QKeySequence::Paste);
        EXPECT_EQ(Number->text().toStdString(), Row.After) << Row.Name;
    }
    // The same through to a conversion: a pasted "255\n" must reach the click as a plain 255 and
    // give FF. A line break kept in the field would turn up in the text being parsed.
    Q(Window->leBase)->setText("16");
    Number->setText("");
    QGuiApplication::clipboard()->setText("255\n");
    QTest::keySequence(Number, QKeySequence::Paste);
    EXPECT_FALSE(Press(TButtonKind::ToString).has_value());
    EXPECT_EQ(Q(Window->leText)->text(), "FF");
}

// Placement and size: where the window opens, at what size, and how its
// controls follow the window's width.

// The first place and size on each screen and scale that tests/CMakeLists.txt
// runs this on. Offscreen, a frame is 2 device pixels on each side, so 1
// logical pixel above 1x. At 1.5x and 1.75x the client area is a pixel
// more than the design's, which X's size steps of 2 device pixels then
// still give whole. Where the design is wider than the screen, the window
// takes the screen's width, and the height of the design and the
// horizontal scroll bar (14 px), moved up as far as that needs: only the
// one scroll bar shows.
TEST(ConverterWindowOnScreen, OpensAtItsPlaceWhereItFitsElseMovedAndShrunkOntoTheFreeArea)
{
    struct Row {
        const char* Screen;
        double Scale;
        QRect Frame;
        QSize Client;
    };
    const Row Table[] = {
        {"", 1, {188, 81, 410, 114}, {406, 110}},          // the default 800x800
        {"netbook", 1, {188, 81, 410, 114}, {406, 110}},   // 1024x600
        {"netbook", 1.75, {175, 81, 409, 113}, {407, 111}}, // 585x343 logical; rounded up to X's size steps
        {"netbook", 2, {103, 81, 408, 112}, {406, 110}},   // 512x300
        {"netbook", 3, {0, 73, 340, 126}, {338, 124}},     // 341x200: narrower than the design
        {"laptop", 1.5, {188, 81, 409, 113}, {407, 111}},  // 853x533; rounded up to X's size steps
        {"laptop", 3, {18, 81, 408, 112}, {406, 110}},     // 427x267, of 426.7x266.7
        {"small", 3, {0, 73, 266, 126}, {264, 124}},       // 267x200: narrower than the design
    };
    QScreen* Screen = QGuiApplication::primaryScreen();
    const QRect Free = vcl::qt::FreeArea(*Screen);
    const auto Found = std::find_if(std::begin(Table), std::end(Table), [&](const Row& R) {
        return Screen->name() == R.Screen && qFuzzyCompare(Screen->devicePixelRatio(), R.Scale);
    });
    ASSERT_NE(Found, std::end(Table)) << "no row for screen \"" << Screen->name().toStdString() << "\" at "
                                      << Screen->devicePixelRatio();
    TfMain Window;
    QWidget* const Form = Q(&Window);
    Window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    QApplication::processEvents();
    EXPECT_TRUE(Free.contains(Form->frameGeometry()))
        << testing::PrintToString(Form->frameGeometry()) << " on " << testing::PrintToString(Free);
    EXPECT_EQ(Form->frameGeometry(), Found->Frame) << "free area " << testing::PrintToString(Free);
    EXPECT_EQ(Form->size(), Found->Client) << "free area " << testing::PrintToString(Free);
    // The controls keep the design's places in logical pixels, scrolling if the window had to shrink.
    EXPECT_EQ(Q(Window.leBase)->geometry(), MainLayout::leBase);
    EXPECT_EQ(Q(Window.btnToNumber)->geometry(), MainLayout::btnToNumber);
    const auto* Area = Form->findChild<QScrollArea*>("ClientArea");
    EXPECT_FALSE(Area->verticalScrollBar()->isVisible()) << "a vertical scroll bar in " << testing::PrintToString(Free);
    EXPECT_EQ(Area->horizontalScrollBar()->isVisible(), Found->Client.width() < MainLayout::Client.width())
        << "a horizontal scroll bar in " << testing::PrintToString(Free);
}

// Every control keeps its design place and size, its label with it,
// whatever room the window gives: a smaller client area scrolls, a larger
// one leaves the room beside and below the controls empty.
TEST_F(ConverterWindow, EveryControlKeepsItsPlaceAndSizeWhateverTheWindowsSize)
{
    struct Row {
        const char* What;
        QSize Client; // empty: maximised
    };
    const Row Table[] = {
        {"200 wider", {606, 110}},
        {"wider and taller", {600, 300}},
        {"taller only", {406, 300}},
        {"narrower, scrolling", {300, 100}},
        {"maximised", {}},
        {"the design size again", {406, 110}},
    };
    QWidget* const Form = Q(Window.get());
    for (const auto& Row : Table) {
        if (Row.Client.isEmpty()) {
            Form->showMaximized();
        } else {
            Form->showNormal();
            Form->resize(Row.Client);
        }
        QApplication::processEvents();
        const struct {
            vcl::TControl* Control;
            QRect Design;
        } Controls[] = {
            {Window->leBase, MainLayout::leBase},           {Window->leNumber, MainLayout::leNumber},
            {Window->leText, MainLayout::leText},           {Window->BtnToString, MainLayout::BtnToString},
            {Window->btnToNumber, MainLayout::btnToNumber},
        };
        for (const auto& Control : Controls)
            EXPECT_EQ(Q(Control.Control)->geometry(), Control.Design)
                << Row.What << ": " << Control.Control->Name() << " in a client area of "
                << Form->findChild<QScrollArea*>("ClientArea")->viewport()->width() << " px";
        for (vcl::TLabeledEdit* Labeled : {Window->leBase, Window->leNumber, Window->leText})
            EXPECT_EQ(vcl::qt::EditLabel(*Labeled)->x(), Q(Labeled)->x()) << Row.What << ": " << Labeled->LabelCaption();
    }
}

// Run under a memory checker too (WindowClicksLeakNothing). The handlers
// hold their converter in a unique_ptr, so what it guards is the rest of a
// click: the error box, the exception and the texts, failing or not.
struct Success {
    Fields Before;
    TButtonKind Button;
    QString Result; // the target field afterwards
};

// A conversion that must be refused. There is no expected result, since the fields have to stay
// exactly as in Before.
struct Failure {
    Fields Before;
    TButtonKind Button;
    QString Message; // the box's text
};

// Run under a memory checker too (WindowClicksLeakNothing). The handlers
// hold their converter in a unique_ptr, so what it guards is the rest of a
// click: the error box, the exception and the texts, failing or not.
TEST_F(ConverterWindow, AThousandClicksSucceedOrFailCleanly)
{
    const Success Good[] = {
        {{"16", "255", ""}, TButtonKind::ToString, "FF"},
        {{"2", "", "1011"}, TButtonKind::ToNumber, "11"},
    };
    // One refusal each for the base, the number and the text, so the errors come from different
    // stages of a conversion.
    const Failure Bad[] = {
        {{"99", "1", ""}, TButtonKind::ToString, IllegalBase},
        {{"10", "-1", ""}, TButtonKind::ToString, Negative},
        {{"16", "", "zz"}, TButtonKind::ToNumber, IllegalCharacter},
    };
    // Hides the fixture's watcher of the same name inside this test; Press still uses the watcher.
    int Boxes = 0;
    for (int I = 0; I < 1000; ++I) {
        // Successes and failures alternate; each table is walked through on its own.
        const bool Fails = I % 2 == 1;
        const Success& Ok = Good[(I / 2) % std::size(Good)];
        const Failure& Ko = Bad[(I / 2) % std::size(Bad)];
        const Fields& In = Fails ? Ko.Before : Ok.Before;
        // Set directly instead of typed, which sends no key events in any of the thousand rounds.
        Q(Window->leBase)->setText(In.Base);
        Q(Window->leNumber)->setText(In.Number);
        Q(Window->leText)->setText(In.Text);
        const auto Box = Press(Fails ? Ko.Button : Ok.Button);
        // Covers both directions at once: a box where none is due, and none where one is.
        ASSERT_EQ(Box.has_value(), Fails) << "click " << I << ": " << In;
        if (Fails) {
            ++Boxes;
            ASSERT_EQ(Box->Text, Ko.Message) << "click " << I;
        } else {
            const QString Target = Ok.Button == TButtonKind::ToString ? Q(Window->leText)->text()
                                                                       : Q(Window->leNumber)->text();
            ASSERT_EQ(Target, Ok.Result) << "click " << I << ": " << In;
        }
    }
    EXPECT_EQ(Boxes, 500);
}

// The error box's owner, and what boxes leave behind.

// Presses a button as a screen reader does, through its accessible face,
// which needs no active window; the press comes a moment later.
void PressAccessibly(QWidget* Button, const TBoxWatcher& Boxes)
{
    // Returns void, as the fatal checks need. A failure in here ends just this helper, not the
    // test that called it.
    QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(Button);
    ASSERT_TRUE(Face && Face->actionInterface());
    Face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Waits up to two seconds while events run, because doAction returns before the press happens.
    // Without the wait, Around would finish before the box exists. It relies on Count being 0 when
    // Around starts, or from the second row on it would return at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Boxes.Count > 0; }, 2000));
}

// The result is a shared_ptr<void>, so one signature covers a plain widget and a converter window.
// It still destroys the object as the type it was made with.
struct Inactive {
    const char* Name;
    // Makes some other window active, or none; returns what it made.
    std::function<std::shared_ptr<void>()> Activate;
};

// The box is owned by the form whose handler raised, and centred on it,
// whichever window is active when the button is pressed.
TEST_F(ConverterWindow, ErrorBoxIsOwnedByTheFormWhoseHandlerRaisedAndCentredOnIt)
{
    const Inactive Table[] = {
        {"NoWindowActive", [] { QApplication::setActiveWindow(nullptr); return std::shared_ptr<void>(); }},
        {"AnotherWindowActive",
         [] {
             auto Other = std::make_shared<QWidget>();
             Other->setGeometry(600, 400, 200, 100);
             Other->show();
             QApplication::setActiveWindow(Other.get());
             return std::shared_ptr<void>(Other);
         }},
        {"AnotherConverterWindowActive",
         [] {
             auto Other = std::make_shared<TfMain>();
             Other->Show();
             Q(Other.get())->move(500, 300);
             QApplication::setActiveWindow(Q(Other.get()));
             return std::shared_ptr<void>(Other);
         }},
    };
    QWidget* const Form = Q(Window.get());
    for (const auto& Row : Table) {
        Fill({"", "", ""});
        // Keeps the other window alive until the end of the pass. If it were dropped here, the
        // window would close and the row would no longer test what its name says.
        const auto Other = Row.Activate();
        // Guards the premise: if the form were active, the right owner would prove nothing.
        ASSERT_NE(QApplication::activeWindow(), Form) << Row.Name;
        QWidget* Owner = nullptr;
        QPoint Centre;
        // Owner and centre are copied out while the box is open. The hook refers to variables of
        // this pass, so it is set anew in each pass before Around is called.
        Boxes.OnShown = [&](QMessageBox* Box) {
            Owner = Box->parentWidget();
            Centre = Box->frameGeometry().center();
        };
        const auto Box = Boxes.Around([&] { PressAccessibly(Q(Window->BtnToString), Boxes); });
        ASSERT_TRUE(Box) << Row.Name;
        EXPECT_EQ(Owner, Form) << Row.Name;
        // The sum of the horizontal and vertical distance may be up to 4 pixels, which leaves room
        // for rounding when sizes are halved: 2 and 2 pass, 3 and 2 do not.
        const QPoint Off = Centre - Form->frameGeometry().center();
        EXPECT_LE(Off.manhattanLength(), 4) << Row.Name << ": box centred at " << Centre.x() << ',' << Centre.y()
                                            << ", window at " << Form->frameGeometry().center().x() << ','
                                            << Form->frameGeometry().center().y();
    }
}

TEST_F(ConverterWindow, ErrorBoxIconHasANameAScreenReaderSays)
{
    Fill({"", "", ""});
    QString Name;
    QAccessible::Role Role = QAccessible::NoRole;
    Boxes.OnShown = [&](QMessageBox* Box) {
        // The object name that Qt's QMessageBox gives to the label showing its icon.
        auto* Icon = Box->findChild<QLabel*>("qt_msgboxex_icon_label");
        // Inside the lambda a fatal check returns from the lambda alone. Name then stays empty and
        // Role stays NoRole, so the checks after the press fail too.
        ASSERT_TRUE(Icon);
        QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(Icon);
        ASSERT_TRUE(Face);
        Name = Face->text(QAccessible::Name);
        Role = Face->role();
    };
    ASSERT_TRUE(Press(TButtonKind::ToString));
    EXPECT_EQ(Name, "Error");
    EXPECT_NE(Role, QAccessible::NoRole);
}

// A style that puts icons on a box's buttons, as some desktops do, which
// the offscreen platform does not.
class TButtonIconsStyle : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the style passed to it.
    TButtonIconsStyle() : QProxyStyle(QStyleFactory::create("fusion")) {}
    // Changes the answer to one hint and passes the others on to the base style.
    int styleHint(StyleHint Hint, const QStyleOption* Option, const QWidget* Widget,
                  QStyleHintReturn* Returned) const override
    {
        if (Hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(Hint, Option, Widget, Returned);
    }
};

// Run with a screen reader's look at each box: its accessible objects and
// its owner's children go with it, and no button icon of its own stays in
// the toolkit's pixmap cache.
TEST_F(ConverterWindow, ErrorBoxesLeaveNoChildOrAccessibleObjectBehind)
{
    QApplication::setStyle(new TButtonIconsStyle);
    QWidget* const Form = Q(Window.get());
    QAccessibleInterface* FormFace = QAccessible::queryAccessibleInterface(Form);
    ASSERT_TRUE(FormFace);
    // A style's animations (a focus or hover fading) are children of their
    // widget only while they run, and an object deleted later may still be
    // counted before the boxes: what matters is what is there after them
    // that was not before.
    const auto Lasting = [Form] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::set<QObject*> Kept;
        for (QObject* Child : Form->findChildren<QObject*>())
            if (!qobject_cast<QAbstractAnimation*>(Child))
                Kept.insert(Child);
        return Kept;
    };
    const std::set<QObject*> Children = Lasting();
    const auto Widgets = QApplication::allWidgets().size();
    const int FaceChildren = FormFace->childCount();
    std::vector<QAccessible::Id> Seen;
    std::set<qint64> ButtonIcons;
    Boxes.OnShown = [&](QMessageBox* Box) {
        QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(Box);
        ASSERT_TRUE(Face);
        Seen.push_back(QAccessible::uniqueId(Face));
        for (int I = 0; I < Face->childCount(); ++I)
            if (QAccessibleInterface* Child = Face->child(I))
                Seen.push_back(QAccessible::uniqueId(Child));
        for (QAbstractButton* Button : Box->buttons())
            if (!Button->icon().isNull())
                ButtonIcons.insert(Button->icon().cacheKey());
    };
    for (int I = 0; I < 300; ++I) {
        Q(Window->leBase)->setText(I % 2 ? "" : "1");
        ASSERT_TRUE(Press(TButtonKind::ToString)) << "box " << I;
    }
    QApplication::processEvents();
    std::string New;
    for (QObject* Child : Lasting())
        if (!Children.count(Child))
            New += std::string(" ") + Child->metaObject()->className() + " '" + Child->objectName().toStdString() + "'";
    EXPECT_EQ(New, "") << "children of the form made by the boxes and left behind";
    EXPECT_EQ(QApplication::allWidgets().size(), Widgets);
    EXPECT_EQ(FormFace->childCount(), FaceChildren);
    ASSERT_GT(Seen.size(), 300u);
    const auto Left = std::count_if(Seen.begin(), Seen.end(),
                                    [](QAccessible::Id Id) { return QAccessible::accessibleInterface(Id); });
    EXPECT_EQ(Left, 0) << "of " << Seen.size() << " accessible objects of the boxes";
    EXPECT_LE(ButtonIcons.size(), 1u) << "button icons, each kept in the pixmap cache";
    QApplication::setStyle("fusion");
}

} // namespace
