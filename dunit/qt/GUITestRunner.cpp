#include "GUITestRunner.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include <dunit/GUITestRunner.h>
#include <dunit/RunnerLooks.h>
#include <vcl/qt/Placement.h>

#include "SettingsFile.h"

namespace dunit {

namespace {

// Each tree item's model row, as an index.
constexpr int NodeRole = Qt::UserRole;

constexpr QSize FirstSize(720, 560);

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

QColor ReadableOn(TCaseState State, const QColor& Background)
{
    return QColor(Readable(LookOf(State).Colour, Background.rgb() & 0xFFFFFF));
}

// Gives each header section the size its label needs in the header's own
// font. Left to itself the header measures in bold, which loads a second
// font at start-up for a label that is never drawn bold here.
void SizeSectionsInTheirOwnFont(QTreeWidget* View)
{
    QHeaderView* Header = View->header();
    for (int Column = 0; Column < View->columnCount(); ++Column) {
        QStyleOptionHeader Option;
        Option.initFrom(Header);
        Option.orientation = Qt::Horizontal;
        Option.section = Column;
        Option.text = View->headerItem()->text(Column);
        Option.textAlignment = Header->defaultAlignment();
        Option.iconAlignment = Qt::AlignVCenter;
        View->headerItem()->setData(Column, Qt::SizeHintRole,
                                    Header->style()->sizeFromContents(QStyle::CT_HeaderSection, &Option, QSize(), Header));
    }
}

// To assistive technology the main window is a frame, as a program's
// window is, not the filler a plain widget would be; the splitter's
// handles and the toolbar's separator are separators, not the grips and
// fillers that a screen reader tells as unknown.
QAccessibleInterface* RunnerAccessible(const QString& ClassName, QObject* Object)
{
    auto* Widget = qobject_cast<QWidget*>(Object);
    if (!Widget || !qobject_cast<const TGUITestRunner*>(Widget->window()))
        return nullptr;
    if (ClassName == QLatin1String("dunit::TGUITestRunner") && Widget->isWindow())
        return new QAccessibleWidget(Widget, QAccessible::Window);
    if (ClassName == QLatin1String("QSplitterHandle") || ClassName == QLatin1String("QToolBarSeparator"))
        return new QAccessibleWidget(Widget, QAccessible::Separator);
    return nullptr;
}

// Draws a frame that reads over the style's own around each tick box: the
// styles' frames (Fusion's among them, under GTK's themes too) stand out
// from the row too little to be found, in a dark palette hardly at all.
class TTickFrames : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::paint(Painter, Option, Index);
        QStyleOptionViewItem Item(Option);
        initStyleOption(&Item, Index);
        if (!(Item.features & QStyleOptionViewItem::HasCheckIndicator))
            return;
        const QWidget* View = Item.widget;
        QStyle* Style = View ? View->style() : QApplication::style();
        const QRect Box = Style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &Item, View);
        if (Box.isEmpty())
            return;
        const QPalette::ColorGroup Group = !(Item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (Item.state & QStyle::State_Active) ? QPalette::Active
                                                                                  : QPalette::Inactive;
        const bool Selected = Item.state & QStyle::State_Selected;
        // The view's own colours: the item's take its state's hue for text.
        const QPalette& Colours = Option.palette;
        QColor Background = Colours.color(Group, QPalette::Base);
        if (Selected)
            Background = Colours.color(Group, QPalette::Highlight);
        else if (Item.backgroundBrush.style() != Qt::NoBrush)
            Background = Item.backgroundBrush.color();
        const QColor Text = Colours.color(Group, Selected ? QPalette::HighlightedText : QPalette::Text);
        Painter->save();
        Painter->setRenderHint(QPainter::Antialiasing, false);
        Painter->setPen(QPen(QColor(OutlineOn(Text.rgb() & 0xFFFFFF, Background.rgb() & 0xFFFFFF)), 1));
        Painter->setBrush(Qt::NoBrush);
        Painter->drawRect(QRectF(Box).adjusted(0.5, 0.5, -0.5, -0.5));
        Painter->restore();
    }
};

QAction* AddCommand(QMenu* Menu, const QString& Label, const QKeySequence& Key, const char* Name)
{
    QAction* Action = Menu->addAction(Label);
    Action->setShortcut(Key);
    Action->setObjectName(Name);
    return Action;
}

} // namespace

