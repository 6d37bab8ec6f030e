#include "GUITestRunner.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIconEngine>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QProxyStyle>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "RunnerSettings.h"
#include "TestReport.h"

Q_DECLARE_METATYPE(dunit::ITest*)

namespace dunit {

namespace {

// Each role holds one kind of value.
constexpr int TestRole = Qt::UserRole;      // ITest*, on the tree's items
constexpr int StateRole = Qt::UserRole + 1; // TState as int, on the tree's case items

constexpr QSize FirstSize(720, 560);

ITest* TestOf(const QTreeWidgetItem* Item)
{
    return Item->data(0, TestRole).value<ITest*>();
}

// The path of a case below the root: the key its tick is kept under, and
// the name the results list shows.
QString PathBelowRoot(const std::string& Full)
{
    const auto Slash = Full.find('/');
    return QString::fromStdString(Slash == std::string::npos ? Full : Full.substr(Slash + 1));
}

double Luminance(const QColor& Colour)
{
    auto Linear = [](double C) { return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4); };
    return 0.2126 * Linear(Colour.redF()) + 0.7152 * Linear(Colour.greenF()) + 0.0722 * Linear(Colour.blueF());
}

double Contrast(const QColor& A, const QColor& B)
{
    const double La = Luminance(A), Lb = Luminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

// Wanted, or the nearest shade of it towards black or white that reads
// against Background with a contrast of at least 4.5:1.
QColor Readable(const QColor& Wanted, const QColor& Background)
{
    constexpr double Minimum = 4.5;
    if (Contrast(Wanted, Background) >= Minimum)
        return Wanted;
    const QColor Far = Contrast(Qt::black, Background) > Contrast(Qt::white, Background) ? Qt::black : Qt::white;
    for (int Step = 1; Step <= 20; ++Step) {
        const double T = Step / 20.0;
        const QColor Mixed = QColor::fromRgbF(Wanted.redF() + (Far.redF() - Wanted.redF()) * T,
                                              Wanted.greenF() + (Far.greenF() - Wanted.greenF()) * T,
                                              Wanted.blueF() + (Far.blueF() - Wanted.blueF()) * T);
        if (Contrast(Mixed, Background) >= Minimum)
            return Mixed;
    }
    return Far;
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

// An icon made only when it is first drawn or asked about: reading an
// image file loads the toolkit's image plugins. Missing tells, without
// making it, whether the icon would be null.
class TIconOnDemand : public QIconEngine {
public:
    TIconOnDemand(std::function<QIcon()> Make, std::function<bool()> Missing)
        : FMake(std::move(Make)), FMissing(std::move(Missing))
    {
    }
    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override
    {
        Icon().paint(Painter, Rect, Qt::AlignCenter, Mode, State);
    }
    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override
    {
        return Icon().pixmap(Size, Mode, State);
    }
    QSize actualSize(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override
    {
        return Icon().actualSize(Size, Mode, State);
    }
    QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override
    {
        return Icon().availableSizes(Mode, State);
    }
    QIconEngine* clone() const override { return new TIconOnDemand(*this); }
    QString key() const override { return QStringLiteral("TIconOnDemand"); }
    // Asked as soon as the icon is set on a window, drawn or not.
    bool isNull() override { return FIcon ? FIcon->isNull() : FMissing(); }

private:
    const QIcon& Icon()
    {
        if (!FIcon)
            FIcon = FMake();
        return *FIcon;
    }
    std::function<QIcon()> FMake;
    std::function<bool()> FMissing;
    std::optional<QIcon> FIcon;
};

// The raster engine hands a fill of more than about a hundred spans to a
// pool of worker threads, and Fusion draws the long edges of header
// sections and progress bars a pixel a span: the first frame would start
// the pool. Drawn in narrower strips, the same pixels stay on this thread.
constexpr int StripPixels = 64;

// The strip width in the painter's logical pixels, or 0 where strips
// could differ from the whole by a pixel: another style, a fractional
// scale, a transformed painter, or right to left; or a screen scaled
// above 1, where Fusion caches each section at that scale and the edge
// lines of neighbouring strips leave a gap between them (there its scroll
// bars start the pool anyway).
int StripWidth(const QStyle* Base, const QStyleOption* Option, const QPainter* Painter)
{
    if (Base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0 || qApp->devicePixelRatio() != 1 ||
        Option->direction != Qt::LeftToRight || Painter->transform().type() > QTransform::TxTranslate ||
        !Painter->device())
        return 0;
    const qreal Ratio = Painter->device()->devicePixelRatio();
    if (Ratio < 1 || Ratio != std::floor(Ratio))
        return 0;
    return std::max(1, StripPixels / static_cast<int>(Ratio));
}

// Width split into pieces of at most Strip, evenly, so that none is so
// narrow that a section's edge lines would fall outside it.
std::vector<std::pair<int, int>> Strips(int Left, int Width, int Strip)
{
    const int Count = (Width + Strip - 1) / Strip;
    std::vector<std::pair<int, int>> Result;
    for (int I = 0, At = Left; I < Count; ++I) {
        const int Piece = Width / Count + (I < Width % Count ? 1 : 0);
        Result.emplace_back(At, Piece);
        At += Piece;
    }
    return Result;
}

class TRunnerStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // Every tool and menu bar makes an extension button with this icon,
    // shown only when the bar overflows.
    QIcon standardIcon(StandardPixmap Which, const QStyleOption* Option, const QWidget* Widget) const override
    {
        if (Which != SP_ToolBarHorizontalExtensionButton && Which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(Which, Option, Widget);
        std::optional<Qt::LayoutDirection> Direction;
        if (Option)
            Direction = Option->direction;
        return QIcon(new TIconOnDemand(
            [Base = QPointer<QStyle>(baseStyle()), Which, Direction, Owner = QPointer<const QWidget>(Widget)] {
                if (!Base)
                    return QIcon();
                QStyleOption Given;
                if (Direction)
                    Given.direction = *Direction;
                return Base->standardIcon(Which, Direction ? &Given : nullptr, Owner.data());
            },
            [] { return false; }));
    }

    void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override
    {
        const int Strip = Element == CE_HeaderSection || Element == CE_ProgressBar
                              ? StripWidth(baseStyle(), Option, Painter)
                              : 0;
        if (Strip == 0 || Option->rect.width() <= Strip) {
            QProxyStyle::drawControl(Element, Option, Painter, Widget);
            return;
        }
        const QRect Whole = Option->rect;
        if (Element == CE_HeaderSection) {
            const auto* Header = qstyleoption_cast<const QStyleOptionHeader*>(Option);
            if (!Header || Header->orientation != Qt::Horizontal) {
                QProxyStyle::drawControl(Element, Option, Painter, Widget);
                return;
            }
            // Each strip is a section of its own; only the last draws the
            // separator at the section's right edge.
            QStyleOptionHeaderV2 Part;
            if (const auto* Second = qstyleoption_cast<const QStyleOptionHeaderV2*>(Option))
                Part = *Second;
            else
                static_cast<QStyleOptionHeader&>(Part) = *Header;
            for (const auto& [Left, Width] : Strips(Whole.left(), Whole.width(), Strip)) {
                Part.rect = QRect(Left, Whole.top(), Width, Whole.height());
                Part.position = Left + Width == Whole.left() + Whole.width() ? Header->position : QStyleOptionHeader::End;
                QProxyStyle::drawControl(Element, &Part, Painter, Widget);
            }
            return;
        }
        // The bar draws a little outside its rectangle: the outer strips
        // reach as far as the painter does.
        constexpr int Far = 1 << 20;
        const auto Pieces = Strips(Whole.left(), Whole.width(), Strip);
        for (std::size_t I = 0; I < Pieces.size(); ++I) {
            const int Left = I == 0 ? -Far : Pieces[I].first;
            const int Right = I + 1 == Pieces.size() ? Far : Pieces[I].first + Pieces[I].second;
            Painter->save();
            Painter->setClipRect(QRect(Left, -Far, Right - Left, 2 * Far), Qt::IntersectClip);
            QProxyStyle::drawControl(Element, Option, Painter, Widget);
            Painter->restore();
        }
    }
};

// Symbol as well as colour, so a state reads without colour vision.
struct TStateLook {
    const char* Text;
    QRgb Colour; // the hue wanted; Readable() shades it for the palette
};

// In the order of TGUITestRunner::TState.
constexpr TStateLook StateLooks[] = {
    {"\u25CB not run", 0x808080}, {"\u25B6 running", 0x1565c0}, {"\u2714 passed", 0x2e7d32},
    {"\u2716 failed", 0x8e24aa},  {"\u26A0 error", 0xc62828},
};

QAction* AddCommand(QMenu* Menu, const QString& Text, const QKeySequence& Key, const char* Name)
{
    QAction* Action = Menu->addAction(Text);
    Action->setShortcut(Key);
    Action->setObjectName(Name);
    return Action;
}

} // namespace

TGUITestRunner::TGUITestRunner(ITest& Root, QString SettingsPath, QWidget* Parent)
    : QDialog(Parent), FRoot(Root), FSettingsPath(SettingsPath.isEmpty() ? DefaultSettingsPath() : SettingsPath)
{
    setWindowTitle(QString::fromStdString(Root.Name()));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    // The menus list every command with its shortcut; the toolbar repeats
    // the commands for the mouse.
    auto* Menus = new QMenuBar(this);
    QMenu* RunMenu = Menus->addMenu(tr("&Run"));
    connect(AddCommand(RunMenu, tr("&Run"), Qt::Key_F9, "runTicked"), &QAction::triggered, this,
            &TGUITestRunner::RunTicked);
    connect(AddCommand(RunMenu, tr("Run &selected"), Qt::CTRL | Qt::Key_F9, "runSelected"), &QAction::triggered,
            this, &TGUITestRunner::RunSelected);
    FRunFailedAction = AddCommand(RunMenu, tr("Run &failed"), Qt::SHIFT | Qt::Key_F9, "runFailed");
    FRunFailedAction->setEnabled(false);
    connect(FRunFailedAction, &QAction::triggered, this, &TGUITestRunner::RunFailed);
    QMenu* EditMenu = Menus->addMenu(tr("&Edit"));
    connect(AddCommand(EditMenu, tr("&Tick all"), Qt::CTRL | Qt::Key_T, "tickAll"), &QAction::triggered, this,
            &TGUITestRunner::TickAll);
    connect(AddCommand(EditMenu, tr("&Untick all"), Qt::CTRL | Qt::Key_U, "untickAll"), &QAction::triggered, this,
            &TGUITestRunner::UntickAll);
    EditMenu->addSeparator();
    FCopyAction = AddCommand(EditMenu, tr("&Copy results"), Qt::CTRL | Qt::SHIFT | Qt::Key_C, "copyResults");
    FCopyAction->setEnabled(false);
    connect(FCopyAction, &QAction::triggered, this, &TGUITestRunner::CopyResults);

    auto* Bar = new QToolBar(this);
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QMenu* Menu : {RunMenu, EditMenu}) {
        for (QAction* Action : Menu->actions()) {
            if (Action->isSeparator())
                continue;
            Bar->addAction(Action);
            Action->setToolTip(Action->text().remove('&') + " (" +
                               Action->shortcut().toString(QKeySequence::NativeText) + ")");
        }
        if (Menu == RunMenu)
            Bar->addSeparator();
    }

    FTree = new QTreeWidget(this);
    FTree->setObjectName("tests");
    FTree->setAccessibleName(tr("Tests"));
    // Every row is one line with a tick box: measuring one measures all.
    FTree->setUniformRowHeights(true);
    FTree->setColumnCount(2);
    FTree->setHeaderLabels({tr("Test"), tr("Result")});
    SizeSectionsInTheirOwnFont(FTree);
    FTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    AddItem(nullptr, Root);
    FTree->expandAll();
    FTree->setCurrentItem(FTree->topLevelItem(0));
    connect(FTree, &QTreeWidget::itemChanged, this, &TGUITestRunner::TickChanged);
    FTree->installEventFilter(this);

    FProgress = new QProgressBar(this);
    FProgress->setObjectName("progress");
    FProgress->setAccessibleName(tr("Progress"));
    FProgress->setRange(0, 1);
    FProgress->setValue(0);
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

    // Children in the order they stand on screen, which is the order a
    // screen reader walks them in.
    auto* Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->addWidget(FTree);
    auto* Middle = new QWidget;
    auto* MiddleLayout = new QVBoxLayout(Middle);
    MiddleLayout->setContentsMargins(0, 0, 0, 0);
    MiddleLayout->addWidget(FProgress);
    MiddleLayout->addLayout(Counters);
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
    MiddleLayout->addWidget(FResults, 1);
    Splitter->addWidget(Middle);
    // The details pane is empty until a run; until then the scroll area it
    // is made of stands in for it: drawn alike, and sized alike by the
    // splitter (a plain frame would get no height at all).
    auto* Bottom = new QWidget;
    FDetailsPlace = new QVBoxLayout(Bottom);
    FDetailsPlace->setContentsMargins(0, 0, 0, 0);
    FDetailsBlank = new QAbstractScrollArea;
    FDetailsBlank->setAccessibleName(tr("Details"));
    FDetailsPlace->addWidget(FDetailsBlank);
    Splitter->addWidget(Bottom);
    // Kept in screen order among the splitter's children.
    for (QWidget* Part : {static_cast<QWidget*>(FTree), Middle, Bottom})
        Part->raise();
    Splitter->setStretchFactor(0, 3);
    Splitter->setStretchFactor(1, 2);
    Splitter->setStretchFactor(2, 1);

    FStatus = new QStatusBar(this);
    FStatus->setObjectName("status");
    FStatus->setSizeGripEnabled(false);

    auto* Layout = new QVBoxLayout(this);
    Layout->setMenuBar(Menus);
    Layout->addWidget(Bar);
    Layout->addWidget(Splitter);
    Layout->addWidget(FStatus);

    UpdateCounters();
    PaintProgress();
    PlaceOnScreen(QRect(QPoint(), FirstSize), false);
    LoadSettings();
}

TGUITestRunner::~TGUITestRunner() = default;

void TGUITestRunner::EnsureDetails()
{
    if (FDetails)
        return;
    FDetails = new QPlainTextEdit;
    FDetails->setObjectName("details");
    FDetails->setAccessibleName(tr("Details"));
    FDetails->setReadOnly(true);
    // The layout hands back the stand-in's item, which is ours to delete.
    delete FDetailsPlace->replaceWidget(FDetailsBlank, FDetails);
    delete FDetailsBlank;
    FDetailsBlank = nullptr;
    // Tab goes from the tests to the results to the details, as they stand.
    setTabOrder(FTree, FResults);
    setTabOrder(FResults, FDetails);
}

QTreeWidgetItem* TGUITestRunner::AddItem(QTreeWidgetItem* Parent, ITest& Test)
{
    auto* Item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(FTree);
    Item->setText(0, QString::fromStdString(Test.Name()));
    Item->setData(0, TestRole, QVariant::fromValue(&Test));
    // Ticks of suites follow their cases by hand (TickChanged), so that every
    // row whose tick changes is told to the view and drawn again.
    Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
    Item->setCheckState(0, Qt::Checked);
    if (const auto* Children = Test.Children()) {
        for (const auto& Child : *Children)
            AddItem(Item, *Child);
    } else if (auto* Case = dynamic_cast<TTestCase*>(&Test)) {
        FItems[Case] = Item;
        SetState(*Case, TState::NotRun);
    }
    return Item;
}

void TGUITestRunner::TickChanged(QTreeWidgetItem* Item, int Column)
{
    if (FTicking || Column != 0)
        return;
    FTicking = true;
    // A click on a partly ticked suite ticks all of it.
    const Qt::CheckState State = Item->checkState(0) == Qt::Unchecked ? Qt::Unchecked : Qt::Checked;
    SetTicksBelow(Item, State);
    UpdateTicksAbove(Item->parent());
    FTicking = false;
}

void TGUITestRunner::SetTicksBelow(QTreeWidgetItem* Item, Qt::CheckState State)
{
    Item->setCheckState(0, State);
    for (int I = 0; I < Item->childCount(); ++I)
        SetTicksBelow(Item->child(I), State);
}

void TGUITestRunner::UpdateTicksAbove(QTreeWidgetItem* Item)
{
    for (; Item; Item = Item->parent()) {
        int Checked = 0, Unchecked = 0;
        for (int I = 0; I < Item->childCount(); ++I) {
            const Qt::CheckState Child = Item->child(I)->checkState(0);
            Checked += Child == Qt::Checked;
            Unchecked += Child == Qt::Unchecked;
        }
        const Qt::CheckState State = Checked == Item->childCount()     ? Qt::Checked
                                     : Unchecked == Item->childCount() ? Qt::Unchecked
                                                                       : Qt::PartiallyChecked;
        Item->setCheckState(0, State);
        // Qt's item views tell a screen reader checked or not, never partly.
        Item->setData(0, Qt::AccessibleDescriptionRole,
                      State == Qt::PartiallyChecked ? tr("partly ticked") : QString());
    }
}

std::vector<TTestCase*> TGUITestRunner::CasesBelow(QTreeWidgetItem* Item, bool TickedOnly) const
{
    std::vector<TTestCase*> Cases;
    if (Item->childCount() == 0) {
        if (auto* Case = dynamic_cast<TTestCase*>(TestOf(Item)); Case && (!TickedOnly || Item->checkState(0) == Qt::Checked))
            Cases.push_back(Case);
        return Cases;
    }
    for (int I = 0; I < Item->childCount(); ++I)
        for (TTestCase* Case : CasesBelow(Item->child(I), TickedOnly))
            Cases.push_back(Case);
    return Cases;
}

void TGUITestRunner::RunTicked()
{
    Run(CasesBelow(FTree->topLevelItem(0), true), tr("No case is ticked: nothing was run."));
}

void TGUITestRunner::RunSelected()
{
    if (QTreeWidgetItem* Item = FTree->currentItem())
        Run(CasesBelow(Item, false), tr("The selection holds no case: nothing was run."));
}

void TGUITestRunner::RunFailed()
{
    if (FResult)
        Run(FResult->FailedCases(), tr("The last run had no failures: nothing was run."));
}

void TGUITestRunner::TickAll()
{
    FTree->topLevelItem(0)->setCheckState(0, Qt::Checked);
}

void TGUITestRunner::UntickAll()
{
    FTree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
}

void TGUITestRunner::Run(std::vector<TTestCase*> Cases, const QString& NothingToRun)
{
    // The last results stay as they are when there is nothing to run.
    if (Cases.empty()) {
        FStatus->showMessage(NothingToRun);
        return;
    }
    FStatus->clearMessage();
    FResult = std::make_unique<TTestResult>();
    FResult->AddListener(*this);
    FResult->Run(FRoot, std::move(Cases));
}

void TGUITestRunner::StartRun(const TTestResult& Result)
{
    EnsureDetails();
    FResults->clear();
    FDetails->clear();
    for (const auto& [Case, Item] : FItems)
        SetState(*Case, TState::NotRun);
    FProgress->setRange(0, std::max(Result.PlannedCount(), 1));
    FProgress->setValue(0);
    PaintProgress();
    UpdateCounters();
}

void TGUITestRunner::StartTest(const TTestResult&, const TTestCase& Test)
{
    SetState(Test, TState::Running);
    // Keep the window alive while long cases run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TGUITestRunner::AddFailure(const TTestResult&, const TTestFailure& Failure)
{
    AddResult(Failure);
}

void TGUITestRunner::AddError(const TTestResult&, const TTestFailure& Error)
{
    AddResult(Error);
}

// Rows of the results list are the result's records, in the same order.
void TGUITestRunner::AddResult(const TTestFailure& Result)
{
    auto* Row = new QTreeWidgetItem(FResults);
    Row->setText(0, PathBelowRoot(Result.TestName));
    Row->setToolTip(0, QString::fromStdString(Result.TestName));
    Row->setText(1, QString::fromStdString(Result.ClassName));
    Row->setText(2, QString::fromStdString(Result.Message));
    Row->setToolTip(2, QString::fromStdString(Result.Message));
    Row->setData(0, StateRole, static_cast<int>(Result.Kind == TTestFailure::TKind::Failure ? TState::Failed : TState::Error));
    Paint(Row, static_cast<TState>(Row->data(0, StateRole).toInt()));
    if (FResults->topLevelItemCount() == 1)
        FResults->setCurrentItem(Row);
    PaintProgress();
}

void TGUITestRunner::EndTest(const TTestResult& Result, const TTestCase& Test)
{
    TState State = TState::Passed;
    for (const TTestFailure& Recorded : Result.RecordedOf(static_cast<std::size_t>(Result.RunCount() - 1)))
        State = Recorded.Kind == TTestFailure::TKind::Error || State == TState::Error ? TState::Error : TState::Failed;
    SetState(Test, State);
    FProgress->setValue(Result.RunCount());
    UpdateCounters();
}

void TGUITestRunner::EndRun(const TTestResult& Result)
{
    FRunFailedAction->setEnabled(!Result.FailedCases().empty());
    FCopyAction->setEnabled(true);
    PaintProgress();
    UpdateCounters();
    FStatus->showMessage(QString::fromStdString(TTestReport(Result).Summary()));
}

void TGUITestRunner::SetState(const TTestCase& Test, TState State)
{
    QTreeWidgetItem* Item = FItems.at(&Test);
    Item->setText(1, QString::fromUtf8(StateLooks[static_cast<int>(State)].Text));
    Item->setData(0, StateRole, static_cast<int>(State));
    Paint(Item, State);
}

// Colours the text of a row of either list by its state, readable against
// the list's background in the palette of the moment.
void TGUITestRunner::Paint(QTreeWidgetItem* Item, TState State) const
{
    QTreeWidget* View = Item->treeWidget();
    const QColor Background = View->palette().color(QPalette::Base);
    const QBrush Brush(Readable(QColor(StateLooks[static_cast<int>(State)].Colour), Background));
    for (int Column = 0; Column < View->columnCount(); ++Column)
        // Not-run rows keep the palette's own text in the name column.
        Item->setForeground(Column, State == TState::NotRun && Column == 0 ? QBrush() : Brush);
}

void TGUITestRunner::Recolour()
{
    for (const auto& [Case, Item] : FItems)
        Paint(Item, static_cast<TState>(Item->data(0, StateRole).toInt()));
    for (int I = 0; I < FResults->topLevelItemCount(); ++I)
            Paint(FResults->topLevelItem(I), static_cast<TState>(FResults->topLevelItem(I)->data(0, StateRole).toInt()));
}

// A list's palette changes after the window's, so each list is watched.
bool TGUITestRunner::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::PaletteChange && (Watched == FTree || Watched == FResults))
        Recolour();
    return QDialog::eventFilter(Watched, Event);
}

void TGUITestRunner::ShowDetails()
{
    QTreeWidgetItem* Row = FResults->currentItem();
    if (!FDetails)
        return;
    if (!Row || !FResult) {
        FDetails->clear();
        return;
    }
    const TTestFailure& Result = FResult->Recorded().at(static_cast<std::size_t>(FResults->indexOfTopLevelItem(Row)));
    FDetails->setPlainText(QString::fromStdString(Result.TestName + "\n" + Result.ClassName + ": " + Result.Message));
}

void TGUITestRunner::UpdateCounters()
{
    FTestsLabel->setText(tr("Tests: %1").arg(FRoot.CountTestCases()));
    FRunLabel->setText(tr("Run: %1").arg(FResult ? FResult->RunCount() : 0));
    FFailuresLabel->setText(tr("Failures: %1").arg(FResult ? FResult->FailureCount() : 0));
    FErrorsLabel->setText(tr("Errors: %1").arg(FResult ? FResult->ErrorCount() : 0));
}

void TGUITestRunner::PaintProgress()
{
    // Green only when cases ran and every one passed so far.
    // Through the palette: a style sheet would bring in the style sheet engine.
    const bool Bad = FResult && FResult->FailureCount() + FResult->ErrorCount() > 0;
    const bool Ran = FResult && FResult->RunCount() > 0;
    QPalette Palette = FProgress->palette();
    Palette.setColor(QPalette::Highlight, QColor(Bad ? 0xc62828 : Ran ? 0x2e7d32 : 0x9e9e9e));
    FProgress->setPalette(Palette);
}

QString TGUITestRunner::ReportText() const
{
    return FResult ? QString::fromStdString(TTestReport(*FResult).Text()) : QString();
}

void TGUITestRunner::CopyResults()
{
    // Before any run there is nothing to copy, and the clipboard keeps what it holds.
    if (FResult)
        QGuiApplication::clipboard()->setText(ReportText());
}

void TGUITestRunner::done(int Result)
{
    SaveSettings();
    QDialog::done(Result);
}

// Sizes the window, and places it when Placed, within the free area of the
// screen it opens on. Normal is the client area, as normalGeometry() gives
// it; without a place the window manager chooses one.
void TGUITestRunner::PlaceOnScreen(QRect Normal, bool Placed)
{
    QScreen* Screen = Placed ? QGuiApplication::screenAt(Normal.center()) : nullptr;
    if (!Screen)
        Screen = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!Screen)
        return;
    const QRect Free = Screen->availableGeometry();
    Normal.setSize(Normal.size().boundedTo(Free.size()));
    if (!Placed) {
        resize(Normal.size());
        return;
    }
    Normal.moveLeft(std::clamp(Normal.left(), Free.left(), Free.right() + 1 - Normal.width()));
    Normal.moveTop(std::clamp(Normal.top(), Free.top(), Free.bottom() + 1 - Normal.height()));
    setGeometry(Normal);
}

