#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vcl::qt {

namespace {

struct TRoles {
    QString ClassName;
    QAccessible::Role AsWindow, Inside;
};

std::vector<TRoles>& Roles()
{
    static std::vector<TRoles> Registered;
    return Registered;
}

std::vector<QString>& SeparatorWindows()
{
    static std::vector<QString> Registered;
    return Registered;
}

QAccessibleInterface* Accessible(const QString& ClassName, QObject* Object)
{
    auto* Widget = qobject_cast<QWidget*>(Object);
    if (!Widget)
        return nullptr;
    for (const TRoles& Entry : Roles())
        if (Entry.ClassName == ClassName) {
            const QAccessible::Role Role = Widget->isWindow() ? Entry.AsWindow : Entry.Inside;
            return Role == QAccessible::NoRole ? nullptr : new QAccessibleWidget(Widget, Role);
        }
    if (ClassName != QLatin1String("QSplitterHandle") && ClassName != QLatin1String("QToolBarSeparator"))
        return nullptr;
    const auto& Windows = SeparatorWindows();
    const QString Window = QString::fromLatin1(Widget->window()->metaObject()->className());
    return std::find(Windows.begin(), Windows.end(), Window) != Windows.end()
               ? new QAccessibleWidget(Widget, QAccessible::Separator)
               : nullptr;
}

void InstallOnce()
{
    static const bool Installed = [] {
        QAccessible::installFactory(Accessible);
        return true;
    }();
    (void)Installed;
}

} // namespace

void SetAccessibleRoles(const char* ClassName, QAccessible::Role AsWindow, QAccessible::Role Inside)
{
    InstallOnce();
    const QString Name = QString::fromLatin1(ClassName);
    auto& All = Roles();
    const auto Known = std::find_if(All.begin(), All.end(), [&](const TRoles& Entry) { return Entry.ClassName == Name; });
    if (Known == All.end())
        All.push_back({Name, AsWindow, Inside});
    else
        *Known = {Name, AsWindow, Inside};
}

void SetSeparatorsWithin(const char* ClassName)
{
    InstallOnce();
    const QString Name = QString::fromLatin1(ClassName);
    auto& All = SeparatorWindows();
    if (std::find(All.begin(), All.end(), Name) == All.end())
        All.push_back(Name);
}

} // namespace vcl::qt
