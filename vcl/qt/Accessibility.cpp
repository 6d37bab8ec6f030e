#include "Accessibility.h"
#include "AtSpi.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QAccessibleWidget>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QPainter>
#include <QPalette>
#include <QPersistentModelIndex>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QVariantMap>
#include <QVariant>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <utility>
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

Qt::CheckState CheckStateOf(const QModelIndex& Index)
{
    return Index.data(Qt::CheckStateRole).value<Qt::CheckState>();
}

bool HasTickBox(const QModelIndex& Index)
{
    return Index.isValid() && (Index.flags() & Qt::ItemIsUserCheckable) && Index.data(Qt::CheckStateRole).isValid();
}

void SendStateChanged(QAccessibleInterface* Object, const QString& State, bool On)
{
    SendObjectEvent(Object, QStringLiteral("StateChanged"), State, On ? 1 : 0, 0);
}

class TTickBoxTree;

// A header section (Section, no Index) or a row's cell. Qt's own cells of
// a tree give no mixed state, read as focused while the view has not the
// focus, and their Toggle selects a row (by its row among its siblings,
// another row) where Space ticks.
class TTickBoxCell : public QAccessibleInterface,
                     public QAccessibleActionInterface,
                     public QAccessibleTableCellInterface,
                     public IAtSpiMore {
public:
    TTickBoxCell(QTreeView* View, const QModelIndex& Index, int Section)
        : FView(View), FIndex(Index), FSection(Section), FTold(CheckStateOf(Index))
    {
    }

    const QPersistentModelIndex& Index() const { return FIndex; }
    int Section() const { return FSection; }

    bool isValid() const override { return FView && (FSection >= 0 || FIndex.isValid()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FView ? FView->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FView.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text Text) const override
    {
        if (!isValid())
            return {};
        if (FSection >= 0)
            return Text == QAccessible::Name ? FView->model()->headerData(FSection, Qt::Horizontal).toString()
                                             : QString();
        switch (Text) {
        case QAccessible::Name: {
            const QString Named = FIndex.data(Qt::AccessibleTextRole).toString();
            return Named.isEmpty() ? FIndex.data(Qt::DisplayRole).toString() : Named;
        }
        case QAccessible::Description:
            return FIndex.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (FSection >= 0) {
            const QHeaderView* Header = FView->header();
            const QRect Section(Header->sectionViewportPosition(FSection), 0, Header->sectionSize(FSection),
                                Header->height());
            return Section.translated(Header->viewport()->mapToGlobal(QPoint(0, 0)));
        }
        const QRect Cell = FView->visualRect(FIndex);
        return Cell.isValid() ? Cell.translated(FView->viewport()->mapToGlobal(QPoint(0, 0))) : QRect();
    }

    QAccessible::Role role() const override
    {
        // Made before the bridge had its bus (a start on a loaded machine),
        // the tree could not yet put the rows' levels first; the bridge
        // asks a row its role before it tells of it, so it is up by now.
        AnswerBeforeTheBridge();
        if (FSection >= 0)
            return QAccessible::ColumnHeader;
        return HasTickBox(FIndex) ? QAccessible::CheckBox : QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State State;
        if (!isValid()) {
            State.invalid = true;
            return State;
        }
        if (FSection >= 0)
            return State;
        const QRect Cell = FView->visualRect(FIndex);
        if (!Cell.isValid() || !FView->viewport()->rect().intersects(Cell))
            State.invisible = State.offscreen = true;
        const Qt::ItemFlags Flags = FIndex.flags();
        if (!(Flags & Qt::ItemIsEnabled) || !FView->isEnabled())
            State.disabled = true;
        if (Flags & Qt::ItemIsSelectable) {
            State.selectable = State.focusable = true;
            State.selected = FView->selectionModel() && FView->selectionModel()->isSelected(FIndex);
        }
        State.focused = FView->hasFocus() && FView->currentIndex() == QModelIndex(FIndex);
        if (HasTickBox(FIndex)) {
            State.checkable = true;
            const Qt::CheckState Check = CheckStateOf(FIndex);
            State.checked = Check == Qt::Checked;
            State.checkStateMixed = Check == Qt::PartiallyChecked;
        }
        if (FIndex.column() == 0 && FIndex.model()->hasChildren(FIndex)) {
            State.expandable = true;
            State.expanded = FView->isExpanded(FIndex);
            State.collapsed = !State.expanded;
        }
        return State;
    }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (Type == QAccessible::TableCellInterface && FSection < 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() && HasTickBox(FIndex) ? QStringList{toggleAction()} : QStringList();
    }
    // As Space on the box: a box not ticked, partly ticked too, is ticked.
    void doAction(const QString& Name) override
    {
        if (Name != toggleAction() || !isValid() || !HasTickBox(FIndex))
            return;
        const Qt::CheckState Next = CheckStateOf(FIndex) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        const_cast<QAbstractItemModel*>(FIndex.model())->setData(FIndex, Next, Qt::CheckStateRole);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The cell's place among the rows shown, as the view's own tells it.
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return FIndex.column(); }
    int rowIndex() const override;
    bool isSelected() const override { return state().selected; }
    QAccessibleInterface* table() const override { return parent(); }

    // A screen reader finds a row's level by its parents, up to the tree.
    QAccessibleInterface* NodeChildOf() const override;

    // Tells of a tick changed since last told.
    void TellTick()
    {
        if (!isValid() || !HasTickBox(FIndex))
            return;
        const Qt::CheckState Now = CheckStateOf(FIndex);
        const Qt::CheckState Was = std::exchange(FTold, Now);
        if ((Was == Qt::PartiallyChecked) != (Now == Qt::PartiallyChecked))
            SendStateChanged(this, QStringLiteral("indeterminate"), Now == Qt::PartiallyChecked);
        if ((Was == Qt::Checked) != (Now == Qt::Checked)) {
            QAccessible::State Changed;
            Changed.checked = true;
            QAccessibleStateChangeEvent Event(this, Changed);
            QAccessible::updateAccessibility(&Event);
        }
        if (Opens())
            Say(Now == Qt::Checked ? TickedWords : Now == Qt::Unchecked ? UntickedWords : PartlyWords);
    }

    // Its row was opened or closed: Qt's own view tells nobody.
    void TellOpened(bool Open)
    {
        if (!isValid())
            return;
        SendStateChanged(this, QStringLiteral("expanded"), Open);
        if (Opens())
            Say(Open ? OpenWords : ClosedWords);
    }

private:
    QPointer<QTreeView> FView;
    QPersistentModelIndex FIndex;
    int FSection;
    Qt::CheckState FTold;

    // Screen readers skip a change of tick or of open state on a row that
    // opens: the focused row says it as its description for a moment,
    // which a screen reader speaks, and then its own again.
    static constexpr char TickedWords[] = "checked", UntickedWords[] = "not checked",
                          PartlyWords[] = "partially checked", OpenWords[] = "expanded",
                          ClosedWords[] = "collapsed";
    bool Opens() const
    {
        return FIndex.column() == 0 && FIndex.model()->hasChildren(FIndex) && FView->hasFocus() &&
               FView->currentIndex() == QModelIndex(FIndex);
    }
    void Say(const char* Words)
    {
        const QString Description = QStringLiteral("accessible-description");
        SendObjectEvent(this, QStringLiteral("PropertyChange"), Description, 0, QString::fromLatin1(Words));
        SendObjectEvent(this, QStringLiteral("PropertyChange"), Description, 0, text(QAccessible::Description));
    }
};

// The rows shown, header first, each row's cells in column order: the
// numbering the view's own events use.
class TTickBoxTree : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TTickBoxTree(QTreeView* View) : QAccessibleWidget(View, QAccessible::Tree) { AnswerBeforeTheBridge(); }
    ~TTickBoxTree() override
    {
        for (const QAccessible::Id Id : FCells)
            QAccessible::deleteAccessibleInterface(Id);
    }

    QTreeView* View() const { return static_cast<QTreeView*>(widget()); }
    bool IsTable() const { return static_cast<const TTickBoxTreeView*>(View())->ReadsAsTable(); }
    int Columns() const { return View()->model() ? View()->model()->columnCount(View()->rootIndex()) : 0; }
    int HeaderCells() const { return View()->header()->isHidden() ? 0 : Columns(); }

    // Its row among those shown, from 0; -1 for one not shown.
    int RowOf(const QModelIndex& Index) const
    {
        if (!Index.isValid())
            return -1;
        for (QModelIndex Parent = Index.parent(); Parent.isValid() && Parent != View()->rootIndex();
             Parent = Parent.parent())
            if (!View()->isExpanded(Parent))
                return -1;
        int Row = 0;
        for (QModelIndex Above = View()->indexAbove(Index.siblingAtColumn(0)); Above.isValid();
             Above = View()->indexAbove(Above))
            ++Row;
        return Row;
    }

    int childCount() const override
    {
        int Rows = 0;
        for (QModelIndex Row = First(); Row.isValid(); Row = View()->indexBelow(Row))
            ++Rows;
        return HeaderCells() + Rows * Columns();
    }

    QAccessibleInterface* child(int At) const override
    {
        if (At < 0 || Columns() == 0)
            return nullptr;
        if (At < HeaderCells())
            return Cell({}, At);
        const int Row = (At - HeaderCells()) / Columns(), Column = (At - HeaderCells()) % Columns();
        QModelIndex Index = First();
        for (int I = 0; I < Row && Index.isValid(); ++I)
            Index = View()->indexBelow(Index);
        return Index.isValid() ? Cell(Index.siblingAtColumn(Column), -1) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        const auto* Found = Known(Child);
        if (!Found)
            return -1;
        if (Found->Section() >= 0)
            return Found->Section() < HeaderCells() ? Found->Section() : -1;
        const int Row = RowOf(Found->Index());
        return Row < 0 ? -1 : HeaderCells() + Row * Columns() + Found->Index().column();
    }

    QAccessibleInterface* childAt(int X, int Y) const override
    {
        const QModelIndex Index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(X, Y)));
        return Index.isValid() ? Cell(Index, -1) : nullptr;
    }

    QAccessible::Role role() const override
    {
        AnswerBeforeTheBridge();
        return IsTable() ? QAccessible::Table : QAccessible::Tree;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TableInterface && IsTable())
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    // As a table, the rows shown and their cells; selected by the row.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int Row, int Column) const override
    {
        return Row < 0 || Column < 0 || Column >= Columns() ? nullptr : child(HeaderCells() + Row * Columns() + Column);
    }
    QString columnDescription(int Column) const override
    {
        return View()->model() ? View()->model()->headerData(Column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return Columns(); }
    int rowCount() const override { return Columns() ? (childCount() - HeaderCells()) / Columns() : 0; }
    QList<int> selectedRows() const override
    {
        QList<int> Rows;
        if (const QItemSelectionModel* Selection = View()->selectionModel())
            for (const QModelIndex& Index : Selection->selectedRows())
                if (const int Row = RowOf(Index); Row >= 0)
                    Rows.push_back(Row);
        return Rows;
    }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> Cells;
        for (const int Row : selectedRows())
            for (int Column = 0; Column < Columns(); ++Column)
                Cells.push_back(cellAt(Row, Column));
        return Cells;
    }
    int selectedCellCount() const override { return static_cast<int>(selectedCells().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int selectedColumnCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int Row) const override { return selectedRows().contains(Row); }
    // What is selected is the user's to choose, with the keys.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // The header cell over Column, where a table shows one.
    QAccessibleInterface* ColumnHeader(int Column) const
    {
        return IsTable() && Column >= 0 && Column < HeaderCells() ? Cell({}, Column) : nullptr;
    }

    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex Current = View()->currentIndex();
        return View()->hasFocus() && Current.isValid() ? Cell(Current, -1) : nullptr;
    }

    // The name cell of Index's parent row; the tree for a top row.
    QAccessibleInterface* ParentRow(const QModelIndex& Index)
    {
        const QModelIndex Parent = Index.parent();
        if (!Parent.isValid() || Parent == View()->rootIndex())
            return this;
        return Cell(Parent.siblingAtColumn(0), -1);
    }

    void OpenedChanged(const QModelIndex& Index, bool Open) { Cell(Index.siblingAtColumn(0), -1)->TellOpened(Open); }
    void FocusCame()
    {
        if (QAccessibleInterface* Current = focusChild()) {
            QAccessibleEvent Event(Current, QAccessible::Focus);
            QAccessible::updateAccessibility(&Event);
        }
    }

    void TicksChanged()
    {
        for (const QAccessible::Id Id : FCells)
            if (auto* Cell = static_cast<TTickBoxCell*>(QAccessible::accessibleInterface(Id)))
                Cell->TellTick();
    }

