// What windows of the Win32 backend are built from besides the standard
// controls: their font and icon, a splitter bar, a progress bar in its own
// colour and tick-box images, each drawn in the colours it is given or the
// system's.
#include <vcl/win32/Widgets.h>

#include <vcl/win32/CommonControls.h>

#include <algorithm>
#include <string>

#include "Accessible.h"

namespace vcl::win32 {

namespace {

// A splitter's window bytes: its grip's colour, its colour focused, how
// far an arrow key moves it without Ctrl and with, and its description (a
// std::wstring it owns, or null).
constexpr int GripColour = 0, FocusColour = sizeof(LONG_PTR), ArrowStep = 2 * sizeof(LONG_PTR),
              CtrlArrowStep = 3 * sizeof(LONG_PTR), Description = 4 * sizeof(LONG_PTR),
              SplitterBytes = 5 * sizeof(LONG_PTR);

// Null until SetSplitterDescription is called, as a window's extra bytes start at zero.
std::wstring* DescriptionOf(HWND Bar)
{
    return reinterpret_cast<std::wstring*>(::GetWindowLongPtrW(Bar, Description));
}

// CLR_DEFAULT stands for the system's colour, which is looked up at each use, so a later paint
// follows a changed colour scheme.
COLORREF Or(COLORREF Given, int System)
{
    return Given == CLR_DEFAULT ? ::GetSysColor(System) : Given;
}

void Fill(HDC Dc, const RECT& Rect, COLORREF Colour)
{
    const HBRUSH Brush = ::CreateSolidBrush(Colour);
    ::FillRect(Dc, &Rect, Brush);
    ::DeleteObject(Brush);
}

// What a bar needs to know lives in its own window bytes, so several bars do not disturb each
// other. It only asks for a new top, through SplitterMoved; placing the bar is up to the parent.
LRESULT CALLBACK SplitterProc(HWND Bar, UINT Message, WPARAM W, LPARAM L)
{
    // Where in the bar the drag took it, while it is dragged.
    auto Grip = [Bar] { return static_cast<int>(::GetWindowLongPtrW(Bar, GWLP_USERDATA)); };
    // The window's rectangle is in screen coordinates, while the parent is told tops in its own
    // client area.
    auto TopInParent = [Bar] {
        RECT Rect{};
        ::GetWindowRect(Bar, &Rect);
        POINT Top{Rect.left, Rect.top};
        ::ScreenToClient(::GetParent(Bar), &Top);
        return static_cast<int>(Top.y);
    };
    auto Tell = [Bar](int Top) {
        ::SendMessageW(::GetParent(Bar), SplitterMoved, static_cast<WPARAM>(::GetDlgCtrlID(Bar)), Top);
    };
    switch (Message) {
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
        return TRUE;
    // The grip is stored before any move is handled, since the moves subtract it. The capture lets
    // a quick drag run ahead of the thin bar.
    case WM_LBUTTONDOWN:
        ::SetFocus(Bar);
        ::SetCapture(Bar);
        ::SetWindowLongPtrW(Bar, GWLP_USERDATA, static_cast<short>(HIWORD(L)));
        return 0;
    case WM_MOUSEMOVE:
        if (::GetCapture() == Bar) {
            // Read as signed, for the pointer may be above the bar. In the parent's coordinates
            // the result holds even when the parent has moved the bar since the last message.
            POINT At{static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L))};
            ::MapWindowPoints(Bar, ::GetParent(Bar), &At, 1);
            Tell(At.y - Grip());
        }
        return 0;
    case WM_LBUTTONUP:
    // A drag the system cancels ends like a released button, leaving the bar where the parent last
    // put it.
    case WM_CANCELMODE:
        if (::GetCapture() == Bar)
            ::ReleaseCapture();
        return 0;
    case WM_GETDLGCODE:
        // Keeps a dialog from taking the arrows for moving between controls.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (W == VK_UP || W == VK_DOWN) {
            // The steps are used as stored, with no scaling for DPI here, so whoever sets them
            // gives pixels of the bar's screen. From a top of 200 with a step of 16, Up asks for
            // 184.
            const int Held = ::GetKeyState(VK_CONTROL) < 0 ? CtrlArrowStep : ArrowStep;
            const auto By = static_cast<int>(::GetWindowLongPtrW(Bar, Held));
            Tell(TopInParent() + (W == VK_UP ? -By : By));
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ::InvalidateRect(Bar, nullptr, TRUE);
        return 0;
    // Zeroed bytes would mean black as a colour and no movement as a step, so both get working
    // values before the bar is used.
    case WM_CREATE: {
        ::SetWindowLongPtrW(Bar, GripColour, static_cast<LONG_PTR>(CLR_DEFAULT));
        ::SetWindowLongPtrW(Bar, FocusColour, static_cast<LONG_PTR>(CLR_DEFAULT));
        // A line of the system's text, with Ctrl too, until its owner
        // gives the steps its views want.
        const LOGFONTW Font = MessageFont(::GetDpiForWindow(Bar));
        const HFONT Made = ::CreateFontIndirectW(&Font);
        // The font must live until it is measured. At least 1 keeps the arrow keys moving the bar.
        const int Line = std::max(1, FontSizes(Made).Line);
        ::DeleteObject(Made);
        SetSplitterStep(Bar, Line, Line);
        break;
    }
    case WM_GETOBJECT:
        // The object id is a negative 32-bit number, and L may carry it with or without its sign
        // extended; the casts make both compare equal. With no description, or no answer made from
        // it, the default handling replies.
        if (static_cast<LONG>(static_cast<DWORD>(L)) == OBJID_CLIENT)
            if (const std::wstring* Text = DescriptionOf(Bar))
                if (const LRESULT Answer = DescribedClient(Bar, W, *Text))
                    return Answer;
        break;
    case WM_NCDESTROY:
        // The bar's last message, so the text it owns is freed here, and the pointer cleared so
        // that nothing finds it afterwards.
        delete DescriptionOf(Bar);
        ::SetWindowLongPtrW(Bar, Description, 0);
        break;
    case WM_ERASEBKGND:
        // WM_PAINT covers the whole bar, so erasing first would only flicker.
        return 1;
    case WM_PAINT: {
        // A dotted focus rectangle is drawn by inverting, which on a
        // mid-grey face hardly shows: the focus fills the bar instead.
        PAINTSTRUCT Paint;
        const HDC Dc = ::BeginPaint(Bar, &Paint);
        RECT Rect{};
        ::GetClientRect(Bar, &Rect);
        const bool Focused = ::GetFocus() == Bar;
        Fill(Dc, Rect, Focused ? Or(static_cast<COLORREF>(::GetWindowLongPtrW(Bar, FocusColour)), COLOR_HIGHLIGHT)
                               : ::GetSysColor(COLOR_BTNFACE));
        if (!Focused) {
            // One pixel at 96 DPI, two at 192. In a bar 9 high, a line of 1 runs from 4 to 5,
            // leaving 4 on either side.
            const int Line = std::max(1, Scaled(1, ::GetDpiForWindow(Bar)));
            RECT Grip = Rect;
            Grip.top = (Rect.top + Rect.bottom - Line) / 2;
            Grip.bottom = Grip.top + Line;
            Fill(Dc, Grip, Or(static_cast<COLORREF>(::GetWindowLongPtrW(Bar, GripColour)), COLOR_BTNSHADOW));
        }
        ::EndPaint(Bar, &Paint);
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcW(Bar, Message, W, L);
}

// Data is the frame's colour, handed over by PaintInItsColour. The other colours, the range and
// the position are the control's own, asked for at each paint, so the control stays the one place
// they are set.
LRESULT CALLBACK PaintProgress(HWND Bar, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id, DWORD_PTR Data)
{
    switch (Message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        const HDC Dc = ::BeginPaint(Bar, &Paint);
        RECT Whole{};
        ::GetClientRect(Bar, &Whole);
        Fill(Dc, Whole, Or(static_cast<COLORREF>(::SendMessageW(Bar, PBM_GETBKCOLOR, 0, 0)), COLOR_BTNFACE));
        // Unlike the background and the bar, the frame's colour is taken as given, with no system
        // colour behind CLR_DEFAULT.
        const HBRUSH Frame = ::CreateSolidBrush(static_cast<COLORREF>(Data));
        ::FrameRect(Dc, &Whole, Frame);
        ::DeleteObject(Frame);
        PBRANGE Range{};
        ::SendMessageW(Bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&Range));
        const auto Position = static_cast<int>(::SendMessageW(Bar, PBM_GETPOS, 0, 0));
        const auto Given = static_cast<COLORREF>(::SendMessageW(Bar, PBM_GETBARCOLOR, 0, 0));
        RECT Done = Whole;
        ::InflateRect(&Done, -1, -1);
        // Leaves out the fill for an empty range, which could not be divided by, for a position at
        // the start, and for a bar with no room inside its frame. Past the end it is full: range 0
        // to 100 and position 120 fill the whole width.
        if (Range.iHigh > Range.iLow && Position > Range.iLow && Done.right > Done.left) {
            Done.right = Done.left + ::MulDiv(Done.right - Done.left, std::min(Position, Range.iHigh) - Range.iLow,
                                              Range.iHigh - Range.iLow);
            Fill(Dc, Done, Or(Given, COLOR_HIGHLIGHT));
        }
        ::EndPaint(Bar, &Paint);
        return 0;
    }
    // Unhooks before the window is gone, then lets the control finish its own clean-up.
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(Bar, PaintProgress, Id);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(Bar, Message, W, L);
}

} // namespace

