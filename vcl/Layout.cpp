/*
 * Turns a form's XML text into a TFormLayout in two passes: a recursive-descent reader builds the
 * whole tree of elements, then plain functions pick the form's values out of it. The reader moves
 * one offset, FAt, forward through the text, and its parsing methods leave it just past what they
 * took. Bad syntax and missing or malformed numbers go to Assert, while a missing string or
 * attribute reads as empty.
 */
#include "Layout.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <system_error>
#include <utility>

#include "SysUtils.h"

namespace vcl {

namespace {

// The part of XML a stored layout uses: elements, attributes, text,
// character references, comments, CDATA and the declaration.
struct TElement {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::string Text;
    std::vector<TElement> Children;

    // The first of duplicate keys wins. A missing attribute and an empty one look the same to the
    // caller.
    std::string Attribute(std::string_view Key) const
    {
        for (const auto& [Name, Value] : Attributes)
            if (Name == Key)
                return Value;
        return {};
    }

    // Looks one level down only and gives the first match. The pointer leads into Children, so it
    // holds only while the tree lives unchanged.
    const TElement* Child(std::string_view Key) const
    {
        for (const TElement& Element : Children)
            if (Element.Name == Key)
                return &Element;
        return nullptr;
    }
};

// The lead byte tells the length and each later byte carries six bits: 0x20AC takes the third
// branch and becomes E2 82 AC. The caller has already refused codes above 0x10FFFF, so four bytes
// are enough.
void AppendUtf8(std::string& Out, std::uint32_t Code)
{
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | (Code >> 6));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | (Code >> 12));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Code >> 18));
        Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

class TXmlReader {
public:
    explicit TXmlReader(std::string_view Text) : FText(Text) {}

    TElement Document()
    {
        SkipMisc();
        Check(Peek("<"), "no element");
        TElement Root = Element();
        SkipMisc();
        Check(FAt == FText.size(), "text after the root element");
        return Root;
    }

private:
    // The offset told is where reading stood when the check failed, not where the construct began:
    // an unclosed element is reported at the end of the text.
    void Check(bool Condition, std::string_view What) const
    {
        Assert(Condition, [&] { return "Layout: " + std::string(What) + " at offset " + IntToStr(static_cast<int>(FAt)); });
    }

    // FAt never passes the end of the text, so substr cannot throw; at the end the rest is empty
    // and no mark matches.
    bool Peek(std::string_view Start) const { return FText.substr(FAt).starts_with(Start); }

    void SkipPast(std::string_view End)
    {
        const std::size_t Found = FText.find(End, FAt);
        Check(Found != std::string_view::npos, "no end " + std::string(End));
        FAt = Found + End.size();
    }

    void SkipBlanks()
    {
        while (FAt < FText.size() && (FText[FAt] == ' ' || FText[FAt] == '\t' || FText[FAt] == '\n' || FText[FAt] == '\r'))
            ++FAt;
    }

    // Blanks, comments and declarations around the root element.
    void SkipMisc()
    {
        for (;;) {
            SkipBlanks();
            if (Peek("<?"))
                SkipPast("?>");
            else if (Peek("<!--"))
                SkipPast("-->");
            else if (Peek("<!DOCTYPE"))
                SkipPast(">");
            else
                return;
        }
    }

    // Takes whatever stands before a blank, '/', '>' or '=', without checking that XML allows
    // those characters in a name.
    std::string Name()
    {
        const std::size_t Start = FAt;
        while (FAt < FText.size() && std::string_view(" \t\r\n/>=").find(FText[FAt]) == std::string_view::npos)
            ++FAt;
        Check(FAt > Start, "no name");
        return std::string(FText.substr(Start, FAt - Start));
    }

    // Text up to Stop, its references resolved.
    std::string Decoded(char Stop)
    {
        // The loop also ends where the text does, leaving FAt on Stop or at the end, so the caller
        // must check which before stepping over it.
        std::string Out;
        while (FAt < FText.size() && FText[FAt] != Stop) {
            const char C = FText[FAt];
            // Bites in attribute values only: for element text Stop is '<' itself, and the loop
            // has ended before this check.
            Check(C != '<', "'<' in a value");
            if (C != '&') {
                Out += C;
                ++FAt;
                continue;
            }
            const std::size_t End = FText.find(';', FAt);
            Check(End != std::string_view::npos, "unended reference");
            const std::string_view Reference = FText.substr(FAt + 1, End - FAt - 1);
            if (Reference == "amp") Out += '&';
            else if (Reference == "lt") Out += '<';
            else if (Reference == "gt") Out += '>';
            else if (Reference == "quot") Out += '"';
            else if (Reference == "apos") Out += '\'';
            else {
                // "#x41" gives the digits "41" in base 16 and "#65" gives "65" in base 10, both
                // the letter A. Only a small x marks hexadecimal.
                const bool Hex = Reference.starts_with("#x");
                Check(Reference.starts_with('#'), "unknown reference");
                const std::string_view Digits = Reference.substr(Hex ? 2 : 1);
                std::uint32_t Code = 0;
                const auto [Ptr, Error] =
                    std::from_chars(Digits.data(), Digits.data() + Digits.size(), Code, Hex ? 16 : 10);
                // from_chars stops without an error at the first character that is no digit, so
                // Ptr must have reached the end, or "65z" would pass as 65. A number too large for
                // 32 bits comes back as an error.
                Check(Error == std::errc() && Ptr == Digits.data() + Digits.size() && !Digits.empty() &&
                          Code <= 0x10FFFF,
                      "bad character reference");
                AppendUtf8(Out, Code);
            }
            FAt = End + 1;
        }
        return Out;
    }