private:
    QModelIndex First() const { return View()->model() ? View()->model()->index(0, 0, View()->rootIndex()) : QModelIndex(); }

    const TTickBoxCell* Known(const QAccessibleInterface* Child) const
    {
        for (const QAccessible::Id Id : FCells)
            if (QAccessible::accessibleInterface(Id) == Child)
                return static_cast<const TTickBoxCell*>(Child);
        return nullptr;
    }

    // One interface a cell for as long as the view lives, so that a screen
    // reader's path to it holds.
    TTickBoxCell* Cell(const QModelIndex& Index, int Section) const
    {
        for (const QAccessible::Id Id : FCells) {
            auto* Cell = static_cast<TTickBoxCell*>(QAccessible::accessibleInterface(Id));
            if (Cell && Cell->Section() == Section && (Section >= 0 || Cell->Index() == Index))
                return Cell;
        }
        auto* Made = new TTickBoxCell(View(), Index, Section);
        FCells.push_back(QAccessible::registerAccessibleInterface(Made));
        return Made;
    }

    mutable std::vector<QAccessible::Id> FCells;
};

int TTickBoxCell::rowIndex() const
{
    auto* Tree = static_cast<TTickBoxTree*>(parent());
    return Tree && FSection < 0 ? Tree->RowOf(FIndex) : -1;
}

