// The window layer on its own: program title, error box display and the
// binding of buttons to handlers by name.
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>
#include <vcl/qt/Widgets.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "BoxWatcher.h"

namespace {

// The rows fix both halves of the rule: the cut falls at the first full stop, not the last, so
// "Radixmill.v2.exe" gives "Radixmill", and only characters after the first are lowered, so
// "radixMILL" gives "radixmill" with its small r kept. A name that starts with a full stop is cut
// to nothing.
TEST(ProgramTitle, IsTheFileNameCutAtItsFirstFullStopInLowerCaseAfterTheFirst)
{
    const std::pair<const char*, const char*> Table[] = {
        {"Radixmill", "Radixmill"},
        {"Radixmill.exe", "Radixmill"},
        {"RADIXMILL.EXE", "Radixmill"},
        {"Radixmill.v2.exe", "Radixmill"},
        {"radixMILL", "radixmill"},
        {".hidden", ""},
        {"", ""},
    };
    for (const auto& [FileName, Title] : Table)
        EXPECT_EQ(vcl::ProgramTitle(FileName), Title) << "file name \"" << FileName << '"';
}

TEST(ExceptionDisplayText, AppendsAFullStopAfterCharactersAboveIt)
{
    const std::pair<const char*, const char*> Table[] = {
        {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"ends in a digit 7", "ends in a digit 7."},
        {"Illegal character (x.cpp, line 36)", "Illegal character (x.cpp, line 36)"},
        {"Already.", "Already."},
        {"Loud!", "Loud!"},
        {"Comma,", "Comma,"},
        {"Blank ", "Blank "},
        {"Dash-", "Dash-"},
        {"Slash/", "Slash/."},
        {"", ""},
    };
    for (const auto& [Message, Shown] : Table)
        EXPECT_EQ(vcl::ExceptionDisplayText(Message), Shown) << "message \"" << Message << '"';
}

TEST(ShownInBox, KeepsMessagesUpToTheLimitWholeAndShortensLongerOnesInTheMiddle)
{
    // Exactly the limit only while MaxShownLength is a multiple of ten. The text ends in 9, so its
    // display form gains a full stop and is one character over; the row still expects it whole, so
    // the limit is measured on the message before that stop is added.
    const std::string Digits = QString("0123456789").repeated(vcl::MaxShownLength / 10).toStdString();
    // Each of these takes four bytes in UTF-8 and two units in a QString, so a cut placed by bytes
    // alone can land inside one.
    const std::string Smiles = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(vcl::MaxShownLength).toStdString();
    struct Row {
        const char* What;
        std::string Message;
        bool Whole;
    };
    const Row Table[] = {
        {"short", "'' is not a valid integer value", true},
        {"empty", "", true},
        {"exactly the limit", Digits, true},
        {"one past the limit", Digits + "X", false},
        {"ten million characters", "'" + std::string(10'000'000, '7') + "' is not a valid integer value", false},
        {"four-byte characters at the cuts", Smiles, false},
        {"ending in a full stop", Digits + "end.", false},
    };
    for (const auto& Row : Table) {
        const QString Shown = WithoutBreaks(vcl::qt::ShownInBox(Row.Message));
        const QString Expected = QString::fromStdString(vcl::ExceptionDisplayText(Row.Message));
        // Decoding half a UTF-8 sequence gives the replacement character, so finding one betrays a
        // cut inside a character.
        EXPECT_FALSE(Shown.contains(QChar::ReplacementCharacter)) << Row.What << ": a character cut in two";
        if (Row.Whole) {
            EXPECT_EQ(Shown, Expected) << Row.What;
            continue;
        }
        EXPECT_LT(Shown.size(), static_cast<qsizetype>(vcl::MaxShownLength)) << Row.What;
        const qsizetype Cut = Shown.indexOf(QString::fromUtf8(" \u2026 "));
        // Stops the test here, since the checks below slice at Cut: at -1, left() would return the
        // whole text and hide the missing ellipsis.
        ASSERT_GT(Cut, 0) << Row.What << ": no ellipsis";
        EXPECT_TRUE(Expected.startsWith(Shown.left(Cut))) << Row.What;
        // The 3 skips the separator: blank, ellipsis, blank. What follows must be the true end of
        // the display text, including its full stop.
        EXPECT_TRUE(Expected.endsWith(Shown.mid(Cut + 3))) << Row.What;
        // Counted in UTF-8 bytes, not characters: for the four-byte row, 13 characters (52 bytes)
        // are enough.
        EXPECT_GE(Shown.left(Cut).toUtf8().size(), 50) << Row.What;
        EXPECT_GE(Shown.mid(Cut + 3).toUtf8().size(), 50) << Row.What;
    }
}

TEST(ShownInBox, LetsLongRunsBreakAndLeavesWordsAlone)
{
    EXPECT_EQ(vcl::qt::ShownInBox("Only positive numbers can be converted (Convertor.cpp, line 45)"),
              "Only positive numbers can be converted (Convertor.cpp, line 45)");
    EXPECT_GT(vcl::qt::ShownInBox(std::string(300, '9')).count(QChar(0x200B)), 0);
}

struct TErrorBox : ::testing::Test {
    // Returns a copy of what the box showed, or nothing if none appeared. The box itself can be
    // examined only in Boxes.OnShown, which must be set before this call and runs just before OK
    // is clicked.
    std::optional<TShownBox> Show(const std::string& Message)
    {
        return Boxes.Around([&] { vcl::Application().ShowException(vcl::EConvertError(Message)); });
    }
    // Made anew for each test, so a hook that captures one test's locals by reference never runs
    // in the next.
    TBoxWatcher Boxes;
};

TEST_F(TErrorBox, ALongNumberWrapsWithinTheScreenAndShowsWhole)
{
    const std::string Message = "'" + std::string(300, '9') + "' is not a valid integer value";
    int Width = 0;
    // Measured while the box is open. Width cannot be left at 0 unnoticed: the watcher records the
    // box just before it calls this hook, so a box returned means the hook ran.
    Boxes.OnShown = [&](QMessageBox* Box) { Width = Box->frameGeometry().width(); };
    const auto Box = Show(Message);
    ASSERT_TRUE(Box);
    EXPECT_EQ(WithoutBreaks(Box->Text).toStdString(), Message + ".");
    const int Screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    EXPECT_LE(Width, Screen * 2 / 3) << "screen " << Screen;
}

TEST_F(TErrorBox, AHugeMessageIsShownShortenedAndCopiedWhole)
{
    const std::string Message = "'" + std::string(10'000'000, 'Z') + "' is not a valid integer value";
    // Emptied first, so that text from an earlier copy cannot satisfy the check below.
    QGuiApplication::clipboard()->clear();
    Boxes.OnShown = [](QMessageBox* Box) {
        // Qt delivers shortcuts to the active window, so the box is made active before the keys
        // are sent.
        QApplication::setActiveWindow(Box);
        QTest::keySequence(Box, QKeySequence::Copy);
    };
    const auto Box = Show(Message);
    ASSERT_TRUE(Box);
    // Past a thousand characters only the ends are compared: here the quote with 49 Zs, and 19 Zs
    // with the 31 characters from the closing quote to the full stop.
    EXPECT_TRUE(ShowsMessage(Box->Text, QString::fromStdString(Message + ".")));
    const QString Copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(Copied.contains(QString::fromStdString(Message) + ".\n"))
        << "copied " << Copied.size() << " characters";
}

TEST_F(TErrorBox, IsAnAlertWhoseTextAScreenReaderReads)
{
    QAccessible::Role Role = QAccessible::NoRole;
    QString Read;
    Boxes.OnShown = [&](QMessageBox* Box) {
        QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(Box);
        // A failed ASSERT leaves only this lambda; the watcher still clicks OK, so the box closes
        // and the test goes on to its own checks.
        ASSERT_TRUE(Face);
        Role = Face->role();
        // The three texts are searched as one, so the test does not depend on which of them
        // carries the message.
        Read = Face->text(QAccessible::Name) + "\n" + Face->text(QAccessible::Description) + "\n" +
               Face->text(QAccessible::Value);
    };
    ASSERT_TRUE(Show("'x' is not a valid integer value"));
    EXPECT_EQ(Role, QAccessible::AlertMessage);
    EXPECT_TRUE(Read.contains("'x' is not a valid integer value.")) << Read.toStdString();
}

// A screen reader gets the message itself, not the breaks the box lets a
// long run wrap at: the box's name, description and value, and its text's.
TEST_F(TErrorBox, AScreenReaderReadsALongMessageWithoutItsBreaks)
{
    const std::string Message = "'" + std::string(300, '9') + "' is not a valid integer value";
    QStringList Read;
    Boxes.OnShown = [&](QMessageBox* Box) {
        QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(Box);
        ASSERT_TRUE(Face);
        Read << "box name: " + Face->text(QAccessible::Name) << "box description: " + Face->text(QAccessible::Description)
             << "box value: " + Face->text(QAccessible::Value);
        // The object name Qt itself gives the label that holds a message box's text.
        auto* Label = Box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_TRUE(Label);
        QAccessibleInterface* Text = QAccessible::queryAccessibleInterface(Label);
        ASSERT_TRUE(Text);
        Read << "text name: " + Text->text(QAccessible::Name);
        if (QAccessibleTextInterface* Chars = Text->textInterface())
            Read << "text's characters: " + Chars->text(0, Chars->characterCount());
    };
    ASSERT_TRUE(Show(Message));
    const QString Whole = QString::fromStdString(Message + ".");
    // Every part must be free of breaks, but one part holding the whole message is enough.
    bool Found = false;
    for (const QString& Part : Read) {
        EXPECT_FALSE(Part.contains(QChar(0x200B))) << Part.toStdString();
        Found = Found || Part.contains(Whole);
    }
    EXPECT_TRUE(Found) << "no part reads the whole message: " << Read.join(" | ").toStdString();
}

// Handler goes into the XML unescaped, so it must be free of markup characters. The button sits
// inside a scroll area's client widget, so finding it takes a search below the form's direct
// children.
std::string OneButtonLayout(const std::string& Handler)
{
    return R"(<ui version="4.0"><widget class="QWidget" name="fOne">
        <widget class="QScrollArea" name="Area"><widget class="QWidget" name="Client">
        <widget class="vcl::TButton" name="Button"><property name="OnClick"><string>)" +
           Handler + "</string></property></widget></widget></widget></widget></ui>";
}