// Once the window manager has framed the window, the frame too must fit.
void TGUITestRunner::FitFrameOnScreen()
{
    if (isMaximized() || isFullScreen() || !screen())
        return;
    const QRect Free = screen()->availableGeometry();
    const QRect Frame = frameGeometry();
    if (Free.contains(Frame))
        return;
    const QSize Border = Frame.size() - size();
    const QSize Client = size().boundedTo(Free.size() - Border);
    resize(Client);
    const QSize Outer = Client + Border;
    move(std::clamp(Frame.left(), Free.left(), Free.right() + 1 - Outer.width()),
         std::clamp(Frame.top(), Free.top(), Free.bottom() + 1 - Outer.height()));
}

bool TGUITestRunner::event(QEvent* Event)
{
    const bool Handled = QDialog::event(Event);
    // The window manager tells the frame some time after mapping the window,
    // so the fit is tried again until shortly after the window is active.
    if (FFitPending) {
        switch (Event->type()) {
        case QEvent::WindowActivate:
            QTimer::singleShot(1000, this, [this] { FFitPending = false; });
            [[fallthrough]];
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            FitFrameOnScreen();
            break;
        default:
            break;
        }
    }
    return Handled;
}

// The settings file is a small INI written by hand: QSettings would leave a
// lock file beside it, and would write through a symlink in its place.
void TGUITestRunner::LoadSettings()
{
    const TSettings Values = ReadSettings(FSettingsPath);
    if (const auto It = Values.find("Window/Geometry"); It != Values.end()) {
        const QStringList Parts = It->second.split(',');
        bool Ok = Parts.size() == 4;
        int Numbers[4] = {};
        for (int I = 0; Ok && I < 4; ++I)
            Numbers[I] = Parts[I].trimmed().toInt(&Ok);
        // Bounded before a rectangle is made of them, whose corner would
        // overflow; the screen clamps them further.
        constexpr int Far = 1 << 20;
        if (Ok && Numbers[2] > 0 && Numbers[3] > 0)
            PlaceOnScreen(QRect(std::clamp(Numbers[0], -Far, Far), std::clamp(Numbers[1], -Far, Far),
                                std::min(Numbers[2], Far), std::min(Numbers[3], Far)),
                          true);
    }
    if (const auto It = Values.find("Window/Maximized"); It != Values.end() && It->second == "1")
        setWindowState(windowState() | Qt::WindowMaximized);

    FTicking = true;
    for (const auto& [Case, Item] : FItems)
        if (const auto It = Values.find("Ticks/" + PathBelowRoot(Case->FullName())); It != Values.end())
            Item->setCheckState(0, It->second == "0" ? Qt::Unchecked : Qt::Checked);
    for (const auto& [Case, Item] : FItems)
        UpdateTicksAbove(Item->parent());
    FTicking = false;
}

