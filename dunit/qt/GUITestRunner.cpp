#include "GUITestRunner.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <iostream>
#include <utility>
#include <vector>

#include <dunit/GUITestRunner.h>
#include <dunit/RunnerLooks.h>
#include <dunit/RunnerParts.h>
#include <vcl/Announce.h>
#include <vcl/SysUtils.h>
#include <vcl/qt/Accessibility.h>
#include <vcl/qt/Placement.h>

#include "TestItems.h"

namespace dunit {

namespace {

QString Text(const std::string& Utf8)
{
    return QString::fromStdString(Utf8);
}

// The size each header section's label needs in the header's own font.
// Left to itself the header measures in bold, which loads a second font
// at start-up for a label that is never drawn bold here.
std::vector<QSize> SectionSizes(QHeaderView* Header, const QAbstractItemModel* Model)
{
    std::vector<QSize> Sizes;
    for (int Column = 0; Column < Model->columnCount(); ++Column) {
        QStyleOptionHeader Option;
        Option.initFrom(Header);
        Option.orientation = Qt::Horizontal;
        Option.section = Column;
        Option.text = Model->headerData(Column, Qt::Horizontal).toString();
        Option.textAlignment = Header->defaultAlignment();
        Option.iconAlignment = Qt::AlignVCenter;
        Sizes.push_back(Header->style()->sizeFromContents(QStyle::CT_HeaderSection, &Option, QSize(), Header));
    }
    return Sizes;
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

QKeySequence KeysOf(const TShortcut& Shortcut)
{
    if (Shortcut.None())
        return {};
    const int Key = Shortcut.Function ? Qt::Key_F1 + Shortcut.Function - 1 : Qt::Key_A + (Shortcut.Letter - 'A');
    return QKeySequence(Key | (Shortcut.Ctrl ? Qt::CTRL : Qt::KeyboardModifiers()) |
                        (Shortcut.Shift ? Qt::SHIFT : Qt::KeyboardModifiers()));
}

// The runner windows shown and not yet closed.
std::vector<const TGUITestRunner*>& Unclosed()
{
    static std::vector<const TGUITestRunner*> Runners;
    return Runners;
}

} // namespace

TGUITestRunner::TGUITestRunner(ITest& Root, QString SettingsPath, QWidget* Parent)
    : QWidget(Parent, Qt::Window), FModel(Root), FSettings(QFile::encodeName(SettingsPath).toStdString())
{
    setWindowTitle(Text(WindowTitle(Root.Name())));
    // To assistive technology the main window is a frame, as a program's
    // window is, not the filler a plain widget would be.
    vcl::qt::SetAccessibleRoles("dunit::TGUITestRunner", QAccessible::Window, QAccessible::NoRole);
    vcl::qt::SetSeparatorsWithin("dunit::TGUITestRunner");
    BuildCommands();
    BuildViews();
    FSettings.Load(FModel);
    FModel.SetView(this);
    TicksChanged();
    SummaryChanged();
    Place();
    vcl::qt::FitFrameOnScreenWhileMapped(*this);
    // The list is made before the saver, and so outlives it: statics go in
    // the reverse of their making, at exit as at the end of main.
    Unclosed().push_back(this);
    struct TSaver {
        ~TSaver() { SaveUnclosed(); }
    };
    static const TSaver SavesAtExit;
}

TGUITestRunner::~TGUITestRunner()
{
    std::erase(Unclosed(), this);
    FModel.SetView(nullptr);
    // The panes' item models read FModel, which goes before QWidget's
    // destructor would delete them.
    delete FPaneArea;
}

// The menus list every command with its shortcut; the toolbar repeats the
// commands for the mouse.
void TGUITestRunner::BuildCommands()
{
    auto* Menus = new QMenuBar(this);
    Menus->setAccessibleName(Names::Menus);
    auto* Bar = new QToolBar(this);
    Bar->setObjectName("commands");
    Bar->setAccessibleName(Names::Commands);
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const TMenuInfo& Info : dunit::Menus(Convention)) {
        if (!Bar->actions().isEmpty())
            Bar->addSeparator();
        QMenu* Menu = Menus->addMenu(Info.Label);
        Menu->setAccessibleName(Info.Name);
        for (const TCommandInfo& Command : Info.Commands) {
            if (Command.SeparatorBefore)
                Menu->addSeparator();
            QAction* Action = Menu->addAction(Command.Label);
            Action->setShortcut(KeysOf(Command.Shortcut));
            Action->setObjectName(Command.Name);
            const TCommand Id = Command.Id;
            connect(Action, &QAction::triggered, this, [this, Id] { Execute(Id); });
            FActions.push_back({Id, Action});
            if (Command.OnToolbar) {
                Bar->addAction(Action);
                Action->setToolTip(Text(HintOf(Command)));
            }
        }
    }

