/*
 * Lets some accessible objects answer for their own role and relations on the accessibility bus,
 * ahead of the toolkit's bridge. AnswerBeforeTheBridge queues PutFirst, which replaces the
 * bridge's registered object with a TAnswersFirst that keeps a pointer to it. A message under the
 * accessible path then reaches TAnswersFirst, which answers it if the path leads to an IAtSpiMore
 * with something to say, and otherwise passes it on. SendObjectEvent needs only the bus
 * connection, not the swap.
 */
#include "AtSpi.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QVariantMap>

namespace vcl::qt {

namespace {

// The bridge's connection to the accessibility bus, and where it answers.
const QString BusName = QStringLiteral("a11y");
const QString AccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");

// AT-SPI's numbers, from its own enumerations.
constexpr uint RoleMenu = 33;
constexpr uint RelationNodeChildOf = 7;

// On the wire a structure of a string and an object path, (so). The two operators below must keep
// the same field order.
struct TObjectReference {
    QString Service;
    QDBusObjectPath Path;
};

// Goes out as (ua(so)): the relation's number, then the objects it points to.
struct TRelation {
    uint Type = 0;
    QList<TObjectReference> Targets;
};

QDBusArgument& operator<<(QDBusArgument& Argument, const TObjectReference& Reference)
{
    Argument.beginStructure();
    Argument << Reference.Service << Reference.Path;
    Argument.endStructure();
    return Argument;
}

const QDBusArgument& operator>>(const QDBusArgument& Argument, TObjectReference& Reference)
{
    Argument.beginStructure();
    Argument >> Reference.Service >> Reference.Path;
    Argument.endStructure();
    return Argument;
}

QDBusArgument& operator<<(QDBusArgument& Argument, const TRelation& Relation)
{
    Argument.beginStructure();
    Argument << Relation.Type << Relation.Targets;
    Argument.endStructure();
    return Argument;
}

const QDBusArgument& operator>>(const QDBusArgument& Argument, TRelation& Relation)
{
    Argument.beginStructure();
    Argument >> Relation.Type >> Relation.Targets;
    Argument.endStructure();
    return Argument;
}

} // namespace

} // namespace vcl::qt

// The macro must stand outside any namespace, so the namespace is closed and reopened around it.
Q_DECLARE_METATYPE(vcl::qt::TObjectReference)
Q_DECLARE_METATYPE(vcl::qt::TRelation)

namespace vcl::qt {

namespace {

// The object of ours a message is for, or null: the bridge's own objects
// (the application's root among them) are left to it.
IAtSpiMore* OursAt(const QString& Path)
{
    // With the slash, the accessible path itself is refused. A path ending in "/12" gives id 12;
    // one ending in "/root" is no number and gives null.
    if (!Path.startsWith(AccessiblePath + QLatin1Char('/')))
        return nullptr;
    bool Number = false;
    const QAccessible::Id Id = Path.mid(AccessiblePath.size() + 1).toUInt(&Number);
    QAccessibleInterface* Object = Number ? QAccessible::accessibleInterface(Id) : nullptr;
    // IAtSpiMore is a side interface, so the cast is null for an object that does not implement
    // it.
    return Object && Object->isValid() ? dynamic_cast<IAtSpiMore*>(Object) : nullptr;
}

// Answers first what IAtSpiMore says, and hands all else to the bridge.
class TAnswersFirst : public QDBusVirtualObject {
public:
    explicit TAnswersFirst(QDBusVirtualObject* Bridge) : QDBusVirtualObject(qApp), FBridge(Bridge) {}

    QString introspect(const QString& Path) const override { return FBridge ? FBridge->introspect(Path) : QString(); }

    bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override
    {
        // If sending our reply fails, Answered is false and the bridge gets the message after all.
        if (Message.interface() == QLatin1String("org.a11y.atspi.Accessible"))
            if (IAtSpiMore* Ours = OursAt(Message.path()); Ours && Answered(*Ours, Message, Connection))
                return true;
        return FBridge && FBridge->handleMessage(Message, Connection);
    }

private:
    // The bridge is not owned here and may go first; the pointer is then null and messages count
    // as unhandled.
    QPointer<QDBusVirtualObject> FBridge;