void TGUITestRunner::SaveSettings() const
{
    const QRect Normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    QByteArray Text = "[Window]\nGeometry=" + QByteArray::number(Normal.x()) + ',' + QByteArray::number(Normal.y()) +
                      ',' + QByteArray::number(Normal.width()) + ',' + QByteArray::number(Normal.height()) +
                      "\nMaximized=" + (isMaximized() ? "1" : "0") + "\n\n[Ticks]\n";
    for (const TTestCase* Case : CasesBelow(FTree->topLevelItem(0), false))
        Text += PathBelowRoot(Case->FullName()).toUtf8() + '=' +
                (FItems.at(Case)->checkState(0) == Qt::Checked ? "1" : "0") + '\n';
    // A folder that cannot be written only means the settings are not kept.
    WriteSettings(FSettingsPath, Text);
}

QIcon IconOnDemand(const QString& Path)
{
    return QIcon(new TIconOnDemand(
        [Path] {
            // Read as the format its name gives: left to guess, the reader
            // loads every image-format plugin to ask each of them first.
            QImageReader Reader(Path, QFileInfo(Path).suffix().toLower().toLatin1());
            Reader.setAutoDetectImageFormat(false);
            const QImage Image = Reader.read();
            return Image.isNull() ? QIcon(Path) : QIcon(QPixmap::fromImage(Image));
        },
        [Path] { return !QFileInfo::exists(Path); }));
}

QStyle* RunnerStyle(QStyle* Base)
{
    return new TRunnerStyle(Base);
}

void GUITestRunner::RunRegisteredTests(const QString& IconPath)
{
    // Before the window exists, so that its bars take their icons from it.
    QApplication::setStyle(RunnerStyle(QApplication::style()));
    TGUITestRunner Runner(RegisteredTests());
    if (!IconPath.isEmpty())
        Runner.setWindowIcon(IconOnDemand(IconPath));
    Runner.exec();
}

} // namespace dunit