TGUITestRunner::TGUITestRunner(ITest& Root, QString SettingsPath, QWidget* Parent)
    : QWidget(Parent, Qt::Window), FModel(Root), FSettingsPath(SettingsPath.isEmpty() ? DefaultSettingsPath() : SettingsPath)
{
    setWindowTitle(Text(Root.Name()));
    static const bool Installed = [] {
        QAccessible::installFactory(RunnerAccessible);
        return true;
    }();
    (void)Installed;
    BuildCommands();
    BuildViews();
    FModel.ApplySettings(ParseSettings(ReadSettingsFile(FSettingsPath)));
    FModel.SetView(this);
    TicksChanged();
    SummaryChanged();
    Place();
    vcl::qt::FitFrameOnScreenWhileMapped(*this);
}

TGUITestRunner::~TGUITestRunner()
{
    FModel.SetView(nullptr);
}

// The menus list every command with its shortcut; the toolbar repeats the
// commands for the mouse.
void TGUITestRunner::BuildCommands()
{
    auto* Menus = new QMenuBar(this);
    Menus->setAccessibleName(tr("Menus"));
    QMenu* RunMenu = Menus->addMenu(tr("&Run"));
    RunMenu->setAccessibleName(tr("Run"));
    connect(AddCommand(RunMenu, tr("&Run"), Qt::Key_F9, "runTicked"), &QAction::triggered, this,
            &TGUITestRunner::RunTicked);
    connect(AddCommand(RunMenu, tr("Run &selected"), Qt::CTRL | Qt::Key_F9, "runSelected"), &QAction::triggered,
            this, &TGUITestRunner::RunSelected);
    FRunFailedAction = AddCommand(RunMenu, tr("Run &failed"), Qt::SHIFT | Qt::Key_F9, "runFailed");
    connect(FRunFailedAction, &QAction::triggered, this, &TGUITestRunner::RunFailed);
    RunMenu->addSeparator();
    // Not on the toolbar: it is no command on the checks.
    QAction* Quit = AddCommand(RunMenu, tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), "quit");
    connect(Quit, &QAction::triggered, this, &QWidget::close);
    QMenu* EditMenu = Menus->addMenu(tr("&Edit"));
    EditMenu->setAccessibleName(tr("Edit"));
    connect(AddCommand(EditMenu, tr("&Tick all"), Qt::CTRL | Qt::Key_T, "tickAll"), &QAction::triggered, this,
            &TGUITestRunner::TickAll);
    connect(AddCommand(EditMenu, tr("&Untick all"), Qt::CTRL | Qt::Key_U, "untickAll"), &QAction::triggered, this,
            &TGUITestRunner::UntickAll);
    EditMenu->addSeparator();
    FCopyAction = AddCommand(EditMenu, tr("&Copy results"), Qt::CTRL | Qt::SHIFT | Qt::Key_C, "copyResults");
    connect(FCopyAction, &QAction::triggered, this, &TGUITestRunner::CopyResults);

    auto* Bar = new QToolBar(this);
    Bar->setObjectName("commands");
    Bar->setAccessibleName(tr("Commands"));
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QMenu* Menu : {RunMenu, EditMenu}) {
        for (QAction* Action : Menu->actions()) {
            if (Action->isSeparator() || Action->objectName() == "quit")
                continue;
            Bar->addAction(Action);
            Action->setToolTip(Action->text().remove('&') + " (" +
                               Action->shortcut().toString(QKeySequence::NativeText) + ")");
        }
        if (Menu == RunMenu)
            Bar->addSeparator();
    }

    // Where the toolbar has no room, the rest of its commands are behind this.
    if (auto* More = Bar->findChild<QToolButton*>("qt_toolbar_ext_button"))
        More->setAccessibleName(tr("More commands"));

    // Edge to edge, as a main window's bars and panes stand: margins would
    // only cost a small screen its last lines.
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->setMenuBar(Menus);
    Layout->addWidget(Bar);
}

