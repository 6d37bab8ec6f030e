// The tree of checks as Qt's item views read it, over the runner's model:
// the model/view way, with no items kept by hand.
#pragma once

#include <QAbstractItemModel>
#include <QBrush>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <vector>

#include <dunit/RunnerModel.h>

class QTreeView;

namespace dunit {

// A state's hue, shaded to read on Background.
QColor ReadableOn(TCaseState State, const QColor& Background);

// An index's internal id is its row in TRunnerModel::Nodes(). A cell's
// colour reads against View's background.
class TTestItems : public QAbstractItemModel {
public:
    TTestItems(TRunnerModel& Model, QTreeView* View);

    static std::size_t NodeOf(const QModelIndex& Index) { return static_cast<std::size_t>(Index.internalId()); }
    QModelIndex IndexOf(std::size_t Node, int Column = 0) const;
    // Each header section's size, as the view measures it in its own font.
    void SetHeaderSizes(std::vector<QSize> Sizes) { FHeaderSizes = std::move(Sizes); }

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = {}) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;
    // A click or Space on a tick box; the model decides what it ticks.
    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;

    // What the runner's model tells its view, told on to Qt's.
    void TicksChanged();
    void StateChanged(std::size_t Node);
    void Recoloured();

private:
    QString ResultText(std::size_t Node) const;
    QBrush Colour(TCaseState State) const;
    void EveryRowChanged(int LastColumn, const QList<int>& Roles);

    TRunnerModel& FModel;
    QTreeView* FView;
    // Each node's row among its parent's children, and its Result cell.
    std::vector<int> FRow;
    std::vector<QString> FResult;
    // Each state's colour on the view's background, worked out once a palette.
    mutable std::array<QBrush, static_cast<std::size_t>(TCaseState::Error) + 1> FColours;
    std::vector<QSize> FHeaderSizes;
};

} // namespace dunit
