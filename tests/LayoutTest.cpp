// The stored layout's reader: what a form is built from, read without any
// toolkit.
#include <vcl/Layout.h>
#include <vcl/SysUtils.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

// Found by argument-dependent lookup when a comparison fails.
namespace vcl {
// Prints a rectangle as its corner, then its extent: {10, 20, 80, 21} reads "10,20 80x21", so the
// last two numbers are a width and a height, not a right and a bottom edge.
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

// One parse of Sample feeds all the checks, so a change to Sample has to be matched here. The two
// controls sit two widgets below the form, inside Box and then Inner, yet come out as one flat
// list.
TEST(Layout, ReadsTheFormTheScrollBoxAndEachControl)
{
    const vcl::TFormLayout Form = vcl::ReadLayout(Sample);
    EXPECT_EQ(Form.Name, "fSample");
    EXPECT_EQ(Form.Caption, "Sample & more");
    // Sample gives the icon path twice, in normaloff and as the iconset's own trailing text; the
    // result must hold it once, not both joined.
    EXPECT_EQ(Form.Icon, ":/Sample.png");
    EXPECT_EQ(Form.FontFamily, "Tahoma");
    EXPECT_EQ(Form.FontPointSize, 8);
    EXPECT_EQ(Form.Size, (vcl::TSize{300, 120}));
    // The ASSERT form ends the test when the position is absent, so the next line never
    // dereferences an empty value. The outer size below is guarded the same way.
    ASSERT_TRUE(Form.DesignPosition);
    EXPECT_EQ(*Form.DesignPosition, (vcl::TPoint{-5, 7}));
    ASSERT_TRUE(Form.DesignOuterSize);
    EXPECT_EQ(*Form.DesignOuterSize, (vcl::TSize{310, 140}));
    EXPECT_EQ(Form.ScrollBoxName, "Box");
    EXPECT_EQ(Form.ClientName, "Inner");
    EXPECT_EQ(Form.ClientSize, (vcl::TSize{290, 100}));
    // Tab order comes from the tabstops element and is the reverse of the order in which Sample
    // declares the two controls, so a reader that merely copied the control order would fail here.
    EXPECT_EQ(Form.TabOrder, (std::vector<std::string>{"btnGo", "leOne"}));

    struct Row {
        const char* Class;
        const char* Name;
        vcl::TRect Bounds;
        const char* Caption;
        const char* OnClick;
    };
    // The captions cover three ways of writing text: named references for the angle brackets,
    // numeric ones where &#65; gives A and &#x263A; gives the UTF-8 bytes E2 98 BA, and a CDATA
    // section whose <now> stays plain text. The edit's caption comes from LabelCaption, the
    // button's from text. With no OnClick property, the handler is an empty string.
    const Row Expected[] = {
        {"vcl::TLabeledEdit", "leOne", {10, 20, 80, 21}, "<One> A\xE2\x98\xBA", ""},
        {"vcl::TButton", "btnGo", {100, 60, 75, 25}, "Go <now>", "btnGoClick"},
    };
    // Must be fatal: the loop indexes Form.Controls by the length of Expected and would run past
    // the end of a shorter list.
    ASSERT_EQ(Form.Controls.size(), std::size(Expected));
    for (std::size_t I = 0; I < std::size(Expected); ++I) {
        const vcl::TControlLayout& Got = Form.Controls[I];
        EXPECT_EQ(Got.Class, Expected[I].Class) << Expected[I].Name;
        EXPECT_EQ(Got.Name, Expected[I].Name);
        EXPECT_EQ(Got.Bounds, Expected[I].Bounds) << Expected[I].Name;
        EXPECT_EQ(Got.Caption, Expected[I].Caption) << Expected[I].Name;
        EXPECT_EQ(Got.OnClick, Expected[I].OnClick) << Expected[I].Name;
    }
}

// Absent properties must read as empty strings, zero or an unset value, and must not raise an
// error.
TEST(Layout, LeavesWhatALayoutOmitsToThePlatform)
{
    // There is no XML declaration, layout or scroll area here; the button is a direct child of the
    // form and has no geometry, hence the empty rectangle expected below.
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
    // Stops here with the path when the file can't be opened; otherwise the reader would get empty
    // text and fail with "Layout: no element", which hides the cause.
    ASSERT_TRUE(File) << MAIN_UI;
    std::stringstream Text;
    Text << File.rdbuf();
    const vcl::TFormLayout Form = vcl::ReadLayout(Text.str());
    EXPECT_EQ(Form.Name, "fMain");
    EXPECT_EQ(Form.Caption, "Radixmill");
    EXPECT_EQ(Form.ScrollBoxName, "ClientArea");
    EXPECT_EQ(Form.ClientName, "Client");
    std::vector<std::string> Controls;
    for (const auto& Control : Form.Controls)
        Controls.push_back(Control.Class + " " + Control.Name + " " + Control.Caption + " " + Control.OnClick);
    // Each entry is class, name, caption and handler joined by spaces, so an edit without a
    // handler ends in a trailing space that must stay. The comparison is ordered and
    // case-sensitive: BtnToString and btnToNumber really differ in their first letter.
    EXPECT_EQ(Controls, (std::vector<std::string>{
                            "vcl::TLabeledEdit leBase Base ",
                            "vcl::TLabeledEdit leNumber Number ",
                            "vcl::TLabeledEdit leText Text ",
                            "vcl::TButton BtnToString To String BtnToStringClick",
                            "vcl::TButton btnToNumber To Number btnToNumberClick",
                        }));
    EXPECT_EQ(Form.TabOrder, (std::vector<std::string>{"leBase", "leNumber", "leText", "BtnToString", "btnToNumber"}));
}

// The rows up to the unended comment break the markup itself; the last four are well formed but
// lack something a form needs or hold a bad value.
TEST(Layout, FailsTheAssertionCheckNamingWhatIsWrong)
{
    // Some rows sit on an edge: 1114112 is 0x110000, one past the last Unicode code point, and
    // nbsp is an HTML name that XML does not predefine. A mismatched end names the element still
    // open, widget, not the ui that tried to close it.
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
    };
    for (const auto& [Text, Message] : Table) {
        try {
            vcl::ReadLayout(Text);
            // Reached only when the bad layout was accepted. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << "read \"" << Text << "\"; expected " << Message;
        } catch (const vcl::EAssertionFailed& Error) {
            // Only the beginning is compared, so a message may carry further detail after the
            // expected text.
            EXPECT_TRUE(Error.Message().starts_with(Message))
                << "layout \"" << Text << "\": expected " << Message << ", received " << Error.Message();
        }
    }
}

} // namespace