void TGUITestRunner::BuildViews()
{
    FTree = new QTreeWidget(this);
    FTree->setObjectName("tests");
    FTree->setAccessibleName(tr("Tests"));
    // Every row is one line with a tick box: measuring one measures all.
    FTree->setUniformRowHeights(true);
    FTree->setColumnCount(2);
    FTree->setHeaderLabels({tr("Test"), tr("Result")});
    FTree->setItemDelegate(new TTickFrames(FTree));
    SizeSectionsInTheirOwnFont(FTree);
    FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FItems.resize(FModel.Nodes().size());
    AddItem(nullptr, 0);
    FTree->expandAll();
    FTree->setCurrentItem(FItems[0]);
    connect(FTree, &QTreeWidget::itemChanged, this, &TGUITestRunner::TickClicked);
    FTree->installEventFilter(this);

    FProgress = new QProgressBar(this);
    FProgress->setObjectName("progress");
    FProgress->setAccessibleName(tr("Progress"));
    FProgress->setTextVisible(false);

    auto* Counters = new QHBoxLayout;
    auto AddCounter = [&](const char* Name) {
        auto* Label = new QLabel(this);
        Label->setObjectName(Name);
        Counters->addWidget(Label);
        return Label;
    };
    FTestsLabel = AddCounter("testsCount");
    FRunLabel = AddCounter("runCount");
    FFailuresLabel = AddCounter("failuresCount");
    FErrorsLabel = AddCounter("errorsCount");
    Counters->addStretch();
    // The window has no margins of its own; the counters keep off its edges.
    Counters->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin), 0,
                                 style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0);

    FResults = new QTreeWidget;
    FResults->setObjectName("results");
    FResults->setAccessibleName(tr("Results"));
    FResults->setRootIsDecorated(false);
    FResults->setHeaderLabels({tr("Test"), tr("Class"), tr("Message")});
    SizeSectionsInTheirOwnFont(FResults);
    FResults->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    FResults->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(FResults, &QTreeWidget::currentItemChanged, this, &TGUITestRunner::ShowDetails);
    FResults->installEventFilter(this);

    FDetails = new QPlainTextEdit;
    FDetails->setObjectName("details");
    FDetails->setAccessibleName(tr("Details"));
    FDetails->setReadOnly(true);

    // Children in the order they stand on screen, which is the order a
    // screen reader and Tab walk them in.
    auto* Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->addWidget(FTree);
    Splitter->setAccessibleName(tr("Panes"));
    auto* Middle = new QWidget;
    Middle->setAccessibleName(tr("Progress and results"));
    auto* MiddleLayout = new QVBoxLayout(Middle);
    MiddleLayout->setContentsMargins(0, 0, 0, 0);
    MiddleLayout->addWidget(FProgress);
    MiddleLayout->addLayout(Counters);
    MiddleLayout->addWidget(FResults, 1);
    Splitter->addWidget(Middle);
    Splitter->addWidget(FDetails);
    // Kept in screen order among the splitter's children.
    for (QWidget* Part : {static_cast<QWidget*>(FTree), Middle, static_cast<QWidget*>(FDetails)})
        Part->raise();
    // Handle 0 stands before the first pane, and is never shown.
    const QString Handles[] = {tr("Top of the tests"), tr("Between tests and results"),
                               tr("Between results and details")};
    for (int Handle = 0; Handle < Splitter->count(); ++Handle)
        Splitter->handle(Handle)->setAccessibleName(Handles[Handle]);
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 2);
    Splitter->setStretchFactor(2, 1);
    setTabOrder(FTree, FResults);
    setTabOrder(FResults, FDetails);

    FStatus = new QStatusBar(this);
    FStatus->setObjectName("status");
    FStatus->setSizeGripEnabled(false);

    layout()->addWidget(Splitter);
    layout()->addWidget(FStatus);
    KeepSmall();
}

// The least the window needs is a line or two of each pane, so that it fits
// a small screen at 2x (1024x600 is 512x300): the panes scroll the rest.
void TGUITestRunner::KeepSmall()
{
    // The header, one row and a scroll bar to reach the rest of a long line;
    // a tree's row, with its tick box, is the taller.
    const int Row = std::max(FTree->sizeHintForRow(0), FTree->fontMetrics().lineSpacing());
    for (QTreeWidget* List : {FTree, FResults})
        List->setMinimumHeight(List->header()->sizeHint().height() + Row + 2 * List->frameWidth() +
                               List->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, List));
    // Two lines within the text's margins.
    FDetails->setMinimumHeight(2 * FDetails->fontMetrics().lineSpacing() + 2 * FDetails->frameWidth() +
                               2 * static_cast<int>(FDetails->document()->documentMargin()));
}