    // Must be called with FAt on the '<' of a start tag, and returns with it past the element's
    // end. Children are read by recursion, so the nesting depth of the layout is the depth of the
    // stack.
    TElement Element()
    {
        ++FAt; // '<'
        TElement Result;
        Result.Name = Name();
        for (;;) {
            SkipBlanks();
            Check(FAt < FText.size(), "unended tag " + Result.Name);
            if (Peek("/>")) {
                FAt += 2;
                return Result;
            }
            if (Peek(">")) {
                ++FAt;
                break;
            }
            std::string Key = Name();
            SkipBlanks();
            Check(Peek("="), "no '=' after " + Key);
            ++FAt;
            SkipBlanks();
            Check(Peek("\"") || Peek("'"), "unquoted value of " + Key);
            // The value ends at the same kind of quote that opened it, so the other kind may stand
            // inside unescaped.
            const char Quote = FText[FAt++];
            std::string Value = Decoded(Quote);
            Check(FAt < FText.size(), "unended value of " + Key);
            ++FAt;
            Result.Attributes.emplace_back(std::move(Key), std::move(Value));
        }
        // The longer marks are tried before the bare "<" they all begin with; otherwise an end
        // tag, comment or CDATA section would be read as a child element.
        for (;;) {
            Check(FAt < FText.size(), "unclosed element " + Result.Name);
            if (Peek("</")) {
                FAt += 2;
                Check(Name() == Result.Name, "mismatched end of " + Result.Name);
                SkipBlanks();
                Check(Peek(">"), "unended end tag of " + Result.Name);
                ++FAt;
                return Result;
            }
            if (Peek("<!--")) {
                SkipPast("-->");
            } else if (Peek("<![CDATA[")) {
                // The opening mark is 9 characters and the closing one 3. For "<![CDATA[a&b]]>" at
                // offset 0, Start is 9 and FAt ends at 15, which leaves 3 characters, "a&b", taken
                // as they are with no reference resolved.
                const std::size_t Start = FAt + 9;
                SkipPast("]]>");
                Result.Text += FText.substr(Start, FAt - 3 - Start);
            } else if (Peek("<")) {
                Result.Children.push_back(Element());
            } else {
                // Runs of text before, between and after children join into one string, the blanks
                // of indentation included.
                Result.Text += Decoded('<');
            }
        }
    }

    // A view, not a copy: the caller's text must outlive the reader.
    std::string_view FText;
    std::size_t FAt = 0;
};