class TOneButtonForm : public vcl::TForm {
public:
    explicit TOneButtonForm(const std::string& Handler)
        : vcl::TForm(OneButtonLayout(Handler)), Button(FindControl<vcl::TButton>("Button"))
    {
        // Comes after the base has built the controls. An unknown handler name throws out of the
        // constructor, so no half-bound form exists.
        Loaded(Published);
    }
    void ButtonClick(vcl::TObject* Sender) { Senders.push_back(Sender); }
    void OtherClick(vcl::TObject*) { ++Others; }

    // OtherClick comes first on purpose of the check: binding by position instead of by name would
    // raise Others and leave Senders empty.
    static constexpr vcl::THandler<TOneButtonForm> Published[] = {
        VCL_PUBLISH(TOneButtonForm, OtherClick),
        VCL_PUBLISH(TOneButtonForm, ButtonClick),
    };

    vcl::TButton* Button;
    std::vector<vcl::TObject*> Senders;
    int Others = 0;
};

TEST(HandlerBinding, BindsAButtonToThePublishedMethodItsLayoutNames)
{
    TOneButtonForm Form("ButtonClick");
    vcl::qt::Widget(*Form.Button)->click();
    ASSERT_EQ(Form.Senders.size(), 1u);
    // The sender is the vcl control, not the Qt widget that was clicked.
    EXPECT_EQ(Form.Senders[0], Form.Button);
    EXPECT_EQ(Form.Others, 0);
}