void TGUITestRunner::AddItem(QTreeWidgetItem* Parent, std::size_t Node)
{
    const TRunnerNode& Row = FModel.Nodes()[Node];
    auto* Item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(FTree);
    FItems[Node] = Item;
    Item->setText(0, Text(Row.Test->Name()));
    Item->setData(0, NodeRole, QVariant::fromValue(Node));
    // Suites' ticks follow their cases through the model, not Qt's own
    // tri-state, so that every row whose tick changes is drawn again.
    Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
    Item->setCheckState(0, CheckStateOf(Row.Tick));
    if (Row.Case)
        PaintState(Item, Row.State);
    else
        Item->setText(1, Text(FModel.SummaryOf(Node)));
    for (const std::size_t Child : Row.Children)
        AddItem(Item, Child);
}

void TGUITestRunner::TickClicked(QTreeWidgetItem* Item, int Column)
{
    if (FDrawingTicks || Column != 0)
        return;
    // A click on a partly ticked suite ticks all of it.
    FModel.SetTicked(Item->data(0, NodeRole).value<std::size_t>(), Item->checkState(0) != Qt::Unchecked);
}

void TGUITestRunner::RunTicked()
{
    FModel.RunTicked();
}

void TGUITestRunner::RunSelected()
{
    if (QTreeWidgetItem* Item = FTree->currentItem())
        FModel.RunSelected(Item->data(0, NodeRole).value<std::size_t>());
}

void TGUITestRunner::RunFailed()
{
    FModel.RunFailed();
}

void TGUITestRunner::TickAll()
{
    FModel.TickAll();
}

void TGUITestRunner::UntickAll()
{
    FModel.UntickAll();
}

QString TGUITestRunner::ReportText() const
{
    return Text(FModel.ResultsText());
}

void TGUITestRunner::CopyResults()
{
    // Before any run there is nothing to copy, and the clipboard keeps what it holds.
    if (FModel.CanCopyResults())
        QGuiApplication::clipboard()->setText(ReportText());
}

void TGUITestRunner::TicksChanged()
{
    FDrawingTicks = true;
    for (std::size_t Node = 0; Node < FItems.size(); ++Node) {
        const TTick Tick = FModel.Nodes()[Node].Tick;
        FItems[Node]->setCheckState(0, CheckStateOf(Tick));
        // Qt's item views tell a screen reader checked or not, never partly.
        FItems[Node]->setData(0, Qt::AccessibleDescriptionRole,
                              Tick == TTick::Partly ? tr("partly ticked") : QString());
    }
    FDrawingTicks = false;
}

