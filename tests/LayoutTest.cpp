// The stored layout's reader: what a form is built from, read without any
// toolkit.
#include <vcl/Layout.h>
#include <vcl/SysUtils.h>

#include <climits>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

// Found by argument-dependent lookup when a comparison fails.
namespace vcl {
// Without these printers GoogleTest would show a failed comparison of such a value as raw bytes.
// They stand in the types' own namespace, since the lookup doesn't search this file's unnamed one.
// A rectangle at 10,20 that is 80 wide and 21 high prints as "10,20 80x21".
std::ostream& operator<<(std::ostream& Out, const TRect& R)
{
    return Out << R.Left << ',' << R.Top << ' ' << R.Width << 'x' << R.Height;
}
std::ostream& operator<<(std::ostream& Out, const TSize& S)
{
    return Out << S.Width << 'x' << S.Height;
}
std::ostream& operator<<(std::ostream& Out, const TPoint& P)
{
    return Out << P.X << ',' << P.Y;
}
} // namespace vcl

namespace {

// Every property the reader knows, at the depths the converter window's
// layout has them, with comments and blanks between.
const char* const Sample = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a comment before the root -->
<ui version="4.0">
 <class>TfSample</class>
 <widget class="QWidget" name="fSample">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>120</height></rect></property>
  <property name="windowTitle"><string>Sample &amp; more</string></property>
  <property name="windowIcon"><iconset><normaloff>:/Sample.png</normaloff>:/Sample.png</iconset></property>
  <property name="font"><font><family>Tahoma</family><pointsize>8</pointsize></font></property>
  <property name="DesignPosition" stdset="0"><point><x>-5</x><y>7</y></point></property>
  <property name="DesignOuterSize" stdset="0"><size><width>310</width><height>140</height></size></property>
  <layout class="QVBoxLayout" name="FormLayout">
   <item>
    <widget class="QScrollArea" name="Box">
     <widget class="QWidget" name="Inner">
      <property name="geometry"><rect><x>0</x><y>0</y><width>290</width><height>100</height></rect></property>
      <widget class="vcl::TLabeledEdit" name="leOne">
       <property name="geometry"><rect><x>10</x><y>20</y><width>80</width><height>21</height></rect></property>
       <property name="LabelCaption"><string>&lt;One&gt; &#65;&#x263A;</string></property>
       <property name="GrowLeft" stdset="0"><number>20</number></property>
       <property name="GrowRight" stdset="0"><number>60</number></property>
      </widget>
      <!-- a comment among the controls -->
      <widget class="vcl::TButton" name="btnGo">
       <property name="geometry"><rect><x>100</x><y>60</y><width>75</width><height>25</height></rect></property>
       <property name="text"><string><![CDATA[Go <now>]]></string></property>
       <property name="OnClick" stdset="0"><string>btnGoClick</string></property>
      </widget>
     </widget>
    </widget>
   </item>
  </layout>
 </widget>
 <tabstops><tabstop>btnGo</tabstop><tabstop>leOne</tabstop></tabstops>
 <resources/>
</ui>
)";

