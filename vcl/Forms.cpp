#include "Forms.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>

#include <cctype>

#include "SysUtils.h"

namespace vcl {

namespace {
TApplication* TheApplication = nullptr;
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

TApplication::TApplication(int& Argc, char** Argv)
    : FQApplication(std::make_unique<QApplication>(Argc, Argv)), FTitle(ProgramTitle(ProgramFileName()))
{
    TheApplication = this;
}

TApplication::~TApplication()
{
    // Forms go before the toolkit they live in.
    FForms.clear();
    TheApplication = nullptr;
}

TApplication& Application()
{
    return *TheApplication;
}

void TApplication::Initialize()
{
    // No display name: Qt would append it to every window title that differs.
    QApplication::setApplicationName(QString::fromStdString(FTitle));
}

void TApplication::AddForm(std::unique_ptr<QWidget> Form)
{
    FForms.push_back(std::move(Form));
}

void TApplication::Run()
{
    if (QWidget* Main = MainForm()) {
        Main->show();
        QApplication::exec();
    }
}

void TApplication::HandleException(std::exception_ptr Raised)
{
    try {
        std::rethrow_exception(Raised);
    } catch (const std::exception& Error) {
        ShowException(Error);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const std::exception& Error)
{
    const QString Caption = QString::fromStdString(FTitle);
    const auto* Own = dynamic_cast<const Exception*>(&Error);
    const QString Text = QString::fromStdString(ExceptionDisplayText(Own ? Own->Message() : Error.what()));

    QPointer<QWidget> Focused = QApplication::focusWidget();
    QMessageBox Box(QMessageBox::Critical, Caption, Text, QMessageBox::Ok, QApplication::activeWindow());
    Box.setObjectName("ExceptionBox");
    Box.setWindowModality(Qt::ApplicationModal);
    Box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ctrl+C copies caption and text, as desktop error boxes do.
    auto* Copy = new QShortcut(QKeySequence::Copy, &Box);
    QObject::connect(Copy, &QShortcut::activated, &Box, [Caption, Text] {
        const QString Rule = "---------------------------\n";
        QGuiApplication::clipboard()->setText(Rule + Caption + "\n" + Rule + Text + "\n" + Rule + "OK\n" + Rule);
    });
    Box.exec();
    if (Focused) {
        Focused->activateWindow();
        Focused->setFocus(Qt::OtherFocusReason);
    }
}

TForm::TForm(QWidget* Parent) : QWidget(Parent) {}

void TForm::ApplyDesign()
{
    // The design font where the machine has it, else the nearest sans serif.
    QFont Font = font();
    Font.setStyleHint(QFont::SansSerif);
    setFont(Font);
    setBackgroundRole(QPalette::Button);

    const QVariant Position = property("DesignPosition");
    if (Position.isValid())
        move(Position.toPoint());
    const QVariant Outer = property("DesignOuterSize");
    if (Outer.isValid()) {
        FOuterSize = Outer.toSize();
        resize(FOuterSize);
    }
}

// Qt sizes a window by its client area, and the window manager adds a
// frame only after the window is mapped. So the client area starts at the
// whole design size, and shrinks by the frame once the frame is known;
// with no frame (no window manager) the client area is the outer size.
void TForm::FitOuterSize()
{
    if (!FOuterSize.isValid())
        return;
    const QSize Frame = frameGeometry().size() - geometry().size();
    resize(FOuterSize - Frame);
}

bool TForm::event(QEvent* Event)
{
    const bool Handled = QWidget::event(Event);
    if (Event->type() == QEvent::Show && !FShown) {
        FShown = true;
        // The first control in tab order has the focus once the window opens.
        QWidget* First = nextInFocusChain();
        while (First && First != this && !(First->focusPolicy() & Qt::TabFocus))
            First = First->nextInFocusChain();
        if (First && First != this)
            First->setFocus(Qt::TabFocusReason);
    }
    if (Event->type() == QEvent::Show || Event->type() == QEvent::WindowActivate)
        FitOuterSize();
    return Handled;
}

} // namespace vcl
