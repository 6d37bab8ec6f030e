// What the backend's own accessible interfaces tell AT-SPI beyond what
// Qt 6.4's bridge passes on: it maps no role to AT-SPI's menu, and gives no
// relation but labels and controllers, so a tree's rows have no level.
#pragma once

#include <QAccessible>
#include <QString>
#include <QVariant>

namespace vcl::qt {

class IAtSpiMore {
public:
    virtual ~IAtSpiMore() = default;
    // The tree row, or the tree itself for a top row, that this row is a
    // child of; null for none.
    virtual QAccessibleInterface* NodeChildOf() const { return nullptr; }
    // True where it reads as a menu, which the bridge has no role for.
    virtual bool IsMenu() const { return false; }
};

// Puts the answers for IAtSpiMore before the bridge's own. Call it once
// the bridge answers (an accessible was asked for); it waits for the
// event loop, as the bridge may be answering right now, and does its work
// once.
void AnswerBeforeTheBridge();

// The object path the bridge gives Object.
QString AtSpiPath(QAccessibleInterface* Object);

// An AT-SPI event of Object, sent as the bridge sends its own.
void SendObjectEvent(QAccessibleInterface* Object, const QString& Member, const QString& Kind, int Detail,
                     const QVariant& Data);

} // namespace vcl::qt
