#include "GUITestRunner.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include <dunit/GUITestRunner.h>
#include <dunit/RunnerLooks.h>
#include <dunit/RunnerParts.h>
#include <vcl/win32/Text.h>
#include <vcl/win32/Placement.h>
#include <vcl/win32/Widgets.h>


namespace dunit {

namespace {

using vcl::win32::Narrow;
using vcl::win32::Wide;

// A line of text and an average character, in the design's 96-DPI pixels,
// for the sizes the model gives in lines and characters.
constexpr int LineHeight = 16;
constexpr int CharWidth = 8;
// Around a list's lines: its scroll bar and borders.
constexpr int ListChrome = 24;
constexpr int BarThickness = 6;
constexpr int ProgressHeight = 14;

// Draws the ticks as the model has them again, once the tree has done with
// a click or a key: a tree that toggles its tick boxes itself, whatever its
// parent says, toggles them after telling it.
constexpr UINT RedrawTicks = WM_APP + 2;

constexpr wchar_t RunnerClass[] = L"DUnitRunner";

COLORREF Colour(TRgb Rgb)
{
    return RGB((Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF);
}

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
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof Class;
        Class.hInstance = ::GetModuleHandleW(nullptr);
        Class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        Class.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
        Class.lpfnWndProc = RunnerProc;
        Class.lpszClassName = RunnerClass;
        Class.hIcon = vcl::win32::ProgramIcon(::GetSystemMetrics(SM_CXICON));
        Class.hIconSm = vcl::win32::ProgramIcon(::GetSystemMetrics(SM_CXSMICON));
        return ::RegisterClassExW(&Class) != 0;
    }();
    (void)Registered;
}

// A command's key as an accelerator.
ACCEL AcceleratorOf(const TCommandInfo& Command)
{
    const TShortcut& Keys = Command.Shortcut;
    const BYTE Modifiers =
        static_cast<BYTE>(FVIRTKEY | (Keys.Ctrl ? FCONTROL : 0) | (Keys.Shift ? FSHIFT : 0));
    const WORD Key = Keys.Function ? static_cast<WORD>(VK_F1 + Keys.Function - 1) : static_cast<WORD>(Keys.Letter);
    return {Modifiers, Key, TGUITestRunner::CommandId(Command.Id)};
}

} // namespace

TGUITestRunner::TGUITestRunner(ITest& Root, std::wstring SettingsPath)
    : FModel(Root), FSettings(std::move(SettingsPath))
{
    RegisterClasses(WindowProc);
    BuildMenus();
    FWindow = ::CreateWindowExW(0, RunnerClass, Wide(WindowTitle(Root.Name())).c_str(),
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, FMenus, ::GetModuleHandleW(nullptr), this);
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
    if (FKeys)
        ::DestroyAcceleratorTable(FKeys);
    if (FStateImages)
        ::ImageList_Destroy(FStateImages);
    if (FFont)
        ::DeleteObject(FFont);
}

// The menus list every command with its shortcut; the toolbar repeats the
// commands for the mouse.
void TGUITestRunner::BuildMenus()
{
    std::vector<ACCEL> Keys;
    FMenus = ::CreateMenu();
    for (const TMenuInfo& Info : Menus()) {
        const HMENU Menu = ::CreatePopupMenu();
        for (const TCommandInfo& Command : Info.Commands) {
            if (Command.SeparatorBefore)
                ::AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
            const std::wstring Label = Wide(std::string(Command.Label) + "\t" + ShortcutText(Command.Shortcut));
            ::AppendMenuW(Menu, MF_STRING, CommandId(Command.Id), Label.c_str());
            Keys.push_back(AcceleratorOf(Command));
        }
        ::AppendMenuW(FMenus, MF_POPUP, reinterpret_cast<UINT_PTR>(Menu), Wide(Info.Label).c_str());
    }
    FKeys = ::CreateAcceleratorTableW(Keys.data(), static_cast<int>(Keys.size()));
}

