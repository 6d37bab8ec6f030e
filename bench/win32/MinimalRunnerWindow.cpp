// The floor for the check program's start-up on Windows: the least Win32
// window with the runner window's controls and what they show before a run
// (menus with their shortcuts, the toolbar's text buttons, the tree of two
// suites of two cases with tick boxes, the progress bar, the results
// list's headers, the details and the status bar with the counters), in
// the system's message font at the window's DPI, 720x560 at 96 DPI. No
// command does anything.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <iterator>

namespace {

// One row feeds up to three places: BuildMenus makes a menu item and, where Key is set, an
// accelerator from it, and AddButtons makes a toolbar button where Button is set.
struct TCommand {
    const wchar_t* Label; // the menu's, with its & and its shortcut after a tab
    const wchar_t* Button; // nullptr: not on the toolbar
    BYTE Modifiers;
    // A virtual-key code, as the rows' FVIRTKEY says; for letters that is the capital's character
    // code, hence 'T' and not 't'.
    WORD Key;
};

// Id = index + 1; nullptr Label: a separator; no Key: no shortcut.
constexpr TCommand FileCommands[] = {
    {L"E&xit", nullptr, 0, 0},
};
constexpr TCommand RunCommands[] = {
    {L"&Run\tF9", L"Run", FVIRTKEY, VK_F9},
    {L"Run &selected\tCtrl+F9", L"Run selected", FVIRTKEY | FCONTROL, VK_F9},
    {L"Run &failed\tShift+F9", L"Run failed", FVIRTKEY | FSHIFT, VK_F9},
};
// Ids run on through the three tables in the order File, Run, Edit: Exit is 1, the Run menu has 2
// to 4, Tick all is 5, and the separator uses up 7, so Copy results is 8.
constexpr TCommand EditCommands[] = {
    {L"&Tick all\tCtrl+T", L"Tick all", FVIRTKEY | FCONTROL, 'T'},
    {L"&Untick all\tCtrl+U", L"Untick all", FVIRTKEY | FCONTROL, 'U'},
    {nullptr, nullptr, 0, 0},
    {L"&Copy results\tCtrl+Shift+C", L"Copy results", FVIRTKEY | FCONTROL | FSHIFT, 'C'},
};

// Each row with its state, as the runner shows them before a run.
constexpr const wchar_t* Root = L"RadixmillTests.exe \u2014 4 not run";
constexpr const wchar_t* Suites[] = {L"TestTRadixmill \u2014 2 not run", L"TestTRadixmill1 \u2014 2 not run"};
// FillTree hangs both under each suite, which makes the 4 tests that the root's text, the counters
// and the progress range state as fixed values.
constexpr const wchar_t* Cases[] = {L"TestToString \u2014 \u25CB not run", L"TestToNumber \u2014 \u25CB not run"};
constexpr const wchar_t* Columns[] = {L"Test", L"Class", L"Message"};
// In pixels at 96 DPI, matched to Columns by index; AddColumns scales them.
constexpr int ColumnWidths[] = {200, 130, 360};
// The counters, then the message, which takes the rest.
constexpr const wchar_t* Parts[] = {L"Tests: 4", L"Run: 0", L"Failures: 0", L"Errors: 0", L""};
// One entry fewer than Parts, since the last part has no width of its own.
constexpr int PartWidths[] = {90, 80, 100, 90};

// Shared by the functions below. Frame and Dpi must be set before BuildControls, which fills in
// the rest.
struct TWindow {
    HWND Frame, Toolbar, Tree, Progress, Results, Details, Status;
    UINT Dpi;
};
TWindow Window{};

// Turns a length at 96 DPI into one at Window.Dpi, rounded to nearest: 14 gives 21 at 144 DPI and
// 18 (from 17.5) at 120. While Dpi is still 0 the result is 0.
int Scaled(int Pixels)
{
    return ::MulDiv(Pixels, static_cast<int>(Window.Dpi), USER_DEFAULT_SCREEN_DPI);
}

// Returns the menu bar and puts the accelerator table in Keys. The bar goes to the window, which
// destroys it with itself, but the table stays the caller's to destroy.
HMENU BuildMenus(HACCEL& Keys)
{
    // Room for a shortcut on each of the 8 rows; 6 have one, and Count tells the table how many
    // are filled.
    ACCEL Accelerators[std::size(FileCommands) + std::size(RunCommands) + std::size(EditCommands)];
    int Count = 0;
    WORD Id = 0;
    const HMENU Bar = ::CreateMenu();
    auto AddMenu = [&](const wchar_t* Title, const auto& Commands) {
        const HMENU Menu = ::CreatePopupMenu();
        for (const TCommand& Command : Commands) {
            // Counted before the separator test, so that a separator takes a number too.
            // AddButtons counts the same way, which is what gives a button the same Id as its menu
            // item.
            ++Id;
            if (!Command.Label) {
                ::AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            ::AppendMenuW(Menu, MF_STRING, Id, Command.Label);
            // The shortcut in a label after the tab is mere text; the key works through this
            // entry.
            if (Command.Key)
                Accelerators[Count++] = {Command.Modifiers, Command.Key, Id};
        }
        ::AppendMenuW(Bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Menu), Title);
    };
    AddMenu(L"&File", FileCommands);
    AddMenu(L"&Run", RunCommands);
    AddMenu(L"&Edit", EditCommands);
    Keys = ::CreateAcceleratorTableW(Accelerators, Count);
    return Bar;
}

// Fills the toolbar in one message. The structure's size has to be sent before the buttons,
// because a toolbar made with CreateWindowExW learns from it which TBBUTTON layout to read.
void AddButtons()
{
    // One separator more: between the Run menu's buttons and the Edit menu's.
    TBBUTTON Buttons[std::size(FileCommands) + std::size(RunCommands) + std::size(EditCommands) + 1]{};
    int Count = 0;
    int Id = 0;
    auto Add = [&](const auto& Commands) {
        for (const TCommand& Command : Commands) {
            // Comes before the skip below: Exit has no button but still uses up Id 1, so Run gets
            // 2 as in the menu.
            ++Id;
            if (Command.Label && !Command.Button)
                continue;
            TBBUTTON& Button = Buttons[Count++];
            Button.iBitmap = Command.Label ? I_IMAGENONE : 0;
            Button.idCommand = Command.Label ? Id : 0;
            Button.fsState = TBSTATE_ENABLED;
            Button.fsStyle = Command.Label ? BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT : BTNS_SEP;
            Button.iString = reinterpret_cast<INT_PTR>(Command.Button);
        }
    };
    Add(FileCommands);
    Add(RunCommands);
    // The other fields stay zero from the array's initialiser. With this one, 8 of the 9 entries
    // are used: three Run buttons, this separator, and four rows from Edit.
    Buttons[Count++].fsStyle = BTNS_SEP;
    Add(EditCommands);
    ::SendMessageW(Window.Toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(Window.Toolbar, TB_SETBITMAPSIZE, 0, 0);
    ::SendMessageW(Window.Toolbar, TB_ADDBUTTONSW, static_cast<WPARAM>(Count), reinterpret_cast<LPARAM>(Buttons));
}

HTREEITEM AddItem(HTREEITEM Parent, const wchar_t* Name)
{
    TVINSERTSTRUCTW Insert{};
    Insert.hParent = Parent;
    Insert.hInsertAfter = TVI_LAST;
    Insert.item.mask = TVIF_TEXT | TVIF_STATE;
    Insert.item.pszText = const_cast<wchar_t*>(Name);
    // The state image's index sits in bits 12 to 15, so 2 becomes 0x2000; index 1 would be the
    // empty box.
    Insert.item.state = INDEXTOSTATEIMAGEMASK(2); // ticked
    Insert.item.stateMask = TVIS_STATEIMAGEMASK;
    return reinterpret_cast<HTREEITEM>(
        ::SendMessageW(Window.Tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&Insert)));
}

// Items are expanded after their children are in, since expanding an item without children has no
// effect.
void FillTree()
{
    const HTREEITEM Top = AddItem(TVI_ROOT, Root);
    for (const wchar_t* Suite : Suites) {
        const HTREEITEM Item = AddItem(Top, Suite);
        for (const wchar_t* Case : Cases)
            AddItem(Item, Case);
        ::SendMessageW(Window.Tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Item));
    }
    ::SendMessageW(Window.Tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Top));
    ::SendMessageW(Window.Tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Top));
}

