// What the desktop and assistive technology know the program by: its name
// as spelled, the desktop entry its windows belong to, and its icon at the
// sizes a window manager draws (docks and menus take the larger ones from
// the hicolor theme, by the entry's name). Named like the check program,
// whose title ("Radixmilltests") is not its name.
#include <vcl/Forms.h>
#include <vcl/qt/Widgets.h>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSettings>
#include <QWidget>

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace {

// The sizes an icon has images of, smallest first.
QString Sizes(const QIcon& Icon)
{
    QList<QSize> Available = Icon.availableSizes();
    std::sort(Available.begin(), Available.end(),
              [](QSize A, QSize B) { return A.width() * 10000 + A.height() < B.width() * 10000 + B.height(); });
    QStringList Listed;
    for (const QSize Size : Available)
        Listed << QString::number(Size.width()) + "x" + QString::number(Size.height());
    return Listed.join(" ");
}

QString WindowIconSizes()
{
    QStringList Listed;
    for (const QString& Size : QString(WINDOW_ICON_SIZES).split(' ', Qt::SkipEmptyParts))
        Listed << Size + "x" + Size;
    return Listed.join(" ");
}

TEST(ProgramIdentity, AssistiveTechnologyGetsTheProgramsNameAsSpelledAndCaptionsKeepTheTitle)
{
    QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(QApplication::instance());
    ASSERT_TRUE(Face);
    EXPECT_EQ(Face->role(), QAccessible::Application);
    EXPECT_EQ(Face->text(QAccessible::Name).toStdString(), "RadixmillTests");
    EXPECT_EQ(vcl::Application().Title(), "Radixmilltests");
    // A display name would be appended to every window's title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
}

TEST(ProgramIdentity, WindowsBelongToTheInstalledDesktopEntryByAppIdAndByX11Class)
{
    const QString Entry = QGuiApplication::desktopFileName();
    ASSERT_FALSE(Entry.isEmpty());
    const QString Path = QString(PACKAGING_DIR) + "/" + Entry + ".desktop";
    ASSERT_TRUE(QFile::exists(Path)) << "no desktop entry " << Path.toStdString() << " for the app id";
    QSettings Desktop(Path, QSettings::IniFormat);
    Desktop.beginGroup("Desktop Entry");
    // Qt takes the application name for the class of every X11 window.
    EXPECT_EQ(Desktop.value("StartupWMClass").toString().toStdString(),
              QGuiApplication::applicationName().toStdString());
    EXPECT_EQ(Desktop.value("Exec").toString().toStdString(), "RadixmillTests");
}

TEST(ProgramIdentity, EveryWindowHasTheIconAtTheSizesAWindowManagerDrawsAndNoLarger)
{
    // 16 to 48: an X window is sent every size it has when it maps.
    EXPECT_EQ(Sizes(QApplication::windowIcon()).toStdString(), "16x16 22x22 24x24 32x32 48x48");
    EXPECT_EQ(Sizes(QApplication::windowIcon()).toStdString(), WindowIconSizes().toStdString());
    // A form that names the icon in its layout gets the same sizes.
    const vcl::TForm Form(R"(<ui version="4.0"><widget class="QWidget" name="fIcon">
        <property name="windowIcon"><iconset><normaloff>:/Radixmill.png</normaloff>:/Radixmill.png</iconset></property>
        <widget class="QScrollArea" name="Area"><widget class="QWidget" name="Client"/></widget></widget></ui>)");
    const QIcon Icon = vcl::qt::Widget(Form)->windowIcon();
    EXPECT_EQ(Sizes(Icon).toStdString(), WindowIconSizes().toStdString());
}

TEST(ProgramIdentity, EachSizeIsDrawnFromItsOwnImageOrTheNextLargerOneNeverScaledUp)
{
    const QIcon Icon = QApplication::windowIcon();
    // As a pixmap holds it.
    const auto Image = [](const char* Path) { return QPixmap::fromImage(QImage(Path)).toImage(); };
    const struct {
        int Asked;
        QImage Expected;
    } Table[] = {
        {16, Image(":/ProgramIcon/16x16.png")},
        {32, Image(":/ProgramIcon.png")},
        {48, Image(":/ProgramIcon/48x48.png")},
        // Beyond the largest: that one, as it is.
        {64, Image(":/ProgramIcon/48x48.png")},
        {256, Image(":/ProgramIcon/48x48.png")},
        // Between two: the larger scaled down.
        {40, QPixmap::fromImage(QImage(":/ProgramIcon/48x48.png"))
                 .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                 .toImage()},
    };
    for (const auto& [Asked, Expected] : Table) {
        const QImage Drawn = Icon.pixmap(QSize(Asked, Asked)).toImage();
        EXPECT_EQ(Drawn.size(), Expected.size()) << "asked for " << Asked;
        EXPECT_TRUE(Drawn == Expected) << "asked for " << Asked << ": not the image expected";
    }
    EXPECT_FALSE(Icon.pixmap(QSize(32, 32), QIcon::Disabled).isNull());
}

} // namespace