void TGUITestRunner::BuildViews()
{
    const HINSTANCE Instance = ::GetModuleHandleW(nullptr);
    auto Child = [&](DWORD ExStyle, const wchar_t* Class, const wchar_t* Name, DWORD Style, int Id) {
        return ::CreateWindowExW(ExStyle, Class, Name, WS_CHILD | WS_VISIBLE | Style, 0, 0, 0, 0, FWindow,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), Instance, nullptr);
    };

    // Text only: every command is a word, as in the menus.
    FToolbar = Child(0, TOOLBARCLASSNAMEW, Wide(Names::Commands).c_str(),
                     TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP | CCS_NODIVIDER | TBSTYLE_WRAPABLE, 0);
    ::SendMessageW(FToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(FToolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    std::vector<TBBUTTON> Buttons;
    // The buttons' texts, which the toolbar copies.
    std::vector<std::wstring> Texts;
    for (const TMenuInfo& Info : Menus())
        for (const TCommandInfo& Command : Info.Commands)
            if (Command.OnToolbar)
                Texts.push_back(Wide(PlainLabel(Command.Label)));
    auto Text = Texts.begin();
    auto AddButton = [&Buttons](int Id, BYTE Style, const wchar_t* Label) {
        TBBUTTON Button{};
        Button.iBitmap = I_IMAGENONE;
        Button.idCommand = Id;
        Button.fsState = TBSTATE_ENABLED;
        Button.fsStyle = Style;
        Button.iString = reinterpret_cast<INT_PTR>(Label);
        Buttons.push_back(Button);
    };
    constexpr BYTE Word = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
    for (const TMenuInfo& Info : Menus()) {
        if (!Buttons.empty())
            AddButton(0, BTNS_SEP, nullptr);
        for (const TCommandInfo& Command : Info.Commands)
            if (Command.OnToolbar)
                AddButton(CommandId(Command.Id), Word, (Text++)->c_str());
    }
    ::SendMessageW(FToolbar, TB_ADDBUTTONSW, Buttons.size(), reinterpret_cast<LPARAM>(Buttons.data()));

    FTree = Child(WS_EX_CLIENTEDGE, WC_TREEVIEWW, Wide(Names::Tests).c_str(),
                  WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0);
    // Tick boxes as the system knows them, so that a screen reader tells
    // a row ticked or not; set once the tree is made, as the style asks.
    // The images are the runner's own, with a third for "partly".
    ::SetWindowLongPtrW(FTree, GWL_STYLE, ::GetWindowLongPtrW(FTree, GWL_STYLE) | TVS_CHECKBOXES);
    FItems.assign(FModel.Nodes().size(), nullptr);
    AddItem(TVI_ROOT, 0);
    for (HTREEITEM Item : FItems)
        ::SendMessageW(FTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Item));
    ::SendMessageW(FTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FItems[0]));

    FSplitters[0] = Child(0, vcl::win32::SplitterClass(), Wide(Names::Bars[1]).c_str(), WS_TABSTOP, 0);
    FProgress = Child(0, PROGRESS_CLASSW, Wide(Names::Progress).c_str(), PBS_SMOOTH, 0);
    FResults = Child(WS_EX_CLIENTEDGE, WC_LISTVIEWW, Wide(Names::Results).c_str(),
                     WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0);
    ::SendMessageW(FResults, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (int Column = 0; Column < static_cast<int>(ResultColumns().size()); ++Column) {
        std::wstring Title = Wide(ResultColumns()[static_cast<std::size_t>(Column)].Title);
        LVCOLUMNW Header{};
        Header.mask = LVCF_TEXT | LVCF_SUBITEM;
        Header.pszText = Title.data();
        Header.iSubItem = Column;
        ::SendMessageW(FResults, LVM_INSERTCOLUMNW, Column, reinterpret_cast<LPARAM>(&Header));
    }
    FSplitters[1] = Child(0, vcl::win32::SplitterClass(), Wide(Names::Bars[2]).c_str(), WS_TABSTOP, 1);
    // An edit's text is what it holds: a screen reader names it after the
    // label before it, which takes no room.
    Child(0, L"STATIC", Wide(Names::Details).c_str(), SS_LEFT, 0);
    FDetails = Child(WS_EX_CLIENTEDGE, L"EDIT", L"",
                     WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL, 0);
    FStatus = Child(0, STATUSCLASSNAMEW, L"", 0, 0);
}

