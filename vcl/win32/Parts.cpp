// What windows of the Win32 backend are built from besides the standard
// controls: their font and icon, a splitter bar, a progress bar
// in its own colour and tick-box images.
#include <vcl/win32/Widgets.h>

#include <algorithm>

namespace vcl::win32 {

namespace {

// In pixels at 96 DPI: an arrow key moves the bar 12 pixels at 144 DPI, and 48 with Ctrl.
constexpr int SplitterStep = 8;

// The bar does not move itself. From a drag or an arrow key it works out the top it would have, in
// its parent's client coordinates, and sends that as SplitterMoved with its control id; moving the
// bar and keeping it within limits is left to the parent.
LRESULT CALLBACK SplitterProc(HWND Bar, UINT Message, WPARAM W, LPARAM L)
{
    // Where in the bar the drag took it, while it is dragged.
    auto Grip = [Bar] { return static_cast<int>(::GetWindowLongPtrW(Bar, GWLP_USERDATA)); };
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
    // Focus lets the arrow keys follow a click. Capture keeps the moves coming when the pointer
    // leaves the thin bar. The pointer's height within the bar is kept so that the bar does not
    // jump to put its top under the pointer.
    case WM_LBUTTONDOWN:
        ::SetFocus(Bar);
        ::SetCapture(Bar);
        ::SetWindowLongPtrW(Bar, GWLP_USERDATA, static_cast<short>(HIWORD(L)));
        return 0;
    case WM_MOUSEMOVE:
        // Holding the capture is what marks a drag; without it the pointer is only passing over.
        if (::GetCapture() == Bar) {
            // The coordinates are signed, since a captured pointer can be above or left of the
            // bar: -3 read unsigned would be 65533. They are taken to the parent because the bar
            // itself may move between two messages. With a grip of 2 and the pointer at 150 in the
            // parent, the top asked for is 148.
            POINT At{static_cast<short>(LOWORD(L)), static_cast<short>(HIWORD(L))};
            ::MapWindowPoints(Bar, ::GetParent(Bar), &At, 1);
            Tell(At.y - Grip());
        }
        return 0;
    case WM_LBUTTONUP:
    // The system also ends a drag this way, for instance when a modal box opens. The capture is
    // released only if it is the bar's own.
    case WM_CANCELMODE:
        if (::GetCapture() == Bar)
            ::ReleaseCapture();
        return 0;
    case WM_GETDLGCODE:
        // Without this a dialog's keyboard handling would use the arrows to move the focus to
        // another control.
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (W == VK_UP || W == VK_DOWN) {
            const int Step = Scaled(SplitterStep, ::GetDpiForWindow(Bar)) * (::GetKeyState(VK_CONTROL) < 0 ? 4 : 1);
            Tell(TopInParent() + (W == VK_UP ? -Step : Step));
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ::InvalidateRect(Bar, nullptr, TRUE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        const HDC Dc = ::BeginPaint(Bar, &Paint);
        RECT Rect{};
        ::GetClientRect(Bar, &Rect);
        ::FillRect(Dc, &Rect, ::GetSysColorBrush(COLOR_BTNFACE));
        if (::GetFocus() == Bar)
            ::DrawFocusRect(Dc, &Rect);
        ::EndPaint(Bar, &Paint);
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcW(Bar, Message, W, L);
}

// Replaces the control's painting only. Range, position and bar colour stay in the control and are
// asked of it at each paint, so the usual PBM_ messages go on working.
LRESULT CALLBACK PaintProgress(HWND Bar, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id, DWORD_PTR)
{
    switch (Message) {
    case WM_ERASEBKGND:
        // Claims the background is erased: WM_PAINT fills the whole bar, and erasing first would
        // flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        const HDC Dc = ::BeginPaint(Bar, &Paint);
        RECT Whole{};
        ::GetClientRect(Bar, &Whole);
        ::FillRect(Dc, &Whole, ::GetSysColorBrush(COLOR_BTNFACE));
        ::FrameRect(Dc, &Whole, ::GetSysColorBrush(COLOR_BTNSHADOW));
        PBRANGE Range{};
        ::SendMessageW(Bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&Range));
        const auto Position = static_cast<int>(::SendMessageW(Bar, PBM_GETPOS, 0, 0));
        const auto Given = static_cast<COLORREF>(::SendMessageW(Bar, PBM_GETBARCOLOR, 0, 0));
        RECT Done = Whole;
        ::InflateRect(&Done, -1, -1);
        // An empty range would divide by zero, and a bar too narrow for its frame has no room for
        // a fill. A position past the end counts as the end. For a range of 0 to 200, position 50
        // and 300 pixels inside the frame, 75 are filled.
        if (Range.iHigh > Range.iLow && Position > Range.iLow && Done.right > Done.left) {
            Done.right = Done.left + ::MulDiv(Done.right - Done.left, std::min(Position, Range.iHigh) - Range.iLow,
                                              Range.iHigh - Range.iLow);
            const HBRUSH Fill = ::CreateSolidBrush(Given == CLR_DEFAULT ? ::GetSysColor(COLOR_HIGHLIGHT) : Given);
            ::FillRect(Dc, &Done, Fill);
            ::DeleteObject(Fill);
        }
        ::EndPaint(Bar, &Paint);
        return 0;
    }
    // The subclass has to be gone before the window is; the message still goes on to the control.
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(Bar, PaintProgress, Id);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(Bar, Message, W, L);
}

} // namespace

// MulDiv rounds to the nearest pixel: 5 at 120 DPI is 6.25 and gives 6.
int Scaled(int Pixels, UINT Dpi)
{
    return ::MulDiv(Pixels, static_cast<int>(Dpi), USER_DEFAULT_SCREEN_DPI);
}

LOGFONTW MessageFont(UINT Dpi)
{
    NONCLIENTMETRICSW Metrics{};
    Metrics.cbSize = sizeof Metrics;
    // If the call for a given DPI fails, the font comes at the system's DPI and its height is
    // rescaled. A negative height keeps its sign: -12 at 96 becomes -18 at 144.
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
    // Takes paint messages alone, so clicks and keys stay queued and no handler of theirs runs in
    // the middle of the caller's work. It ends when no window needs painting, which relies on each
    // window validating itself in WM_PAINT.
    while (::PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT))
        ::DispatchMessageW(&Message);
}

// Icon resource 1 of the program, or null if it has none. It is not loaded as shared, so each call
// makes an icon that the caller has to destroy.
HICON ProgramIcon(int Size)
{
    return static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, Size, Size, LR_DEFAULTCOLOR));
}

