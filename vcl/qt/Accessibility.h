// The roles assistive technology gets for widgets whose role Qt guesses
// wrong: one factory for the whole program, told by each part what it
// needs.
#pragma once

#include <QAccessible>
#include <QLineEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTreeView>

class QMenuBar;
class QMessageBox;
class QWidget;

namespace vcl::qt {

// A widget of ClassName (as its meta-object names it) is AsWindow while it
// is a window, else Inside; NoRole leaves it to Qt.
void SetAccessibleRoles(const char* ClassName, QAccessible::Role AsWindow, QAccessible::Role Inside);

// The menus in the bar and their commands, each with its keys as a screen
// reader reads them: its access key, the keys from the window, and its
// shortcut. Qt's own give the shortcut alone, which screen readers take
// for the access key.
void ReadsMenus(QMenuBar& Bar);

// A message box that a screen reader reads as Message, an alert with its
// title for a name: the box's own text may hold breaks for wrapping, or
// be shortened. Its text's label gets Message for a name too.
void ReadsAs(QMessageBox& Box, const QString& Message);

// In a window of ClassName, the splitters' handles and the toolbars'
// separators are separators, not the grips and fillers that a screen
// reader tells as unknown.
void SetSeparatorsWithin(const char* ClassName);

// A tree view whose rows assistive technology gets with their tick boxes,
// where they have any: each a check box that reads ticked, unticked or
// partly ticked, and that its Toggle action ticks as Space does; the
// current row focused only while the view has the focus, told as focused
// when the focus comes into the view, and not when it moves while the
// focus is elsewhere. A row that opens tells when
// it opens and closes; every row whose tick changed tells it. Qt's own
// cells give no mixed state, stay focused once the focus has gone, and
// their Toggle selects a row, by its row among its siblings, another row.
class TTickBoxTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit TTickBoxTreeView(QWidget* Parent = nullptr);
    // Tells assistive technology of the ticks that changed.
    void TicksChanged();
    // A flat list of columns reads as a table: a screen reader reads a
    // row whole, each cell under its column's title, and no tree levels.
    void ReadAsTable() { FTable = true; }
    bool ReadsAsTable() const { return FTable; }

protected:
    void focusInEvent(QFocusEvent* Event) override;
    void currentChanged(const QModelIndex& Current, const QModelIndex& Previous) override;

private:
    void OpenedChanged(const QModelIndex& Index, bool Open);
    bool FTable = false;
};

// A progress bar whose value assistive technology reads, as screen
// readers read a progress bar's, and cannot change: Qt's own takes any
// value it is given. Its description says how far it is in words.
class TProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit TProgressBar(QWidget* Parent = nullptr);
};

// A line edit whose text assistive technology reads at every offset from
// 0 to its length, by character, word, sentence and line, and in one run of
// attributes that covers it all. Qt's own never returns from the word at
// the end of the text, and gives runs that cover nothing.
class TLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TLineEdit(QWidget* Parent = nullptr);
};

// A splitter whose bars Tab reaches and the arrow keys move, for whoever
// works without a mouse.
class TKeyboardSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit TKeyboardSplitter(Qt::Orientation Orientation, QWidget* Parent = nullptr);

    // How far an arrow key moves a bar, and with Ctrl held, in pixels. Until
    // told, a line of the bar's font either way.
    void SetKeySteps(int Step, int CtrlStep);
    // The step told, or 0.
    int KeyStep(bool Ctrl) const { return Ctrl ? FCtrlStep : FStep; }

protected:
    QSplitterHandle* createHandle() override;

private:
    int FStep = 0, FCtrlStep = 0;
};

} // namespace vcl::qt