void TGUITestRunner::AddItem(HTREEITEM Parent, std::size_t Node)
{
    const std::wstring Text = ItemText(Node);
    TVINSERTSTRUCTW Insert{};
    Insert.hParent = Parent;
    Insert.hInsertAfter = TVI_LAST;
    Insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    Insert.item.pszText = const_cast<wchar_t*>(Text.c_str());
    Insert.item.lParam = static_cast<LPARAM>(Node);
    Insert.item.stateMask = TVIS_STATEIMAGEMASK;
    Insert.item.state = INDEXTOSTATEIMAGEMASK(StateImageOf(FModel.Nodes()[Node].Tick));
    FItems[Node] = reinterpret_cast<HTREEITEM>(
        ::SendMessageW(FTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&Insert)));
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

// Fonts, images and bars for the window's DPI.
void TGUITestRunner::ScaleForDpi()
{
    const HFONT Old = FFont;
    const LOGFONTW Font = vcl::win32::MessageFont(FDpi);
    FFont = ::CreateFontIndirectW(&Font);
    for (HWND Control : {FToolbar, FTree, FResults, FDetails, FStatus})
        ::SendMessageW(Control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), TRUE);
    if (Old)
        ::DeleteObject(Old);
    MakeStateImages();
    ::SendMessageW(FTree, TVM_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    ::SendMessageW(FToolbar, TB_SETPADDING, 0, MAKELPARAM(vcl::win32::Scaled(12, FDpi), vcl::win32::Scaled(6, FDpi)));
    ::SendMessageW(FToolbar, TB_AUTOSIZE, 0, 0);
    int Parts[PartCount];
    int Right = 0;
    for (int Part = 0; Part < PartMessage; ++Part)
        Parts[Part] = Right += vcl::win32::Scaled(Counters()[static_cast<std::size_t>(Part)].Width * CharWidth, FDpi);
    Parts[PartMessage] = -1;
    ::SendMessageW(FStatus, SB_SETPARTS, PartCount, reinterpret_cast<LPARAM>(Parts));
    for (int Column = 0; Column < static_cast<int>(ResultColumns().size()); ++Column)
        ::SendMessageW(FResults, LVM_SETCOLUMNWIDTH, Column,
                       vcl::win32::Scaled(ResultColumns()[static_cast<std::size_t>(Column)].Width * CharWidth, FDpi));
    LayOut();
}

// Off, on and partly, in the tree's colours: the mark as its text, the
// frame a softer shade that still stands out from the row.
void TGUITestRunner::MakeStateImages()
{
    const TRgb Window = System(COLOR_WINDOW), Text = Readable(System(COLOR_WINDOWTEXT), Window);
    const HIMAGELIST Old = FStateImages;
    FStateImages = vcl::win32::TickImages(FDpi, {Colour(Window), Colour(OutlineOn(Text, Window)), Colour(Text)});
    ::SendMessageW(FTree, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(FStateImages));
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
    vcl::win32::PaintInItsColour(FProgress, Outline);
}

