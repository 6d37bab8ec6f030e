// The converter window, typed into and clicked as a user would.
#include "main.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "BoxWatcher.h"

namespace {

const QString IllegalBase = "Illegal Base specfied (" CONVERTOR_RECORDED_PATH ", line 22)";
const QString IllegalCharacter = "Illegal character (" CONVERTOR_RECORDED_PATH ", line 36)";
const QString TooLarge = "Number too large (" CONVERTOR_RECORDED_PATH ", line 37)";
const QString Negative = "Only positive numbers can be converted (" CONVERTOR_RECORDED_PATH ", line 45)";

enum class TButtonKind { ToString, ToNumber };

struct Fields {
    QString Base, Number, Text;
};

std::ostream& operator<<(std::ostream& Out, const Fields& F)
{
    return Out << "Base \"" << F.Base.toStdString() << "\", Number \"" << F.Number.toStdString() << "\", Text \""
               << F.Text.toStdString() << '"';
}

class ConverterWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TfMain>();
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    static void TypeInto(vcl::TLabeledEdit* Edit, const QString& Text)
    {
        Edit->selectAll();
        QTest::keyClick(Edit, Qt::Key_Backspace);
        QTest::keyClicks(Edit, Text);
    }

    void Fill(const Fields& F)
    {
        TypeInto(Window->leBase, F.Base);
        TypeInto(Window->leNumber, F.Number);
        TypeInto(Window->leText, F.Text);
    }

    std::optional<TShownBox> Press(TButtonKind Kind)
    {
        QWidget* Button = Kind == TButtonKind::ToString ? static_cast<QWidget*>(Window->BtnToString)
                                                         : Window->btnToNumber;
        return Boxes.Around([&] { QTest::mouseClick(Button, Qt::LeftButton); });
    }

    Fields Current() const
    {
        return {Window->leBase->text(), Window->leNumber->text(), Window->leText->text()};
    }

    std::unique_ptr<TfMain> Window;
    TBoxWatcher Boxes;
};

struct Success {
    Fields Before;
    TButtonKind Button;
    QString Result; // the target field afterwards
};

TEST_F(ConverterWindow, ConvertsIntoTheTargetFieldOnly)
{
    const Success Table[] = {
        {{"2", "11", ""}, TButtonKind::ToString, "1011"},
        {{"16", "255", ""}, TButtonKind::ToString, "FF"},
        {{"$10", "255", ""}, TButtonKind::ToString, "FF"},
        {{"x10", "255", ""}, TButtonKind::ToString, "FF"},
        {{"0x10", "255", ""}, TButtonKind::ToString, "FF"},
        {{" 16", "255", "old"}, TButtonKind::ToString, "FF"},
        {{"10", "0", ""}, TButtonKind::ToString, "0"},
        {{"2", "$FF", ""}, TButtonKind::ToString, "11111111"},
        {{"10", "+7", ""}, TButtonKind::ToString, "7"},
        {{"36", "2147483647", ""}, TButtonKind::ToString, "ZIK0ZJ"},
        {{"16", "", "FF"}, TButtonKind::ToNumber, "255"},
        {{"16", "old", ""}, TButtonKind::ToNumber, "0"},
        {{"16", "", "FFFFFFFF"}, TButtonKind::ToNumber, "-1"},
        {{"16", "", "80000000"}, TButtonKind::ToNumber, "-2147483648"},
        {{"2", "", "0010"}, TButtonKind::ToNumber, "2"},
    };
    for (const auto& Row : Table) {
        Fill(Row.Before);
        const auto Box = Press(Row.Button);
        EXPECT_FALSE(Box) << Row.Before << ": box \"" << Box->Text.toStdString() << '"';
        Fields Expected = Row.Before;
        (Row.Button == TButtonKind::ToString ? Expected.Text : Expected.Number) = Row.Result;
        const Fields After = Current();
        EXPECT_EQ(After.Base, Expected.Base) << Row.Before;
        EXPECT_EQ(After.Number, Expected.Number) << Row.Before;
        EXPECT_EQ(After.Text, Expected.Text) << Row.Before;
    }
}

struct Failure {
    Fields Before;
    TButtonKind Button;
    QString Message; // the box's text
};

