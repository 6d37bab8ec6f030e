#include "GUITestRunner.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>

#include <dunit/GUITestRunner.h>
#include <dunit/RunnerLooks.h>
#include <dunit/RunnerParts.h>
#include <vcl/Announce.h>
#include <vcl/Forms.h>
#include <vcl/SysUtils.h>
#include <vcl/win32/CommonControls.h>
#include <vcl/win32/Placement.h>
#include <vcl/win32/Text.h>
#include <vcl/win32/Widgets.h>

namespace dunit {

namespace {

using vcl::win32::Narrow;
using vcl::win32::Wide;

// In the design's 96-DPI pixels.
constexpr int BarThickness = 6;
constexpr int ProgressHeight = 14;

// Draws the ticks as the model has them again, once the tree has done with
// a click or a key: a tree that toggles its tick boxes itself, whatever its
// parent says, toggles them after telling it.
constexpr UINT RedrawTicks = WM_APP + 2;

constexpr wchar_t RunnerClass[] = L"DUnitRunner";

// A TRgb has red in its high byte, while a COLORREF has red in its low byte, so the channels are
// taken apart and put together again: 0xFF8000 becomes 0x000080FF.
COLORREF Colour(TRgb Rgb)
{
    return RGB((Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF);
}

// The inverse of Colour, needed because GetSysColor gives a COLORREF while Readable takes a TRgb.
TRgb Rgb(COLORREF Colour)
{
    return (static_cast<TRgb>(GetRValue(Colour)) << 16) | (static_cast<TRgb>(GetGValue(Colour)) << 8) |
           GetBValue(Colour);
}

TRgb System(int Colour)
{
    return Rgb(::GetSysColor(Colour));
}

// A state's colour on the system's colour Background, where the system
// draws text in Text: its hue, or under high contrast that text colour,
// shaded to read there.
COLORREF ReadableOn(TCaseState State, int Background, int Text)
{
    const TRgb Wanted = vcl::win32::HighContrast() ? System(Text) : LookOf(State).Colour;
    return Colour(Readable(Wanted, System(Background)));
}

// The image of each tick in the tree's state image list: 0 is none.
int StateImageOf(TTick Tick)
{
    // These numbers are positions in the strip that MakeStateImages draws, so a change of order
    // there must be made here too.
    switch (Tick) {
    case TTick::Off:
        return 1;
    case TTick::On:
        return 2;
    case TTick::Partly:
        break;
    }
    return 3;
}

// The common controls the runner uses, and its window.
void RegisterClasses(WNDPROC RunnerProc)
{
    static const bool Registered = [RunnerProc] {
        const INITCOMMONCONTROLSEX Controls{sizeof(INITCOMMONCONTROLSEX),
                                            ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES |
                                                ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&Controls);
        return vcl::win32::RegisterWindowClass(RunnerClass, RunnerProc,
                                               vcl::win32::ProgramIcon(::GetSystemMetrics(SM_CXICON)),
                                               vcl::win32::ProgramIcon(::GetSystemMetrics(SM_CXSMICON)));
    }();
    (void)Registered;
}

// A command's key as the menus take it; none where it has none.
std::optional<vcl::win32::TMenuBar::TKey> KeyOf(const TShortcut& Keys)
{
    if (Keys.None())
        return std::nullopt;
    const WORD Key = Keys.Function ? static_cast<WORD>(VK_F1 + Keys.Function - 1) : static_cast<WORD>(Keys.Letter);
    return vcl::win32::TMenuBar::TKey{Key, Keys.Ctrl, Keys.Shift};
}

} // namespace

TGUITestRunner::TGUITestRunner(ITest& Root, std::wstring SettingsPath)
    : FModel(Root), FSettings(std::move(SettingsPath))
{
    RegisterClasses(WindowProc);
    BuildMenus();
    FWindow = ::CreateWindowExW(0, RunnerClass, Wide(WindowTitle(Root.Name())).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, FMenus.Handle(), ::GetModuleHandleW(nullptr), this);
    // Without it the loop would end at once, and the program with success.
    vcl::Assert(FWindow != nullptr, "Cannot create the runner's window");
    FDpi = ::GetDpiForWindow(FWindow);
    BuildViews();
    ColourBars();
    ScaleForDpi();
    FSettings.Load(FModel);
    FKeptHeights = KeptPlace().Panes;
    FModel.SetView(this);
    TicksChanged();
    SummaryChanged();
    PlaceOnScreen();
}

TGUITestRunner::~TGUITestRunner()
{
    FModel.SetView(nullptr);
    if (FWindow)
        ::DestroyWindow(FWindow);
    if (FStateImages)
        ::ImageList_Destroy(FStateImages);
    if (FFont)
        ::DeleteObject(FFont);
}

// The menus list every command with its shortcut; the toolbar repeats the
// commands for the mouse.
void TGUITestRunner::BuildMenus()
{
    for (const TMenuInfo& Info : Menus(Convention)) {
        const HMENU Menu = FMenus.AddMenu(Wide(Info.Label));
        for (const TCommandInfo& Command : Info.Commands) {
            if (Command.SeparatorBefore)
                FMenus.AddSeparator(Menu);
            FMenus.AddItem(Menu, CommandId(Command.Id), Wide(Command.Label), Wide(ShortcutText(Command.Shortcut)),
                           KeyOf(Command.Shortcut));
        }
    }
}

void TGUITestRunner::BuildViews()
{
    // Text only: every command is a word, as in the menus.
    FToolbar = vcl::win32::TToolbar(FWindow, Wide(Names::Commands));
    std::vector<vcl::win32::TToolbar::TButton> Buttons;
    for (const TMenuInfo& Info : Menus(Convention)) {
        if (!Buttons.empty())
            Buttons.push_back({0, {}});
        for (const TCommandInfo& Command : Info.Commands)
            if (Command.OnToolbar)
                Buttons.push_back({CommandId(Command.Id), Wide(PlainLabel(Command.Label))});
    }
    FToolbar.AddButtons(Buttons);

    // Made in the order they stand, which is the order a screen reader reads them in.
    FPanes.Create(FWindow, Wide(Names::PaneArea));
    const HWND Panes = FPanes.Handle();
    FTree = vcl::win32::TTreeView(Panes, Wide(Names::Tests));
    FItems.assign(FModel.Nodes().size(), nullptr);
    AddItem(TVI_ROOT, 0);
    for (HTREEITEM Item : FItems)
        FTree.Expand(Item);
    FTree.Select(FItems[0]);
    FPanes.AddPane({FTree.Handle()});

    FSplitters[0] = FPanes.AddBar(Wide(Names::Bars[1]), 0);
    FProgress = vcl::win32::TProgressBar(Panes, Wide(Names::Progress));
    FResults = vcl::win32::TListView(Panes, Wide(Names::Results));
    for (const TColumn& Column : ResultColumns())
        FResults.AddColumn(Wide(Column.Title));
    FPanes.AddPane({FProgress.Handle(), FResults.Handle()});

    FSplitters[1] = FPanes.AddBar(Wide(Names::Bars[2]), 1);
    FDetails = vcl::win32::TReadOnlyEdit(Panes, Wide(Names::Details));
    FPanes.AddPane({FDetails.Handle()});
    for (const HWND Bar : FSplitters)
        vcl::win32::SetSplitterDescription(Bar, Wide(BarKeysText()));
    FStatus = vcl::win32::TStatusBar(FWindow);
}

void TGUITestRunner::AddItem(HTREEITEM Parent, std::size_t Node)
{
    FItems[Node] =
        FTree.Add(Parent, ItemText(Node), static_cast<LPARAM>(Node), StateImageOf(FModel.Nodes()[Node].Tick));
    for (const std::size_t Child : FModel.Nodes()[Node].Children)
        AddItem(FItems[Node], Child);
}

// A case's row says its state; a suite's what its cases' states are.
std::wstring TGUITestRunner::ItemText(std::size_t Node) const
{
    const TRunnerNode& Row = FModel.Nodes()[Node];
    // Windows' fonts draw the plain symbols without falling back on another.
    const std::string State = Row.Case ? LookOf(Row.State).Plain : FModel.SummaryOf(Node);
    return Wide(Row.Test->Name() + " \u2014 " + State);
}

// Fonts, images and bars for the window's DPI; the sizes in lines and
// characters follow the font.
void TGUITestRunner::ScaleForDpi()
{
    const HFONT Old = FFont;
    const LOGFONTW Font = vcl::win32::MessageFont(FDpi);
    FFont = ::CreateFontIndirectW(&Font);
    for (HWND Control : {FToolbar.Handle(), FTree.Handle(), FResults.Handle(), FDetails.Handle(), FStatus.Handle()})
        vcl::win32::SetFont(Control, FFont);
    if (Old)
        ::DeleteObject(Old);
    const vcl::win32::TFontSizes Sizes = vcl::win32::FontSizes(FFont);
    FMetrics = {std::max(1, Sizes.Line), std::max(1, Sizes.AverageChar)};
    MakeStateImages();
    FTree.FitRowHeight();
    FToolbar.SetPadding(vcl::win32::Scaled(12, FDpi), vcl::win32::Scaled(6, FDpi));
    std::vector<int> Widths;
    for (const TCounter& Counter : Counters())
        Widths.push_back(CharsToPixels(Counter.Width, FMetrics));
    FStatus.SetParts(Widths);
    for (std::size_t Column = 0; Column < ResultColumns().size(); ++Column)
        FResults.SetColumnWidth(static_cast<int>(Column), CharsToPixels(ResultColumns()[Column].Width, FMetrics));
    for (const HWND Bar : FSplitters)
        vcl::win32::SetSplitterStep(Bar, BarStep(FMetrics, false), BarStep(FMetrics, true));
    FPanes.SetBarThickness(vcl::win32::Scaled(BarThickness, FDpi));
    FPanes.SetPartHeight(FProgress.Handle(), vcl::win32::Scaled(ProgressHeight, FDpi));
    FPanes.SetScrollLine(FMetrics.Line);
    LayOut();
}

// Off, on and partly, in the tree's colours: the mark as its text, the
// frame a softer shade that still stands out from the row.
void TGUITestRunner::MakeStateImages()
{
    const TRgb Window = System(COLOR_WINDOW), Text = Readable(System(COLOR_WINDOWTEXT), Window);
    const HIMAGELIST Old = FStateImages;
    FStateImages = vcl::win32::TickImages(FDpi, {Colour(Window), Colour(OutlineOn(Text, Window)), Colour(Text)});
    FTree.SetStateImages(FStateImages);
    if (Old)
        ::ImageList_Destroy(Old);
}

// The bars' own colours, from the system's of the moment: each stands out
// from the button face the window is drawn on.
void TGUITestRunner::ColourBars()
{
    const TRgb Face = System(COLOR_BTNFACE);
    const COLORREF Outline = Colour(OutlineOn(Readable(System(COLOR_BTNTEXT), Face), Face));
    const COLORREF Focused = Colour(Readable(System(COLOR_HIGHLIGHT), Face, OutlineContrast));
    for (const HWND Bar : FSplitters)
        vcl::win32::SetSplitterColours(Bar, Outline, Focused);
    vcl::win32::PaintInItsColour(FProgress.Handle(), Outline);
}

// The common controls hear of new system colours from their parent.
void TGUITestRunner::ColoursChanged(WPARAM W, LPARAM L)
{
    vcl::win32::TellColoursChanged(FWindow, W, L);
    MakeStateImages();
    ColourBars();
    SummaryChanged();
    ::RedrawWindow(FWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Toolbar on top, status bar at the bottom, and the three panes between,
// each taking its share of the height. Short of room, each keeps its least
// and the panes scroll between the toolbar and the status bar.
void TGUITestRunner::LayOut()
{
    // Minimised, the client area is empty: a toolbar laid out on no width
    // wraps a button a row, and keeps the rows.
    if (::IsIconic(FWindow))
        return;
    RECT Client{};
    ::GetClientRect(FWindow, &Client);
    FToolbar.FitTo(Client.right);
    FStatus.FitToParent();
    const int Top = FToolbar.Height();
    FPanes.Place(0, Top, Client.right, Client.bottom - FStatus.Height() - Top);
    FHeights = PaneHeights(FKeptHeights, LeastPanes(), FPanes.Room());
    FPanes.SetHeights(FHeights);
}

// A list's least is its rows', a tree's with their tick boxes the taller,
// with its header and edges and a scroll bar to reach the rest of a line.
TPaneHeights TGUITestRunner::LeastPanes() const
{
    auto Rows = [this](TPaneIndex Pane, int Row) {
        return LinesToPixels(Panes[Pane].LeastLines, {std::max(Row, FMetrics.Line), FMetrics.Char});
    };
    return {Rows(TestsPane, FTree.RowHeight()) + FTree.Chrome(),
            vcl::win32::Scaled(ProgressHeight, FDpi) + Rows(ResultsPane, FResults.RowHeight()) + FResults.Chrome(),
            Lines(Panes[DetailsPane].LeastLines) + FDetails.Chrome()};
}

// Y is where the user wants the bar's top among the unscrolled panes; the
// panes on its two sides share what they had between them.
void TGUITestRunner::MoveSplitter(int Index, int Y)
{
    if (Index < 0 || Index + 1 >= PaneCount)
        return;
    const auto Upper = static_cast<std::size_t>(Index);
    int UpperTop = 0;
    for (std::size_t Pane = 0; Pane < Upper; ++Pane)
        UpperTop += FHeights[Pane] + FPanes.BarThickness();
    const TPaneHeights Least = LeastPanes();
    const int Pair = FHeights[Upper] + FHeights[Upper + 1];
    if (Pair < Least[Upper] + Least[Upper + 1])
        return;
    const int NewAbove = std::clamp(Y - UpperTop, Least[Upper], Pair - Least[Upper + 1]);
    TPaneHeights Heights = FHeights;
    Heights[Upper] = NewAbove;
    Heights[Upper + 1] = Pair - NewAbove;
    FKeptHeights.assign(Heights.begin(), Heights.end());
    LayOut();
}

void TGUITestRunner::Show()
{
    FShown = true;
    if (FModel.Loaded().Place.Maximized) {
        // Maximised with the normal place it had, which restoring brings back;
        // the placement's rectangle is in the work area's coordinates.
        WINDOWPLACEMENT Placement{};
        Placement.length = sizeof Placement;
        ::GetWindowPlacement(FWindow, &Placement);
        RECT Normal{};
        ::GetWindowRect(FWindow, &Normal);
        const RECT Work = vcl::win32::WorkArea(FWindow), Screen = vcl::win32::ScreenArea(FWindow);
        ::OffsetRect(&Normal, Screen.left - Work.left, Screen.top - Work.top);
        Placement.rcNormalPosition = Normal;
        Placement.showCmd = SW_SHOWMAXIMIZED;
        ::SetWindowPlacement(FWindow, &Placement);
    } else {
        ::ShowWindow(FWindow, SW_SHOWNORMAL);
    }
    ::UpdateWindow(FWindow);
    ::SetFocus(FTree.Handle());
}

void TGUITestRunner::RunLoop()
{
    MSG Message;
    // FWindow turns null when the window is destroyed, which ends the loop without a quit message.
    // The test for more than 0 also stops at WM_QUIT, which gives 0, and at an error, which gives
    // -1.
    while (FWindow && ::GetMessageW(&Message, nullptr, 0, 0) > 0) {
        if (PreTranslate(Message))
            continue;
        ::TranslateMessage(&Message);
        ::DispatchMessageW(&Message);
    }
}

bool TGUITestRunner::PreTranslate(MSG& Message)
{
    if (!FWindow || (Message.hwnd != FWindow && !::IsChild(FWindow, Message.hwnd)))
        return false;
    if (FMenus.TranslateKey(FWindow, Message))
        return true;
    if (Message.message != WM_KEYDOWN || Message.wParam != VK_TAB || ::GetKeyState(VK_CONTROL) < 0 ||
        ::GetKeyState(VK_MENU) < 0)
        return false;
    // The views in the order they stand on screen, each bar between its panes.
    const HWND Order[] = {FTree.Handle(), FSplitters[0], FResults.Handle(), FSplitters[1], FDetails.Handle()};
    const HWND Focused = ::GetFocus();
    const auto At = std::find(std::begin(Order), std::end(Order), Focused);
    const int Count = static_cast<int>(std::size(Order));
    int Index = At == std::end(Order) ? -1 : static_cast<int>(At - std::begin(Order));
    const bool Back = ::GetKeyState(VK_SHIFT) < 0;
    Index = Index < 0 ? (Back ? Count - 1 : 0) : (Index + (Back ? Count - 1 : 1)) % Count;
    ::SetFocus(Order[Index]);
    FPanes.ScrollIntoView(Order[Index]);
    return true;
}

LRESULT CALLBACK TGUITestRunner::WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    auto* Runner = vcl::win32::OwnerOf(Window, Message, L, &TGUITestRunner::FWindow);
    if (Runner && Message == WM_NCDESTROY)
        // Wakes the loop, which ends with the window.
        vcl::win32::PostLater(nullptr, WM_NULL);
    if (!Runner || !Runner->FWindow || !Runner->FStatus.Handle())
        return ::DefWindowProcW(Window, Message, W, L);
    return Runner->Handle(Message, W, L);
}

LRESULT TGUITestRunner::Handle(UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_SIZE:
        LayOut();
        return 0;
    case WM_GETMINMAXINFO:
        reinterpret_cast<MINMAXINFO*>(L)->ptMinTrackSize = LeastOuterSize();
        return 0;
    case WM_DPICHANGED: {
        FDpi = HIWORD(W);
        // The font first: the least size the new place must keep is in its lines.
        ScaleForDpi();
        const RECT& Suggested = *reinterpret_cast<const RECT*>(L);
        ::SetWindowPos(FWindow, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
                       Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETFOCUS:
        ::SetFocus(FLastFocus && ::IsWindow(FLastFocus) ? FLastFocus : FTree.Handle());
        return 0;
    case WM_COMMAND:
        if (HIWORD(W) == 0 || HIWORD(W) == 1 || reinterpret_cast<HWND>(L) == FToolbar.Handle())
            Command(LOWORD(W));
        return 0;
    case WM_NOTIFY:
        return Notified(*reinterpret_cast<const NMHDR*>(L));
    case RedrawTicks:
        TicksChanged();
        return 0;
    case WM_SYSCOLORCHANGE:
        ColoursChanged(W, L);
        return 0;
    case WM_SETTINGCHANGE:
        if (W == SPI_SETHIGHCONTRAST)
            ColoursChanged(0, 0);
        break;
    case vcl::win32::SplitterMoved:
        MoveSplitter(static_cast<int>(W), static_cast<int>(L));
        return 0;
    case WM_ENDSESSION:
        // The system may end the process once this returns: what closing
        // would keep is kept now, in the middle of a run too.
        if (W)
            SaveSettings(false);
        return 0;
    case WM_CLOSE:
        // Not in the middle of a run: the window closes once it has ended.
        if (!FModel.AskToClose())
            return 0;
        SaveSettings(true);
        ::DestroyWindow(FWindow);
        return 0;
    case WM_ACTIVATE:
        // The view that had the focus gets it back when the window does.
        if (LOWORD(W) == WA_INACTIVE) {
            const HWND Focused = ::GetFocus();
            if (Focused && ::IsChild(FWindow, Focused))
                FLastFocus = Focused;
        }
        break;
    default:
        break;
    }
    return ::DefWindowProcW(FWindow, Message, W, L);
}

LRESULT TGUITestRunner::Notified(const NMHDR& Header)
{
    if (Header.hwndFrom == FTree.Handle()) {
        switch (Header.code) {
        case NM_CLICK: {
            const DWORD At = ::GetMessagePos();
            const POINT Clicked{static_cast<short>(LOWORD(At)), static_cast<short>(HIWORD(At))};
            if (const HTREEITEM Item = FTree.StateImageAt(Clicked)) {
                Toggle(Item);
                vcl::win32::PostLater(FWindow, RedrawTicks);
            }
            return 0;
        }
        case TVN_ITEMCHANGINGW: {
            // The tree's own toggling of a tick box is the model's to do.
            const auto& Change = reinterpret_cast<const NMTVITEMCHANGE&>(Header);
            return !FDrawingTicks && ((Change.uStateNew ^ Change.uStateOld) & TVIS_STATEIMAGEMASK) ? TRUE : FALSE;
        }
        case TVN_KEYDOWN:
            if (reinterpret_cast<const NMTVKEYDOWN&>(Header).wVKey == VK_SPACE) {
                Toggle(FTree.Caret());
                vcl::win32::PostLater(FWindow, RedrawTicks);
                // Not a letter of the incremental search.
                return TRUE;
            }
            return 0;
        case NM_CUSTOMDRAW:
            return DrawTreeItem(*reinterpret_cast<NMTVCUSTOMDRAW*>(const_cast<NMHDR*>(&Header)));
        default:
            return 0;
        }
    }
    if (Header.hwndFrom == FResults.Handle()) {
        if (Header.code == LVN_ITEMCHANGED &&
            (reinterpret_cast<const NMLISTVIEW&>(Header).uChanged & LVIF_STATE))
            ShowDetails();
        else if (Header.code == NM_CUSTOMDRAW)
            return DrawResultRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&Header)));
        // Ctrl+C copies the selected row as the model gives it.
        else if (Header.code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN&>(Header).wVKey == 'C' &&
                 ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) >= 0) {
            const int Row = FResults.SelectedRow();
            if (Row >= 0)
                vcl::win32::SetClipboardText(FWindow, Wide(FModel.RowText(static_cast<std::size_t>(Row))));
        }
    }
    return 0;
}