// Reads Sample once and checks the form's own properties first, then the controls row by row. The
// scroll box and its inner widget must turn up as ScrollBoxName and ClientName and not among the
// controls, which the count of two proves.
TEST(Layout, ReadsTheFormTheScrollBoxAndEachControl)
{
    const vcl::TFormLayout Form = vcl::ReadLayout(Sample);
    EXPECT_EQ(Form.Name, "fSample");
    // The caption is stored as &amp;amp; in the markup, so this also checks that references in
    // text are decoded.
    EXPECT_EQ(Form.Caption, "Sample & more");
    EXPECT_EQ(Form.Icon, ":/Sample.png");
    EXPECT_EQ(Form.FontFamily, "Tahoma");
    EXPECT_EQ(Form.FontPointSize, 8);
    // The form and the inner widget have different sizes in Sample, 300x120 and 290x100, so a
    // reader that mixed up the two geometries would fail here or at ClientSize.
    EXPECT_EQ(Form.Size, (vcl::TSize{300, 120}));
    // An ASSERT, not an EXPECT: it ends the test when the position is absent, before the next line
    // dereferences it. DesignOuterSize is guarded the same way.
    ASSERT_TRUE(Form.DesignPosition);
    // The negative coordinate shows that a sign is accepted in a stored position.
    EXPECT_EQ(*Form.DesignPosition, (vcl::TPoint{-5, 7}));
    ASSERT_TRUE(Form.DesignOuterSize);
    EXPECT_EQ(*Form.DesignOuterSize, (vcl::TSize{310, 140}));
    EXPECT_EQ(Form.ScrollBoxName, "Box");
    EXPECT_EQ(Form.ClientName, "Inner");
    EXPECT_EQ(Form.ClientSize, (vcl::TSize{290, 100}));
    // The tab order follows the tabstops element and not the order of the controls: btnGo comes
    // first here, while leOne is first in Form.Controls.
    EXPECT_EQ(Form.TabOrder, (std::vector<std::string>{"btnGo", "leOne"}));

    struct Row {
        const char* Class;
        const char* Name;
        vcl::TRect Bounds;
        const char* Caption;
        const char* OnClick;
        vcl::TGrowth Growth;
    };
    // Rows stand in document order, because the loop below pairs them with Form.Controls by index.
    // The first caption covers named, decimal and hexadecimal references: &#65; becomes A and
    // &#x263A; becomes the three UTF-8 bytes E2 98 BA. The second comes from a CDATA section,
    // whose angle brackets stay as text. A control without an OnClick property gives an empty
    // handler name, and one without growth properties gives shares of 0 and 0.
    const Row Expected[] = {
        {"vcl::TLabeledEdit", "leOne", {10, 20, 80, 21}, "<One> A\xE2\x98\xBA", "", {20, 60}},
        {"vcl::TButton", "btnGo", {100, 60, 75, 25}, "Go <now>", "btnGoClick", {0, 0}},
    };
    // Must stop the test on a mismatch, since the loop indexes Form.Controls up to the size of
    // Expected.
    ASSERT_EQ(Form.Controls.size(), std::size(Expected));
    for (std::size_t I = 0; I < std::size(Expected); ++I) {
        const vcl::TControlLayout& Got = Form.Controls[I];
        // The control's name is added to the message because the compared values alone don't tell
        // which row failed.
        EXPECT_EQ(Got.Class, Expected[I].Class) << Expected[I].Name;
        EXPECT_EQ(Got.Name, Expected[I].Name);
        EXPECT_EQ(Got.Bounds, Expected[I].Bounds) << Expected[I].Name;
        EXPECT_EQ(Got.Caption, Expected[I].Caption) << Expected[I].Name;
        EXPECT_EQ(Got.OnClick, Expected[I].OnClick) << Expected[I].Name;
        EXPECT_EQ(Got.Growth, Expected[I].Growth) << Expected[I].Name;
    }
}

// Uses the least markup that still reads: no XML declaration, no scroll box, no tab stops, and a
// button without properties directly in the form. What is missing must come back as empty text,
// zero or an absent value, not as an error.
TEST(Layout, LeavesWhatALayoutOmitsToThePlatform)
{
    const vcl::TFormLayout Form = vcl::ReadLayout(R"(<ui><widget class="QWidget" name="f">
        <property name="geometry"><rect><x>0</x><y>0</y><width>50</width><height>40</height></rect></property>
        <widget class="vcl::TButton" name="b"/></widget></ui>)");
    EXPECT_EQ(Form.Caption, "");
    EXPECT_EQ(Form.Icon, "");
    EXPECT_EQ(Form.FontFamily, "");
    EXPECT_EQ(Form.FontPointSize, 0);
    EXPECT_FALSE(Form.DesignPosition);
    EXPECT_FALSE(Form.DesignOuterSize);
    EXPECT_EQ(Form.ScrollBoxName, "");
    // Without a client area of its own, the client is the whole form.
    EXPECT_EQ(Form.ClientSize, (vcl::TSize{50, 40}));
    ASSERT_EQ(Form.Controls.size(), 1u);
    EXPECT_EQ(Form.Controls[0].Name, "b");
    EXPECT_EQ(Form.Controls[0].Bounds, (vcl::TRect{}));
    EXPECT_TRUE(Form.TabOrder.empty());
}

