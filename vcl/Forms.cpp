#include "Forms.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QShortcut>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "StdCtrls.h"
#include "SysUtils.h"

namespace vcl {

namespace {
TApplication* TheApplication = nullptr;

// A form that is a window is a frame to assistive technology, not a filler.
QAccessibleInterface* FormAccessible(const QString& ClassName, QObject* Object)
{
    auto* Widget = qobject_cast<QWidget*>(Object);
    if (ClassName != QLatin1String("vcl::TForm") || !Widget)
        return nullptr;
    return new QAccessibleWidget(Widget, Widget->isWindow() ? QAccessible::Window : QAccessible::Client);
}

bool PlatformChosen(int Argc, char** Argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int I = 1; I < Argc; ++I)
        if (std::strcmp(Argv[I], "-platform") == 0 || std::strcmp(Argv[I], "--platform") == 0)
            return true;
    return false;
}

// While Qt opens its platform, its messages are held back: if it cannot
// open any, it would abort with advice to reinstall; the user gets one
// line naming what is missing instead. Otherwise they are passed on.
struct TPlatformStart {
    static inline std::vector<std::pair<QtMsgType, QString>> Held;

    static void Handle(QtMsgType Type, const QMessageLogContext&, const QString& Message)
    {
        if (Type != QtFatalMsg) {
            Held.emplace_back(Type, Message);
            return;
        }
        const std::string Program = ProgramFileName();
        std::fprintf(stderr,
                     "%s: no display could be opened; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a "
                     "running display\n",
                     Program.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }

    static std::unique_ptr<QApplication> Open(int& Argc, char** Argv)
    {
        if (PlatformChosen(Argc, Argv))
            return std::make_unique<QApplication>(Argc, Argv);
        const QtMessageHandler Previous = qInstallMessageHandler(Handle);
        auto Opened = std::make_unique<QApplication>(Argc, Argv);
        qInstallMessageHandler(Previous);
        const QMessageLogContext Context;
        for (const auto& [Type, Message] : Held)
            qt_message_output(Type, Context, Message);
        Held.clear();
        return Opened;
    }
};

// A run without blanks longer than a long word gets a break opportunity
// every so many characters, so that a long number wraps instead of running
// out of the box. Not after every character: each one makes laying out the
// box dearer.
constexpr qsizetype LongestUnbrokenRun = 40;
constexpr qsizetype BreakEvery = 16;
const QChar BreakOpportunity(0x200B);

// What a shortened message keeps of each end: enough to tell what it is,
// little enough that its box costs what any box of a few lines does.
constexpr std::size_t ShortenedEnd = 60;
} // namespace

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

QString ShownInBox(std::string_view Message)
{
    QString Kept;
    if (Message.size() <= MaxShownLength) {
        Kept = QString::fromStdString(ExceptionDisplayText(Message));
    } else {
        // Only the two ends are converted, so a huge message costs no more
        // than a short one. Cuts fall between characters, never inside one.
        const auto Continues = [&](std::size_t At) {
            return (static_cast<unsigned char>(Message[At]) & 0xC0) == 0x80;
        };
        std::size_t Head = ShortenedEnd;
        while (Head > 0 && Continues(Head))
            --Head;
        std::size_t Tail = Message.size() - ShortenedEnd;
        while (Tail < Message.size() && Continues(Tail))
            ++Tail;
        // The full stop rule looks at the last character only.
        Kept = QString::fromUtf8(Message.data(), static_cast<qsizetype>(Head)) + QStringLiteral(" \u2026 ") +
               QString::fromStdString(ExceptionDisplayText(Message.substr(Tail)));
    }
    QString Shown;
    Shown.reserve(Kept.size() + Kept.size() / BreakEvery);
    qsizetype Run = 0;
    for (const QChar C : Kept) {
        Run = C.isSpace() ? 0 : Run + 1;
        if (Run > LongestUnbrokenRun && !C.isLowSurrogate()) {
            Shown += BreakOpportunity;
            Run = LongestUnbrokenRun - BreakEvery + 1;
        }
        Shown += C;
    }
    return Shown;
}

TApplication::TApplication(int& Argc, char** Argv)
    : FQApplication(TPlatformStart::Open(Argc, Argv)), FTitle(ProgramTitle(ProgramFileName()))
{
    TheApplication = this;
    QAccessible::installFactory(FormAccessible);
    // The program's own icon, where its build compiled one in, for every
    // window that names none of its own.
    if (const QString Icon = QStringLiteral(":/ProgramIcon.png"); QFile::exists(Icon))
        QApplication::setWindowIcon(QIcon(Icon));
}

TApplication::~TApplication()
{
    QAccessible::removeFactory(FormAccessible);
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

void TApplication::ShowException(const std::exception& Error)
{
    const QString Caption = QString::fromStdString(FTitle);
    const auto* Own = dynamic_cast<const Exception*>(&Error);
    // Lives as long as Error, which outlasts the box.
    const std::string_view Message = Own ? std::string_view(Own->Message()) : std::string_view(Error.what());

    QPointer<QWidget> Focused = QApplication::focusWidget();
    QMessageBox Box(QMessageBox::Critical, Caption, ShownInBox(Message), QMessageBox::Ok, QApplication::activeWindow());
    Box.setObjectName("ExceptionBox");
    Box.setTextFormat(Qt::PlainText);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ctrl+C copies caption and the whole text, as desktop error boxes do.
    auto* Copy = new QShortcut(QKeySequence::Copy, &Box);
    QObject::connect(Copy, &QShortcut::activated, &Box, [Caption, Message] {
        const QString Text = QString::fromStdString(ExceptionDisplayText(Message));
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

void TForm::Loaded()
{
    ApplyDesign();
    BindHandlers();
}

void TForm::ApplyDesign()
{
    // The design font where the machine has it, else the nearest sans serif.
    QFont Font = font();
    Font.setStyleHint(QFont::SansSerif);
    setFont(Font);
    setBackgroundRole(QPalette::Button);

    const QVariant Outer = property("DesignOuterSize");
    if (Outer.isValid()) {
        FOuterSize = Outer.toSize();
        resize(FOuterSize);
    }
    // A window's place is its frame's, in Qt as in the design.
    const QVariant Position = property("DesignPosition");
    if (Position.isValid())
        move(Position.toPoint());
}

void TForm::BindHandlers()
{
    const QMetaObject* Meta = metaObject();
    for (TButton* Button : findChildren<TButton*>()) {
        const QByteArray Name = Button->property("OnClick").toString().toUtf8();
        if (Name.isEmpty())
            continue;
        QMetaMethod Handler;
        for (int I = Meta->methodOffset(); I < Meta->methodCount(); ++I) {
            const QMetaMethod Method = Meta->method(I);
            if (Method.name() == Name && Method.parameterCount() == 1)
                Handler = Method;
        }
        Assert(Handler.isValid(), [&] {
            return "No handler " + Name.toStdString() + " for " + Button->objectName().toStdString();
        });
        Button->OnClick = [this, Handler](TObject* Sender) {
            Handler.invoke(this, Qt::DirectConnection, Q_ARG(vcl::TObject*, Sender));
        };
    }
}

// Qt sizes a window by its client area, and the window manager adds a
// frame only after the window is mapped. So the client area starts at the
// whole design size, and shrinks by the frame once, when the frame is
// first known. With no window manager the client area is the outer size.
void TForm::FitOuterSizeOnce()
{
    if (FFitted || !FOuterSize.isValid())
        return;
    if (size() != FOuterSize || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // The user (or the window manager) sized it first: theirs to keep.
        FFitted = true;
        return;
    }
    const QSize Frame = frameGeometry().size() - geometry().size();
    if (Frame.isNull())
        return;
    FFitted = true;
    resize(FOuterSize - Frame);
}

bool TForm::event(QEvent* Event)
{
    const bool Handled = QWidget::event(Event);
    switch (Event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::WindowActivate:
        FitOuterSizeOnce();
        break;
    default:
        break;
    }
    return Handled;
}

} // namespace vcl
