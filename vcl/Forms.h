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

#include "SysUtils.h"

class QApplication;

namespace vcl {

// The program title: the file name cut before its first full stop, every
// character after the first in lower case ("RADIXMILL.EXE" -> "Radixmill").
std::string ProgramTitle(std::string_view FileName);

// An error box's text: the message, with "." appended when its last
// character's code is above that of the full stop.
std::string ExceptionDisplayText(std::string_view Message);

// What an error box shows of a message (UTF-8): its display text, whole up
// to MaxShownLength bytes; a longer one as its start and end with an
// ellipsis between. Runs without blanks get break opportunities to wrap.
inline constexpr std::size_t MaxShownLength = 1000;
QString ShownInBox(std::string_view Message);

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

    // Runs Handler and shows whatever it raises. The box is shown in the
    // catch block, when the handler's frames are already left, so no
    // exception unwinds through the toolkit.
    template <class F>
    void Guard(F&& Handler)
    {
        try {
            Handler();
        } catch (const std::exception& Error) {
            ShowException(Error);
        } catch (...) {
            ShowException(Exception("Unknown exception"));
        }
    }

private:
    void AddForm(std::unique_ptr<QWidget> Form);

    std::unique_ptr<QApplication> FQApplication;
    std::string FTitle;
    std::vector<std::unique_ptr<QWidget>> FForms;
};

// The one application object; set while a TApplication exists.
TApplication& Application();

// A window built from a stored layout. The layout gives its place
// (property DesignPosition), its outer size frame included
// (DesignOuterSize) and each button's handler by name (OnClick).
class TForm : public QWidget {
    Q_OBJECT

public:
    explicit TForm(QWidget* Parent = nullptr);

protected:
    // Call once the stored layout is set up: places the window and binds
    // every button to the handler its layout names. A handler is an
    // invokable method of the form taking the sender; an unknown name
    // fails the assertion check.
    void Loaded();

    bool event(QEvent* Event) override;

private:
    void ApplyDesign();
    void BindHandlers();
    void FitOuterSizeOnce();

    QSize FOuterSize;
    // The outer size is the size the window opens with; once fitted (or
    // once the user sized the window) it is never applied again.
    bool FFitted = false;
};

} // namespace vcl