// The common controls hear of new system colours from their parent.
void TGUITestRunner::ColoursChanged(WPARAM W, LPARAM L)
{
    for (HWND Child = ::GetWindow(FWindow, GW_CHILD); Child; Child = ::GetWindow(Child, GW_HWNDNEXT))
        ::SendMessageW(Child, WM_SYSCOLORCHANGE, W, L);
    MakeStateImages();
    ColourBars();
    SummaryChanged();
    ::RedrawWindow(FWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Toolbar on top, status bar at the bottom, and the three panes between,
// each taking its share of the height, none less than a line or two.
void TGUITestRunner::LayOut()
{
    // Minimised, the client area is empty: a toolbar laid out on no width
    // wraps a button a row, and keeps the rows.
    if (::IsIconic(FWindow))
        return;
    RECT Client{};
    ::GetClientRect(FWindow, &Client);
    RECT Bar{}, Status{};
    ::GetWindowRect(FToolbar, &Bar);
    // The toolbar wraps its buttons to the width it has when asked to fit
    // them: the new width first.
    ::SetWindowPos(FToolbar, nullptr, 0, 0, Client.right, Bar.bottom - Bar.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(FToolbar, TB_AUTOSIZE, 0, 0);
    ::SendMessageW(FStatus, WM_SIZE, 0, 0);
    ::GetWindowRect(FToolbar, &Bar);
    ::GetWindowRect(FStatus, &Status);
    const int Top = Bar.bottom - Bar.top;
    const int Bottom = Client.bottom - (Status.bottom - Status.top);
    const int Width = Client.right;
    const int Thickness = vcl::win32::Scaled(BarThickness, FDpi);
    const int Progress = vcl::win32::Scaled(ProgressHeight, FDpi);
    const int Height = std::max(0, Bottom - Top - 2 * Thickness);
    const TPaneHeights Least{LeastPane(TestsPane), Progress + LeastPane(ResultsPane), LeastPane(DetailsPane)};
    FHeights = PaneHeights(FKeptHeights, Least, Height);
    // Short of room, the details give first.
    FHeights[DetailsPane] = std::max(0, Height - FHeights[TestsPane] - FHeights[ResultsPane]);
    const int Tree = FHeights[TestsPane], Results = FHeights[ResultsPane], Details = FHeights[DetailsPane];
    int Y = Top;
    const HDWP Moves = ::BeginDeferWindowPos(6);
    // Not their old pictures copied along: a list's header kept one where
    // it no longer stood, and nothing drew it again.
    auto Put = [&](HWND Control, int H) {
        ::DeferWindowPos(Moves, Control, nullptr, 0, Y, Width, std::max(0, H),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        Y += H;
    };
    Put(FTree, Tree);
    Put(FSplitters[0], Thickness);
    Put(FProgress, Progress);
    Put(FResults, Results - Progress);
    Put(FSplitters[1], Thickness);
    Put(FDetails, Details);
    ::EndDeferWindowPos(Moves);
}

// Y is where the user wants the bar's top; the panes on its two sides
// share what they had between them.
void TGUITestRunner::MoveSplitter(int Index, int Y)
{
    RECT Above{}, Below{};
    ::GetWindowRect(Index == 0 ? FTree : FProgress, &Above);
    ::GetWindowRect(Index == 0 ? FResults : FDetails, &Below);
    POINT Corners[2] = {{Above.left, Above.top}, {Below.right, Below.bottom}};
    ::MapWindowPoints(nullptr, FWindow, Corners, 2);
    const int Thickness = vcl::win32::Scaled(BarThickness, FDpi);
    const int Progress = vcl::win32::Scaled(ProgressHeight, FDpi);
    const int LeastAbove = Index == 0 ? LeastPane(TestsPane) : Progress + LeastPane(ResultsPane);
    const int LeastBelow = Index == 0 ? Progress + LeastPane(ResultsPane) : LeastPane(DetailsPane);
    const int Both = Corners[1].y - Corners[0].y - Thickness;
    if (Both < LeastAbove + LeastBelow)
        return;
    const int NewAbove = std::clamp(Y - static_cast<int>(Corners[0].y), LeastAbove, Both - LeastBelow);
    TPaneHeights Heights = FHeights;
    const std::size_t Upper = Index == 0 ? TestsPane : ResultsPane;
    const int Pair = Heights[Upper] + Heights[Upper + 1];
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
    ::SetFocus(FTree);
}

void TGUITestRunner::RunLoop()
{
    MSG Message;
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
    if (::TranslateAcceleratorW(FWindow, FKeys, &Message))
        return true;
    if (Message.message != WM_KEYDOWN || Message.wParam != VK_TAB || ::GetKeyState(VK_CONTROL) < 0 ||
        ::GetKeyState(VK_MENU) < 0)
        return false;
    // The views in the order they stand on screen, each bar between its panes.
    const HWND Order[] = {FTree, FSplitters[0], FResults, FSplitters[1], FDetails};
    const HWND Focused = ::GetFocus();
    const auto At = std::find(std::begin(Order), std::end(Order), Focused);
    const int Count = static_cast<int>(std::size(Order));
    int Index = At == std::end(Order) ? -1 : static_cast<int>(At - std::begin(Order));
    const bool Back = ::GetKeyState(VK_SHIFT) < 0;
    Index = Index < 0 ? (Back ? Count - 1 : 0) : (Index + (Back ? Count - 1 : 1)) % Count;
    ::SetFocus(Order[Index]);
    return true;
}

LRESULT CALLBACK TGUITestRunner::WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    if (Message == WM_NCCREATE) {
        auto* Runner = static_cast<TGUITestRunner*>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams);
        Runner->FWindow = Window;
        ::SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Runner));
    }
    auto* Runner = reinterpret_cast<TGUITestRunner*>(::GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (Runner && Message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        Runner->FWindow = nullptr;
        // Wakes the loop, which ends with the window.
        ::PostMessageW(nullptr, WM_NULL, 0, 0);
    }
    if (!Runner || !Runner->FWindow || !Runner->FStatus)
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
        const RECT& Suggested = *reinterpret_cast<const RECT*>(L);
        ::SetWindowPos(FWindow, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
                       Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        ScaleForDpi();
        return 0;
    }
    case WM_SETFOCUS:
        ::SetFocus(FLastFocus && ::IsWindow(FLastFocus) ? FLastFocus : FTree);
        return 0;
    case WM_COMMAND:
        if (HIWORD(W) == 0 || HIWORD(W) == 1 || reinterpret_cast<HWND>(L) == FToolbar)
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
            SaveSettings();
        return 0;
    case WM_CLOSE:
        // Not in the middle of a run: the window closes once it has ended.
        if (!FModel.AskToClose())
            return 0;
        SaveSettings();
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
    if (Header.hwndFrom == FTree) {
        switch (Header.code) {
        case NM_CLICK: {
            TVHITTESTINFO Hit{};
            const DWORD At = ::GetMessagePos();
            Hit.pt = {static_cast<short>(LOWORD(At)), static_cast<short>(HIWORD(At))};
            ::ScreenToClient(FTree, &Hit.pt);
            ::SendMessageW(FTree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&Hit));
            if (Hit.hItem && (Hit.flags & TVHT_ONITEMSTATEICON)) {
                Toggle(Hit.hItem);
                ::PostMessageW(FWindow, RedrawTicks, 0, 0);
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
                Toggle(reinterpret_cast<HTREEITEM>(::SendMessageW(FTree, TVM_GETNEXTITEM, TVGN_CARET, 0)));
                ::PostMessageW(FWindow, RedrawTicks, 0, 0);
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
    if (Header.hwndFrom == FResults) {
        if (Header.code == LVN_ITEMCHANGED &&
            (reinterpret_cast<const NMLISTVIEW&>(Header).uChanged & LVIF_STATE))
            ShowDetails();
        else if (Header.code == NM_CUSTOMDRAW)
            return DrawResultRow(*reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&Header)));
        // Ctrl+C copies the selected row as the model gives it.
        else if (Header.code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN&>(Header).wVKey == 'C' &&
                 ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) >= 0) {
            const auto Row =
                static_cast<int>(::SendMessageW(FResults, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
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
        ::SendMessageW(FResults, LVM_GETITEMSTATE, Draw.nmcd.dwItemSpec, LVIS_SELECTED))
        return CDRF_DODEFAULT;
    Draw.clrText = ReadableOn(FModel.Rows()[Draw.nmcd.dwItemSpec].State, COLOR_WINDOW, COLOR_WINDOWTEXT);
    return CDRF_NEWFONT;
}

void TGUITestRunner::Toggle(HTREEITEM Item)
{
    if (!Item)
        return;
    TVITEMW Row{};
    Row.mask = TVIF_PARAM | TVIF_HANDLE;
    Row.hItem = Item;
    if (!::SendMessageW(FTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&Row)))
        return;
    FModel.Toggle(static_cast<std::size_t>(Row.lParam));
}

void TGUITestRunner::Command(WORD Id)
{
    if (Id < CommandId(TCommand::RunTicked) || Id > CommandId(TCommand::CopyResults))
        return;
    const auto Command = static_cast<TCommand>(Id - CommandId(TCommand::RunTicked));
    switch (Command) {
    case TCommand::Quit:
        ::PostMessageW(FWindow, WM_CLOSE, 0, 0);
        break;
    case TCommand::CopyResults:
        // Before any run there is nothing to copy, and the clipboard keeps what it holds.
        if (FModel.Enabled(Command))
            vcl::win32::SetClipboardText(FWindow, vcl::win32::WideLines(FModel.ResultsText()));
        break;
    default:
        FModel.Execute(Command, Selected());
        if (FModel.TakeCloseAfterRun())
            ::PostMessageW(FWindow, WM_CLOSE, 0, 0);
        break;
    }
}


std::size_t TGUITestRunner::Selected() const
{
    TVITEMW Row{};
    Row.mask = TVIF_PARAM | TVIF_HANDLE;
    Row.hItem = reinterpret_cast<HTREEITEM>(::SendMessageW(FTree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!Row.hItem || !::SendMessageW(FTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&Row)))
        return NoNode;
    return static_cast<std::size_t>(Row.lParam);
}

void TGUITestRunner::TicksChanged()
{
    FDrawingTicks = true;
    for (std::size_t Node = 0; Node < FItems.size(); ++Node) {
        TVITEMW Row{};
        Row.mask = TVIF_STATE | TVIF_HANDLE;
        Row.hItem = FItems[Node];
        Row.stateMask = TVIS_STATEIMAGEMASK;
        Row.state = INDEXTOSTATEIMAGEMASK(StateImageOf(FModel.Nodes()[Node].Tick));
        ::SendMessageW(FTree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&Row));
    }
    FDrawingTicks = false;
}

void TGUITestRunner::StateChanged(std::size_t Node)
{
    for (std::size_t Row = Node; Row != NoNode; Row = FModel.Nodes()[Row].Parent) {
        const std::wstring Text = ItemText(Row);
        TVITEMW Item{};
        Item.mask = TVIF_TEXT | TVIF_HANDLE;
        Item.hItem = FItems[Row];
        Item.pszText = const_cast<wchar_t*>(Text.c_str());
        ::SendMessageW(FTree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&Item));
    }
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
        ::SendMessageW(FResults, LVM_DELETEALLITEMS, 0, 0);
        ::SetWindowTextW(FDetails, L"");
        return;
    }
    const TResultRow& Row = Rows.back();
    const int Index = static_cast<int>(Rows.size() - 1);
    const std::wstring Texts[] = {Wide(Row.Name), Wide(Row.ClassName), Wide(Row.Message)};
    LVITEMW Item{};
    Item.mask = LVIF_TEXT;
    Item.iItem = Index;
    Item.pszText = const_cast<wchar_t*>(Texts[0].c_str());
    ::SendMessageW(FResults, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&Item));
    for (int Column = 1; Column < 3; ++Column) {
        Item.iSubItem = Column;
        Item.pszText = const_cast<wchar_t*>(Texts[Column].c_str());
        ::SendMessageW(FResults, LVM_SETITEMTEXTW, Index, reinterpret_cast<LPARAM>(&Item));
    }
    for (int Column = 0; Column < static_cast<int>(ResultColumns().size()); ++Column)
        if (ResultColumns()[static_cast<std::size_t>(Column)].FitsItsText)
            ::SendMessageW(FResults, LVM_SETCOLUMNWIDTH, Column, LVSCW_AUTOSIZE_USEHEADER);
    if (FModel.RowToSelect() == Rows.size() - 1) {
        LVITEMW Selected{};
        Selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        Selected.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(FResults, LVM_SETITEMSTATE, FModel.RowToSelect(), reinterpret_cast<LPARAM>(&Selected));
    }
}