TEST_F(ConverterWindow, EveryFailureShowsOneErrorBoxAndChangesNoField)
{
    const Failure Table[] = {
        {{"", "11", ""}, TButtonKind::ToString, "'' is not a valid integer value."},
        {{"", "", "11"}, TButtonKind::ToNumber, "'' is not a valid integer value."},
        {{"16 ", "255", "x"}, TButtonKind::ToString, "'16 ' is not a valid integer value."},
        {{"1", "5", ""}, TButtonKind::ToString, IllegalBase},
        {{"37", "", "1"}, TButtonKind::ToNumber, IllegalBase},
        {{"-2", "x", "x"}, TButtonKind::ToString, IllegalBase},
        {{"$25", "", "zz"}, TButtonKind::ToNumber, IllegalBase},
        {{"10", "abc", ""}, TButtonKind::ToString, "'abc' is not a valid integer value."},
        {{"10", "2147483648", ""}, TButtonKind::ToString, "'2147483648' is not a valid integer value."},
        {{"10", "-1", ""}, TButtonKind::ToString, Negative},
        {{"16", "$FFFFFFFF", ""}, TButtonKind::ToString, Negative},
        {{"16", "7", "ff"}, TButtonKind::ToNumber, IllegalCharacter},
        {{"16", "7", "$FF"}, TButtonKind::ToNumber, IllegalCharacter},
        {{"10", "7", "-1"}, TButtonKind::ToNumber, IllegalCharacter},
        {{"10", "7", " 1"}, TButtonKind::ToNumber, IllegalCharacter},
        {{"10", "7", "?"}, TButtonKind::ToNumber, IllegalCharacter},
        {{"16", "7", "100000000"}, TButtonKind::ToNumber, TooLarge},
        {{"10", "7", "4294967296"}, TButtonKind::ToNumber, TooLarge},
    };
    for (const auto& Row : Table) {
        Fill(Row.Before);
        const auto Box = Press(Row.Button);
        ASSERT_TRUE(Box) << Row.Before << ": no box";
        EXPECT_EQ(Boxes.Count, 1) << Row.Before;
        EXPECT_EQ(Box->Caption, "Radixmill") << Row.Before;
        EXPECT_EQ(Box->Text.toStdString(), Row.Message.toStdString()) << Row.Before;
        EXPECT_EQ(Box->Icon, QMessageBox::Critical) << Row.Before;
        EXPECT_EQ(Box->ButtonCount, 1) << Row.Before;
        EXPECT_TRUE(Box->Modal) << Row.Before;
        const Fields After = Current();
        EXPECT_EQ(After.Base, Row.Before.Base) << Row.Before;
        EXPECT_EQ(After.Number, Row.Before.Number) << Row.Before;
        EXPECT_EQ(After.Text, Row.Before.Text) << Row.Before;
    }
}

TEST_F(ConverterWindow, TheNextClickWithCorrectedInputSucceeds)
{
    Fill({"16", "", "fF"});
    ASSERT_TRUE(Press(TButtonKind::ToNumber));
    TypeInto(Window->leText, "FF");
    EXPECT_FALSE(Press(TButtonKind::ToNumber));
    EXPECT_EQ(Window->leNumber->text(), "255");
}

TEST_F(ConverterWindow, FocusStartsOnBaseFollowsTabOrderAndReturnsAfterABox)
{
    QApplication::setActiveWindow(Window.get());
    EXPECT_EQ(QApplication::focusWidget(), Window->leBase);
    QWidget* const Order[] = {Window->leBase, Window->leNumber, Window->leText, Window->BtnToString,
                              Window->btnToNumber, Window->leBase};
    for (std::size_t I = 1; I < std::size(Order); ++I) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Order[I]) << "after tab " << I;
    }

    Window->leText->setFocus();
    Fill({"", "", ""});
    Window->leText->setFocus();
    ASSERT_TRUE(Boxes.Around([&] { Window->btnToNumber->click(); }));
    EXPECT_EQ(QApplication::focusWidget(), Window->leText);
}

TEST_F(ConverterWindow, EnterInAFieldPressesNoButton)
{
    Fill({"10", "5", ""});
    EXPECT_FALSE(Window->BtnToString->isDefault());
    EXPECT_FALSE(Window->btnToNumber->isDefault());
    QTest::keyClick(Window->leNumber, Qt::Key_Return);
    EXPECT_EQ(Window->leText->text(), "");
}