// Element may be null, which fails like a missing child, so Rect, Size and Point pass on what
// Child found without a test of their own. The whole text must be the number: "-12" is read, " 12"
// and "12px" fail.
int Number(const TElement* Element, std::string_view Key)
{
    const TElement* Child = Element ? Element->Child(Key) : nullptr;
    Assert(Child != nullptr, [&] { return "Layout: no " + std::string(Key); });
    const std::string& Text = Child->Text;
    int Value = 0;
    const auto [Ptr, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    Assert(Error == std::errc() && Ptr == Text.data() + Text.size() && !Text.empty(),
           [&] { return "Layout: " + std::string(Key) + " '" + Text + "' is not a number"; });
    return Value;
}

TRect Rect(const TElement& Property)
{
    const TElement* R = Property.Child("rect");
    return {Number(R, "x"), Number(R, "y"), Number(R, "width"), Number(R, "height")};
}

TSize Size(const TElement& Property)
{
    const TElement* S = Property.Child("size");
    return {Number(S, "width"), Number(S, "height")};
}

TPoint Point(const TElement& Property)
{
    const TElement* P = Property.Child("point");
    return {Number(P, "x"), Number(P, "y")};
}

// Unlike Number, takes a missing child as an empty string.
std::string String(const TElement& Property)
{
    const TElement* S = Property.Child("string");
    return S ? S->Text : std::string();
}

// Properties not named here are ignored, and one that is absent leaves its field as initialised.
// "text" and "LabelCaption" fill the same Caption, so the later of the two in the layout wins.
TControlLayout Control(const TElement& Widget)
{
    TControlLayout Result{Widget.Attribute("class"), Widget.Attribute("name"), {}, {}, {}};
    for (const TElement& Property : Widget.Children) {
        if (Property.Name != "property")
            continue;
        const std::string Key = Property.Attribute("name");
        if (Key == "geometry")
            Result.Bounds = Rect(Property);
        else if (Key == "text" || Key == "LabelCaption")
            Result.Caption = String(Property);
        else if (Key == "OnClick")
            Result.OnClick = String(Property);
    }
    return Result;
}

// The widgets below the form: its scroll box, the client area in it and
// the controls, at whatever depth the layout nests them.
void ReadChildren(const TElement& Parent, TFormLayout& Form)
{
    for (const TElement& Child : Parent.Children) {
        if (Child.Name != "widget") {
            // Layouts and their items only arrange widgets, so they are walked through; other
            // elements, such as properties, are passed over.
            if (Child.Name == "layout" || Child.Name == "item")
                ReadChildren(Child, Form);
            continue;
        }
        const std::string Class = Child.Attribute("class");
        // A control ends the descent: widgets nested inside it are not read.
        if (Class.starts_with("vcl::")) {
            Form.Controls.push_back(Control(Child));
            continue;
        }
        // Only the first scroll area gives its name, and the client is the first widget directly
        // below a scroll area. One wrapped in a layout does not count, since Parent is then the
        // layout.
        if (Class == "QScrollArea" && Form.ScrollBoxName.empty()) {
            Form.ScrollBoxName = Child.Attribute("name");
        } else if (Parent.Attribute("class") == "QScrollArea" && Form.ClientName.empty()) {
            Form.ClientName = Child.Attribute("name");
            for (const TElement& Property : Child.Children)
                if (Property.Name == "property" && Property.Attribute("name") == "geometry") {
                    const TRect Bounds = Rect(Property);
                    Form.ClientSize = {Bounds.Width, Bounds.Height};
                }
        }
        ReadChildren(Child, Form);
    }
}

} // namespace

TFormLayout ReadLayout(std::string_view Text)
{
    // The tree holds copies of the text's parts, so the reader can go at once; Root must stay,
    // because the pointers below lead into it.
    const TElement Root = TXmlReader(Text).Document();
    Assert(Root.Name == "ui", [&] { return "Layout: root element " + Root.Name + ", not ui"; });
    const TElement* Form = Root.Child("widget");
    Assert(Form != nullptr, "Layout: no form");
    TFormLayout Result;
    Result.Name = Form->Attribute("name");
    for (const TElement& Property : Form->Children) {
        if (Property.Name != "property")
            continue;
        const std::string Key = Property.Attribute("name");
        if (Key == "geometry") {
            const TRect Bounds = Rect(Property);
            Result.Size = {Bounds.Width, Bounds.Height};
        } else if (Key == "windowTitle") {
            Result.Caption = String(Property);
        } else if (Key == "windowIcon") {
            const TElement* Set = Property.Child("iconset");
            const TElement* Normal = Set ? Set->Child("normaloff") : nullptr;
            // The "normaloff" path comes first, then the icon set's own text, then nothing.
            Result.Icon = Normal ? Normal->Text : Set ? Set->Text : std::string();
        } else if (Key == "font") {
            // The property named "font" holds an element also called "font". Family and point size
            // are each optional, and a missing one leaves the layout's default.
            const TElement* Font = Property.Child("font");
            if (Font && Font->Child("family"))
                Result.FontFamily = Font->Child("family")->Text;
            if (Font && Font->Child("pointsize"))
                Result.FontPointSize = Number(Font, "pointsize");
        } else if (Key == "DesignPosition") {
            Result.DesignPosition = Point(Property);
        } else if (Key == "DesignOuterSize") {
            Result.DesignOuterSize = Size(Property);
        }
    }
    ReadChildren(*Form, Result);
    // Has to follow ReadChildren, which sets ClientName. Where no client was found the form itself
    // is the client area, so its size is taken.
    if (Result.ClientName.empty())
        Result.ClientSize = Result.Size;
    // The names keep the order they are listed in; whether controls of those names exist is not
    // checked here.
    if (const TElement* Stops = Root.Child("tabstops"))
        for (const TElement& Stop : Stops->Children)
            if (Stop.Name == "tabstop")
                Result.TabOrder.push_back(Stop.Text);
    return Result;
}

} // namespace vcl