    vcl::qt::ReadsMenus(*Menus);

    // Where the toolbar has no room, the rest of its commands are behind this.
    if (auto* More = Bar->findChild<QToolButton*>("qt_toolbar_ext_button"))
        More->setAccessibleName(Names::MoreCommands);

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
    FTree = new vcl::qt::TTickBoxTreeView(this);
    FTree->setObjectName("tests");
    FTree->setAccessibleName(Names::Tests);
    FItems = new TTestItems(FModel, FTree);
    FTree->setModel(FItems);
    // Every row is one line with a tick box: measuring one measures all.
    FTree->setUniformRowHeights(true);
    FTree->setItemDelegate(new TTickFrames(FTree));
    FItems->SetHeaderSizes(SectionSizes(FTree->header(), FItems));
    FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FTree->expandAll();
    FTree->setCurrentIndex(FItems->IndexOf(0));

    // It shows how far the run is; nothing a user sets.
    FProgress = new vcl::qt::TProgressBar(this);
    FProgress->setObjectName("progress");
    FProgress->setAccessibleName(Names::Progress);
    FProgress->setTextVisible(false);

    auto* Counters = new QHBoxLayout;
    for (const TCounter& Counter : dunit::Counters()) {
        auto* Label = new QLabel(this);
        Label->setObjectName(Counter.Name);
        Counters->addWidget(Label);
        FCounters.push_back(Label);
    }
    Counters->addStretch();
    // The window has no margins of its own; the counters keep off its edges.
    Counters->setContentsMargins(style()->pixelMetric(QStyle::PM_LayoutLeftMargin), 0,
                                 style()->pixelMetric(QStyle::PM_LayoutRightMargin), 0);

    // Its cells read focused only while it has the focus, as the tree's
    // rows do; it has no tick boxes to read.
    FResults = new vcl::qt::TTickBoxTreeView;
    FResults->setObjectName("results");
    FResults->setAccessibleName(Names::Results);
    FResults->setRootIsDecorated(false);
    FResults->ReadAsTable();
    FResultItems = new TResultItems(FModel, FResults);
    FResults->setModel(FResultItems);
    FResultItems->SetHeaderSizes(SectionSizes(FResults->header(), FResultItems));
    // Only once every section has its size: a section sized to its contents
    // measures the others, in bold where they have none.
    for (int Column = 0; Column < FResultItems->columnCount(); ++Column)
        if (ResultColumns()[static_cast<std::size_t>(Column)].FitsItsText)
            FResults->header()->setSectionResizeMode(Column, QHeaderView::ResizeToContents);
    connect(FResults->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TGUITestRunner::ShowDetails);

    FDetails = new QPlainTextEdit;
    FDetails->setObjectName("details");
    FDetails->setAccessibleName(Names::Details);
    FDetails->setReadOnly(true);
    // A caret the arrow keys move, line by line, where a screen reader
    // reads; read-only, the text would only scroll.
    FDetails->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    // Children in the order they stand on screen, which is the order a
    // screen reader and Tab walk them in. In the window from the first: a
    // screen reader may ask for the bars as they are made.
    auto* Splitter = new vcl::qt::TKeyboardSplitter(Qt::Vertical, this);
    FPaneSplitter = Splitter;
    Splitter->addWidget(FTree);
    Splitter->setAccessibleName(Names::Panes);
    auto* Middle = new QWidget;
    Middle->setAccessibleName(Names::ProgressAndResults);
    auto* MiddleLayout = new QVBoxLayout(Middle);
    MiddleLayout->setContentsMargins(0, 0, 0, 0);
    MiddleLayout->addWidget(FProgress);
    MiddleLayout->addLayout(Counters);
    MiddleLayout->addWidget(FResults, 1);
    Splitter->addWidget(Middle);
    Splitter->addWidget(FDetails);
    // Dragged shut, a pane could be found again only with the mouse.
    Splitter->setChildrenCollapsible(false);
    // Kept in screen order among the splitter's children.
    for (QWidget* Part : {static_cast<QWidget*>(FTree), Middle, static_cast<QWidget*>(FDetails)})
        Part->raise();
    // Handle 0 stands before the first pane, and is never shown.
    for (int Handle = 0; Handle < Splitter->count(); ++Handle) {
        Splitter->handle(Handle)->setAccessibleName(Names::Bars[static_cast<std::size_t>(Handle)]);
        Splitter->handle(Handle)->setAccessibleDescription(Text(BarKeysText()));
    }
    for (int Pane = 0; Pane < PaneCount; ++Pane)
        Splitter->setStretchFactor(Pane, Panes[static_cast<std::size_t>(Pane)].Share);
    setTabOrder(FTree, Splitter->handle(1));
    setTabOrder(Splitter->handle(1), FResults);
    setTabOrder(FResults, Splitter->handle(2));
    setTabOrder(Splitter->handle(2), FDetails);