void TGUITestRunner::SummaryChanged()
{
    const auto Counters = CounterTexts(FModel.Counts());
    for (int Part = 0; Part < PartCount; ++Part) {
        const std::wstring Text = Wide(Part < PartMessage ? Counters[static_cast<std::size_t>(Part)] : FModel.Status());
        ::SendMessageW(FStatus, SB_SETTEXTW, static_cast<WPARAM>(Part), reinterpret_cast<LPARAM>(Text.c_str()));
    }
    ::SendMessageW(FProgress, PBM_SETRANGE32, 0, std::max(FModel.PlannedCount(), 1));
    ::SendMessageW(FProgress, PBM_SETPOS, static_cast<WPARAM>(FModel.RunCount()), 0);
    const TCaseState Worst = FModel.Progress();
    ::SendMessageW(FProgress, PBM_SETBARCOLOR, 0,
                   static_cast<LPARAM>(ReadableOn(Worst, COLOR_BTNFACE, COLOR_BTNTEXT)));
    for (const TMenuInfo& Info : Menus())
        for (const TCommandInfo& Command : Info.Commands)
            Enable(CommandId(Command.Id), FModel.Enabled(Command.Id));
}

void TGUITestRunner::Enable(WORD Id, bool Enabled)
{
    ::EnableMenuItem(FMenus, Id, MF_BYCOMMAND | (Enabled ? MF_ENABLED : MF_GRAYED));
    ::SendMessageW(FToolbar, TB_ENABLEBUTTON, Id, MAKELPARAM(Enabled ? TRUE : FALSE, 0));
}

