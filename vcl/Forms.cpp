// What the application and the form do whatever the backend: the texts an
// error box shows, the policy for exceptions without an application, and
// a form's controls made from its layout and bound to its handlers.
#include "Forms.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "ExtCtrls.h"
#include "Guard.h"
#include "StdCtrls.h"

namespace vcl {

TForm*& THandlingForm::Current()
{
    static TForm* Form = nullptr;
    return Form;
}

namespace {
// What a shortened message keeps of each end: enough to tell what it is,
// little enough that its box costs what any box of a few lines does.
constexpr std::size_t ShortenedEnd = 60;
} // namespace

std::string_view ExceptionMessage(const std::exception& Error)
{
    const auto* Own = dynamic_cast<const Exception*>(&Error);
    return Own ? std::string_view(Own->Message()) : std::string_view(Error.what());
}

std::string ProgramTitle(std::string_view FileName)
{
    std::string Title(FileName.substr(0, FileName.find('.')));
    for (std::size_t I = 1; I < Title.size(); ++I)
        Title[I] = static_cast<char>(std::tolower(static_cast<unsigned char>(Title[I])));
    return Title;
}

std::string ExceptionDisplayText(std::string_view Message)
{
    std::string Text(Message);
    if (!Text.empty() && static_cast<unsigned char>(Text.back()) > '.')
        Text += '.';
    return Text;
}

std::string BoxMessage(std::string_view Message)
{
    if (Message.size() <= MaxShownLength)
        return ExceptionDisplayText(Message);
    // Cuts fall between characters, never inside one.
    const auto Continues = [&](std::size_t At) { return (static_cast<unsigned char>(Message[At]) & 0xC0) == 0x80; };
    std::size_t Head = ShortenedEnd;
    while (Head > 0 && Continues(Head))
        --Head;
    std::size_t Tail = Message.size() - ShortenedEnd;
    while (Tail < Message.size() && Continues(Tail))
        ++Tail;
    // The full stop rule looks at the last character only.
    return std::string(Message.substr(0, Head)) + " \u2026 " + ExceptionDisplayText(Message.substr(Tail));
}

std::string CutNotice(std::string_view FieldCaption)
{
    return "The " + std::string(FieldCaption) + " field holds at most " + std::to_string(MaxEditLength) +
           " characters: the text beyond them was left out.";
}

TApplication*& TApplication::Running()
{
    static TApplication* Current = nullptr;
    return Current;
}

TApplication& Application()
{
    Assert(TApplication::Running() != nullptr, "No application object");
    return *TApplication::Running();
}

void TApplication::CannotCreate(const std::exception& Error)
{
    std::fprintf(stderr, "%s: %s\n", ProgramFileName().c_str(), ExceptionDisplayText(ExceptionMessage(Error)).c_str());
    std::fflush(stderr);
    try {
        ShowException(Error);
    } catch (...) {
        // No box can be shown: standard error has said it.
    }
    std::exit(1);
}

void TApplication::HandleException(const std::exception& Error)
{
    if (TApplication* Current = Running()) {
        Current->ShowException(Error);
        return;
    }
    const std::string Line =
        ProgramTitle(ProgramFileName()) + ": " + ExceptionDisplayText(ExceptionMessage(Error)) + "\n";
    std::fputs(Line.c_str(), stderr);
    std::fflush(stderr);
}

void HandleException(const std::exception& Error)
{
    TApplication::HandleException(Error);
}

void TApplication::AddForm(std::unique_ptr<TForm> Form)
{
    FForms.push_back(std::move(Form));
}

TForm::TForm(std::string_view Layout) : TForm(ReadLayout(Layout)) {}

TControl* TForm::FindControlNamed(std::string_view Name) const
{
    for (const auto& Control : FControls)
        if (Control->Name() == Name)
            return Control.get();
    return nullptr;
}

void TForm::CreateControls()
{
    for (const TControlLayout& Control : FLayout.Controls) {
        Assert(FindControlNamed(Control.Name) == nullptr,
               [&] { return "Two controls named " + Control.Name + " in " + Name(); });
        if (Control.Class == "vcl::TButton")
            FControls.push_back(std::make_unique<TButton>(*this, Control));
        else if (Control.Class == "vcl::TLabeledEdit")
            FControls.push_back(std::make_unique<TLabeledEdit>(*this, Control));
        else
            Assert(false, [&] { return "No control class " + Control.Class + " for " + Control.Name; });
    }
}

void TForm::BindHandlers(const std::vector<std::pair<std::string_view, TNotifyEvent>>& Handlers)
{
    for (const TControlLayout& Control : FLayout.Controls) {
        if (Control.OnClick.empty())
            continue;
        const TNotifyEvent* Handler = nullptr;
        for (const auto& [Name, Event] : Handlers)
            if (Name == Control.OnClick)
                Handler = &Event;
        Assert(Handler != nullptr, [&] { return "No handler " + Control.OnClick + " for " + Control.Name; });
        auto* Button = FindControl<TButton>(Control.Name);
        Button->OnClick = *Handler;
    }
}

} // namespace vcl