    // On a screen smaller than the panes' least, the panes scroll; the
    // menus, the commands and the status line stay in view.
    FPaneArea = new QScrollArea(this);
    FPaneArea->setAccessibleName(Names::PaneArea);
    FPaneArea->setFrameShape(QFrame::NoFrame);
    FPaneArea->setWidgetResizable(true);
    FPaneArea->setFocusPolicy(Qt::NoFocus);
    FPaneArea->setWidget(Splitter);

    FStatus = new QStatusBar(this);
    FStatus->setObjectName("status");
    FStatus->setSizeGripEnabled(false);

    static_cast<QVBoxLayout*>(layout())->addWidget(FPaneArea, 1);
    layout()->addWidget(FStatus);
    FollowFont();
    // Only now: a part's font changes as it is put in its place.
    FTree->installEventFilter(this);
    FResults->installEventFilter(this);
}

TTextMetrics TGUITestRunner::Metrics() const
{
    const QFontMetrics Font = FTree->fontMetrics();
    return {Font.lineSpacing(), Font.averageCharWidth()};
}

// What is sized in lines, sized again whenever the tree's font or the
// window's screen changes.
void TGUITestRunner::FollowFont()
{
    const TTextMetrics Font = Metrics();
    FPaneSplitter->SetKeySteps(BarStep(Font, false), BarStep(Font, true));
    SetLeastSizes(Font);
}

// The least the window needs is a line or two of each pane, so that it fits
// a small screen at 2x (1024x600 is 512x300): the panes scroll the rest.
void TGUITestRunner::SetLeastSizes(const TTextMetrics& Font)
{
    // A list's lines are its rows, a tree's with their tick boxes the taller;
    // around them its header and a scroll bar to reach the rest of a line.
    const TTextMetrics Rows{std::max(FTree->sizeHintForRow(0), Font.Line), Font.Char};
    const std::pair<QTreeView*, TPaneIndex> Lists[] = {{FTree, TestsPane}, {FResults, ResultsPane}};
    for (const auto& [List, Pane] : Lists)
        List->setMinimumHeight(List->header()->sizeHint().height() + LinesToPixels(Panes[Pane].LeastLines, Rows) +
                               2 * List->frameWidth() +
                               List->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, List));
    // Lines within the text's margins.
    FDetails->setMinimumHeight(LinesToPixels(Panes[DetailsPane].LeastLines, Font) + 2 * FDetails->frameWidth() +
                               2 * static_cast<int>(FDetails->document()->documentMargin()));
    FLeast = QSize(LinesToPixels(LeastSize.Width, Font), LinesToPixels(LeastSize.Height, Font));
    FitLeast();
}

// The least size, but never more than the screen's free area leaves inside
// the frame: below that the panes scroll.
void TGUITestRunner::FitLeast()
{
    QScreen* Screen = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!Screen)
        return;
    const QRect Free = vcl::qt::FreeArea(*Screen);
    const TInsets Around = vcl::qt::FrameInsets(*this);
    // What the parts need unscrolled, if more than the model's least.
    const QSize Needed = layout()->minimumSize() - QSize(0, FPaneArea->minimumSizeHint().height()) +
                         QSize(0, FPaneSplitter->minimumSizeHint().height());
    const QSize Wanted = FLeast.expandedTo(Needed.expandedTo({FPaneSplitter->minimumSizeHint().width(), 0}));
    const TSize Least = LeastOnScreen({Wanted.width(), Wanted.height()}, Around, vcl::qt::FromQt(Free));
    setMinimumSize(Least.Width, Least.Height);
}

std::size_t TGUITestRunner::Selected() const
{
    const QModelIndex Current = FTree->currentIndex();
    return Current.isValid() ? TTestItems::NodeOf(Current) : NoNode;
}