QAccessibleInterface* TTickBoxCell::NodeChildOf() const
{
    auto* Tree = static_cast<TTickBoxTree*>(parent());
    return Tree && isValid() && FSection < 0 && !Tree->IsTable() ? Tree->ParentRow(FIndex) : nullptr;
}

QList<QAccessibleInterface*> TTickBoxCell::columnHeaderCells() const
{
    auto* Tree = static_cast<TTickBoxTree*>(parent());
    QAccessibleInterface* Header = Tree && isValid() && FSection < 0 ? Tree->ColumnHeader(FIndex.column()) : nullptr;
    return Header ? QList<QAccessibleInterface*>{Header} : QList<QAccessibleInterface*>();
}

// What a box set to read as its message gives: the message, whole.
constexpr char ReadAs[] = "vcl_readAs";

class TAlert : public QAccessibleWidget {
public:
    explicit TAlert(QWidget* Box) : QAccessibleWidget(Box, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text Kind) const override
    {
        if (Kind == QAccessible::Value)
            return widget()->property(ReadAs).toString();
        if (Kind == QAccessible::Name)
            return widget()->windowTitle();
        return QAccessibleWidget::text(Kind);
    }
};

// Its value read, never set: the bar shows how far a run is, and nothing
// a client sets can make it so.
class TProgress : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TProgress(QProgressBar* Bar) : QAccessibleWidget(Bar, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }
    QVariant currentValue() const override { return Bar()->value(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return 0; }

private:
    QProgressBar* Bar() const { return static_cast<QProgressBar*>(widget()); }
};

