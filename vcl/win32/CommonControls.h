// Thin wrappers of the standard Windows controls, for windows written on
// Win32 itself: each makes its control and says what it does in words,
// not messages. A wrapper holds only its control's window, which its
// parent destroys; the pane container and the menu bar keep more.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vcl::win32 {

// A font's line height (with its external leading) and average character
// width, in the pixels it is drawn in.
struct TFontSizes {
    int Line, AverageChar;
};
TFontSizes FontSizes(HFONT Font);

void SetFont(HWND Control, HFONT Font);
// A top-level or container window class on the button face, with the
// arrow cursor and, where given, icons; true once registered.
bool RegisterWindowClass(const wchar_t* Name, WNDPROC Proc, HICON Large = nullptr, HICON Small = nullptr);
// Tells Window and every window inside it that the system's colours have
// changed: the common controls hear of it only from their parent.
void TellColoursChanged(HWND Window, WPARAM W, LPARAM L);
// Message (without parameters) for Window's message loop to hand it
// later; to a null window, it wakes the loop.
void PostLater(HWND Window, UINT Message);
// The system's warning box over Owner, which waits for its OK; Ctrl+C in
// it copies its caption and text, as in an error box.
void ShowWarning(HWND Owner, const std::string& Text, const std::string& Caption);

// The object a window of its own answers for, from the window's
// WM_NCCREATE, where it comes as the creation parameter and its Own member
// is given the window, to WM_NCDESTROY, where that member is made null.
template <class TOwner>
TOwner* OwnerOf(HWND Window, UINT Message, LPARAM L, HWND TOwner::*Own)
{
    if (Message == WM_NCCREATE) {
        auto* Owner = static_cast<TOwner*>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams);
        Owner->*Own = Window;
        ::SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(Owner));
    }
    auto* Owner = reinterpret_cast<TOwner*>(::GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (Owner && Message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        Owner->*Own = nullptr;
    }
    return Owner;
}

// A tree with a state image (a tick box) before each item, and data of
// its own with each.
class TTreeView {
public:
    TTreeView() = default;
    TTreeView(HWND Parent, const std::wstring& Name);
    HWND Handle() const { return FWindow; }

    HTREEITEM Add(HTREEITEM Parent, const std::wstring& Text, LPARAM Data, int StateImage);
    void SetText(HTREEITEM Item, const std::wstring& Text);
    void SetStateImage(HTREEITEM Item, int StateImage);
    void SetStateImages(HIMAGELIST Images);
    std::optional<LPARAM> DataOf(HTREEITEM Item) const;
    // The caret's item, or null.
    HTREEITEM Caret() const;
    void Select(HTREEITEM Item);
    void Expand(HTREEITEM Item);
    // The item whose state image is at Screen (a point on the screen), or null.
    HTREEITEM StateImageAt(POINT Screen) const;
    // The items' height as their font and images set it.
    void FitRowHeight();
    int RowHeight() const;
    // Its height besides its rows: its edges and a horizontal scroll bar.
    int Chrome() const;

private:
    HWND FWindow = nullptr;
};

// A report list: columns with a header, one selected row at the most, the
// whole row selected.
class TListView {
public:
    TListView() = default;
    TListView(HWND Parent, const std::wstring& Name);
    HWND Handle() const { return FWindow; }

    void AddColumn(const std::wstring& Title);
    void SetColumnWidth(int Column, int Width);
    // As wide as its widest text, its title's among them.
    void FitColumn(int Column);
    // Returns the row's index.
    int AddRow(std::span<const std::wstring> Cells);
    void Clear();
    // The selected row, or -1.
    int SelectedRow() const;
    bool IsSelected(int Row) const;
    // Selected, and the row the keys move from.
    void Select(int Row);
    int RowHeight() const;
    // Its height besides its rows: its header, edges and a horizontal scroll bar.
    int Chrome() const;

private:
    HWND FWindow = nullptr;
};

// A toolbar of text buttons, wrapped onto more rows where it is narrow.
class TToolbar {
public:
    // A button's command id and text; an id of 0 is a separator.
    struct TButton {
        int Id;
        std::wstring Text;
    };
    TToolbar() = default;
    TToolbar(HWND Parent, const std::wstring& Name);
    HWND Handle() const { return FWindow; }

    void AddButtons(std::span<const TButton> Buttons);
    void Enable(int Id, bool Enabled);
    // Around each button's text, in pixels.
    void SetPadding(int Across, int Down);
    // Its buttons wrapped to Width, and its height fitted to them.
    void FitTo(int Width);
    int Height() const;

private:
    HWND FWindow = nullptr;
};