// From pixels at 96 DPI, rounded to the nearest: 3 at 120 DPI is 3.75 and gives 4.
int Scaled(int Pixels, UINT Dpi)
{
    return ::MulDiv(Pixels, static_cast<int>(Dpi), USER_DEFAULT_SCREEN_DPI);
}

LOGFONTW MessageFont(UINT Dpi)
{
    NONCLIENTMETRICSW Metrics{};
    Metrics.cbSize = sizeof Metrics;
    // The fallback's metrics are for the system's DPI, so the height has to be rescaled to the one
    // asked for.
    if (!::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0, Dpi)) {
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0);
        Metrics.lfMessageFont.lfHeight =
            ::MulDiv(Metrics.lfMessageFont.lfHeight, static_cast<int>(Dpi), static_cast<int>(::GetDpiForSystem()));
    }
    return Metrics.lfMessageFont;
}

void DrawPending()
{
    MSG Message;
    // Input stays in the queue, so long work can refresh its windows without a click starting
    // something else meanwhile. A window that did not validate itself in WM_PAINT would keep this
    // loop running.
    while (::PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT))
        ::DispatchMessageW(&Message);
}

// Null if the program has no icon resource 1; otherwise a new icon at each call, the caller's to
// destroy.
HICON ProgramIcon(int Size)
{
    return static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, Size, Size, LR_DEFAULTCOLOR));
}

