// The face's application on Qt Widgets: opening the platform, the event
// loop and the error box.
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleOption>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>


#include <vcl/Forms.h>
#include <vcl/posix/Process.h>

#include "Accessibility.h"
#include "Native.h"
#include "Widgets.h"

namespace vcl {

struct TApplication::TNative {
    std::unique_ptr<QApplication> Toolkit;
};

namespace {

// The platform the user forced, the way Qt reads it: the last -platform
// argument, else QT_QPA_PLATFORM. Names is Qt's list ("xcb", "wayland;xcb");
// Setting is how the user put it, and Undo how to take it back.
struct TForcedPlatform {
    QString Names;
    std::string Setting;
    std::string Undo;
};

std::optional<TForcedPlatform> ForcedPlatform(int Argc, char** Argv)
{
    std::optional<TForcedPlatform> Forced;
    for (int I = 1; I + 1 < Argc; ++I)
        if (std::strcmp(Argv[I], "-platform") == 0 || std::strcmp(Argv[I], "--platform") == 0)
            Forced = TForcedPlatform{QString::fromLocal8Bit(Argv[I + 1]), std::string(Argv[I]) + " " + Argv[I + 1],
                                     "leave out " + std::string(Argv[I])};
    if (!Forced && !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString Names = qEnvironmentVariable("QT_QPA_PLATFORM");
        Forced = TForcedPlatform{Names, "QT_QPA_PLATFORM=" + Names.toStdString(), "unset QT_QPA_PLATFORM"};
    }
    return Forced;
}

// The plugins Qt has, from its fatal message: no public call lists them
// before a platform is open. Empty when the message names none.
QStringList AvailablePlatforms(const QString& Fatal)
{
    const QLatin1String Lead("Available platform plugins are: ");
    const qsizetype At = Fatal.indexOf(Lead);
    if (At < 0)
        return {};
    QString List = Fatal.mid(At + Lead.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (List.endsWith(QLatin1Char('.')))
        List.chop(1);
    return List.split(QLatin1String(", "), Qt::SkipEmptyParts);
}

// The one line for a program whose platform could not be opened: what the
// user forced, if anything, what failed and what to set.
std::string NoPlatformLine(const std::string& Program, const std::optional<TForcedPlatform>& Forced,
                           const QString& Fatal)
{
    if (!Forced)
        return Program + ": no display could be opened; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a "
                         "running display";
    const QStringList Available = AvailablePlatforms(Fatal);
    bool Installed = false;
    bool X11 = false;
    bool Wayland = false;
    bool Other = false;
    for (const QString& Named : Forced->Names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString Name = Named.section(QLatin1Char(':'), 0, 0).toLower();
        if (Name.isEmpty() || (!Available.isEmpty() && !Available.contains(Name)))
            continue;
        Installed = true;
        if (Name == QLatin1String("xcb"))
            X11 = true;
        else if (Name.startsWith(QLatin1String("wayland")))
            Wayland = true;
        else
            Other = true;
    }
    const std::string Head = Program + ": " + Forced->Setting;
    if (!Installed)
        return Head + " names no Qt platform plugin that is installed (installed: " +
               Available.join(QLatin1String(", ")).toStdString() + "); " + Forced->Undo;
    if (Other)
        return Head + " forces a platform that could not be started; " + Forced->Undo;
    if (X11 && Wayland)
        return Head + " forces Wayland or X11, but no display could be opened; set WAYLAND_DISPLAY (Wayland) or "
                      "DISPLAY (X11) to a running display, or " +
               Forced->Undo;
    if (X11)
        return Head + " forces X11, but no X display could be opened; set DISPLAY to a running X display, or " +
               Forced->Undo;
    return Head + " forces Wayland, but no Wayland display could be opened; set WAYLAND_DISPLAY to a running "
                  "Wayland display, or " +
           Forced->Undo;
}

// While Qt opens its platform, its messages are held back: if it cannot
// open any, it would abort with advice to reinstall; the user gets one
// line naming what is missing instead. Otherwise they are passed on.
struct TPlatformStart {
    // With its category, which the message pattern may show.
    struct THeld {
        QtMsgType Type;
        QByteArray Category;
        QString Message;
    };
    static inline std::vector<THeld> Held;
    static inline std::optional<TForcedPlatform> Forced;
    static inline posix::THeldStandardError* Written = nullptr;

    static void Handle(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
    {
        if (Type != QtFatalMsg) {
            Held.push_back({Type, QByteArray(Context.category), Message});
            return;
        }
        const std::string Line = NoPlatformLine(ProgramFileName(), Forced, Message) + "\n";
        if (Written) {
            posix::WriteAll(Written->Real(), Line.data(), Line.size());
        } else {
            std::fputs(Line.c_str(), stderr);
            std::fflush(stderr);
        }
        std::_Exit(1);
    }

    static std::unique_ptr<QApplication> Open(int& Argc, char** Argv)
    {
        // Read before Qt takes its arguments out of Argv.
        Forced = ForcedPlatform(Argc, Argv);
        const QtMessageHandler Previous = qInstallMessageHandler(Handle);
        std::unique_ptr<QApplication> Opened;
        {
            posix::THeldStandardError Standard;
            Written = &Standard;
            Opened = std::make_unique<QApplication>(Argc, Argv);
            Written = nullptr;
        }
        qInstallMessageHandler(Previous);
        for (const auto& [Type, Category, Message] : Held) {
            const QMessageLogContext Context(nullptr, 0, nullptr, Category.isEmpty() ? nullptr : Category.constData());
            qt_message_output(Type, Context, Message);
        }
        Held.clear();
        return Opened;
    }
};

// The program's name as it is spelled: its file name cut before the first
// full stop. What the desktop and assistive technology call the program;
// the title, in the program's own casing, is for captions only.
QString ProgramName(const std::string& FileName)
{
    return QString::fromStdString(FileName.substr(0, FileName.find('.')));
}

// The name of the program's desktop entry, without ".desktop", where its
// build compiled one in; empty otherwise.
QString DesktopEntryName()
{
    QFile Entry(QStringLiteral(":/DesktopEntryName"));
    if (!Entry.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(Entry.readAll()).trimmed();
}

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

namespace {

// SIGTERM (logout), SIGHUP (its terminal closed) and SIGINT (Ctrl+C there)
// close the windows as their user's close does, so that a window keeps
// what closing it keeps. Until the toolkit goes; then they end the
// program again.
void CloseOnTermination(QApplication& Toolkit)
{
    const int Signalled = posix::TTerminationSignal::Catch();
    if (Signalled < 0)
        return;
    auto* Notifier = new QSocketNotifier(Signalled, QSocketNotifier::Read, &Toolkit);
    QObject::connect(Notifier, &QSocketNotifier::activated, &Toolkit, [] {
        posix::TTerminationSignal::Take();
        QApplication::closeAllWindows();
    });
    QObject::connect(Notifier, &QObject::destroyed, &posix::TTerminationSignal::Release);
}

} // namespace

TApplication::TApplication(int& Argc, char** Argv)
    : FNative(std::make_unique<TNative>(TPlatformStart::Open(Argc, Argv))), FTitle(ProgramTitle(ProgramFileName()))
{
    Running() = this;
    // A form that is a window is a frame to assistive technology, not a filler.
    qt::SetAccessibleRoles("vcl::qt::TFormWidget", QAccessible::Window, QAccessible::Client);
    // The program's own icon, where its build compiled one in, for every
    // window that names none of its own.
    // A build without one (a test's) reads none: the image reader would
    // complain of the missing file on standard error.
    if (const QString Path = QStringLiteral(":/ProgramIcon.png"); QFile::exists(Path))
        if (const QIcon Icon = qt::ReadIcon(Path); !Icon.isNull())
            QApplication::setWindowIcon(Icon);
    // The Wayland app id, which docks match to the menu entry. Before any
    // window: Qt reads it when a window is first shown.
    if (const QString Entry = DesktopEntryName(); !Entry.isEmpty())
        QGuiApplication::setDesktopFileName(Entry);
    CloseOnTermination(*FNative->Toolkit);
}

TApplication::~TApplication()
{
    // Forms go before the toolkit they live in.
    FForms.clear();
    Running() = nullptr;
}

void TApplication::Initialize()
{
    // The class of every X11 window (WM_CLASS), which a desktop entry's
    // StartupWMClass names, and the application's name to assistive
    // technology. No display name: Qt would append it to every window title
    // that differs.
    QApplication::setApplicationName(ProgramName(ProgramFileName()));
}

void TApplication::Run()
{
    if (TForm* Main = MainForm()) {
        Main->Show();
        QApplication::exec();
    }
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

void qt::CopiesOnCtrlC(QMessageBox& Box, std::function<QString()> Text)
{
    auto* Copy = new QShortcut(QKeySequence::Copy, &Box);
    QObject::connect(Copy, &QShortcut::activated, &Box, [&Box, Text = std::move(Text)] {
        const QString Rule = "---------------------------\n";
        QGuiApplication::clipboard()->setText(Rule + Box.windowTitle() + "\n" + Rule + Text() + "\n" + Rule + "OK\n" +
                                              Rule);
    });
}

namespace {

// The box's owner, which it is centred on: the form whose handler raised,
// else the active window.
QWidget* BoxOwner()
{
    if (const TForm* Handling = THandlingForm::Current())
        if (QWidget* Form = qt::Widget(*Handling); Form && Form->isVisible())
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
    // The whole text, where the box shows a long one shortened.
    qt::CopiesOnCtrlC(Box, [Message] { return QString::fromStdString(ExceptionDisplayText(Message)); });
    qt::ReadsAs(Box, QString::fromStdString(ExceptionDisplayText(Message)));
    Box.exec();
    if (Focused) {
        Focused->activateWindow();
        Focused->setFocus(Qt::OtherFocusReason);
    }
}

namespace qt {

namespace {

// The image file's pixmap, decoded once for every icon that has the same
// file: the program's icon and its main window's are one image under two
// names, and X11 is sent both.
QPixmap Decoded(const QString& Path, const QByteArray& Format)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    QByteArray Bytes = File.readAll();
    const QString Key = QStringLiteral("vcl-icon-%1-%2").arg(qHash(Bytes)).arg(Bytes.size());
    QPixmap Pixmap;
    if (QPixmapCache::find(Key, &Pixmap))
        return Pixmap;
    QBuffer Buffer(&Bytes);
    QImageReader Reader(&Buffer, Format);
    Reader.setAutoDetectImageFormat(false);
    Pixmap = QPixmap::fromImage(Reader.read());
    if (!Pixmap.isNull())
        QPixmapCache::insert(Key, Pixmap);
    return Pixmap;
}

// An icon whose images are read when first drawn: a window carries every
// size, and most platforms draw one or none of them (X11 sends them all).
class TLazyIconEngine final : public QIconEngine {
public:
    void Add(const QString& Path, const QByteArray& Format)
    {
        QImageReader Reader(Path, Format);
        Reader.setAutoDetectImageFormat(false);
        // Its header only.
        if (const QSize Size = Reader.size(); Size.isValid())
            FImages.push_back({Path, Format, Size, {}});
    }

    bool isNull() override { return FImages.empty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> Sizes;
        for (const TImage& Image : FImages)
            Sizes << Image.Size;
        return Sizes;
    }

    QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override
    {
        const TImage* Image = Best(Size);
        if (!Image)
            return {};
        return Image->Size.width() > Size.width() || Image->Size.height() > Size.height()
                   ? Image->Size.scaled(Size, Qt::KeepAspectRatio)
                   : Image->Size;
    }

    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State) override
    {
        TImage* Image = Best(Size);
        if (!Image)
            return {};
        if (Image->Pixmap.isNull())
            Image->Pixmap = Decoded(Image->Path, Image->Format);
        QPixmap Drawn = Image->Pixmap;
        if (!Drawn.isNull() && (Drawn.width() > Size.width() || Drawn.height() > Size.height()))
            Drawn = Drawn.scaled(Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (Mode == QIcon::Normal || Drawn.isNull() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return Drawn;
        QStyleOption Option;
        Option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(Mode, Drawn, &Option);
    }

    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override
    {
        Painter->drawPixmap(Rect, pixmap(Rect.size() * Painter->device()->devicePixelRatio(), Mode, State));
    }

    QIconEngine* clone() const override { return new TLazyIconEngine(*this); }

private:
    struct TImage {
        QString Path;
        QByteArray Format;
        QSize Size;
        QPixmap Pixmap;
    };

    // The smallest image that covers Size, else the largest.
    TImage* Best(const QSize& Size)
    {
        const auto Covers = [&](const TImage& Image) {
            return Image.Size.width() >= Size.width() && Image.Size.height() >= Size.height();
        };
        const auto Area = [](const TImage& Image) { return qint64(Image.Size.width()) * Image.Size.height(); };
        TImage* Found = nullptr;
        for (TImage& Image : FImages) {
            if (!Found || (Covers(Image) != Covers(*Found) ? Covers(Image)
                           : Covers(Image)                 ? Area(Image) < Area(*Found)
                                                           : Area(Image) > Area(*Found)))
                Found = &Image;
        }
        return Found;
    }

    std::vector<TImage> FImages;
};

} // namespace

QIcon ReadIcon(const QString& Path)
{
    const QFileInfo File(Path);
    const QByteArray Format = File.suffix().toLower().toLatin1();
    auto Engine = std::make_unique<TLazyIconEngine>();
    Engine->Add(Path, Format);
    // Its further sizes, where the build put them in the folder of its
    // name (":/Radixmill.png" in ":/Radixmill/"), so that a dock or a
    // switcher scales none of them up.
    const QDir Sizes(File.path() + QLatin1Char('/') + File.completeBaseName());
    for (const QString& Name : Sizes.entryList({QStringLiteral("*.") + File.suffix()}, QDir::Files, QDir::Name))
        Engine->Add(Sizes.filePath(Name), Format);
    return Engine->isNull() ? QIcon() : QIcon(Engine.release());
}

} // namespace qt

} // namespace vcl