// A status bar of parts side by side, along its parent's bottom.
class TStatusBar {
public:
    TStatusBar() = default;
    explicit TStatusBar(HWND Parent);
    HWND Handle() const { return FWindow; }

    // Each part's width but the last's, which takes the rest.
    void SetParts(std::span<const int> Widths);
    void SetText(int Part, const std::wstring& Text);
    // Along its parent's bottom again, at its parent's width.
    void FitToParent();
    int Height() const;

private:
    HWND FWindow = nullptr;
};

// A menu bar of drop-down menus, and the table of their items' keys.
class TMenuBar {
public:
    // A virtual key with its modifiers.
    struct TKey {
        WORD Key;
        bool Ctrl, Shift;
    };
    TMenuBar();
    ~TMenuBar();
    TMenuBar(const TMenuBar&) = delete;
    TMenuBar& operator=(const TMenuBar&) = delete;
    // For the window that shows it, which destroys it.
    HMENU Handle() const { return FBar; }

    HMENU AddMenu(const std::wstring& Label);
    // Shortcut is shown after the label; Key does what the item does. An
    // item may have neither.
    void AddItem(HMENU Menu, WORD Id, const std::wstring& Label, const std::wstring& Shortcut,
                 std::optional<TKey> Key);
    void AddSeparator(HMENU Menu);
    void Enable(WORD Id, bool Enabled);
    // A key of an item turned into the item's WM_COMMAND to Window; true
    // when Message was one.
    bool TranslateKey(HWND Window, MSG& Message);

private:
    HMENU FBar = nullptr;
    std::vector<ACCEL> FKeys;
    HACCEL FTable = nullptr;
};

// A smooth progress bar from 0 to its end.
class TProgressBar {
public:
    TProgressBar() = default;
    TProgressBar(HWND Parent, const std::wstring& Name);
    HWND Handle() const { return FWindow; }

    void SetEnd(int End);
    void SetPosition(int Position);
    void SetColour(COLORREF Colour);

private:
    HWND FWindow = nullptr;
};

// Text to read, select and copy but not change, on more lines than it has
// room for. A screen reader names it after a label before it that takes no room.
class TReadOnlyEdit {
public:
    TReadOnlyEdit() = default;
    TReadOnlyEdit(HWND Parent, const std::wstring& Name);
    HWND Handle() const { return FWindow; }

    void SetText(const std::wstring& Text);
    // Its height besides its lines: its edges.
    int Chrome() const;

private:
    HWND FWindow = nullptr;
};

// A child window that lays out its panes from top to bottom with a
// splitter bar between each two, and scrolls them vertically when it has
// less room than they take. A pane is one or more windows, one below the
// other: each but the last of the height it is given, the last taking the
// rest. It hands its parent what its children tell it (WM_COMMAND,
// WM_NOTIFY and the rest) and the bars' SplitterMoved, their top then in
// the panes' unscrolled place.
class TPaneContainer {
public:
    // Its window tells this object what happens to it: made in place, it stays there.
    TPaneContainer() = default;
    ~TPaneContainer();
    TPaneContainer(const TPaneContainer&) = delete;
    TPaneContainer& operator=(const TPaneContainer&) = delete;
    void Create(HWND Parent, const std::wstring& Name);
    HWND Handle() const { return FWindow; }

    // Windows made inside Handle(), in the order they stand: a pane, a bar,
    // a pane and so on.
    void AddPane(std::vector<HWND> Windows);
    // A splitter bar (SplitterClass()) with its control id.
    HWND AddBar(const std::wstring& Name, int Id);
    // The height of a window of a pane that is not its last.
    void SetPartHeight(HWND Window, int Height);
    void SetBarThickness(int Thickness);
    int BarThickness() const { return FThickness; }
    // What a click on a scroll bar's arrow scrolls.
    void SetScrollLine(int Pixels);

    // Each pane's height, from the top; laid out at once.
    void SetHeights(std::span<const int> Heights);
    // The height it has for the panes, the bars left out.
    int Room() const;
    // Scrolled to show Child, a window in it, when it does not.
    void ScrollIntoView(HWND Child);
    // Placed in its parent's client area.
    void Place(int Left, int Top, int Width, int Height);

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT Answer(UINT Message, WPARAM W, LPARAM L);
    void LayOut();
    void ScrollTo(int Position);
    int Content() const;

    struct TPart {
        HWND Window;
        int Height;
    };
    HWND FWindow = nullptr;
    std::vector<std::vector<TPart>> FPanes;
    std::vector<HWND> FBars;
    std::vector<int> FHeights;
    int FThickness = 0, FLine = 1, FScrolled = 0;
    bool FLayingOut = false;
};

} // namespace vcl::win32
