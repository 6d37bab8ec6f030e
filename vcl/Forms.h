// The application object and the form base: what a windowed program of
// this system needs from the platform, on Qt Widgets.
#pragma once

#include <QWidget>

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "StdCtrls.h"
#include "SysUtils.h"

class QApplication;

namespace vcl {

// The program title: the file name cut before its first full stop, every
// character after the first in lower case ("RADIXMILL.EXE" -> "Radixmill").
std::string ProgramTitle(std::string_view FileName);

// An error box's text: the message, with "." appended when its last
// character's code is above that of the full stop.
std::string ExceptionDisplayText(std::string_view Message);

class TApplication {
public:
    TApplication(int& Argc, char** Argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();

    // Creates a form; the first one created is the main form. The
    // application owns it until it ends.
    template <class TFormClass>
    void CreateForm(TFormClass*& Reference)
    {
        auto Form = std::make_unique<TFormClass>();
        Reference = Form.get();
        AddForm(std::move(Form));
    }

    // Shows the main form and processes events until it is closed.
    void Run();

    QWidget* MainForm() const { return FForms.empty() ? nullptr : FForms.front().get(); }

    // The default exception display: a modal error box over the active
    // window; the control that had the focus gets it back afterwards.
    void ShowException(const std::exception& Error);

    // Runs Handler and shows whatever it raises once it has been left, so
    // that no exception unwinds through the toolkit.
    template <class F>
    void Guard(F&& Handler)
    {
        std::exception_ptr Raised;
        try {
            Handler();
        } catch (...) {
            Raised = std::current_exception();
        }
        if (Raised)
            HandleException(Raised);
    }

private:
    void AddForm(std::unique_ptr<QWidget> Form);
    void HandleException(std::exception_ptr Raised);

    std::unique_ptr<QApplication> FQApplication;
    std::string FTitle;
    std::vector<std::unique_ptr<QWidget>> FForms;
};

// The one application object; set while a TApplication exists.
TApplication& Application();

// A click handler of a form, known by the name its stored layout gives.
template <class TFormClass>
struct TEventHandler {
    const char* Name;
    void (TFormClass::*Handler)(TObject* Sender);
};

// A window built from a stored layout. The layout gives its place
// (property DesignPosition), its outer size frame included
// (DesignOuterSize) and each button's handler by name (OnClick).
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* Parent = nullptr);

protected:
    // Call once the stored layout is set up: places the window and binds
    // every button to the handler its layout names.
    template <class TFormClass, std::size_t N>
    void Loaded(TFormClass* Self, const TEventHandler<TFormClass> (&Handlers)[N])
    {
        ApplyDesign();
        for (TButton* Button : findChildren<TButton*>()) {
            const std::string Name = Button->property("OnClick").toString().toStdString();
            if (Name.empty())
                continue;
            bool Bound = false;
            for (const auto& Entry : Handlers)
                if (Name == Entry.Name) {
                    Button->OnClick = [Self, Handler = Entry.Handler](TObject* Sender) { (Self->*Handler)(Sender); };
                    Bound = true;
                }
            Assert(Bound, [&] { return "No handler " + Name + " for " + Button->objectName().toStdString(); });
        }
    }

    bool event(QEvent* Event) override;

private:
    void ApplyDesign();
    void FitOuterSize();

    QSize FOuterSize;
    bool FShown = false;
};

} // namespace vcl