TEST(HandlerBinding, FailsLoudlyOnAnUnknownHandlerName)
{
    try {
        TOneButtonForm Form("NoSuchClick");
        ADD_FAILURE() << "bound an unknown handler";
    } catch (const vcl::EAssertionFailed& Error) {
        // Compared only up to the bracket, so the source position that follows can change freely.
        EXPECT_TRUE(Error.Message().starts_with("No handler NoSuchClick for Button (")) << Error.Message();
    }
}

// Built from any layout, publishing one handler.
class TAnyForm : public vcl::TForm {
public:
    // Looks up no control itself, so a throw comes from the layout or from binding its handlers.
    explicit TAnyForm(const std::string& Layout) : vcl::TForm(Layout) { Loaded(Published); }
    void ButtonClick(vcl::TObject*) {}

    static constexpr vcl::THandler<TAnyForm> Published[] = {VCL_PUBLISH(TAnyForm, ButtonClick)};
};

TEST(FormLayout, AFaultyLayoutFailsTheAssertionCheckWhenTheFormIsMade)
{
    const auto Form = [](const std::string& Controls, const std::string& Tabs = "") {
        return "<ui><widget class=\"QWidget\" name=\"fAny\">" + Controls + "</widget><tabstops>" + Tabs +
               "</tabstops></ui>";
    };
    const std::string Button = "<widget class=\"vcl::TButton\" name=\"Button\"/>";
    // Each row has one fault. The edit exists but is no button, so binding its OnClick finds no
    // control of that class; the tab stop row starts with a valid stop, so the message must name
    // the second; the last row is XML cut short.
    const std::pair<std::string, std::string> Table[] = {
        {Form("<widget class=\"vcl::TCheckBox\" name=\"Box\"/>"), "No control class vcl::TCheckBox for Box ("},
        {Form(Button + Button), "Two controls named Button in fAny ("},
        {Form("<widget class=\"vcl::TLabeledEdit\" name=\"Edit\"><property name=\"OnClick\">"
              "<string>ButtonClick</string></property></widget>"),
         "No control Edit of its class in fAny ("},
        {Form(Button, "<tabstop>Button</tabstop><tabstop>Nowhere</tabstop>"), "No control Nowhere of its class in fAny ("},
        {"<ui><widget", "Layout: "},
    };
    for (const auto& [Layout, Message] : Table) {
        try {
            TAnyForm Made(Layout);
            ADD_FAILURE() << "made a form of " << Layout << "; expected " << Message;
        } catch (const vcl::EAssertionFailed& Error) {
            EXPECT_TRUE(Error.Message().starts_with(Message))
                << Layout << ": expected " << Message << "..., received " << Error.Message();
        }
    }
    // The same controls, told right, make a form.
    EXPECT_NO_THROW(TAnyForm(Form(Button, "<tabstop>Button</tabstop>")));
}

} // namespace
