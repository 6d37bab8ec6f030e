/*
 * Feeds Qt's tree and table views from the runner's model, which holds the nodes, ticks, states
 * and result rows. Views pull cells through data(), which takes colours from a cache of brushes
 * and, in the tree, result texts from a second cache. Changes come in through TicksChanged,
 * StateChanged, ResultsChanged and Recoloured, which turn them into Qt's signals. Each cache must
 * be fresh before its signal goes out, since views answer a signal by reading data() again.
 */
#include "TestItems.h"

#include <QAbstractItemView>
#include <QPalette>
#include <QTreeView>

#include <utility>

#include <dunit/RunnerLooks.h>
#include <dunit/RunnerParts.h>

namespace dunit {

namespace {

QString Text(const std::string& Utf8)
{
    return QString::fromStdString(Utf8);
}

Qt::CheckState CheckStateOf(TTick Tick)
{
    switch (Tick) {
    case TTick::On:
        return Qt::Checked;
    case TTick::Off:
        return Qt::Unchecked;
    case TTick::Partly:
        break;
    }
    return Qt::PartiallyChecked;
}

} // namespace

QColor ReadableOn(TCaseState State, const QColor& Background)
{
    // QRgb is 0xAARRGGBB; the mask drops the alpha, so opaque white 0xFFFFFFFF goes in as
    // 0xFFFFFF.
    return QColor(Readable(LookOf(State).Colour, Background.rgb() & 0xFFFFFF));
}

QBrush TStateBrushes::operator()(TCaseState State) const
{
    // A default QBrush has the style NoBrush, which marks a slot not yet worked out; a brush made
    // from a colour is solid, so it is computed once until Forget(). The array ends at
    // TCaseState::Error, so no state may be numbered above it.
    auto& Known = FBrushes[static_cast<std::size_t>(State)];
    if (Known.style() == Qt::NoBrush)
        Known = QBrush(ReadableOn(State, FView->palette().color(QPalette::Base)));
    return Known;
}

QVariant TColumnTitles::Data(int Section, Qt::Orientation Orientation, int Role) const
{
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= Count())
        return {};
    const auto At = static_cast<std::size_t>(Section);
    if (Role == Qt::DisplayRole)
        return QString(FColumns[At].Title);
    // Until SetHeaderSizes is called FSizes is empty, and the view falls back on its own size
    // hint.
    if (Role == Qt::SizeHintRole && At < FSizes.size())
        return FSizes[At];
    return {};
}

TTestItems::TTestItems(TRunnerModel& Model, QTreeView* View)
    : QAbstractItemModel(View), FModel(Model), FBrushes(View), FTitles(TreeColumns())
{
    const auto& Nodes = FModel.Nodes();
    // The root is nobody's child, so its row stays the 0 that resize gives it, as index() expects.
    // Children {1, 4} give FRow[1] = 0 and FRow[4] = 1. Both vectors are sized only here, so the
    // set of nodes must not change afterwards.
    FRow.resize(Nodes.size());
    FResult.resize(Nodes.size());
    for (std::size_t Node = 0; Node < Nodes.size(); ++Node) {
        for (std::size_t Row = 0; Row < Nodes[Node].Children.size(); ++Row)
            FRow[Nodes[Node].Children[Row]] = static_cast<int>(Row);
        FResult[Node] = ResultText(Node);
    }
}

QModelIndex TTestItems::IndexOf(std::size_t Node, int Column) const
{
    return createIndex(FRow[Node], Column, static_cast<quintptr>(Node));
}

QModelIndex TTestItems::index(int Row, int Column, const QModelIndex& Parent) const
{
    if (Row < 0 || Column < 0 || Column >= columnCount())
        return {};
    // Qt's invisible root has one child, node 0, at row 0.
    if (!Parent.isValid())
        return Row == 0 ? IndexOf(0, Column) : QModelIndex();
    const auto& Children = FModel.Nodes()[NodeOf(Parent)].Children;
    return static_cast<std::size_t>(Row) < Children.size() ? IndexOf(Children[static_cast<std::size_t>(Row)], Column)
                                                           : QModelIndex();
}

QModelIndex TTestItems::parent(const QModelIndex& Child) const
{
    if (!Child.isValid())
        return {};
    const std::size_t Parent = FModel.Nodes()[NodeOf(Child)].Parent;
    // The parent is given in column 0, the only column rowCount() gives children.
    return Parent == NoNode ? QModelIndex() : IndexOf(Parent);
}

int TTestItems::rowCount(const QModelIndex& Parent) const
{
    if (!Parent.isValid())
        return 1;
    return Parent.column() == 0 ? static_cast<int>(FModel.Nodes()[NodeOf(Parent)].Children.size()) : 0;
}

int TTestItems::columnCount(const QModelIndex&) const
{
    return FTitles.Count();
}

QVariant TTestItems::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    return FTitles.Data(Section, Orientation, Role);
}

Qt::ItemFlags TTestItems::flags(const QModelIndex& Index) const
{
    if (!Index.isValid())
        return {};
    const Qt::ItemFlags Flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Index.column() == 0 ? Flags | Qt::ItemIsUserCheckable : Flags;
}