void TGUITestRunner::StateChanged(std::size_t Node)
{
    const TCaseState State = FModel.Nodes()[Node].State;
    PaintState(FItems[Node], State);
    for (std::size_t Suite = FModel.Nodes()[Node].Parent; Suite != NoNode; Suite = FModel.Nodes()[Suite].Parent)
        FItems[Suite]->setText(1, Text(FModel.SummaryOf(Suite)));
    // Keep the window alive while long cases run.
    if (State == TCaseState::Running)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TGUITestRunner::ResultsChanged()
{
    const auto& Rows = FModel.Rows();
    if (Rows.empty()) {
        FResults->clear();
        FDetails->clear();
        return;
    }
    const TResultRow& Row = Rows.back();
    auto* Item = new QTreeWidgetItem(FResults);
    Item->setText(0, Text(Row.Name));
    Item->setToolTip(0, Text(Row.FullName));
    Item->setText(1, Text(Row.ClassName));
    Item->setText(2, Text(Row.Message));
    Item->setToolTip(2, Text(Row.Message));
    PaintState(Item, Row.State);
    if (Rows.size() == 1)
        FResults->setCurrentItem(Item);
}

void TGUITestRunner::SummaryChanged()
{
    FTestsLabel->setText(tr("Tests: %1").arg(FModel.TestCount()));
    FRunLabel->setText(tr("Run: %1").arg(FModel.RunCount()));
    FFailuresLabel->setText(tr("Failures: %1").arg(FModel.FailureCount()));
    FErrorsLabel->setText(tr("Errors: %1").arg(FModel.ErrorCount()));
    FProgress->setRange(0, std::max(FModel.PlannedCount(), 1));
    FProgress->setValue(FModel.RunCount());
    PaintProgress();
    FRunFailedAction->setEnabled(FModel.CanRunFailed());
    FCopyAction->setEnabled(FModel.CanCopyResults());
    // A screen reader names the status line by its message, and by this
    // while there is none.
    if (FModel.Status().empty()) {
        FStatus->clearMessage();
        FStatus->setAccessibleName(tr("Status"));
    } else {
        FStatus->setAccessibleName({});
        FStatus->showMessage(Text(FModel.Status()));
    }
}

void TGUITestRunner::ShowDetails()
{
    const int Row = FResults->indexOfTopLevelItem(FResults->currentItem());
    if (Row < 0 || static_cast<std::size_t>(Row) >= FModel.Rows().size()) {
        FDetails->clear();
        return;
    }
    FDetails->setPlainText(Text(FModel.Rows()[static_cast<std::size_t>(Row)].Details));
}

// Colours a row of either list by its state, readable against the list's
// background in the palette of the moment.
void TGUITestRunner::PaintState(QTreeWidgetItem* Item, TCaseState State) const
{
    QTreeWidget* View = Item->treeWidget();
    const QBrush Brush(ReadableOn(State, View->palette().color(QPalette::Base)));
    if (View == FTree)
        Item->setText(1, QString::fromUtf8(LookOf(State).Text));
    for (int Column = 0; Column < View->columnCount(); ++Column)
        // Not-run rows keep the palette's own text in the name column.
        Item->setForeground(Column, State == TCaseState::NotRun && Column == 0 ? QBrush() : Brush);
}

// Through the palette: a style sheet would bring in the style sheet engine.
void TGUITestRunner::PaintProgress()
{
    QPalette Palette = FProgress->palette();
    Palette.setColor(QPalette::Highlight, ReadableOn(FModel.Progress(), Palette.color(QPalette::Base)));
    FProgress->setPalette(Palette);
}

void TGUITestRunner::Recolour()
{
    for (std::size_t Node = 0; Node < FItems.size(); ++Node)
        if (FModel.Nodes()[Node].Case)
            PaintState(FItems[Node], FModel.Nodes()[Node].State);
    for (std::size_t Row = 0; Row < FModel.Rows().size(); ++Row)
        PaintState(FResults->topLevelItem(static_cast<int>(Row)), FModel.Rows()[Row].State);
    PaintProgress();
}

// A list's palette changes after the window's, so each list is watched.
bool TGUITestRunner::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::PaletteChange && (Watched == FTree || Watched == FResults))
        Recolour();
    return QWidget::eventFilter(Watched, Event);
}

// The first size, or the place kept, within the free area of the screen it
// opens on; without a place the window manager chooses one.
void TGUITestRunner::Place()
{
    const TWindowPlace& Kept = FModel.Loaded().Place;
    const QRect Normal = Kept.Known ? QRect(Kept.X, Kept.Y, Kept.Width, Kept.Height) : QRect(QPoint(), FirstSize);
    QScreen* Screen = Kept.Known ? QGuiApplication::screenAt(Normal.center()) : nullptr;
    if (!Screen)
        Screen = screen() ? screen() : QGuiApplication::primaryScreen();
    if (Screen) {
        const QRect Fitted = vcl::qt::FittedInto(Normal, vcl::qt::FreeArea(*Screen));
        if (Kept.Known)
            setGeometry(Fitted);
        else
            resize(Fitted.size());
    }
    if (Kept.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TGUITestRunner::closeEvent(QCloseEvent* Event)
{
    SaveSettings();
    QWidget::closeEvent(Event);
}

void TGUITestRunner::SaveSettings() const
{
    const QRect Normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    const TWindowPlace Place{true, Normal.x(), Normal.y(), Normal.width(), Normal.height(), isMaximized()};
    // A folder that cannot be written only means the settings are not kept.
    WriteSettingsFile(FSettingsPath, FormatSettings(FModel.Settings(Place)));
}

void GUITestRunner::RunRegisteredTests()
{
    TGUITestRunner Runner(RegisteredTests());
    Runner.show();
    // The program's only window: the loop ends when it is closed.
    QApplication::exec();
}

} // namespace dunit
