// The face's application on Qt Widgets: opening the platform, the event
// loop and the error box.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <vcl/Forms.h>

#include "Native.h"
#include "Widgets.h"

namespace vcl {

struct TApplication::TNative {
    std::unique_ptr<QApplication> Toolkit;
};

namespace {

// A form that is a window is a frame to assistive technology, not a filler.
QAccessibleInterface* FormAccessible(const QString& ClassName, QObject* Object)
{
    auto* Widget = qobject_cast<QWidget*>(Object);
    if (ClassName != QLatin1String("vcl::qt::TFormWidget") || !Widget)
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
// every so many characters. Not after every character: each one makes
// laying out the box dearer.
constexpr qsizetype LongestUnbrokenRun = 40;
constexpr qsizetype BreakEvery = 16;
const QChar BreakOpportunity(0x200B);

} // namespace

QApplication* qt::Toolkit(const TApplication& Application)
{
    return Application.Native().Toolkit.get();
}

QString qt::ShownInBox(std::string_view Message)
{
    const std::string Text = BoxMessage(Message);
    const QString Kept = QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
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
    : FNative(std::make_unique<TNative>(TPlatformStart::Open(Argc, Argv))), FTitle(ProgramTitle(ProgramFileName()))
{
    Running() = this;
    QAccessible::installFactory(FormAccessible);
    // The program's own icon, where its build compiled one in, for every
    // window that names none of its own.
    if (const QIcon Icon = qt::ReadIcon(QStringLiteral(":/ProgramIcon.png")); !Icon.isNull())
        QApplication::setWindowIcon(Icon);
}

TApplication::~TApplication()
{
    QAccessible::removeFactory(FormAccessible);
    // Forms go before the toolkit they live in.
    FForms.clear();
    Running() = nullptr;
}

void TApplication::Initialize()
{
    // No display name: Qt would append it to every window title that differs.
    QApplication::setApplicationName(QString::fromStdString(FTitle));
}

void TApplication::Run()
{
    if (TForm* Main = MainForm()) {
        Main->Show();
        QApplication::exec();
    }
}

QPointer<QWidget>& qt::THandlingForm::Current()
{
    static QPointer<QWidget> Form;
    return Form;
}

void qt::PrepareBox(QMessageBox& Box, const QString& IconName)
{
    // The icon is a picture to a screen reader: it gets a name to say.
    if (auto* Icon = Box.findChild<QLabel*>("qt_msgboxex_icon_label"))
        Icon->setAccessibleName(IconName);
    // Where the desktop puts an icon on a box's buttons, each box's button
    // gets an icon of its own, whose pixmap the toolkit's cache keeps after
    // the box is gone: some two kilobytes a box. The boxes of the desktop
    // this system keeps to have none.
    for (QAbstractButton* Button : Box.buttons())
        Button->setIcon(QIcon());
}

namespace {

// The box's owner, which it is centred on: the form whose handler raised,
// else the active window.
QWidget* BoxOwner()
{
    if (QWidget* Form = qt::THandlingForm::Current(); Form && Form->isVisible())
        return Form;
    return QApplication::activeWindow();
}

} // namespace

void TApplication::ShowException(const std::exception& Error)
{
    const QString Caption = QString::fromStdString(FTitle);
    // Lives as long as Error, which outlasts the box.
    const std::string_view Message = ExceptionMessage(Error);

    QPointer<QWidget> Focused = QApplication::focusWidget();
    QWidget* const Owner = BoxOwner();
    QMessageBox Box(QMessageBox::Critical, Caption, qt::ShownInBox(Message), QMessageBox::Ok, Owner);
    Box.setObjectName("ExceptionBox");
    Box.setTextFormat(Qt::PlainText);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    qt::PrepareBox(Box, QStringLiteral("Error"));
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

namespace qt {

QIcon ReadIcon(const QString& Path)
{
    QImageReader Reader(Path, QFileInfo(Path).suffix().toLower().toLatin1());
    Reader.setAutoDetectImageFormat(false);
    const QImage Image = Reader.read();
    return Image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Image));
}

} // namespace qt

} // namespace vcl