// Every row but a case not yet run is in the colour of its state.
LRESULT TGUITestRunner::DrawTreeItem(NMTVCUSTOMDRAW& Draw) const
{
    if (Draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (Draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || (Draw.nmcd.uItemState & CDIS_SELECTED))
        return CDRF_DODEFAULT;
    const auto Node = static_cast<std::size_t>(Draw.nmcd.lItemlParam);
    if (Node >= FModel.Nodes().size() || !FModel.Nodes()[Node].Case ||
        FModel.Nodes()[Node].State == TCaseState::NotRun)
        return CDRF_DODEFAULT;
    Draw.clrText = ReadableOn(FModel.Nodes()[Node].State, COLOR_WINDOW, COLOR_WINDOWTEXT);
    return CDRF_NEWFONT;
}

// A selected row is the list's to draw in its selection's colours, as the tree's is.
LRESULT TGUITestRunner::DrawResultRow(NMLVCUSTOMDRAW& Draw) const
{
    if (Draw.nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (Draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || Draw.nmcd.dwItemSpec >= FModel.Rows().size() ||
        FResults.IsSelected(static_cast<int>(Draw.nmcd.dwItemSpec)))
        return CDRF_DODEFAULT;
    Draw.clrText = ReadableOn(FModel.Rows()[Draw.nmcd.dwItemSpec].State, COLOR_WINDOW, COLOR_WINDOWTEXT);
    return CDRF_NEWFONT;
}

void TGUITestRunner::Toggle(HTREEITEM Item)
{
    if (const auto Node = FTree.DataOf(Item))
        FModel.Toggle(static_cast<std::size_t>(*Node));
}

void TGUITestRunner::Command(WORD Id)
{
    if (Id < CommandId(TCommand::RunTicked) || Id > CommandId(TCommand::CopyResults))
        return;
    const auto Command = static_cast<TCommand>(Id - CommandId(TCommand::RunTicked));
    switch (Command) {
    case TCommand::Quit:
        vcl::win32::PostLater(FWindow, WM_CLOSE);
        break;
    case TCommand::CopyResults:
        // Before any run there is nothing to copy, and the clipboard keeps what it holds.
        if (FModel.Enabled(Command))
            vcl::win32::SetClipboardText(FWindow, vcl::win32::WideLines(FModel.ResultsText()));
        break;
    default:
        FModel.Execute(Command, Selected());
        if (FModel.TakeCloseAfterRun())
            vcl::win32::PostLater(FWindow, WM_CLOSE);
        break;
    }
}


std::size_t TGUITestRunner::Selected() const
{
    const auto Node = FTree.DataOf(FTree.Caret());
    return Node ? static_cast<std::size_t>(*Node) : NoNode;
}

void TGUITestRunner::TicksChanged()
{
    FDrawingTicks = true;
    for (std::size_t Node = 0; Node < FItems.size(); ++Node)
        FTree.SetStateImage(FItems[Node], StateImageOf(FModel.Nodes()[Node].Tick));
    FDrawingTicks = false;
}

void TGUITestRunner::StateChanged(std::size_t Node)
{
    for (std::size_t Row = Node; Row != NoNode; Row = FModel.Nodes()[Row].Parent)
        FTree.SetText(FItems[Row], ItemText(Row));
    // Keep the window drawn while long cases run.
    if (FModel.Nodes()[Node].State == TCaseState::Running)
        KeepPainting();
}

// Draws what needs drawing, and takes nothing the user does meanwhile: a
// click or a key waits for the run to end.
void TGUITestRunner::KeepPainting()
{
    if (FShown)
        vcl::win32::DrawPending();
}

void TGUITestRunner::ResultsChanged()
{
    const auto& Rows = FModel.Rows();
    if (Rows.empty()) {
        FResults.Clear();
        FDetails.SetText(L"");
        return;
    }
    const TResultRow& Row = Rows.back();
    const std::wstring Cells[] = {Wide(Row.Name), Wide(Row.ClassName), Wide(Row.Message)};
    const int Index = FResults.AddRow(Cells);
    for (std::size_t Column = 0; Column < ResultColumns().size(); ++Column)
        if (ResultColumns()[Column].FitsItsText)
            FResults.FitColumn(static_cast<int>(Column));
    if (FModel.RowToSelect() == Rows.size() - 1)
        FResults.Select(Index);
}

// The focus stays where it was; a screen reader hears the run's end.
void TGUITestRunner::RunEnded()
{
    vcl::Announce(FModel.Outcome());
}

void TGUITestRunner::SummaryChanged()
{
    const auto Counters = CounterTexts(FModel.Counts());
    for (int Part = 0; Part < PartCount; ++Part)
        FStatus.SetText(Part, Wide(Part < PartMessage ? Counters[static_cast<std::size_t>(Part)] : FModel.Status()));
    FProgress.SetEnd(std::max(FModel.PlannedCount(), 1));
    FProgress.SetPosition(FModel.RunCount());
    FProgress.SetColour(ReadableOn(FModel.Progress(), COLOR_BTNFACE, COLOR_BTNTEXT));
    for (const TMenuInfo& Info : Menus(Convention))
        for (const TCommandInfo& Command : Info.Commands)
            Enable(Command.Id, FModel.Enabled(Command.Id));
}

void TGUITestRunner::Enable(TCommand Command, bool Enabled)
{
    FMenus.Enable(CommandId(Command), Enabled);
    FToolbar.Enable(CommandId(Command), Enabled);
}

void TGUITestRunner::ShowDetails()
{
    const int Row = FResults.SelectedRow();
    if (Row < 0 || static_cast<std::size_t>(Row) >= FModel.Rows().size()) {
        FDetails.SetText(L"");
        return;
    }
    FDetails.SetText(vcl::win32::WideLines(FModel.Rows()[static_cast<std::size_t>(Row)].Details));
}

int TGUITestRunner::Lines(double Count) const
{
    return LinesToPixels(Count, FMetrics);
}

POINT TGUITestRunner::LeastOuterSize() const
{
    const TPaneHeights Least = LeastPanes();
    const int Panes = std::accumulate(Least.begin(), Least.end(), 0) + 2 * FPanes.BarThickness();
    const int Height = std::max(Lines(LeastSize.Height), FToolbar.Height() + Panes + FStatus.Height());
    const TInsets Around = vcl::win32::FrameInsets(FWindow, FDpi);
    const TSize Client = LeastOnScreen({Lines(LeastSize.Width), Height}, Around,
                                       vcl::win32::FromWin32(vcl::win32::WorkArea(FWindow)));
    return {Client.Width + Around.Left + Around.Right, Client.Height + Around.Top + Around.Bottom};
}

// The first size, or the place kept, within the work area of the screen it
// opens on; without a place the system chooses one.
void TGUITestRunner::PlaceOnScreen()
{
    const TInsets Around = vcl::win32::FrameInsets(FWindow, FDpi);
    RECT Chosen{};
    ::GetWindowRect(FWindow, &Chosen);
    const TRect Wanted = WantedPlace(KeptPlace(), {Chosen.left + Around.Left, Chosen.top + Around.Top,
                                                   Lines(FirstSize.Width), Lines(FirstSize.Height)});
    const RECT Work = vcl::win32::WorkAreaAround(vcl::win32::ToWin32(Grown(Wanted, Around)));
    const TRect Fitted = Grown(FittedPlace(Wanted, Lines(LeastSize.Width), Lines(LeastSize.Height), Around,
                                           vcl::win32::FromWin32(Work)),
                               Around);
    ::SetWindowPos(FWindow, nullptr, Fitted.Left, Fitted.Top, Fitted.Width, Fitted.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

// The normal client area on the screen, as on every platform.
void TGUITestRunner::SaveSettings(bool Tell) const
{
    WINDOWPLACEMENT Placement{};
    Placement.length = sizeof Placement;
    ::GetWindowPlacement(FWindow, &Placement);
    RECT Normal{};
    if (::IsZoomed(FWindow) || ::IsIconic(FWindow)) {
        // The normal place is in the work area's coordinates.
        Normal = Placement.rcNormalPosition;
        const RECT Work = vcl::win32::WorkArea(FWindow), Screen = vcl::win32::ScreenArea(FWindow);
        ::OffsetRect(&Normal, Work.left - Screen.left, Work.top - Screen.top);
    } else {
        ::GetWindowRect(FWindow, &Normal);
    }
    const TRect Client = Shrunk(vcl::win32::FromWin32(Normal), vcl::win32::FrameInsets(FWindow, FDpi));
    const TWindowPlace Place{true,
                             Client.Left,
                             Client.Top,
                             Client.Width,
                             Client.Height,
                             ::IsZoomed(FWindow) != FALSE,
                             {FHeights.begin(), FHeights.end()}};
    // Not kept, the settings cost the user nothing else; but they learn
    // why, as a Windows program tells it, unless they froze the file.
    std::string Failure;
    if (!FSettings.Save(FModel, ScaledPlace(Place, static_cast<int>(FDpi), DesignDpi), &Failure) && Tell &&
        !Failure.empty())
        vcl::win32::ShowWarning(FWindow, Failure, std::filesystem::path(vcl::ProgramFileName()).stem().string());
}

// The kept place, from the design's pixels into the window's at its DPI.
TWindowPlace TGUITestRunner::KeptPlace() const
{
    return ScaledPlace(FModel.Loaded().Place, DesignDpi, static_cast<int>(FDpi));
}

void GUITestRunner::RunRegisteredTests()
{
    std::optional<TGUITestRunner> Runner;
    try {
        Runner.emplace(RegisteredTests());
    } catch (const std::exception& Error) {
        vcl::Application().CannotCreate(Error);
    }
    Runner->Show();
    // The program's only window: the loop ends when it is closed.
    Runner->RunLoop();
}

} // namespace dunit