void AddColumns()
{
    ::SendMessageW(Window.Results, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (int Column = 0; Column < static_cast<int>(std::size(Columns)); ++Column) {
        LVCOLUMNW Header{};
        Header.mask = LVCF_TEXT | LVCF_WIDTH;
        Header.pszText = const_cast<wchar_t*>(Columns[Column]);
        Header.cx = Scaled(ColumnWidths[Column]);
        ::SendMessageW(Window.Results, LVM_INSERTCOLUMNW, static_cast<WPARAM>(Column),
                       reinterpret_cast<LPARAM>(&Header));
    }
}

// Made at zero size, as Arrange places the controls later, when the font and so the bars' heights
// are known.
HWND Child(DWORD ExStyle, const wchar_t* Class, const wchar_t* Text, DWORD Style)
{
    return ::CreateWindowExW(ExStyle, Class, Text, WS_CHILD | WS_VISIBLE | Style, 0, 0, 0, 0, Window.Frame, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

void BuildControls()
{
    Window.Toolbar = Child(0, TOOLBARCLASSNAMEW, nullptr, TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP | CCS_NODIVIDER);
    AddButtons();
    Window.Tree = Child(WS_EX_CLIENTEDGE, WC_TREEVIEWW, nullptr,
                        WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    // Set after creation, before the first item, as tick boxes need.
    ::SetWindowLongPtrW(Window.Tree, GWL_STYLE, ::GetWindowLongPtrW(Window.Tree, GWL_STYLE) | TVS_CHECKBOXES);
    FillTree();
    Window.Progress = Child(0, PROGRESS_CLASSW, nullptr, PBS_SMOOTH);
    ::SendMessageW(Window.Progress, PBM_SETRANGE32, 0, 4);
    Window.Results = Child(WS_EX_CLIENTEDGE, WC_LISTVIEWW, nullptr,
                           WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER);
    AddColumns();
    Window.Details = Child(WS_EX_CLIENTEDGE, L"EDIT", nullptr,
                           WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL);
    // Created last on purpose: Proc takes a non-null Status as the sign that the other controls
    // exist and can be arranged.
    Window.Status = Child(0, STATUSCLASSNAMEW, nullptr, 0);
}

void FillStatus()
{
    // SB_SETPARTS wants right edges, not widths, so the scaled widths are summed up: at 96 DPI 90,
    // 170, 270, 360.
    int Right[std::size(Parts)];
    int X = 0;
    for (std::size_t Part = 0; Part < std::size(PartWidths); ++Part)
        Right[Part] = X += Scaled(PartWidths[Part]);
    // -1 stretches the last part to the bar's right end.
    Right[std::size(Parts) - 1] = -1;
    ::SendMessageW(Window.Status, SB_SETPARTS, std::size(Parts), reinterpret_cast<LPARAM>(Right));
    for (std::size_t Part = 0; Part < std::size(Parts); ++Part)
        ::SendMessageW(Window.Status, SB_SETTEXTW, Part, reinterpret_cast<LPARAM>(Parts[Part]));
}

// The controls keep using Font without owning it, so it must outlive them. Call this before
// Arrange, which measures bars whose height depends on the font. The progress bar is left out as
// it shows no text.
void SetFont(HFONT Font)
{
    for (HWND Control : {Window.Toolbar, Window.Tree, Window.Results, Window.Details, Window.Status})
        ::SendMessageW(Control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    ::SendMessageW(Window.Toolbar, TB_SETPADDING, 0, MAKELPARAM(Scaled(12), Scaled(6)));
}

int Height(HWND Control)
{
    RECT Bounds{};
    ::GetWindowRect(Control, &Bounds);
    return Bounds.bottom - Bounds.top;
}

// Bars at the edges; between them the tree, the progress over the
// results, and the details, at 3 : 2 : 1, a gap between each.
void Arrange(int Width, int ClientHeight)
{
    ::SendMessageW(Window.Toolbar, TB_AUTOSIZE, 0, 0);
    ::SendMessageW(Window.Status, WM_SIZE, 0, 0);
    // Measured after the two messages above, which make the bars fit themselves to the frame's
    // current width.
    const int Top = Height(Window.Toolbar), Bottom = ClientHeight - Height(Window.Status);
    const int Progress = Scaled(14), Gap = Scaled(6);
    // A minimised window reports a client height of 0, which would make this negative without the
    // max.
    const int Panes = std::max(0, Bottom - Top - 2 * Gap);
    // Halves and thirds give the 3 and 2 of 6. With bars of 30 and 22 in a height of 560, Panes is
    // 496, the tree gets 248 and the results 165, of which the progress bar takes 14.
    const int TreeHeight = Panes / 2, ResultsHeight = Panes / 3;
    int Y = Top;
    ::MoveWindow(Window.Tree, 0, Y, Width, TreeHeight, FALSE);
    Y += TreeHeight + Gap;
    ::MoveWindow(Window.Progress, 0, Y, Width, Progress, FALSE);
    ::MoveWindow(Window.Results, 0, Y + Progress, Width, ResultsHeight - Progress, FALSE);
    // The details get what is left down to the status bar, including the pixels lost to rounding:
    // 83 in that example.
    Y += ResultsHeight + Gap;
    ::MoveWindow(Window.Details, 0, Y, Width, Bottom - Y, FALSE);
}

LRESULT CALLBACK Proc(HWND Frame, UINT Message, WPARAM W, LPARAM L)
{
    switch (Message) {
    case WM_SIZE:
        // A WM_SIZE that comes before BuildControls is done finds no status bar and is dropped;
        // main calls Arrange itself once the controls are ready.
        if (Window.Status)
            Arrange(LOWORD(L), HIWORD(L));
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    // WM_COMMAND from menus, buttons and shortcuts ends here too, where nothing acts on it.
    default:
        return ::DefWindowProcW(Frame, Message, W, L);
    }
}

} // namespace

int main()
{
    const INITCOMMONCONTROLSEX Classes{sizeof(INITCOMMONCONTROLSEX),
                                       ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                           ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&Classes);
    const HINSTANCE Instance = ::GetModuleHandleW(nullptr);
    WNDCLASSW Class{};
    Class.lpfnWndProc = Proc;
    Class.hInstance = Instance;
    Class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A class brush may be given as a system colour's index plus one.
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.lpszClassName = L"MinimalRunnerWindow";
    ::RegisterClassW(&Class);
    HACCEL Keys = nullptr;
    const HMENU Menus = BuildMenus(Keys);
    // A first estimate, for there is no window yet to ask; it serves to size the frame.
    Window.Dpi = ::GetDpiForSystem();
    // The client area wanted. The call below grows it by borders, caption and menu, which moves
    // left and top below zero, so the size is taken as a difference.
    RECT Outer{0, 0, Scaled(720), Scaled(560)};
    ::AdjustWindowRectExForDpi(&Outer, WS_OVERLAPPEDWINDOW, TRUE, 0, Window.Dpi);
    Window.Frame = ::CreateWindowExW(0, L"MinimalRunnerWindow", L"RadixmillTests",
                                     WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                     Outer.right - Outer.left, Outer.bottom - Outer.top, nullptr, Menus, Instance,
                                     nullptr);
    // The monitor the window landed on may differ from the system's DPI; the controls, status
    // parts and font that follow use this value.
    Window.Dpi = ::GetDpiForWindow(Window.Frame);
    BuildControls();
    FillStatus();
    NONCLIENTMETRICSW Metrics{};
    // The system call checks this size to know which version of the structure it fills.
    Metrics.cbSize = sizeof Metrics;
    ::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0, Window.Dpi);
    const HFONT Font = ::CreateFontIndirectW(&Metrics.lfMessageFont);
    SetFont(Font);
    RECT Client{};
    ::GetClientRect(Window.Frame, &Client);
    Arrange(Client.right, Client.bottom);
    ::ShowWindow(Window.Frame, SW_SHOW);
    MSG Message;
    while (::GetMessageW(&Message, nullptr, 0, 0) > 0) {
        // A shortcut has already been sent on as WM_COMMAND by then, so its key message must not
        // be translated and dispatched as well.
        if (::TranslateAcceleratorW(Window.Frame, Keys, &Message))
            continue;
        ::TranslateMessage(&Message);
        ::DispatchMessageW(&Message);
    }
    ::DestroyAcceleratorTable(Keys);
    ::DeleteObject(Font);
}