    static bool Answered(const IAtSpiMore& Ours, const QDBusMessage& Message, const QDBusConnection& Connection)
    {
        const QString Member = Message.member();
        // Answered for menus and others alike: without a parent node the reply is an empty list,
        // and the bridge is not asked.
        if (Member == QLatin1String("GetRelationSet")) {
            QList<TRelation> Relations;
            if (QAccessibleInterface* Parent = Ours.NodeChildOf())
                Relations.append({RelationNodeChildOf, {{Connection.baseService(), QDBusObjectPath(AtSpiPath(Parent))}}});
            return Connection.send(Message.createReply(QVariant::fromValue(Relations)));
        }
        if (!Ours.IsMenu())
            return false;
        if (Member == QLatin1String("GetRole"))
            return Connection.send(Message.createReply(QVariant::fromValue(RoleMenu)));
        if (Member == QLatin1String("GetRoleName") || Member == QLatin1String("GetLocalizedRoleName"))
            return Connection.send(Message.createReply(QStringLiteral("menu")));
        return false;
    }
};

bool& Put()
{
    static bool Done = false;
    return Done;
}

// True while a PutFirst is queued, so that repeated calls queue only one. PutFirst clears it
// first, so that a try that finds no bus or bridge can be repeated.
bool& Asked()
{
    static bool Waiting = false;
    return Waiting;
}

void PutFirst()
{
    Asked() = false;
    QDBusConnection Bus(BusName);
    if (!Bus.isConnected())
        return;
    auto* Bridge = qobject_cast<QDBusVirtualObject*>(Bus.objectRegisteredAt(AccessiblePath));
    if (!Bridge)
        return;
    Put() = true;
    if (dynamic_cast<TAnswersFirst*>(Bridge))
        return;
    // QtDBus can marshal a reply only once its types are registered, the lists as well as their
    // elements.
    qDBusRegisterMetaType<TObjectReference>();
    qDBusRegisterMetaType<TRelation>();
    qDBusRegisterMetaType<QList<TObjectReference>>();
    qDBusRegisterMetaType<QList<TRelation>>();
    auto* First = new TAnswersFirst(Bridge);
    // A path holds one object at a time, so the bridge's must leave before ours is registered.
    // SubPath makes ours answer for every path below too.
    Bus.unregisterObject(AccessiblePath, QDBusConnection::UnregisterTree);
    if (!Bus.registerVirtualObject(AccessiblePath, First, QDBusConnection::SubPath)) {
        // Never left without an answer: the bridge's own again.
        Bus.registerVirtualObject(AccessiblePath, Bridge, QDBusConnection::SubPath);
        delete First;
    }
}

} // namespace

void AnswerBeforeTheBridge()
{
    if (Put() || Asked() || !qApp)
        return;
    Asked() = true;
    QMetaObject::invokeMethod(qApp, &PutFirst, Qt::QueuedConnection);
}

// The inverse of OursAt: id 12 becomes the accessible path followed by "/12".
QString AtSpiPath(QAccessibleInterface* Object)
{
    return AccessiblePath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(Object));
}

void SendObjectEvent(QAccessibleInterface* Object, const QString& Member, const QString& Kind, int Detail,
                     const QVariant& Data)
{
    QDBusConnection Bus(BusName);
    if (!Bus.isConnected())
        return;
    QDBusMessage Event = QDBusMessage::createSignal(AtSpiPath(Object), QStringLiteral("org.a11y.atspi.Event.Object"), Member);
    // The arguments go out as siiva{sv}; QDBusVariant keeps Data a variant instead of its bare
    // type.
    Event.setArguments({Kind, Detail, 0, QVariant::fromValue(QDBusVariant(Data)), QVariantMap()});
    Bus.send(Event);
}

} // namespace vcl::qt