// Where items of Kind start in Text, ascending, 0 always among them: each
// character's (with the marks on it), each sentence's, a word's first
// character, what lies between words going with the word before, as at
// AT-SPI's word start boundary: its word end reaches us as the same word
// boundary, and the start's item is what Orca asks for. One line holds it
// all.
std::vector<int> ItemStarts(const QString& Text, QAccessible::TextBoundaryType Kind)
{
    std::vector<int> Starts{0};
    const auto Find = [&](QTextBoundaryFinder::BoundaryType Type, bool WordsOnly) {
        QTextBoundaryFinder Finder(Type, Text);
        // Each step moves on, and past the end it gives -1: this ends.
        for (qsizetype At = Finder.toNextBoundary(); At > 0 && At < Text.size(); At = Finder.toNextBoundary())
            if (!WordsOnly || (Finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
                Starts.push_back(static_cast<int>(At));
    };
    switch (Kind) {
    case QAccessible::CharBoundary:
        Find(QTextBoundaryFinder::Grapheme, false);
        break;
    case QAccessible::WordBoundary:
        Find(QTextBoundaryFinder::Word, true);
        break;
    case QAccessible::SentenceBoundary:
        Find(QTextBoundaryFinder::Sentence, false);
        break;
    default:
        break;
    }
    return Starts;
}

// The item of Kind at Offset, from the start at or before it to the next
// start; at the end of the text a character is none, any other item the
// last one. {-1, -1} for an offset outside 0 to the length.
std::pair<int, int> ItemAt(const QString& Text, QAccessible::TextBoundaryType Kind, int Offset)
{
    const int Length = static_cast<int>(Text.size());
    if (Offset < 0 || Offset > Length)
        return {-1, -1};
    if (Kind == QAccessible::CharBoundary && Offset == Length)
        return {Length, Length};
    const std::vector<int> Starts = ItemStarts(Text, Kind);
    const auto After = std::upper_bound(Starts.begin(), Starts.end(), Offset);
    return {*std::prev(After), After == Starts.end() ? Length : *After};
}

// A line edit's text for assistive technology: Qt's own answers, but for
// the items at, before and after an offset, which it looks for without
// end at the end of the text, and the runs of attributes, which it gives
// empty.
class TLineEditText : public QAccessibleWidget,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface {
public:
    explicit TLineEditText(QLineEdit* Edit) : QAccessibleWidget(Edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (Type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(Type);
    }

    QString text(QAccessible::Text Kind) const override
    {
        QString Text;
        if (Kind == QAccessible::Value)
            Text = Shown();
        if (Text.isEmpty())
            Text = QAccessibleWidget::text(Kind);
        if (Text.isEmpty() && Kind == QAccessible::Description)
            Text = Edit()->placeholderText();
        return Text;
    }
    void setText(QAccessible::Text Kind, const QString& Text) override
    {
        if (Kind != QAccessible::Value) {
            QAccessibleWidget::setText(Kind, Text);
            return;
        }
        Put(Text);
    }

    QAccessible::State state() const override
    {
        // Editable while read-only too, as Qt's own line edit tells it.
        QAccessible::State State = QAccessibleWidget::state();
        State.readOnly = Edit()->isReadOnly();
        State.editable = true;
        if (Edit()->echoMode() != QLineEdit::Normal)
            State.passwordEdit = true;
        State.selectableText = true;
        return State;
    }

    // The text interface, on the text shown: a password's bullets, never its
    // characters.
    QString text(int Start, int End) const override
    {
        const QString All = Shown();
        if (End < 0 || End > All.size())
            End = static_cast<int>(All.size());
        Start = std::clamp(Start, 0, End);
        return All.mid(Start, End - Start);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int Position) override { Edit()->setCursorPosition(Position); }

    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void selection(int Index, int* Start, int* End) const override
    {
        *Start = *End = -1;
        if (Index != 0 || !Edit()->hasSelectedText())
            return;
        *Start = Edit()->selectionStart();
        *End = Edit()->selectionEnd();
    }
    void addSelection(int Start, int End) override { setSelection(0, Start, End); }
    void setSelection(int Index, int Start, int End) override
    {
        if (Index == 0)
            Edit()->setSelection(Start, End - Start);
    }
    void removeSelection(int Index) override
    {
        if (Index == 0)
            Edit()->deselect();
    }

    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Kind, int* Start, int* End) const override
    {
        const QString All = Shown();
        return Item(All, ItemAt(All, Kind, Offset), Start, End);
    }
    // Nothing before the first item is an empty text at 0, nothing after
    // the last one an empty text at the end.
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Kind, int* Start, int* End) const override
    {
        const QString All = Shown();
        const auto [At, Next] = ItemAt(All, Kind, Offset);
        if (At < 0)
            return Item(All, {-1, -1}, Start, End);
        return Item(All, At == 0 ? std::pair{0, 0} : ItemAt(All, Kind, At - 1), Start, End);
    }
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Kind, int* Start, int* End) const override
    {
        const QString All = Shown();
        const int Length = static_cast<int>(All.size());
        const auto [At, Next] = ItemAt(All, Kind, Offset);
        if (At < 0)
            return Item(All, {-1, -1}, Start, End);
        return Item(All, Next >= Length ? std::pair{Length, Length} : ItemAt(All, Kind, Next), Start, End);
    }

    // One run, the whole text: a field draws its text in one font and one
    // colour.
    QString attributes(int Offset, int* Start, int* End) const override
    {
        const int Length = characterCount();
        if (Offset < 0 || Offset > Length) {
            *Start = *End = -1;
            return {};
        }
        *Start = 0;
        *End = Length;
        const QFont Font = Edit()->font();
        const auto Rgb = [](const QColor& Colour) {
            return QStringLiteral("rgb(%1,%2,%3)").arg(Colour.red()).arg(Colour.green()).arg(Colour.blue());
        };
        // What separates attributes and their values cannot be in a value.
        QString Family = Font.family();
        Family.remove(QRegularExpression(QStringLiteral("[\\\\;:=,]")));
        const QPalette& Colours = Edit()->palette();
        return QStringLiteral("background-color:%1;color:%2;font-family:%3;font-size:%4pt;font-style:%5;font-weight:%6;")
            .arg(Rgb(Colours.color(QPalette::Base)), Rgb(Colours.color(QPalette::Text)), Family)
            .arg(Font.pointSizeF() > 0 ? Font.pointSizeF() : QFontInfo(Font).pointSizeF())
            .arg(Font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"))
            .arg(Font.weight());
    }

    // Where the characters are drawn: the cursor's place, which the edit
    // tells, moved by the width of the text between.
    QRect characterRect(int Offset) const override
    {
        const QString All = Shown();
        if (Offset < 0 || Offset >= All.size())
            return {};
        const QRectF Cursor = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
        const QFontMetricsF Metrics(Edit()->font());
        const int Caret = std::clamp(Edit()->cursorPosition(), 0, static_cast<int>(All.size()));
        const qreal X = Cursor.center().x() + Metrics.horizontalAdvance(All.left(Offset)) -
                        Metrics.horizontalAdvance(All.left(Caret));
        const QRect Character(qRound(X), qRound(Cursor.top()), qRound(Metrics.horizontalAdvance(All.mid(Offset, 1))),
                              qRound(Cursor.height()));
        return Character.translated(Edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& Point) const override
    {
        const QPoint At = Edit()->mapFromGlobal(Point);
        return Edit()->rect().contains(At) ? Edit()->cursorPositionAt(At) : -1;
    }
    void scrollToSubstring(int Start, int End) override
    {
        Edit()->setCursorPosition(End);
        Edit()->setCursorPosition(Start);
    }

    void deleteText(int Start, int End) override { Replace(Start, End, {}); }
    void insertText(int Offset, const QString& Text) override { Replace(Offset, Offset, Text); }
    void replaceText(int Start, int End, const QString& Text) override { Replace(Start, End, Text); }

private:
    QString Shown() const
    {
        return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : Edit()->displayText();
    }
    static QString Item(const QString& All, std::pair<int, int> Range, int* Start, int* End)
    {
        *Start = Range.first;
        *End = Range.second;
        return Range.first < 0 ? QString() : All.mid(Range.first, Range.second - Range.first);
    }
    // Set as the edit sets what it is given: cut to its limit, through its
    // validator. A read-only edit takes nothing.
    void Put(const QString& Text)
    {
        if (!Edit()->isReadOnly())
            Edit()->setText(Text);
    }
    void Replace(int Start, int End, const QString& Text)
    {
        QString All = Edit()->text();
        End = std::clamp(End < 0 ? static_cast<int>(All.size()) : End, 0, static_cast<int>(All.size()));
        Start = std::clamp(Start, 0, End);
        Put(All.replace(Start, End - Start, Text));
    }
};

// A command in a menu, or a menu's entry in the menu bar, with its keys as
// AT-SPI's key binding has them: "mnemonic;path;shortcut", each in GTK's
// accelerator syntax. Qt's own gives its shortcut alone, which screen
// readers take for the mnemonic and never speak as the shortcut; and its
// entries in the bar give no sign of opening a menu.
class TMenuEntry : public QAccessibleInterface, public QAccessibleActionInterface, public IAtSpiMore {
public:
    TMenuEntry(QWidget* Owner, QAction* Action) : FOwner(Owner), FAction(Action) { AnswerBeforeTheBridge(); }

    bool isValid() const override { return FOwner && FAction; }
    QObject* object() const override { return FAction; }
    QWindow* window() const override { return FOwner ? FOwner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FOwner); }
    QAccessibleInterface* child(int Index) const override
    {
        return Index == 0 && FAction->menu() ? QAccessible::queryAccessibleInterface(FAction->menu()) : nullptr;
    }
    int childCount() const override { return FAction->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        return Child && FAction->menu() && Child->object() == FAction->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int X, int Y) const override
    {
        QAccessibleInterface* Menu = child(0);
        return Menu && Menu->state().invisible == 0 && Menu->rect().contains(X, Y) ? Menu : nullptr;
    }
    QAccessible::Role role() const override
    {
        if (FAction->isSeparator())
            return QAccessible::Separator;
        // An item for a menu in the bar too, as the bar finds its children
        // by this role; AT-SPI reads it as a menu (IsMenu).
        return QAccessible::MenuItem;
    }
    QString text(QAccessible::Text Kind) const override
    {
        switch (Kind) {
        case QAccessible::Name:
            return QString(FAction->text()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        QRect Place;
        if (auto* Bar = qobject_cast<QMenuBar*>(FOwner))
            Place = Bar->actionGeometry(FAction);
        else if (auto* Menu = qobject_cast<QMenu*>(FOwner))
            Place = Menu->actionGeometry(FAction);
        return Place.isValid() ? QRect(FOwner->mapToGlobal(Place.topLeft()), Place.size()) : QRect();
    }
    QAccessible::State state() const override
    {
        QAccessible::State State;
        if (!FOwner)
            return State;
        const QAction* Active = nullptr;
        if (auto* Bar = qobject_cast<QMenuBar*>(FOwner))
            Active = Bar->activeAction();
        else if (auto* Menu = qobject_cast<QMenu*>(FOwner))
            Active = Menu->activeAction();
        State.focusable = true;
        State.focused = Active == FAction && FOwner->isVisible();
        State.invisible = !FAction->isVisible() || !FOwner->isVisible();
        State.disabled = !FAction->isEnabled();
        State.checkable = FAction->isCheckable();
        State.checked = FAction->isChecked();
        State.hasPopup = FAction->menu() != nullptr;
        return State;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    bool IsMenu() const override { return isValid() && InBar() && FAction->menu(); }

    QStringList actionNames() const override
    {
        // Offered while unavailable too: a screen reader reads the keys from it.
        if (FAction->isSeparator())
            return {};
        return {FAction->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& Name) override
    {
        if (!actionNames().contains(Name) || !FAction->isEnabled())
            return;
        if (auto* Bar = qobject_cast<QMenuBar*>(FOwner))
            Bar->setActiveAction(FAction);
        else if (auto* Menu = qobject_cast<QMenu*>(FOwner); Menu && FAction->menu())
            Menu->setActiveAction(FAction);
        else
            FAction->trigger();
    }
    QStringList keyBindingsForAction(const QString& Name) const override
    {
        if (!actionNames().contains(Name))
            return {};
        const QString Letter = Mnemonic(FAction->text());
        QString Path;
        if (!Letter.isEmpty()) {
            // The keys from the window: Alt with the menu's letter, then the item's.
            const auto* Menu = qobject_cast<const QMenu*>(FOwner.data());
            const QAction* Opener = Menu ? Menu->menuAction() : nullptr;
            const QString Above = Opener ? Mnemonic(Opener->text()) : QString();
            Path = InBar() ? QStringLiteral("<Alt>") + Letter
                           : Above.isEmpty() ? QString() : QStringLiteral("<Alt>") + Above + QLatin1Char(':') + Letter;
        }
        return {InBar() && !Letter.isEmpty() ? QStringLiteral("<Alt>") + Letter : Letter, Path,
                Accelerator(FAction->shortcut())};
    }

private:
    bool InBar() const { return qobject_cast<QMenuBar*>(FOwner) != nullptr; }
    // The letter after the one lone '&', in lower case.
    static QString Mnemonic(const QString& Text)
    {
        for (qsizetype At = 0; At + 1 < Text.size(); ++At)
            if (Text[At] == QLatin1Char('&')) {
                if (Text[At + 1] != QLatin1Char('&'))
                    return Text.mid(At + 1, 1).toLower();
                ++At;
            }
        return {};
    }
    // "<Control><Shift>F9", as GTK writes a key with its modifiers.
    static QString Accelerator(const QKeySequence& Keys)
    {
        if (Keys.isEmpty())
            return {};
        const QKeyCombination Key = Keys[0];
        QString Text;
        const Qt::KeyboardModifiers Held = Key.keyboardModifiers();
        if (Held & Qt::ControlModifier)
            Text += QStringLiteral("<Control>");
        if (Held & Qt::ShiftModifier)
            Text += QStringLiteral("<Shift>");
        if (Held & Qt::AltModifier)
            Text += QStringLiteral("<Alt>");
        if (Held & Qt::MetaModifier)
            Text += QStringLiteral("<Super>");
        return Text + QKeySequence(Key.key()).toString(QKeySequence::PortableText);
    }

    QPointer<QWidget> FOwner;
    QPointer<QAction> FAction;
};

// The menu or menu bar that shows Action: the widget Qt's own item would
// have had, not a toolbar that repeats it.
QWidget* MenuOwner(QAction* Action)
{
    for (QObject* Shown : Action->associatedObjects())
        if (qobject_cast<QMenu*>(Shown) || qobject_cast<QMenuBar*>(Shown))
            return static_cast<QWidget*>(Shown);
    return nullptr;
}

QAccessibleInterface* Accessible(const QString& ClassName, QObject* Object)
{
    if (ClassName == QLatin1String("QAction")) {
        auto* Action = static_cast<QAction*>(Object);
        QWidget* Owner = MenuOwner(Action);
        return Owner ? new TMenuEntry(Owner, Action) : nullptr;
    }
    auto* Widget = qobject_cast<QWidget*>(Object);
    if (!Widget)
        return nullptr;
    // Asked by the most derived class first, before Qt's own factory is
    // asked by the class it derives from.
    if (ClassName == QLatin1String(TTickBoxTreeView::staticMetaObject.className()))
        return new TTickBoxTree(static_cast<QTreeView*>(Widget));
    if (ClassName == QLatin1String("QMessageBox") && Widget->property(ReadAs).isValid())
        return new TAlert(Widget);
    if (ClassName == QLatin1String(TProgressBar::staticMetaObject.className()))
        return new TProgress(static_cast<QProgressBar*>(Widget));
    if (ClassName == QLatin1String(TLineEdit::staticMetaObject.className()))
        return new TLineEditText(static_cast<QLineEdit*>(Widget));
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

void ReadsAs(QMessageBox& Box, const QString& Message)
{
    InstallOnce();
    Box.setProperty(ReadAs, Message);
    if (auto* Label = Box.findChild<QLabel*>("qt_msgbox_label"))
        Label->setAccessibleName(Message);
}

void ReadsMenus(QMenuBar&)
{
    // The bar's entries are asked of the factory by their actions.
    InstallOnce();
}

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

TTickBoxTreeView::TTickBoxTreeView(QWidget* Parent) : QTreeView(Parent)
{
    InstallOnce();
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& Index) { OpenedChanged(Index, true); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& Index) { OpenedChanged(Index, false); });
}

namespace {

TTickBoxTree* AccessibleTree(TTickBoxTreeView* View)
{
    return QAccessible::isActive() ? dynamic_cast<TTickBoxTree*>(QAccessible::queryAccessibleInterface(View))
                                   : nullptr;
}

} // namespace

void TTickBoxTreeView::OpenedChanged(const QModelIndex& Index, bool Open)
{
    if (auto* Tree = AccessibleTree(this))
        Tree->OpenedChanged(Index, Open);
}

// Qt's own view tells of the current row only when it moves: coming into
// the view, a screen reader would hear the tree alone. Told once the
// focus is here: Qt tells of the view's own focus after this event.
void TTickBoxTreeView::focusInEvent(QFocusEvent* Event)
{
    QTreeView::focusInEvent(Event);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (auto* Tree = hasFocus() ? AccessibleTree(this) : nullptr)
                Tree->FocusCame();
        },
        Qt::QueuedConnection);
}

// Qt's own view tells the new current row focused even where the focus
// is elsewhere: a screen reader would follow it out of the part its user
// is in, as when a run lists its first result.
void TTickBoxTreeView::currentChanged(const QModelIndex& Current, const QModelIndex& Previous)
{
    if (hasFocus()) {
        QTreeView::currentChanged(Current, Previous);
        return;
    }
    QAbstractItemView::currentChanged(Current, Previous);
    // What Qt's tree view adds: rows drawn whole.
    viewport()->update();
}

void TTickBoxTreeView::TicksChanged()
{
    if (auto* Tree = AccessibleTree(this))
        Tree->TicksChanged();
}

namespace {

class TKeyboardHandle : public QSplitterHandle {
public:
    TKeyboardHandle(Qt::Orientation Orientation, TKeyboardSplitter* Parent)
        : QSplitterHandle(Orientation, Parent), FSplitter(Parent)
    {
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        const bool Vertical = orientation() == Qt::Vertical;
        const int Key = Event->key();
        const int Towards = Key == (Vertical ? Qt::Key_Up : Qt::Key_Left)     ? -1
                            : Key == (Vertical ? Qt::Key_Down : Qt::Key_Right) ? 1
                                                                               : 0;
        if (!Towards) {
            QSplitterHandle::keyPressEvent(Event);
            return;
        }
        const int Told = FSplitter->KeyStep(Event->modifiers() & Qt::ControlModifier);
        const int Step = Told > 0 ? Told : fontMetrics().lineSpacing();
        const QPoint At = mapTo(splitter(), QPoint(0, 0));
        moveSplitter(closestLegalPosition((Vertical ? At.y() : At.x()) + Towards * Step));
        Event->accept();
    }

    // Where the focus is, it shows.
    void paintEvent(QPaintEvent* Event) override
    {
        QSplitterHandle::paintEvent(Event);
        if (!hasFocus())
            return;
        QPainter Painter(this);
        QStyleOptionFocusRect Option;
        Option.initFrom(this);
        Option.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &Option, &Painter, this);
    }
    void focusInEvent(QFocusEvent* Event) override
    {
        QSplitterHandle::focusInEvent(Event);
        update();
    }
    void focusOutEvent(QFocusEvent* Event) override
    {
        QSplitterHandle::focusOutEvent(Event);
        update();
    }

private:
    const TKeyboardSplitter* FSplitter;
};

} // namespace

TKeyboardSplitter::TKeyboardSplitter(Qt::Orientation Orientation, QWidget* Parent) : QSplitter(Orientation, Parent) {}

void TKeyboardSplitter::SetKeySteps(int Step, int CtrlStep)
{
    FStep = std::max(0, Step);
    FCtrlStep = std::max(0, CtrlStep);
}

QSplitterHandle* TKeyboardSplitter::createHandle()
{
    return new TKeyboardHandle(orientation(), this);
}

TProgressBar::TProgressBar(QWidget* Parent) : QProgressBar(Parent)
{
    InstallOnce();
}

TLineEdit::TLineEdit(QWidget* Parent) : QLineEdit(Parent)
{
    InstallOnce();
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
