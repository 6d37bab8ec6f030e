// The tree of checks and the results list as Qt's item views read them,
// over the runner's model: the model/view way, with no items kept by hand.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include <dunit/RunnerModel.h>
#include <dunit/RunnerParts.h>

class QAbstractItemView;
class QTreeView;

namespace dunit {

// A state's hue, shaded to read on Background.
QColor ReadableOn(TCaseState State, const QColor& Background);

// Each state's colour on a view's background, worked out once a palette.
class TStateBrushes {
public:
    explicit TStateBrushes(const QAbstractItemView* View) : FView(View) {}
    QBrush operator()(TCaseState State) const;
    // The view's palette changed.
    void Forget() { FBrushes = {}; }

private:
    const QAbstractItemView* FView;
    mutable std::array<QBrush, static_cast<std::size_t>(TCaseState::Error) + 1> FBrushes;
};

// The titles of Columns, each with the size the view measured it at in its
// own font.
class TColumnTitles {
public:
    explicit TColumnTitles(std::span<const TColumn> Columns) : FColumns(Columns) {}
    int Count() const { return static_cast<int>(FColumns.size()); }
    void SetSizes(std::vector<QSize> Sizes) { FSizes = std::move(Sizes); }
    QVariant Data(int Section, Qt::Orientation Orientation, int Role) const;

private:
    std::span<const TColumn> FColumns;
    std::vector<QSize> FSizes;
};

// An index's internal id is its row in TRunnerModel::Nodes(). A cell's
// colour reads against View's background.
class TTestItems : public QAbstractItemModel {
public:
    TTestItems(TRunnerModel& Model, QTreeView* View);

    static std::size_t NodeOf(const QModelIndex& Index) { return static_cast<std::size_t>(Index.internalId()); }
    QModelIndex IndexOf(std::size_t Node, int Column = 0) const;
    // Each header section's size, as the view measures it in its own font.
    void SetHeaderSizes(std::vector<QSize> Sizes) { FTitles.SetSizes(std::move(Sizes)); }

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
    void EveryRowChanged(int LastColumn, const QList<int>& Roles);

    TRunnerModel& FModel;
    // Each node's row among its parent's children, and its Result cell.
    std::vector<int> FRow;
    std::vector<QString> FResult;
    TStateBrushes FBrushes;
    TColumnTitles FTitles;
};

// A row is the row of TRunnerModel::Rows() at its number, coloured by its
// state against View's background.
class TResultItems : public QAbstractTableModel {
public:
    TResultItems(const TRunnerModel& Model, QTreeView* View);

    void SetHeaderSizes(std::vector<QSize> Sizes) { FTitles.SetSizes(std::move(Sizes)); }

    int rowCount(const QModelIndex& Parent = {}) const override;
    int columnCount(const QModelIndex& Parent = {}) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
    QVariant data(const QModelIndex& Index, int Role) const override;

    // The rows were emptied, or got their last one.
    void ResultsChanged();
    void Recoloured();

private:
    const TRunnerModel& FModel;
    // The rows Qt's views have been told of: the runner's model has
    // already changed when it tells.
    int FCount = 0;
    TStateBrushes FBrushes;
    TColumnTitles FTitles;
};

} // namespace dunit