void TGUITestRunner::Execute(TCommand Command)
{
    switch (Command) {
    case TCommand::Quit:
        close();
        break;
    case TCommand::CopyResults:
        // Before any run there is nothing to copy, and the clipboard keeps what it holds.
        if (FModel.Enabled(Command))
            QGuiApplication::clipboard()->setText(Text(FModel.ResultsText()));
        break;
    default:
        FModel.Execute(Command, Selected());
        if (FModel.TakeCloseAfterRun())
            close();
        break;
    }
}

void TGUITestRunner::TicksChanged()
{
    FItems->TicksChanged();
    FTree->TicksChanged();
}

void TGUITestRunner::StateChanged(std::size_t Node)
{
    FItems->StateChanged(Node);
    // Keep the window alive while long cases run.
    if (FModel.Nodes()[Node].State == TCaseState::Running)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TGUITestRunner::ResultsChanged()
{
    FResultItems->ResultsChanged();
    const std::size_t Row = FModel.RowToSelect();
    if (FModel.Rows().empty())
        FDetails->clear();
    else if (Row == FModel.Rows().size() - 1)
        FResults->setCurrentIndex(FResultItems->index(static_cast<int>(Row), 0));
}

// The focus stays where it was; a screen reader hears the run's end.
void TGUITestRunner::RunEnded()
{
    vcl::Announce(FModel.Outcome());
}

void TGUITestRunner::SummaryChanged()
{
    const auto Counters = CounterTexts(FModel.Counts());
    for (std::size_t Counter = 0; Counter < Counters.size(); ++Counter)
        FCounters[Counter]->setText(Text(Counters[Counter]));
    FProgress->setRange(0, std::max(FModel.PlannedCount(), 1));
    FProgress->setValue(FModel.RunCount());
    FProgress->setAccessibleDescription(Text(FModel.ProgressText()));
    PaintProgress();
    for (const auto& [Id, Action] : FActions)
        Action->setEnabled(FModel.Enabled(Id));
    // A screen reader names the status line by its message, and by this
    // while there is none.
    if (FModel.Status().empty()) {
        FStatus->clearMessage();
        FStatus->setAccessibleName(Names::Status);
    } else {
        FStatus->setAccessibleName({});
        FStatus->showMessage(Text(FModel.Status()));
    }
}

void TGUITestRunner::ShowDetails()
{
    const int Row = FResults->currentIndex().isValid() ? FResults->currentIndex().row() : -1;
    if (Row < 0 || static_cast<std::size_t>(Row) >= FModel.Rows().size()) {
        FDetails->clear();
        return;
    }
    FDetails->setPlainText(Text(FModel.Rows()[static_cast<std::size_t>(Row)].Details));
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
    FItems->Recoloured();
    FResultItems->Recoloured();
    PaintProgress();
}

// A list's palette changes after the window's, so each list is watched.
bool TGUITestRunner::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::PaletteChange && (Watched == FTree || Watched == FResults))
        Recolour();
    if (Event->type() == QEvent::FontChange && Watched == FTree)
        FollowFont();
    // Ctrl+C on a results row copies the row the model gives, not the
    // one cell the list would.
    if (Watched == FResults && (Event->type() == QEvent::KeyPress || Event->type() == QEvent::ShortcutOverride) &&
        static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Copy)) {
        if (Event->type() == QEvent::KeyPress) {
            const int Row = FResults->currentIndex().isValid() ? FResults->currentIndex().row() : -1;
            if (Row >= 0)
                QGuiApplication::clipboard()->setText(Text(FModel.RowText(static_cast<std::size_t>(Row))));
        }
        Event->accept();
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

// The first size, or the place kept, within the free area of the screen it
// opens on; without a place the window manager chooses one. The frame is
// fitted once it is known.
void TGUITestRunner::Place()
{
    const TWindowPlace& Kept = FModel.Loaded().Place;
    const TTextMetrics Font = Metrics();
    const TRect Wanted =
        WantedPlace(Kept, {0, 0, LinesToPixels(FirstSize.Width, Font), LinesToPixels(FirstSize.Height, Font)});
    const QRect Normal = vcl::qt::ToQt(Wanted);
    QScreen* Screen = Kept.Known ? QGuiApplication::screenAt(Normal.center()) : nullptr;
    if (!Screen)
        Screen = screen() ? screen() : QGuiApplication::primaryScreen();
    TRect Fitted = Wanted;
    if (Screen) {
        const QRect Free = vcl::qt::FreeArea(*Screen);
        Fitted = FittedPlace(Wanted, LinesToPixels(LeastSize.Width, Font), LinesToPixels(LeastSize.Height, Font), {},
                             vcl::qt::FromQt(Free));
        if (Kept.Known)
            setGeometry(vcl::qt::ToQt(Fitted));
        else
            resize(Fitted.Width, Fitted.Height);
    }
    FKeeper.emplace(Fitted, Kept.Maximized);
    if (Kept.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// The panes as they were kept, in the room they have at the normal size,
// none smaller than its least.
void TGUITestRunner::RestorePanes()
{
    const std::vector<int>& Kept = FModel.Loaded().Place.Panes;
    if (Kept.empty())
        return;
    TPaneHeights Least{};
    int Bars = 0;
    for (int Pane = 0; Pane < PaneCount; ++Pane) {
        const QWidget* Part = FPaneSplitter->widget(Pane);
        Least[static_cast<std::size_t>(Pane)] = std::max(Part->minimumSizeHint().height(), Part->minimumHeight());
        if (Pane > 0)
            Bars += FPaneSplitter->handleWidth();
    }
    const int Room = std::max(FPaneArea->viewport()->height(), FPaneSplitter->minimumSizeHint().height()) - Bars;
    const TPaneHeights Heights = PaneHeights(Kept, Least, Room);
    FPaneSplitter->setSizes(QList<int>(Heights.begin(), Heights.end()));
}

// Each place the window takes, as it is told it: the model keeps the
// normal one apart from the maximised state, and says when to put it back.
// The least size follows the screen the window is on.
void TGUITestRunner::NotePlace()
{
    if (!FKeeper || !isVisible())
        return;
    const TWindowState State = isMinimized()                    ? TWindowState::Minimized
                               : isMaximized() || isFullScreen() ? TWindowState::Maximized
                                                                 : TWindowState::Normal;
    if (const auto Back = FKeeper->Told(vcl::qt::FromQt(geometry()), State))
        // Once the window manager has put it where it would: it may move it
        // after telling of the state.
        QTimer::singleShot(0, this, [this, Back = *Back] {
            if (windowState() == Qt::WindowNoState) {
                setGeometry(vcl::qt::ToQt(Back));
                // Kept as it opened, before its frame was known.
                vcl::qt::FitFrameOnScreen(*this);
            }
        });
    FitLeast();
}

bool TGUITestRunner::event(QEvent* Event)
{
    const bool Handled = QWidget::event(Event);
    switch (Event->type()) {
    case QEvent::WindowStateChange: {
        // Maximised from the normal state by the program, the place it had
        // comes with no event of its own: the toolkit took it as it changed.
        const auto Was = static_cast<QWindowStateChangeEvent*>(Event)->oldState();
        const QRect Normal = normalGeometry();
        if (FKeeper && isVisible() && !(Was & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
            (isMaximized() || isFullScreen()) && Normal.isValid())
            FKeeper->Told({Normal.x(), Normal.y(), Normal.width(), Normal.height()}, TWindowState::Normal);
        NotePlace();
        break;
    }
    case QEvent::Show:
        // The panes have their room once the window is first shown.
        if (!std::exchange(FPanesRestored, true)) {
            RestorePanes();
            // A screen of another density sets the font in other pixels.
            if (QWindow* Window = windowHandle())
                connect(Window, &QWindow::screenChanged, this, &TGUITestRunner::FollowFont);
        }
        NotePlace();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        NotePlace();
        break;
    default:
        break;
    }
    return Handled;
}

void TGUITestRunner::closeEvent(QCloseEvent* Event)
{
    if (!FModel.AskToClose()) {
        Event->ignore();
        return;
    }
    SaveSettings();
    std::erase(Unclosed(), this);
    QWidget::closeEvent(Event);
}

void TGUITestRunner::SaveUnclosed()
{
    for (const TGUITestRunner* Runner : Unclosed())
        Runner->SaveSettings();
    Unclosed().clear();
}

void TGUITestRunner::SaveSettings() const
{
    const QList<int> Sizes = FPaneSplitter->sizes();
    TWindowPlace Place = FKeeper->ToSave(std::vector<int>(Sizes.begin(), Sizes.end()));
    Place.Maximized = isMaximized();
    // Not kept, the settings cost the user nothing else; but they learn
    // why, as a Linux program says it, unless they froze the file.
    std::string Failure;
    if (!FSettings.Save(FModel, Place, &Failure) && !Failure.empty())
        std::cerr << vcl::ProgramFileName() << ": " << Failure << std::endl;
}

void GUITestRunner::RunRegisteredTests()
{
    TGUITestRunner Runner(RegisteredTests());
    Runner.show();
    // The program's only window: the loop ends when it is closed.
    QApplication::exec();
}

} // namespace dunit
