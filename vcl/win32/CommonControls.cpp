/*
 * Puts thin types over the system's tree, list, toolbar, status bar, menu, progress bar and edit,
 * and adds a container that stacks panes with splitter bars between them and scrolls them. The
 * control types make their child window in the constructor, at zero size, and turn calls into
 * window messages, so the state lives mostly in the window itself. Their Chrome and RowHeight let
 * a caller work out how tall a control must be for a number of rows. The container is built in
 * order: Create, then the panes and bars, then their measures, and last SetHeights, which lays
 * them out. After that, resizing and scrolling lead back to the same layout, while the controls'
 * notifications go on to the container's parent.
 */
#include <vcl/win32/CommonControls.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>

#include <vcl/win32/Text.h>
#include <vcl/win32/Widgets.h>

#include "Native.h"

namespace vcl::win32 {

namespace {

// The child starts at zero size and without an identifier, so whoever makes it must place it and
// tell it apart by its handle. Name becomes the window's text, which also serves as its name for a
// screen reader.
HWND Child(HWND Parent, DWORD ExStyle, const wchar_t* Class, const std::wstring& Name, DWORD Style)
{
    return ::CreateWindowExW(ExStyle, Class, Name.c_str(), WS_CHILD | WS_VISIBLE | Style, 0, 0, 0, 0, Parent, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

int Dpi(HWND Window)
{
    return static_cast<int>(::GetDpiForWindow(Window));
}

// A sunken edge on each side, where the window has one.
int Edges(HWND Window)
{
    if (!(::GetWindowLongPtrW(Window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        return 0;
    // One edge above and one below, at the window's own DPI: with an edge of 2 pixels this gives
    // 4.
    return 2 * ::GetSystemMetricsForDpi(SM_CYEDGE, static_cast<UINT>(Dpi(Window)));
}

// The height such a bar takes at the window's DPI, whether or not the window shows one now.
int HorizontalScrollBar(HWND Window)
{
    return ::GetSystemMetricsForDpi(SM_CYHSCROLL, static_cast<UINT>(Dpi(Window)));
}

// The whole window's height, borders included, not the client area's.
int HeightOf(HWND Window)
{
    RECT Rect{};
    ::GetWindowRect(Window, &Rect);
    return static_cast<int>(Rect.bottom - Rect.top);
}

constexpr wchar_t PanesClass[] = L"VclPanes";

} // namespace

// Measures on the screen's device context, so the sizes are in pixels. The first is the distance
// from line to line, external leading included; the second is the average character width.
TFontSizes FontSizes(HFONT Font)
{
    const HDC Dc = ::GetDC(nullptr);
    // The earlier font has to be selected back before the context is released, or Font would stay
    // selected in it.
    const HGDIOBJ Before = ::SelectObject(Dc, Font);
    TEXTMETRICW Metrics{};
    ::GetTextMetricsW(Dc, &Metrics);
    ::SelectObject(Dc, Before);
    ::ReleaseDC(nullptr, Dc);
    return {static_cast<int>(Metrics.tmHeight + Metrics.tmExternalLeading), static_cast<int>(Metrics.tmAveCharWidth)};
}

// The control uses the font without owning it, so the caller has to keep Font alive as long as the
// control uses it.
void SetFont(HWND Control, HFONT Font)
{
    ::SendMessageW(Control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
}

// The system sends WM_SYSCOLORCHANGE to top-level windows only, so common controls learn of new
// colours when their parent passes it on. The enumeration reaches children of children too. Each
// send returns before the next, so Change may live on the stack.
void TellColoursChanged(HWND Window, WPARAM W, LPARAM L)
{
    struct TChange {
        WPARAM W;
        LPARAM L;
    } Change{W, L};
    ::EnumChildWindows(
        Window,
        [](HWND Child, LPARAM Data) {
            const auto& Told = *reinterpret_cast<const TChange*>(Data);
            ::SendMessageW(Child, WM_SYSCOLORCHANGE, Told.W, Told.L);
            // TRUE keeps the enumeration going to the next child.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Change));
}

// Posted, not sent: Window gets the message from its queue once the handler now running has
// returned to the message loop.
void PostLater(HWND Window, UINT Message)
{
    ::PostMessageW(Window, Message, 0, 0);
}

// Returns only when the box is closed. ShowBox centres it on Owner and makes Ctrl+C copy its text.
void ShowWarning(HWND Owner, const std::string& Text, const std::string& Caption)
{
    ShowBox(Owner, Wide(Text), Wide(Caption), MB_OK | MB_ICONWARNING);
}

TTreeView::TTreeView(HWND Parent, const std::wstring& Name)
    : FWindow(Child(Parent, WS_EX_CLIENTEDGE, WC_TREEVIEWW, Name,
                    WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS))
{
    // Tick boxes as the system knows them, so that a screen reader tells a
    // row ticked or not; set once the tree is made, as the style asks.
    ::SetWindowLongPtrW(FWindow, GWL_STYLE, ::GetWindowLongPtrW(FWindow, GWL_STYLE) | TVS_CHECKBOXES);
}

// Adds the row as the last one under Parent and returns its handle, or null when the insertion
// failed. State images count from 1, with 0 for none; the macro shifts the index into bits 12 to
// 15, so 2 becomes 0x2000.
HTREEITEM TTreeView::Add(HTREEITEM Parent, const std::wstring& Text, LPARAM Data, int StateImage)
{
    TVINSERTSTRUCTW Insert{};
    Insert.hParent = Parent;
    Insert.hInsertAfter = TVI_LAST;
    Insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    // The structure's pointer is not const because it also serves for reading; on insertion the
    // tree only copies the text.
    Insert.item.pszText = const_cast<wchar_t*>(Text.c_str());
    Insert.item.lParam = Data;
    Insert.item.stateMask = TVIS_STATEIMAGEMASK;
    Insert.item.state = INDEXTOSTATEIMAGEMASK(StateImage);
    return reinterpret_cast<HTREEITEM>(::SendMessageW(FWindow, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&Insert)));
}

void TTreeView::SetText(HTREEITEM Item, const std::wstring& Text)
{
    TVITEMW Row{};
    Row.mask = TVIF_TEXT | TVIF_HANDLE;
    Row.hItem = Item;
    Row.pszText = const_cast<wchar_t*>(Text.c_str());
    ::SendMessageW(FWindow, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&Row));
}

void TTreeView::SetStateImage(HTREEITEM Item, int StateImage)
{
    TVITEMW Row{};
    Row.mask = TVIF_STATE | TVIF_HANDLE;
    Row.hItem = Item;
    // The mask limits the change to the state image, so the row's selection and expansion stay as
    // they are.
    Row.stateMask = TVIS_STATEIMAGEMASK;
    Row.state = INDEXTOSTATEIMAGEMASK(StateImage);
    ::SendMessageW(FWindow, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&Row));
}

// The tree does not own a state image list: the caller keeps Images alive while the tree uses it
// and destroys it afterwards.
void TTreeView::SetStateImages(HIMAGELIST Images)
{
    ::SendMessageW(FWindow, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(Images));
}

// Empty for a null item or one the tree can't read, so that a stored value of 0 is not mistaken
// for a missing row.
std::optional<LPARAM> TTreeView::DataOf(HTREEITEM Item) const
{
    TVITEMW Row{};
    Row.mask = TVIF_PARAM | TVIF_HANDLE;
    Row.hItem = Item;
    if (!Item || !::SendMessageW(FWindow, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&Row)))
        return std::nullopt;
    return Row.lParam;
}

// Null when no row is current.
HTREEITEM TTreeView::Caret() const
{
    return reinterpret_cast<HTREEITEM>(::SendMessageW(FWindow, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

// A null Item clears the selection. A change of selection notifies the tree's parent just as a
// user's click would.
void TTreeView::Select(HTREEITEM Item)
{
    ::SendMessageW(FWindow, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Item));
}

void TTreeView::Expand(HTREEITEM Item)
{
    ::SendMessageW(FWindow, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Item));
}

// Takes a point in screen coordinates and gives the row whose state image, the tick box, lies
// under it. A hit on the row's text or button, or outside the rows, gives null.
HTREEITEM TTreeView::StateImageAt(POINT Screen) const
{
    TVHITTESTINFO Hit{};
    Hit.pt = Screen;
    ::ScreenToClient(FWindow, &Hit.pt);
    ::SendMessageW(FWindow, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&Hit));
    return Hit.flags & TVHT_ONITEMSTATEICON ? Hit.hItem : nullptr;
}

// A height of -1 gives the row height back to the tree, which then uses its default again in place
// of one set earlier.
void TTreeView::FitRowHeight()
{
    ::SendMessageW(FWindow, TVM_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
}

int TTreeView::RowHeight() const
{
    return static_cast<int>(::SendMessageW(FWindow, TVM_GETITEMHEIGHT, 0, 0));
}

// What the tree's height needs beyond its rows: ten rows take 10 * RowHeight() + Chrome(). The
// scroll bar's room is counted even while the bar is hidden, so that its appearing covers no row.
int TTreeView::Chrome() const
{
    return Edges(FWindow) + HorizontalScrollBar(FWindow);
}

TListView::TListView(HWND Parent, const std::wstring& Name)
    : FWindow(Child(Parent, WS_EX_CLIENTEDGE, WC_LISTVIEWW, Name,
                    WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER))
{
    ::SendMessageW(FWindow, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

void TListView::AddColumn(const std::wstring& Title)
{
    const HWND Header = reinterpret_cast<HWND>(::SendMessageW(FWindow, LVM_GETHEADER, 0, 0));
    // The header's count of columns is the index of the next one: with two columns there, the new
    // one is column 2, counted from 0.
    const auto Column = static_cast<int>(::SendMessageW(Header, HDM_GETITEMCOUNT, 0, 0));
    std::wstring Text = Title;
    LVCOLUMNW Info{};
    Info.mask = LVCF_TEXT | LVCF_SUBITEM;
    Info.pszText = Text.data();
    Info.iSubItem = Column;
    ::SendMessageW(FWindow, LVM_INSERTCOLUMNW, static_cast<WPARAM>(Column), reinterpret_cast<LPARAM>(&Info));
}

void TListView::SetColumnWidth(int Column, int Width)
{
    ::SendMessageW(FWindow, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(Column), Width);
}

// Fits the wider of the title and the cells. On the last column this value instead fills the width
// left in the list.
void TListView::FitColumn(int Column)
{
    ::SendMessageW(FWindow, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(Column), LVSCW_AUTOSIZE_USEHEADER);
}

// Appends a row and returns its index, -1 if the insertion failed. The first cell is the item
// itself and the others are its subitems, so the item has to be inserted before their texts can be
// set. No cells at all still make a row, with an empty text.
int TListView::AddRow(std::span<const std::wstring> Cells)
{
    LVITEMW Item{};
    Item.mask = LVIF_TEXT;
    Item.iItem = static_cast<int>(::SendMessageW(FWindow, LVM_GETITEMCOUNT, 0, 0));
    Item.pszText = const_cast<wchar_t*>(Cells.empty() ? L"" : Cells[0].c_str());
    const auto Row = static_cast<int>(::SendMessageW(FWindow, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&Item)));
    for (std::size_t Column = 1; Column < Cells.size(); ++Column) {
        Item.iSubItem = static_cast<int>(Column);
        Item.pszText = const_cast<wchar_t*>(Cells[Column].c_str());
        ::SendMessageW(FWindow, LVM_SETITEMTEXTW, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&Item));
    }
    return Row;
}

void TListView::Clear()
{
    ::SendMessageW(FWindow, LVM_DELETEALLITEMS, 0, 0);
}

// The search starts before the first row; the result is -1 when no row is selected.
int TListView::SelectedRow() const
{
    return static_cast<int>(::SendMessageW(FWindow, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

bool TListView::IsSelected(int Row) const
{
    return ::SendMessageW(FWindow, LVM_GETITEMSTATE, static_cast<WPARAM>(Row), LVIS_SELECTED) != 0;
}

void TListView::Select(int Row)
{
    LVITEMW Item{};
    // Focus moves along with the selection, so the arrow keys go on from this row. The list allows
    // a single selection, so the row selected before loses it.
    Item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    Item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(FWindow, LVM_SETITEMSTATE, static_cast<WPARAM>(Row), reinterpret_cast<LPARAM>(&Item));
}

// The list tells the height of the rows it would show, with or without
// rows of its own: one row more is one row's height more.
int TListView::RowHeight() const
{
    auto Tall = [this](int Rows) {
        // The high word is the height; -1 for both sizes means the list's present ones.
        return HIWORD(::SendMessageW(FWindow, LVM_APPROXIMATEVIEWRECT, static_cast<WPARAM>(Rows), MAKELPARAM(-1, -1)));
    };
    // The difference leaves out what both heights share, such as the header: 62 for two rows and
    // 43 for one give 19. At least 1, so a caller may divide by it.
    return std::max(1, Tall(2) - Tall(1));
}

// What the list's height needs beyond its rows: the header, the sunken edges and room for a
// horizontal scroll bar, shown or not.
int TListView::Chrome() const
{
    const HWND Header = reinterpret_cast<HWND>(::SendMessageW(FWindow, LVM_GETHEADER, 0, 0));
    RECT Client{};
    ::GetClientRect(FWindow, &Client);
    // Laid out on the list's width: a header's height is its font's, its
    // width is the list's.
    WINDOWPOS Place{};
    // A list not yet placed has a client width of 0, hence at least 1. The 16384 pixels of height
    // are simply more than a header needs, so they don't cut it short.
    RECT Room{0, 0, std::max<LONG>(Client.right, 1), 1 << 14};
    HDLAYOUT Layout{&Room, &Place};
    ::SendMessageW(Header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&Layout));
    return Place.cy + Edges(FWindow) + HorizontalScrollBar(FWindow);
}

// TB_BUTTONSTRUCTSIZE tells the toolbar which version of TBBUTTON it will be given, so it has to
// go out before the first buttons are added.
TToolbar::TToolbar(HWND Parent, const std::wstring& Name)
    : FWindow(Child(Parent, 0, TOOLBARCLASSNAMEW, Name,
                    TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP | CCS_NODIVIDER | TBSTYLE_WRAPABLE))
{
    ::SendMessageW(FWindow, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Words alone: no room for images.
    ::SendMessageW(FWindow, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
}

// An Id of 0 makes a separator, whose Text is ignored; a button therefore needs a nonzero Id,
// which is also the command it sends.
void TToolbar::AddButtons(std::span<const TButton> Buttons)
{
    std::vector<TBBUTTON> Added;
    for (const TButton& Button : Buttons) {
        TBBUTTON Info{};
        Info.iBitmap = I_IMAGENONE;
        Info.idCommand = Button.Id;
        Info.fsState = TBSTATE_ENABLED;
        Info.fsStyle = Button.Id ? BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT : BTNS_SEP;
        // The toolbar copies the text.
        Info.iString = Button.Id ? reinterpret_cast<INT_PTR>(Button.Text.c_str()) : 0;
        Added.push_back(Info);
    }
    ::SendMessageW(FWindow, TB_ADDBUTTONSW, Added.size(), reinterpret_cast<LPARAM>(Added.data()));
}

void TToolbar::Enable(int Id, bool Enabled)
{
    ::SendMessageW(FWindow, TB_ENABLEBUTTON, static_cast<WPARAM>(Id), MAKELPARAM(Enabled ? TRUE : FALSE, 0));
}

// New padding changes the size of the buttons, so the toolbar is then asked to fit itself to them.
void TToolbar::SetPadding(int Across, int Down)
{
    ::SendMessageW(FWindow, TB_SETPADDING, 0, MAKELPARAM(Across, Down));
    ::SendMessageW(FWindow, TB_AUTOSIZE, 0, 0);
}

void TToolbar::FitTo(int Width)
{
    // The toolbar wraps its buttons to the width it has when asked to fit
    // them: the new width first.
    ::SetWindowPos(FWindow, nullptr, 0, 0, Width, Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(FWindow, TB_AUTOSIZE, 0, 0);
}

// Depends on how many lines the buttons wrap to, so read it after FitTo for the width in question.
int TToolbar::Height() const
{
    return HeightOf(FWindow);
}

TStatusBar::TStatusBar(HWND Parent) : FWindow(Child(Parent, 0, STATUSCLASSNAMEW, L"", 0)) {}

// The status bar wants right edges, not widths, so the widths are summed up: 100 and 50 become
// 100, 150 and -1. The closing -1 runs to the bar's right end, so there is always one part more
// than Widths has, and its index is Widths.size().
void TStatusBar::SetParts(std::span<const int> Widths)
{
    std::vector<int> Rights;
    int Right = 0;
    for (const int Width : Widths)
        Rights.push_back(Right += Width);
    Rights.push_back(-1);
    ::SendMessageW(FWindow, SB_SETPARTS, Rights.size(), reinterpret_cast<LPARAM>(Rights.data()));
}

void TStatusBar::SetText(int Part, const std::wstring& Text)
{
    ::SendMessageW(FWindow, SB_SETTEXTW, static_cast<WPARAM>(Part), reinterpret_cast<LPARAM>(Text.c_str()));
}

// A status bar works out its own place along the parent's bottom edge on WM_SIZE, whatever the
// message carries. Call it whenever the parent's size changes.
void TStatusBar::FitToParent()
{
    ::SendMessageW(FWindow, WM_SIZE, 0, 0);
}

int TStatusBar::Height() const
{
    return HeightOf(FWindow);
}

TMenuBar::TMenuBar() : FBar(::CreateMenu()) {}

// Only the accelerator table is destroyed here: the system destroys a menu together with the
// window it is set on.
TMenuBar::~TMenuBar()
{
    if (FTable)
        ::DestroyAcceleratorTable(FTable);
}

// The bar owns the popup from here on, and the handle returned is for AddItem and AddSeparator.
HMENU TMenuBar::AddMenu(const std::wstring& Label)
{
    const HMENU Menu = ::CreatePopupMenu();
    ::AppendMenuW(FBar, MF_POPUP, reinterpret_cast<UINT_PTR>(Menu), Label.c_str());
    return Menu;
}

// Shortcut is only the text shown, set off by a tab so that it lines up at the right; Key is what
// makes the keystroke work. The two are not checked against each other.
void TMenuBar::AddItem(HMENU Menu, WORD Id, const std::wstring& Label, const std::wstring& Shortcut,
                       std::optional<TKey> Key)
{
    ::AppendMenuW(Menu, MF_STRING, Id, (Shortcut.empty() ? Label : Label + L"\t" + Shortcut).c_str());
    if (!Key)
        return;
    FKeys.push_back(
        {static_cast<BYTE>(FVIRTKEY | (Key->Ctrl ? FCONTROL : 0) | (Key->Shift ? FSHIFT : 0)), Key->Key, Id});
    // The table is a copy of FKeys and now lacks the new key, so it is dropped, and TranslateKey
    // makes a fresh one when next called.
    if (FTable)
        ::DestroyAcceleratorTable(std::exchange(FTable, nullptr));
}

void TMenuBar::AddSeparator(HMENU Menu)
{
    ::AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
}

// Looked up by command, so an item is found in the bar's popups as well.
void TMenuBar::Enable(WORD Id, bool Enabled)
{
    ::EnableMenuItem(FBar, Id, MF_BYCOMMAND | (Enabled ? MF_ENABLED : MF_GRAYED));
}

// True means that the key was one of the menu's and its command has already been sent to Window,
// so the caller must not dispatch Message as well. The table is made here, at the first message
// after items were added, so adding many items builds it once. Without keys there is no table and
// the answer is false.
bool TMenuBar::TranslateKey(HWND Window, MSG& Message)
{
    if (!FTable && !FKeys.empty())
        FTable = ::CreateAcceleratorTableW(FKeys.data(), static_cast<int>(FKeys.size()));
    return FTable && ::TranslateAcceleratorW(Window, FTable, &Message);
}

TProgressBar::TProgressBar(HWND Parent, const std::wstring& Name)
    : FWindow(Child(Parent, 0, PROGRESS_CLASSW, Name, PBS_SMOOTH))
{
}

// The range runs from 0 to End, in the message's 32-bit form, so End may go beyond 65535.
void TProgressBar::SetEnd(int End)
{
    ::SendMessageW(FWindow, PBM_SETRANGE32, 0, End);
}

void TProgressBar::SetPosition(int Position)
{
    ::SendMessageW(FWindow, PBM_SETPOS, static_cast<WPARAM>(Position), 0);
}

// Shows only where the bar is drawn without visual styles; a themed bar keeps the theme's colour.
void TProgressBar::SetColour(COLORREF Colour)
{
    ::SendMessageW(FWindow, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(Colour));
}

TReadOnlyEdit::TReadOnlyEdit(HWND Parent, const std::wstring& Name)
{
    // An edit's text is what it holds: its name is the label's.
    Child(Parent, 0, L"STATIC", Name, SS_LEFT);
    // Must be made right after the static: a screen reader takes an edit's name from the label
    // just before it among its siblings. The label itself stays at zero size.
    FWindow = Child(Parent, WS_EX_CLIENTEDGE, L"EDIT", L"",
                    WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL);
}

// Lines in Text have to end in "\r\n", as a multiline edit does not break at a lone "\n".
void TReadOnlyEdit::SetText(const std::wstring& Text)
{
    ::SetWindowTextW(FWindow, Text.c_str());
}

// No horizontal scroll bar is counted, since the edit wraps its lines and has only a vertical one.
int TReadOnlyEdit::Chrome() const
{
    return Edges(FWindow);
}

// The window belongs to its parent and may outlive this object, so the pointer to the object is
// taken out of it.
TPaneContainer::~TPaneContainer()
{
    if (FWindow)
        ::SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
}

// False when the registration fails, as it does for a name this module has already registered.
// Null icons leave the system's defaults.
bool RegisterWindowClass(const wchar_t* Name, WNDPROC Proc, HICON Large, HICON Small)
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.hInstance = ::GetModuleHandleW(nullptr);
    Class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    Class.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    Class.lpfnWndProc = Proc;
    Class.lpszClassName = Name;
    Class.hIcon = Large;
    Class.hIconSm = Small;
    return ::RegisterClassExW(&Class) != 0;
}

void TPaneContainer::Create(HWND Parent, const std::wstring& Name)
{
    // A static, so the class is registered once however many containers are made.
    static const bool Registered = RegisterWindowClass(PanesClass, Proc);
    (void)Registered;
    // The window is given this object's address, so the object must stay where it is from here on.
    // WS_EX_CONTROLPARENT lets the Tab key reach the controls inside.
    FWindow = ::CreateWindowExW(WS_EX_CONTROLPARENT, PanesClass, Name.c_str(),
                                WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL, 0, 0, 0, 0, Parent, nullptr,
                                ::GetModuleHandleW(nullptr), this);
}

// Windows are stacked from top to bottom in the order given and should be children of this
// container, as they are moved together with its bars. Every part starts with height 0, and the
// last one gets what the others leave.
void TPaneContainer::AddPane(std::vector<HWND> Windows)
{
    std::vector<TPart> Parts;
    for (const HWND Window : Windows)
        Parts.push_back({Window, 0});
    FPanes.push_back(std::move(Parts));
}

// Needs Create first, since the bar is a child of FWindow. The first bar stands between the first
// two panes, the second below the next, so there must be one bar fewer than panes.
HWND TPaneContainer::AddBar(const std::wstring& Name, int Id)
{
    const HWND Bar = ::CreateWindowExW(0, SplitterClass(), Name.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0,
                                       FWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)),
                                       ::GetModuleHandleW(nullptr), nullptr);
    FBars.push_back(Bar);
    return Bar;
}

// Stored for the next layout. It has no effect on the last part of a pane, which takes the rest,
// nor for a window that is in no pane.
void TPaneContainer::SetPartHeight(HWND Window, int Height)
{
    for (auto& Pane : FPanes)
        for (TPart& Part : Pane)
            if (Part.Window == Window)
                Part.Height = Height;
}

void TPaneContainer::SetBarThickness(int Thickness)
{
    FThickness = Thickness;
}

void TPaneContainer::SetScrollLine(int Pixels)
{
    // At least 1, so an arrow click or a turn of the wheel still scrolls.
    FLine = std::max(1, Pixels);
}

// One height for each pane, parts included but bars not; with another count LayOut moves nothing.
// Being the setter that lays out, it comes after the others.
void TPaneContainer::SetHeights(std::span<const int> Heights)
{
    FHeights.assign(Heights.begin(), Heights.end());
    LayOut();
}

// The height left for the panes once the bars have theirs: a client height of 600 with two bars of
// 6 leaves 588.
int TPaneContainer::Room() const
{
    RECT Client{};
    ::GetClientRect(FWindow, &Client);
    return std::max(0, static_cast<int>(Client.bottom) - static_cast<int>(FBars.size()) * FThickness);
}

void TPaneContainer::Place(int Left, int Top, int Width, int Height)
{
    ::SetWindowPos(FWindow, nullptr, Left, Top, std::max(0, Width), std::max(0, Height),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
}

// Does nothing when Child is wholly in view. In a view 300 high, a child from 280 to 340 scrolls
// by min(280, 40) = 40; one from 50 to 500 scrolls by min(50, 200) = 50, so its top isn't pushed
// out.
void TPaneContainer::ScrollIntoView(HWND Child)
{
    RECT Client{}, Place{};
    ::GetClientRect(FWindow, &Client);
    ::GetWindowRect(Child, &Place);
    ::MapWindowPoints(nullptr, FWindow, reinterpret_cast<POINT*>(&Place), 2);
    // Its top in view, and as much of the rest as there is room for.
    if (Place.top < 0)
        ScrollTo(FScrolled + static_cast<int>(Place.top));
    else if (Place.bottom > Client.bottom)
        ScrollTo(FScrolled + static_cast<int>(std::min(Place.top, Place.bottom - Client.bottom)));
}

int TPaneContainer::Content() const
{
    return std::accumulate(FHeights.begin(), FHeights.end(), 0) + static_cast<int>(FBars.size()) * FThickness;
}

// Any Position will do: the scroll bar limits it to its range, and reading it back gives the place
// really reached. With 1000 pixels of content in a view of 400, asking for 900 gives 600.
// FScrolled itself is updated by LayOut.
void TPaneContainer::ScrollTo(int Position)
{
    SCROLLINFO Info{};
    Info.cbSize = sizeof Info;
    Info.fMask = SIF_POS;
    Info.nPos = Position;
    ::SetScrollInfo(FWindow, SB_VERT, &Info, TRUE);
    ::GetScrollInfo(FWindow, SB_VERT, &Info);
    if (Info.nPos != FScrolled)
        LayOut();
}

void TPaneContainer::LayOut()
{
    // Showing or hiding the scroll bar sends WM_SIZE, which would come back in here; FLayingOut
    // stops that. The counts disagree while the container is still being built, and then nothing
    // is moved.
    if (FLayingOut || FHeights.size() != FPanes.size() || FBars.size() + 1 != FPanes.size())
        return;
    FLayingOut = true;
    RECT Client{};
    ::GetClientRect(FWindow, &Client);
    SCROLLINFO Info{};
    Info.cbSize = sizeof Info;
    Info.fMask = SIF_RANGE | SIF_PAGE;
    // The range includes its last value, hence the 1 less: content of 400 in a page of 400 gives 0
    // to 399, which fits, and the system hides the bar.
    Info.nMax = std::max(0, Content() - 1);
    Info.nPage = static_cast<UINT>(std::max<LONG>(0, Client.bottom));
    // Shown or hidden, the bar changes the client area's width.
    ::SetScrollInfo(FWindow, SB_VERT, &Info, TRUE);
    // A smaller content or a taller window may have forced the position back, so it is read again
    // instead of trusting FScrolled.
    Info.fMask = SIF_POS;
    ::GetScrollInfo(FWindow, SB_VERT, &Info);
    FScrolled = Content() > Client.bottom ? Info.nPos : 0;
    ::GetClientRect(FWindow, &Client);
    const int Width = Client.right;
    // Scrolling is done by placing: everything starts above the client area by the amount
    // scrolled.
    int Y = -FScrolled;
    const HDWP Moves = ::BeginDeferWindowPos(8);
    // Not their old pictures copied along: a list's header kept one where
    // it no longer stood, and nothing drew it again.
    auto Put = [&](HWND Window, int Height) {
        ::DeferWindowPos(Moves, Window, nullptr, 0, Y, Width, std::max(0, Height),
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        Y += Height;
    };
    for (std::size_t Pane = 0; Pane < FPanes.size(); ++Pane) {
        if (Pane > 0)
            Put(FBars[Pane - 1], FThickness);
        int Rest = FHeights[Pane];
        for (std::size_t Part = 0; Part < FPanes[Pane].size(); ++Part) {
            const bool Last = Part + 1 == FPanes[Pane].size();
            // Earlier parts get their height as far as the pane reaches and the last gets the
            // rest. Parts of 24 and 30 before a list make 24, 30 and 146 in a pane of 200, but 24,
            // 16 and 0 in one of 40.
            const int Height = Last ? Rest : std::min(Rest, FPanes[Pane][Part].Height);
            Put(FPanes[Pane][Part].Window, Height);
            Rest -= Height;
        }
    }
    ::EndDeferWindowPos(Moves);
    FLayingOut = false;
}

LRESULT CALLBACK TPaneContainer::Proc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    auto* Panes = OwnerOf(Window, Message, L, &TPaneContainer::FWindow);
    // Answer works on FWindow, so messages that come before it is set, or without an owner, get
    // the default treatment.
    return Panes && Panes->FWindow ? Panes->Answer(Message, W, L) : ::DefWindowProcW(Window, Message, W, L);
}

LRESULT TPaneContainer::Answer(UINT Message, WPARAM W, LPARAM L)
{
    const HWND Parent = ::GetParent(FWindow);
    switch (Message) {
    case WM_SIZE:
        LayOut();
        return 0;
    case WM_VSCROLL: {
        SCROLLINFO Info{};
        Info.cbSize = sizeof Info;
        Info.fMask = SIF_ALL;
        ::GetScrollInfo(FWindow, SB_VERT, &Info);
        int Position = Info.nPos;
        switch (LOWORD(W)) {
        case SB_LINEUP:
            Position -= FLine;
            break;
        case SB_LINEDOWN:
            Position += FLine;
            break;
        case SB_PAGEUP:
            Position -= static_cast<int>(Info.nPage);
            break;
        case SB_PAGEDOWN:
            Position += static_cast<int>(Info.nPage);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // Read from the scroll bar's data because the message itself carries only 16 bits of
            // the position.
            Position = Info.nTrackPos;
            break;
        case SB_TOP:
            Position = 0;
            break;
        case SB_BOTTOM:
            // Beyond the last full page; ScrollTo brings it back to the furthest position
            // possible.
            Position = Info.nMax;
            break;
        default:
            return 0;
        }
        ScrollTo(Position);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One notch of 120 is three lines: with FLine at 20 it scrolls 60 pixels, and a finer
        // wheel's 40 scrolls 20. A turn away from the user is positive and moves towards the top.
        ScrollTo(FScrolled - ::MulDiv(GET_WHEEL_DELTA_WPARAM(W), 3 * FLine, WHEEL_DELTA));
        return 0;
    case SplitterMoved:
        // The amount scrolled is added so that the parent gets a position within the whole
        // content: 150 in a view scrolled by 100 arrives as 250.
        return ::SendMessageW(Parent, Message, W, L + FScrolled);
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        // The parent handles the controls as if they were its own children. Its answer has to be
        // handed back, since the colour messages return the brush to paint with and some
        // notifications depend on the result.
        return ::SendMessageW(Parent, Message, W, L);
    default:
        break;
    }
    return ::DefWindowProcW(FWindow, Message, W, L);
}

} // namespace vcl::win32