const wchar_t* SplitterClass()
{
    // The static's initialiser registers the class at the first call and not again.
    static const wchar_t* const Name = [] {
        WNDCLASSEXW Class{};
        Class.cbSize = sizeof Class;
        Class.hInstance = ::GetModuleHandleW(nullptr);
        Class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        Class.style = CS_HREDRAW | CS_VREDRAW;
        Class.lpfnWndProc = SplitterProc;
        Class.lpszClassName = L"VclSplitter";
        ::RegisterClassExW(&Class);
        return Class.lpszClassName;
    }();
    return Name;
}

void PaintInItsColour(HWND Bar)
{
    ::SetWindowSubclass(Bar, PaintProgress, 0, 0);
}

// Four images side by side: 0 stays blank, since state image 0 means none to the common controls,
// then unticked, ticked and the third state. At size 16 the strip is 64 by 16 and the first box
// spans 18 to 30. The caller owns the list.
HIMAGELIST TickImages(UINT Dpi)
{
    const int Size = ::GetSystemMetricsForDpi(SM_CXSMICON, Dpi);
    constexpr COLORREF Key = RGB(255, 0, 255);
    const HDC Screen = ::GetDC(nullptr);
    const HDC Dc = ::CreateCompatibleDC(Screen);
    const HBITMAP Strip = ::CreateCompatibleBitmap(Screen, 4 * Size, Size);
    const HGDIOBJ Before = ::SelectObject(Dc, Strip);
    const RECT All{0, 0, 4 * Size, Size};
    const HBRUSH KeyBrush = ::CreateSolidBrush(Key);
    ::FillRect(Dc, &All, KeyBrush);
    ::DeleteObject(KeyBrush);
    const UINT Looks[] = {DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED, DFCS_BUTTON3STATE | DFCS_CHECKED};
    const int Inset = std::max(1, Size / 8);
    for (int Image = 1; Image <= 3; ++Image) {
        RECT Box{Image * Size + Inset, Inset, (Image + 1) * Size - Inset, Size - Inset};
        ::DrawFrameControl(Dc, &Box, DFC_BUTTON, Looks[Image - 1] | DFCS_FLAT);
    }
    ::SelectObject(Dc, Before);
    ::DeleteDC(Dc);
    ::ReleaseDC(nullptr, Screen);
    // The strip must be out of the device context before it is added. The list copies it, turning
    // the key colour transparent, so the bitmap can then be deleted.
    const HIMAGELIST Images = ::ImageList_Create(Size, Size, ILC_COLOR24 | ILC_MASK, 4, 0);
    ::ImageList_AddMasked(Images, Strip, Key);
    ::DeleteObject(Strip);
    return Images;
}

} // namespace vcl::win32