TEST(Layout, ReadsTheConverterWindowsControlsHandlersAndTabOrder)
{
    std::ifstream File(MAIN_UI);
    // Stops here with the path if the file can't be opened; otherwise the empty text would reach
    // the reader and fail as "Layout: no element", which hides the cause.
    ASSERT_TRUE(File) << MAIN_UI;
    std::stringstream Text;
    Text << File.rdbuf();
    const vcl::TFormLayout Form = vcl::ReadLayout(Text.str());
    EXPECT_EQ(Form.Name, "fMain");
    EXPECT_EQ(Form.Caption, "Radixmill");
    EXPECT_EQ(Form.ScrollBoxName, "ClientArea");
    EXPECT_EQ(Form.ClientName, "Client");
    std::vector<std::string> Controls;
    // Joins each control's fields into one string, so that a single vector comparison checks
    // count, order and content together. An empty handler leaves two spaces in a row, as in
    // "leBase Base  0-0". Bounds are left out, so moving a control in the layout doesn't fail this
    // test.
    for (const auto& Control : Form.Controls)
        Controls.push_back(Control.Class + " " + Control.Name + " " + Control.Caption + " " + Control.OnClick + " " +
                           std::to_string(Control.Growth.Left) + "-" + std::to_string(Control.Growth.Right));
    // Number and Text share what the window gains; the rest keep their place and width.
    EXPECT_EQ(Controls, (std::vector<std::string>{
                            "vcl::TLabeledEdit leBase Base  0-0",
                            "vcl::TLabeledEdit leNumber Number  0-50",
                            "vcl::TLabeledEdit leText Text  50-100",
                            "vcl::TButton BtnToString To String BtnToStringClick 0-0",
                            "vcl::TButton btnToNumber To Number btnToNumberClick 0-0",
                        }));
    EXPECT_EQ(Form.TabOrder, (std::vector<std::string>{"leBase", "leNumber", "leText", "BtnToString", "btnToNumber"}));
}

// Each share is a percentage of the width gained over the design and moves one edge. For "the
// right half", 500 - 300 gains 200: the left edge moves by 50% from 10 to 110, the right by 100%
// from 90 to 290, which leaves a width of 180. Top and height never change.
TEST(GrownBounds, MovesEachEdgeByItsShareOfTheWidthGained)
{
    struct Row {
        const char* What;
        vcl::TGrowth Growth;
        int ClientWidth;
        vcl::TRect Expected;
    };
    // Drawn 300 wide, the control at 10,20 80x21.
    const Row Table[] = {
        {"kept, wider", {0, 0}, 500, {10, 20, 80, 21}},
        {"stretched", {0, 100}, 500, {10, 20, 280, 21}},
        {"kept at the right", {100, 100}, 500, {210, 20, 80, 21}},
        {"the left half", {0, 50}, 500, {10, 20, 180, 21}},
        {"the right half", {50, 100}, 500, {110, 20, 180, 21}},
        {"the right half of an odd gain", {50, 100}, 301, {10, 20, 81, 21}},
        {"the design width", {0, 100}, 300, {10, 20, 80, 21}},
        {"narrower: the design's place", {50, 100}, 100, {10, 20, 80, 21}},
        {"the widest client area", {0, 100}, INT_MAX, {10, 20, INT_MAX - 220, 21}},
    };
    for (const auto& Row : Table) {
        // Filled by position, so the order of TControlLayout's members matters here: class, name,
        // bounds, caption, handler, growth.
        const vcl::TControlLayout Control{"vcl::TButton", "b", {10, 20, 80, 21}, "", "", Row.Growth};
        EXPECT_EQ(vcl::GrownBounds(Control, 300, Row.ClientWidth), Row.Expected)
            << Row.What << ": shares " << Row.Growth.Left << "-" << Row.Growth.Right << ", " << Row.ClientWidth
            << " wide";
    }
}