const wchar_t* SplitterClass()
{
    // Registered on the first call; later calls only return the name.
    static const wchar_t* const Name = [] {
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof Class;
        Class.hInstance = ::GetModuleHandleW(nullptr);
        Class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        Class.style = CS_HREDRAW | CS_VREDRAW;
        // Room for the colours, steps and description; without it storing them would fail.
        Class.cbWndExtra = SplitterBytes;
        Class.lpfnWndProc = SplitterProc;
        Class.lpszClassName = L"VclSplitter";
        ::RegisterClassExW(&Class);
        return Class.lpszClassName;
    }();
    return Name;
}

// CLR_DEFAULT for either brings back the system's colour. The repaint needs no erasing, as the bar
// paints all of itself.
void SetSplitterColours(HWND Bar, COLORREF Grip, COLORREF Focused)
{
    ::SetWindowLongPtrW(Bar, GripColour, static_cast<LONG_PTR>(Grip));
    ::SetWindowLongPtrW(Bar, FocusColour, static_cast<LONG_PTR>(Focused));
    ::InvalidateRect(Bar, nullptr, FALSE);
}

// Nothing is redrawn: the steps are read when an arrow key is next pressed.
void SetSplitterStep(HWND Bar, int Step, int CtrlStep)
{
    ::SetWindowLongPtrW(Bar, ArrowStep, Step);
    ::SetWindowLongPtrW(Bar, CtrlArrowStep, CtrlStep);
}

void SetSplitterDescription(HWND Bar, const std::wstring& Text)
{
    // The bar keeps its own copy, freed when replaced or when the window goes, so the caller's
    // text need not last. The event tells screen readers that the description has changed.
    delete DescriptionOf(Bar);
    ::SetWindowLongPtrW(Bar, Description, reinterpret_cast<LONG_PTR>(new std::wstring(Text)));
    ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Bar, OBJID_CLIENT, CHILDID_SELF);
}