void TGUITestRunner::ShowDetails()
{
    const auto Row = static_cast<int>(::SendMessageW(FResults, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (Row < 0 || static_cast<std::size_t>(Row) >= FModel.Rows().size()) {
        ::SetWindowTextW(FDetails, L"");
        return;
    }
    ::SetWindowTextW(FDetails, vcl::win32::WideLines(FModel.Rows()[static_cast<std::size_t>(Row)].Details).c_str());
}

int TGUITestRunner::Lines(double Count) const
{
    return vcl::win32::Scaled(static_cast<int>(std::lround(Count * LineHeight)), FDpi);
}

int TGUITestRunner::LeastPane(TPaneIndex Pane) const
{
    return Lines(Panes[Pane].LeastLines) + (Pane == DetailsPane ? 0 : vcl::win32::Scaled(ListChrome, FDpi));
}

POINT TGUITestRunner::LeastOuterSize() const
{
    const TInsets Around = vcl::win32::FrameInsets(FWindow, FDpi);
    return {Lines(LeastSize.Width) + Around.Left + Around.Right, Lines(LeastSize.Height) + Around.Top + Around.Bottom};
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
void TGUITestRunner::SaveSettings() const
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
    // A folder that cannot be written only means the settings are not kept.
    FSettings.Save(FModel, ScaledPlace(Place, static_cast<int>(FDpi), DesignDpi));
}

// The kept place, from the design's pixels into the window's at its DPI.
TWindowPlace TGUITestRunner::KeptPlace() const
{
    return ScaledPlace(FModel.Loaded().Place, DesignDpi, static_cast<int>(FDpi));
}

void GUITestRunner::RunRegisteredTests()
{
    TGUITestRunner Runner(RegisteredTests());
    Runner.Show();
    // The program's only window: the loop ends when it is closed.
    Runner.RunLoop();
}

} // namespace dunit