TEST_F(ConverterWindow, ErrorBoxCopiesCaptionAndTextWithCtrlC)
{
    Fill({"", "", ""});
    QGuiApplication::clipboard()->clear();
    Boxes.OnShown = [](QMessageBox* Box) {
        QApplication::setActiveWindow(Box);
        QTest::keySequence(Box, QKeySequence::Copy);
    };
    ASSERT_TRUE(Press(TButtonKind::ToString));
    const QString Copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(Copied.contains("Radixmill\n")) << Copied.toStdString();
    EXPECT_TRUE(Copied.contains("'' is not a valid integer value.\n")) << Copied.toStdString();
}

TEST_F(ConverterWindow, IsLaidOutAsDesigned)
{
    EXPECT_EQ(Window->windowTitle(), "Radixmill");
    EXPECT_EQ(Window->pos(), QPoint(188, 81));
    // No window manager here, so no frame: the client area is the outer size.
    EXPECT_EQ(Window->frameGeometry().size(), QSize(422, 149));
    EXPECT_FALSE(Window->windowIcon().isNull());
    EXPECT_EQ(Window->windowIcon().availableSizes().value(0), QSize(32, 32));

    struct Place {
        QWidget* Control;
        QRect Geometry;
        QString Caption;
    };
    const Place Table[] = {
        {Window->leBase, {24, 20, 81, 21}, "Base"},
        {Window->leNumber, {128, 20, 121, 21}, "Number"},
        {Window->leText, {268, 20, 121, 21}, "Text"},
        {Window->BtnToString, {132, 76, 75, 25}, "To String"},
        {Window->btnToNumber, {228, 76, 75, 25}, "To Number"},
    };
    for (const auto& Row : Table) {
        EXPECT_EQ(Row.Control->geometry(), Row.Geometry) << Row.Caption.toStdString();
        if (auto* Edit = qobject_cast<vcl::TLabeledEdit*>(Row.Control)) {
            QLabel* Label = Edit->EditLabel();
            EXPECT_EQ(Label->text(), Row.Caption);
            EXPECT_EQ(Label->buddy(), Edit);
            EXPECT_EQ(Label->x(), Edit->x()) << Row.Caption.toStdString();
            EXPECT_EQ(Label->geometry().bottom() + 1 + 3, Edit->y()) << Row.Caption.toStdString();
            EXPECT_TRUE(Edit->text().isEmpty());
        } else {
            EXPECT_EQ(qobject_cast<QPushButton*>(Row.Control)->text(), Row.Caption);
        }
    }
}

TEST_F(ConverterWindow, ShowsScrollBarsWhenTooSmallForItsControls)
{
    Window->resize(200, 60);
    QApplication::processEvents();
    auto* Area = Window->findChild<QScrollArea*>("ClientArea");
    ASSERT_TRUE(Area);
    EXPECT_TRUE(Area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(Area->verticalScrollBar()->isVisible());
    EXPECT_EQ(Window->leBase->geometry(), QRect(24, 20, 81, 21));
}

TEST_F(ConverterWindow, FieldsTakeLongPastesWhole)
{
    const QString Long(100000, QChar('1'));
    Window->leText->setText(Long);
    EXPECT_EQ(Window->leText->text().size(), 100000);
}

// Run under a memory checker too: a converter lost on any path shows up there.
TEST_F(ConverterWindow, AThousandClicksSucceedOrFailCleanly)
{
    const Success Good[] = {
        {{"16", "255", ""}, TButtonKind::ToString, "FF"},
        {{"2", "", "1011"}, TButtonKind::ToNumber, "11"},
    };
    const Failure Bad[] = {
        {{"99", "1", ""}, TButtonKind::ToString, IllegalBase},
        {{"10", "-1", ""}, TButtonKind::ToString, Negative},
        {{"16", "", "zz"}, TButtonKind::ToNumber, IllegalCharacter},
    };
    int Boxes = 0;
    for (int I = 0; I < 1000; ++I) {
        const bool Fails = I % 2 == 1;
        const Fields& In = Fails ? Bad[I % 3].Before : Good[I % 2].Before;
        Window->leBase->setText(In.Base);
        Window->leNumber->setText(In.Number);
        Window->leText->setText(In.Text);
        const auto Box = Press(Fails ? Bad[I % 3].Button : Good[I % 2].Button);
        ASSERT_EQ(Box.has_value(), Fails) << "click " << I << ": " << In;
        if (Fails) {
            ++Boxes;
            ASSERT_EQ(Box->Text, Bad[I % 3].Message) << "click " << I;
        }
    }
    EXPECT_EQ(Boxes, 500);
}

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

} // namespace
