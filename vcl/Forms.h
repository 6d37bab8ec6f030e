// The application object and the form base: what a windowed program of
// this system needs from the platform, whichever backend draws it.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Controls.h"
#include "Layout.h"
#include "SysUtils.h"

namespace vcl {

class TForm;

// The message an exception carries: the system's own exceptions' message,
// else what().
std::string_view ExceptionMessage(const std::exception& Error);

// The program title: the file name cut before its first full stop, every
// character after the first in lower case ("RADIXMILL.EXE" -> "Radixmill").
std::string ProgramTitle(std::string_view FileName);

// An error box's text: the message, with "." appended when its last
// character's code is above that of the full stop.
std::string ExceptionDisplayText(std::string_view Message);

// What an error box shows of a message (UTF-8): its display text, whole up
// to MaxShownLength bytes; a longer one as its start and end with an
// ellipsis between, cut between characters.
inline constexpr std::size_t MaxShownLength = 1000;
std::string BoxMessage(std::string_view Message);

// The form whose handler runs, while it runs: what the handler raises is
// shown in a box owned by that form, whether it is active or not (a click
// through the accessibility interface, or without the focus on Wayland).
class THandlingForm {
public:
    explicit THandlingForm(TForm* Form) : FOuter(Current()) { Current() = Form; }
    ~THandlingForm() { Current() = FOuter; }
    THandlingForm(const THandlingForm&) = delete;
    THandlingForm& operator=(const THandlingForm&) = delete;
    static TForm*& Current();

private:
    TForm* FOuter;
};

class TApplication {
public:
    struct TNative;

    TApplication(int& Argc, char** Argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();

    // Creates a form; the first one created is the main form. The
    // application owns it until it ends. A form that cannot be made ends
    // the program (CannotCreate).
    template <class TFormClass>
    void CreateForm(TFormClass*& Reference)
    {
        try {
            auto Form = std::make_unique<TFormClass>();
            Reference = Form.get();
            AddForm(std::move(Form));
        } catch (const std::exception& Error) {
            CannotCreate(Error);
        }
    }

    // A form that could not be made: said on standard error, and in a box
    // where the toolkit can still show one; the program ends with status 1.
    [[noreturn]] void CannotCreate(const std::exception& Error);

    // Shows the main form and processes events until it is closed.
    void Run();

    TForm* MainForm() const { return FForms.empty() ? nullptr : FForms.front().get(); }
    const std::string& Title() const { return FTitle; }
    TNative& Native() const { return *FNative; }

    // The default exception display: a modal error box over the active
    // window; the control that had the focus gets it back afterwards.
    void ShowException(const std::exception& Error);

    // The running application's exception display. With no application
    // there is no window to show a box over: the message goes to standard
    // error as one line, as a program without windows reports it.
    static void HandleException(const std::exception& Error);

private:
    friend TApplication& Application();
    // The one running application, or null.
    static TApplication*& Running();
    void AddForm(std::unique_ptr<TForm> Form);

    std::unique_ptr<TNative> FNative;
    std::string FTitle;
    std::vector<std::unique_ptr<TForm>> FForms;
};

// The one application object; fails the assertion check while there is none.
TApplication& Application();

// A handler a form publishes for its stored layout to name.
template <class TFormClass>
struct THandler {
    const char* Name;
    void (TFormClass::*Method)(TObject* Sender);
};

// The handler's name is taken from the method itself, so the two cannot drift.
#define VCL_PUBLISH(Form, Method) ::vcl::THandler<Form>{#Method, &Form::Method}

// A window built from a stored layout (see Layout.h): its place, its outer
// size frame included, its controls and each button's handler by name.
class TForm : public TControl {
public:
    explicit TForm(std::string_view Layout);
    ~TForm() override;

    void Show();

    // The control the layout names; fails the assertion check when there
    // is none of that name and class.
    template <class TControlClass>
    TControlClass* FindControl(std::string_view Name) const
    {
        auto* Found = dynamic_cast<TControlClass*>(FindControlNamed(Name));
        Assert(Found != nullptr, [&] { return "No control " + std::string(Name) + " of its class in " + this->Name(); });
        return Found;
    }

    const std::vector<std::unique_ptr<TControl>>& Controls() const { return FControls; }
    const TFormLayout& Layout() const { return FLayout; }

protected:
    // Call once the form's fields are set: binds every button to the
    // handler its layout names, out of those the form publishes. An
    // unknown name fails the assertion check.
    template <class TFormClass, std::size_t N>
    void Loaded(const THandler<TFormClass> (&Published)[N])
    {
        std::vector<std::pair<std::string_view, TNotifyEvent>> Handlers;
        for (const auto& [Name, Method] : Published)
            Handlers.emplace_back(Name, [this, Method](TObject* Sender) {
                (static_cast<TFormClass*>(this)->*Method)(Sender);
            });
        BindHandlers(Handlers);
    }

private:
    explicit TForm(TFormLayout Layout);
    TControl* FindControlNamed(std::string_view Name) const;
    void CreateControls();
    void BindHandlers(const std::vector<std::pair<std::string_view, TNotifyEvent>>& Handlers);

    TFormLayout FLayout;
    // Go before the window they are drawn in.
    std::vector<std::unique_ptr<TControl>> FControls;
};

} // namespace vcl