QVariant TTestItems::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid())
        return {};
    const TRunnerNode& Node = FModel.Nodes()[NodeOf(Index)];
    const bool Name = Index.column() == 0;
    switch (Role) {
    case Qt::DisplayRole:
        // The result comes from the cache, so painting a suite does not build its summary again.
        return Name ? Text(Node.Test->Name()) : FResult[NodeOf(Index)];
    case Qt::CheckStateRole:
        return Name ? QVariant(CheckStateOf(Node.Tick)) : QVariant();
    case Qt::AccessibleDescriptionRole:
        // A screen reader speaks the row by its name cell: the result with it.
        return Name ? QVariant(FResult[NodeOf(Index)]) : QVariant();
    case Qt::ForegroundRole:
        // Not-run rows keep the palette's own text in the name column.
        if (!Node.Case || (Name && Node.State == TCaseState::NotRun))
            return {};
        // Suites never get here. A case not yet run does for its result cell, which is coloured
        // though its name is not.
        return FBrushes(Node.State);
    default:
        return {};
    }
}

bool TTestItems::setData(const QModelIndex& Index, const QVariant&, int Role)
{
    // The value is ignored: the model works out the new tick from the node alone. No dataChanged
    // is emitted here; TicksChanged does that, for every row.
    if (!Index.isValid() || Role != Qt::CheckStateRole)
        return false;
    FModel.Toggle(NodeOf(Index));
    return true;
}

void TTestItems::TicksChanged()
{
    EveryRowChanged(0, {Qt::CheckStateRole});
}

// The case's row, and the Result cell of every suite above it.
void TTestItems::StateChanged(std::size_t Node)
{
    FResult[Node] = ResultText(Node);
    // No roles are named, so the view rereads all of them: a new state alters the text and the
    // colour alike.
    emit dataChanged(IndexOf(Node, 0), IndexOf(Node, 1));
    for (std::size_t Suite = FModel.Nodes()[Node].Parent; Suite != NoNode; Suite = FModel.Nodes()[Suite].Parent) {
        FResult[Suite] = ResultText(Suite);
        // Both columns are covered because the description sits in column 0 and the text in column
        // 1. Suites have no colour of their own, so that role is left out.
        emit dataChanged(IndexOf(Suite, 0), IndexOf(Suite, 1), {Qt::DisplayRole, Qt::AccessibleDescriptionRole});
    }
}

void TTestItems::Recoloured()
{
    // Forgotten before the signal, or the repaint would fetch brushes shaded for the old
    // background.
    FBrushes.Forget();
    EveryRowChanged(1, {Qt::ForegroundRole});
}

QString TTestItems::ResultText(std::size_t Node) const
{
    const TRunnerNode& Row = FModel.Nodes()[Node];
    return Row.Case ? QString::fromUtf8(LookOf(Row.State).Text) : Text(FModel.SummaryOf(Node));
}

// Each parent's rows at once, from column 0 to LastColumn.
void TTestItems::EveryRowChanged(int LastColumn, const QList<int>& Roles)
{
    // Both corners of a dataChanged must share a parent, so the root gets its own signal and each
    // set of siblings another.
    emit dataChanged(IndexOf(0), IndexOf(0, LastColumn), Roles);
    for (const TRunnerNode& Node : FModel.Nodes())
        if (!Node.Children.empty())
            emit dataChanged(IndexOf(Node.Children.front()), IndexOf(Node.Children.back(), LastColumn), Roles);
}

TResultItems::TResultItems(const TRunnerModel& Model, QTreeView* View)
    : QAbstractTableModel(View), FModel(Model), FBrushes(View), FTitles(ResultColumns())
{
}

int TResultItems::rowCount(const QModelIndex& Parent) const
{
    // Answers with FCount, not the size of Rows(), which may already hold a row the views have not
    // been told of.
    return Parent.isValid() ? 0 : FCount;
}

int TResultItems::columnCount(const QModelIndex& Parent) const
{
    return Parent.isValid() ? 0 : FTitles.Count();
}

QVariant TResultItems::headerData(int Section, Qt::Orientation Orientation, int Role) const
{
    return FTitles.Data(Section, Orientation, Role);
}

QVariant TResultItems::data(const QModelIndex& Index, int Role) const
{
    if (!Index.isValid() || Index.row() >= FCount)
        return {};
    const TResultRow& Row = FModel.Rows()[static_cast<std::size_t>(Index.row())];
    switch (Role) {
    case Qt::DisplayRole:
        switch (Index.column()) {
        case 0:
            return Text(Row.Name);
        case 1:
            return Text(Row.ClassName);
        default:
            return Text(Row.Message);
        }
    case Qt::ToolTipRole:
        // The whole path of the case, and a message too long for its cell.
        switch (Index.column()) {
        case 0:
            return Text(Row.FullName);
        case 1:
            return {};
        default:
            return Text(Row.Message);
        }
    case Qt::ForegroundRole:
        return FBrushes(Row.State);
    default:
        return {};
    }
}

void TResultItems::ResultsChanged()
{
    // A row more is inserted, so that the selection and the scroll stay;
    // emptied, the list starts afresh.
    const int Count = static_cast<int>(FModel.Rows().size());
    // With 3 rows known and 4 in the model, row 3 is inserted. Any other count, even an unchanged
    // one, resets the list.
    if (Count == FCount + 1) {
        beginInsertRows({}, FCount, FCount);
        // Must change between begin and end: Qt expects rowCount() to give the old count before
        // and the new one after.
        FCount = Count;
        endInsertRows();
        return;
    }
    beginResetModel();
    FCount = Count;
    endResetModel();
}

void TResultItems::Recoloured()
{
    FBrushes.Forget();
    // Without rows there are no valid corners to name.
    if (FCount > 0)
        emit dataChanged(index(0, 0), index(FCount - 1, columnCount() - 1), {Qt::ForegroundRole});
}

} // namespace dunit