// Malformed markup and well-formed markup with unusable content must both end in EAssertionFailed,
// with a message that names the fault.
TEST(Layout, FailsTheAssertionCheckNamingWhatIsWrong)
{
    // Each row pairs a text with the start of its message. Several sit just past a limit: 1114112
    // is 0x110000, one above the last Unicode code point, and the shares 101 and -1 lie either
    // side of 0 to 100. "2px" shows that a number must fill its whole element. Shares of 60 and 40
    // are each in range, yet fail together because the left edge would overtake the right one's
    // growth.
    const std::pair<const char*, const char*> Table[] = {
        {"", "Layout: no element"},
        {"just text", "Layout: no element"},
        {"<ui>", "Layout: unclosed element ui"},
        {"<ui><widget></ui>", "Layout: mismatched end of widget"},
        {"<ui a=b/>", "Layout: unquoted value of a"},
        {"<ui a=\"b/>", "Layout: unended value of a"},
        {"<ui/><ui/>", "Layout: text after the root element"},
        {"<ui>&nbsp;</ui>", "Layout: unknown reference"},
        {"<ui>&#xZZ;</ui>", "Layout: bad character reference"},
        {"<ui>&#1114112;</ui>", "Layout: bad character reference"},
        {"<ui>&amp</ui>", "Layout: unended reference"},
        {"<ui><!-- open</ui>", "Layout: no end -->"},
        {"<form/>", "Layout: root element form, not ui"},
        {"<ui/>", "Layout: no form"},
        {"<ui><widget><property name=\"geometry\"><rect><x>1</x></rect></property></widget></ui>", "Layout: no y"},
        {"<ui><widget><property name=\"DesignPosition\"><point><x>1</x><y>2px</y></point></property></widget></ui>",
         "Layout: y '2px' is not a number"},
        {"<ui><widget><widget class=\"vcl::TButton\" name=\"b\"><property name=\"GrowRight\"><number>101</number>"
         "</property></widget></widget></ui>",
         "Layout: GrowRight 101 is not a share from 0 to 100"},
        {"<ui><widget><widget class=\"vcl::TButton\" name=\"b\"><property name=\"GrowLeft\"><number>-1</number>"
         "</property></widget></widget></ui>",
         "Layout: GrowLeft -1 is not a share from 0 to 100"},
        {"<ui><widget><widget class=\"vcl::TButton\" name=\"b\"><property name=\"GrowLeft\"><number>60</number>"
         "</property><property name=\"GrowRight\"><number>40</number></property></widget></widget></ui>",
         "Layout: b grows its left edge more than its right"},
        {"<ui><widget><widget class=\"vcl::TButton\" name=\"b\"><property name=\"GrowLeft\"><string>half</string>"
         "</property></widget></widget></ui>",
         "Layout: no number"},
    };
    for (const auto& [Text, Message] : Table) {
        try {
            vcl::ReadLayout(Text);
            // Reached only when the reader accepts the text. The failure is recorded without
            // ending the test, so the remaining rows still run.
            ADD_FAILURE() << "read \"" << Text << "\"; expected " << Message;
        } catch (const vcl::EAssertionFailed& Error) {
            // Compares only the beginning, so a message may carry more detail after the expected
            // words.
            EXPECT_TRUE(Error.Message().starts_with(Message))
                << "layout \"" << Text << "\": expected " << Message << ", received " << Error.Message();
        }
    }
}

} // namespace