// A second call with the same procedure and id does not stack another subclass but replaces its
// data, so this also changes the frame's colour later.
void PaintInItsColour(HWND Bar, COLORREF Frame)
{
    ::SetWindowSubclass(Bar, PaintProgress, 0, Frame);
    ::InvalidateRect(Bar, nullptr, FALSE);
}

// False as well when the system does not answer.
bool HighContrast()
{
    HIGHCONTRASTW Contrast{};
    Contrast.cbSize = sizeof Contrast;
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof Contrast, &Contrast, 0) &&
           (Contrast.dwFlags & HCF_HIGHCONTRASTON);
}

// Drawn here, not by DrawFrameControl: its boxes are framed in the
// button shadow's colour, which on a light window hardly stands out.
HIMAGELIST TickImages(UINT Dpi, const TTickColours& Colours)
{
    const int Size = ::GetSystemMetricsForDpi(SM_CXSMICON, Dpi);
    // The images' transparent colour: one none of theirs is.
    COLORREF Key = RGB(255, 0, 255);
    // A part drawn in the key colour would turn transparent. Each step lowers the red by one, from
    // RGB(255, 0, 255) to RGB(254, 0, 255), and with three colours to avoid it takes three steps
    // at most.
    while (Key == Colours.Fill || Key == Colours.Outline || Key == Colours.Mark)
        --Key;
    const HDC Screen = ::GetDC(nullptr);
    const HDC Dc = ::CreateCompatibleDC(Screen);
    const HBITMAP Strip = ::CreateCompatibleBitmap(Screen, 4 * Size, Size);
    const HGDIOBJ Before = ::SelectObject(Dc, Strip);
    Fill(Dc, {0, 0, 4 * Size, Size}, Key);
    // At size 16 the inset is 2, the outline 1 and the side 12, so the first box spans 18 to 30 in
    // the strip. Image 0 keeps the key colour and ends up fully transparent.
    const int Inset = std::max(1, Size / 8), Line = std::max(1, Size / 16);
    const int Side = Size - 2 * Inset;
    for (int Image = 1; Image <= 3; ++Image) {
        const int Left = Image * Size + Inset;
        // The outline is a full square; the fill laid over it leaves a border as wide as Line.
        Fill(Dc, {Left, Inset, Left + Side, Inset + Side}, Colours.Outline);
        Fill(Dc, {Left + Line, Inset + Line, Left + Side - Line, Inset + Side - Line}, Colours.Fill);
        if (Image == 2) {
            // A tick from the left's middle down, then up to the top right.
            const HPEN Pen = ::CreatePen(PS_SOLID, std::max(1, Side / 7), Colours.Mark);
            const HGDIOBJ OldPen = ::SelectObject(Dc, Pen);
            // In fractions of the side, to keep the shape at each DPI. With a side of 12 the
            // points are 2,6 then 5,8 then 9,3 from the box's corner, y growing downwards.
            const POINT Tick[] = {{Left + Side * 2 / 9, Inset + Side / 2},
                                  {Left + Side * 4 / 9, Inset + Side * 8 / 11},
                                  {Left + Side * 7 / 9, Inset + Side * 3 / 11}};
            ::Polyline(Dc, Tick, 3);
            ::SelectObject(Dc, OldPen);
            ::DeleteObject(Pen);
        } else if (Image == 3) {
            // The third state is a filled square, kept at least a pixel clear of the outline. With
            // a side of 12 the gap is 3 and the square 6 wide.
            const int Gap = std::max(Line + 1, Side / 4);
            Fill(Dc, {Left + Gap, Inset + Gap, Left + Side - Gap, Inset + Side - Gap}, Colours.Mark);
        }
    }
    ::SelectObject(Dc, Before);
    ::DeleteDC(Dc);
    ::ReleaseDC(nullptr, Screen);
    // By now the strip is out of the device context, as adding it requires. The list holds a copy,
    // so the strip is deleted, and the list itself is the caller's to destroy.
    const HIMAGELIST Images = ::ImageList_Create(Size, Size, ILC_COLOR24 | ILC_MASK, 4, 0);
    ::ImageList_AddMasked(Images, Strip, Key);
    ::DeleteObject(Strip);
    return Images;
}

} // namespace vcl::win32
