// The face's form on Win32: a top-level window with a client area inside
// it that scrolls when the window is smaller than the design, laid out at
// the window's DPI and again whenever that changes.
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>

#include "Native.h"
#include "Text.h"
#include "Placement.h"
#include "Widgets.h"

namespace vcl {

namespace {

constexpr int LabelSpacing = 3;

win32::TFormNative& FormNative(const TForm& Form)
{
    return static_cast<win32::TFormNative&>(Form.Native());
}

// The form a window of this backend belongs to; null for any other window
// and while the form is still being built.
TForm* FormOf(HWND Window)
{
    const HWND Root = Window ? ::GetAncestor(Window, GA_ROOT) : nullptr;
    wchar_t Class[64] = {};
    if (!Root || !::GetClassNameW(Root, Class, 64) || std::wcscmp(Class, win32::FormClassName()) != 0)
        return nullptr;
    return reinterpret_cast<TForm*>(::GetWindowLongPtrW(Root, GWLP_USERDATA));
}

TControl* ControlOf(const TForm& Form, HWND Window)
{
    for (const auto& Control : Form.Controls())
        if (Control->Native().Window == Window)
            return Control.get();
    return nullptr;
}

HFONT CreateFormFont(const TFormLayout& Layout, UINT Dpi)
{
    // The system's message font unless the layout names its own.
    LOGFONTW Font = win32::MessageFont(Dpi);
    if (Layout.FontPointSize > 0)
        Font.lfHeight = -::MulDiv(Layout.FontPointSize, static_cast<int>(Dpi), 72);
    if (!Layout.FontFamily.empty()) {
        const std::wstring Family = win32::Wide(Layout.FontFamily);
        std::wcsncpy(Font.lfFaceName, Family.c_str(), LF_FACESIZE - 1);
        Font.lfFaceName[LF_FACESIZE - 1] = L'\0';
        Font.lfWeight = FW_NORMAL;
        Font.lfItalic = FALSE;
        Font.lfCharSet = DEFAULT_CHARSET;
    }
    return ::CreateFontIndirectW(&Font);
}

// The client area's design size at the form's DPI.
SIZE DesignClient(const TForm& Form)
{
    const UINT Dpi = FormNative(Form).Dpi;
    return {win32::Scaled(Form.Layout().ClientSize.Width, Dpi), win32::Scaled(Form.Layout().ClientSize.Height, Dpi)};
}

// How much of the window's client area a scroll bar takes: what the one
// shown takes, else what it would.
int BarThickness(HWND Window, bool Vertical, UINT Dpi)
{
    SCROLLBARINFO Info{};
    Info.cbSize = sizeof Info;
    if (::GetScrollBarInfo(Window, Vertical ? OBJID_VSCROLL : OBJID_HSCROLL, &Info) &&
        !(Info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)))
        return Vertical ? Info.rcScrollBar.right - Info.rcScrollBar.left : Info.rcScrollBar.bottom - Info.rcScrollBar.top;
    return ::GetSystemMetricsForDpi(Vertical ? SM_CXVSCROLL : SM_CYHSCROLL, Dpi);
}

// Scroll bars exactly where the window's client area, less the bars, is
// smaller than the design; the client area window always covers the
// window's client area. Measured without the bars shown now: measured
// with them, a window given back its design size (restored, say) would
// keep them.
void UpdateScrolling(TForm& Form)
{
    auto& Native = FormNative(Form);
    // Minimised, it has no client area to fit.
    if (::IsIconic(Native.Window))
        return;
    RECT Inner{};
    ::GetClientRect(Native.Window, &Inner);
    const LONG Style = ::GetWindowLongW(Native.Window, GWL_STYLE);
    const int BarWidth = BarThickness(Native.Window, true, Native.Dpi);
    const int BarHeight = BarThickness(Native.Window, false, Native.Dpi);
    const int Width = Inner.right + (Style & WS_VSCROLL ? BarWidth : 0);
    const int Height = Inner.bottom + (Style & WS_HSCROLL ? BarHeight : 0);
    const SIZE Design = DesignClient(Form);
    const TSize Wanted = ScrollingClientSize({Design.cx, Design.cy}, {Width, Height}, {BarWidth, BarHeight});
    const bool Vertical = Wanted.Width > Design.cx, Horizontal = Wanted.Height > Design.cy;
    const SIZE View{Width - (Vertical ? BarWidth : 0), Height - (Horizontal ? BarHeight : 0)};
    // A bar shows while its page is smaller than the design.
    Native.Scrolled.X = std::clamp(Native.Scrolled.X, 0, std::max(0, static_cast<int>(Design.cx - View.cx)));
    Native.Scrolled.Y = std::clamp(Native.Scrolled.Y, 0, std::max(0, static_cast<int>(Design.cy - View.cy)));
    SCROLLINFO Info{sizeof Info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, Design.cx - 1,
                    static_cast<UINT>(std::max(0L, View.cx)), Native.Scrolled.X, 0};
    ::SetScrollInfo(Native.Window, SB_HORZ, &Info, TRUE);
    Info.nMax = Design.cy - 1;
    Info.nPage = static_cast<UINT>(std::max(0L, View.cy));
    Info.nPos = Native.Scrolled.Y;
    ::SetScrollInfo(Native.Window, SB_VERT, &Info, TRUE);
    ::GetClientRect(Native.Window, &Inner);
    ::SetWindowPos(Native.Client, nullptr, -Native.Scrolled.X, -Native.Scrolled.Y,
                   std::max(Inner.right, Design.cx), std::max(Inner.bottom, Design.cy),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void Scroll(TForm& Form, int Bar, WORD Request)
{
    auto& Native = FormNative(Form);
    SCROLLINFO Info{sizeof Info, SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(Native.Window, Bar, &Info);
    const int Line = win32::Scaled(8, Native.Dpi);
    int Position = Info.nPos;
    switch (Request) {
    case SB_LINEUP: Position -= Line; break;
    case SB_LINEDOWN: Position += Line; break;
    case SB_PAGEUP: Position -= static_cast<int>(Info.nPage); break;
    case SB_PAGEDOWN: Position += static_cast<int>(Info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: Position = Info.nTrackPos; break;
    case SB_TOP: Position = Info.nMin; break;
    case SB_BOTTOM: Position = Info.nMax; break;
    default: return;
    }
    (Bar == SB_HORZ ? Native.Scrolled.X : Native.Scrolled.Y) = Position;
    UpdateScrolling(Form);
}

// The first control of the tab order, for a window that has no focus yet.
HWND FirstStop(const TForm& Form)
{
    const auto& Order = Form.Layout().TabOrder;
    if (!Order.empty())
        return Form.FindControl<TControl>(Order.front())->Native().Window;
    return Form.Controls().empty() ? nullptr : Form.Controls().front()->Native().Window;
}

void Focus(HWND Window)
{
    ::SetFocus(Window);
    // An edit reached from the keyboard is selected whole, as in a dialog.
    wchar_t Class[16] = {};
    if (::GetClassNameW(Window, Class, 16) && _wcsicmp(Class, L"EDIT") == 0)
        ::SendMessageW(Window, EM_SETSEL, 0, -1);
}

void MoveFocus(const TForm& Form, HWND From, bool Back)
{
    const auto& Order = Form.Layout().TabOrder;
    if (Order.empty())
        return;
    const TControl* Current = ControlOf(Form, From);
    std::size_t At = Order.size();
    for (std::size_t I = 0; Current && I < Order.size(); ++I)
        if (Order[I] == Current->Name())
            At = I;
    std::size_t Next = 0;
    if (At == Order.size())
        Next = Back ? Order.size() - 1 : 0;
    else
        Next = Back ? (At + Order.size() - 1) % Order.size() : (At + 1) % Order.size();
    Focus(Form.FindControl<TControl>(Order[Next])->Native().Window);
}

bool Pressed(int Key)
{
    return (::GetKeyState(Key) & 0x8000) != 0;
}

LRESULT CALLBACK FormProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    TForm* Form = reinterpret_cast<TForm*>(::GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (!Form)
        return ::DefWindowProcW(Window, Message, W, L);
    auto& Native = FormNative(*Form);
    switch (Message) {
    case WM_SIZE:
        UpdateScrolling(*Form);
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        Scroll(*Form, Message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(W));
        return 0;
    case WM_MOUSEWHEEL: {
        const int Steps = GET_WHEEL_DELTA_WPARAM(W) / WHEEL_DELTA;
        for (int I = 0; I < std::abs(Steps); ++I)
            Scroll(*Form, SB_VERT, Steps > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(W) == WA_INACTIVE) {
            const HWND Focused = ::GetFocus();
            if (Focused && ::IsChild(Window, Focused))
                Native.Focused = Focused;
        } else {
            // Back to the control that had the focus, the first one the first time.
            Focus(Native.Focused && ::IsWindow(Native.Focused) ? Native.Focused : FirstStop(*Form));
        }
        return 0;
    case WM_DPICHANGED: {
        Native.Dpi = HIWORD(W);
        const HFONT Old = Native.Font;
        Native.Font = CreateFormFont(Form->Layout(), Native.Dpi);
        win32::LayOut(*Form);
        if (Old)
            ::DeleteObject(Old);
        // Where the system suggests, as far as it fits the screen's work area.
        const RECT Suggested = win32::FittedInto(*reinterpret_cast<const RECT*>(L), win32::WorkArea(Window));
        ::SetWindowPos(Window, nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
                       Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateScrolling(*Form);
        return 0;
    }
    case WM_CLOSE:
        // The window lives as long as its form; closing the main form ends the loop.
        ::ShowWindow(Window, SW_HIDE);
        if (Native.EndsLoop)
            ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(Window, Message, W, L);
    }
}

LRESULT CALLBACK ClientProc(HWND Window, UINT Message, WPARAM W, LPARAM L)
{
    if (Message == WM_COMMAND && HIWORD(W) == BN_CLICKED)
        if (TForm* Form = FormOf(Window))
            if (auto* Button = dynamic_cast<TButton*>(ControlOf(*Form, reinterpret_cast<HWND>(L)))) {
                const THandlingForm Handling(Form);
                Button->Click();
                return 0;
            }
    // A key the length limit refused; a paste the edit cuts itself.
    if (Message == WM_COMMAND && HIWORD(W) == EN_MAXTEXT)
        if (TForm* Form = FormOf(Window))
            if (dynamic_cast<TLabeledEdit*>(ControlOf(*Form, reinterpret_cast<HWND>(L)))) {
                win32::RefusedKey();
                return 0;
            }
    return ::DefWindowProcW(Window, Message, W, L);
}

ATOM RegisterClass(const wchar_t* Name, WNDPROC Proc, bool TopLevel)
{
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = Proc;
    Class.hInstance = ::GetModuleHandleW(nullptr);
    Class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.lpszClassName = Name;
    if (TopLevel) {
        Class.hIcon = win32::ProgramIcon(::GetSystemMetrics(SM_CXICON));
        Class.hIconSm = win32::ProgramIcon(::GetSystemMetrics(SM_CXSMICON));
    }
    const ATOM Atom = ::RegisterClassExW(&Class);
    Assert(Atom != 0, "Cannot register the form's window class");
    return Atom;
}

// The window's outer size at Dpi: the design's client area in this
// system's frame, which need not be the design's frame (the client area
// would be larger or smaller by the difference).
SIZE OuterSize(const TFormLayout& Layout, UINT Dpi)
{
    RECT Frame{0, 0, win32::Scaled(Layout.ClientSize.Width, Dpi), win32::Scaled(Layout.ClientSize.Height, Dpi)};
    ::AdjustWindowRectExForDpi(&Frame, WS_OVERLAPPEDWINDOW, FALSE, 0, Dpi);
    return {Frame.right - Frame.left, Frame.bottom - Frame.top};
}

std::unique_ptr<TControl::TNative> CreateFormWindow(const TFormLayout& Layout)
{
    auto Native = std::make_unique<win32::TFormNative>();
    const POINT Place = Layout.DesignPosition ? POINT{Layout.DesignPosition->X, Layout.DesignPosition->Y}
                                              : POINT{CW_USEDEFAULT, CW_USEDEFAULT};
    Native->Window = ::CreateWindowExW(0, win32::FormClassName(), win32::Wide(Layout.Caption).c_str(),
                                       WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, Place.x, Place.y, CW_USEDEFAULT,
                                       CW_USEDEFAULT, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    Assert(Native->Window != nullptr, "Cannot create the form's window");
    Native->Dpi = ::GetDpiForWindow(Native->Window);
    const UINT Dpi = Native->Dpi;
    const SIZE Outer = OuterSize(Layout, Dpi);
    if (Layout.DesignPosition) {
        // The design's place where the window fits there, else moved and
        // if need be shrunk onto the work area of the screen it is on.
        const RECT Placed = win32::DesignPlacement(Layout, Dpi, win32::WorkArea(Native->Window));
        ::SetWindowPos(Native->Window, nullptr, Placed.left, Placed.top, Placed.right - Placed.left,
                       Placed.bottom - Placed.top, SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        ::SetWindowPos(Native->Window, nullptr, 0, 0, Outer.cx, Outer.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    Native->Font = CreateFormFont(Layout, Dpi);
    Native->Client = ::CreateWindowExW(WS_EX_CONTROLPARENT, win32::ClientClassName(), L"",
                                       WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, Native->Window, nullptr,
                                       ::GetModuleHandleW(nullptr), nullptr);
    Assert(Native->Client != nullptr, "Cannot create the form's client area");
    return Native;
}

} // namespace

win32::TFormNative::~TFormNative()
{
    // The window goes with its children; then the font they were drawn in.
    if (Window)
        ::DestroyWindow(Window);
    Window = nullptr;
    if (Font)
        ::DeleteObject(Font);
}

TForm::TForm(TFormLayout Layout) : TControl(Layout.Name, CreateFormWindow(Layout)), FLayout(std::move(Layout))
{
    CreateControls();
    // The windows' order is the tab order, each label just before its edit,
    // for whoever walks the controls: assistive technology, automation.
    HWND After = HWND_TOP;
    for (const std::string& Name : FLayout.TabOrder) {
        const TNative& Control = FindControl<TControl>(Name)->Native();
        for (const HWND Window : {Control.Label, Control.Window}) {
            if (!Window)
                continue;
            ::SetWindowPos(Window, After, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            After = Window;
        }
    }
    // From here on the window's messages reach the form.
    ::SetWindowLongPtrW(Native().Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    win32::LayOut(*this);
    UpdateScrolling(*this);
    win32::PlaceControls(*this);
}

TForm::~TForm()
{
    // Its messages stop reaching it before its controls go.
    ::SetWindowLongPtrW(Native().Window, GWLP_USERDATA, 0);
}

void TForm::Show()
{
    ::ShowWindow(Native().Window, SW_SHOW);
    ::UpdateWindow(Native().Window);
}

namespace win32 {

void LayOut(TForm& Form)
{
    const auto& Native = FormNative(Form);
    const auto Font = reinterpret_cast<WPARAM>(Native.Font);
    for (const auto& Control : Form.Controls()) {
        TControl::TNative& Child = Control->Native();
        ::SendMessageW(Child.Window, WM_SETFONT, Font, TRUE);
        if (!Child.Label)
            continue;
        // As wide as its text in the form's font.
        ::SendMessageW(Child.Label, WM_SETFONT, Font, TRUE);
        const std::wstring Text = Wide(WindowText(Child.Label));
        SIZE Extent{};
        const HDC Context = ::GetDC(Child.Label);
        const HGDIOBJ Before = ::SelectObject(Context, Native.Font);
        ::GetTextExtentPoint32W(Context, Text.c_str(), static_cast<int>(Text.size()), &Extent);
        // The font's height, whatever letters the caption has: the labels line up.
        TEXTMETRICW Metrics{};
        ::GetTextMetricsW(Context, &Metrics);
        Extent.cy = Metrics.tmHeight;
        ::SelectObject(Context, Before);
        ::ReleaseDC(Child.Label, Context);
        Child.LabelSize = Extent;
    }
    PlaceControls(Form);
}

void PlaceControls(TForm& Form)
{
    const auto& Native = FormNative(Form);
    const UINT Dpi = Native.Dpi;
    for (const auto& Control : Form.Controls()) {
        const TControl::TNative& Child = Control->Native();
        const TRect R{Scaled(Child.Design.Left, Dpi), Scaled(Child.Design.Top, Dpi), Scaled(Child.Design.Width, Dpi),
                      Scaled(Child.Design.Height, Dpi)};
        ::SetWindowPos(Child.Window, nullptr, R.Left, R.Top, R.Width, R.Height, SWP_NOZORDER | SWP_NOACTIVATE);
        if (Child.Label)
            ::SetWindowPos(Child.Label, nullptr, R.Left, R.Top - Scaled(LabelSpacing, Dpi) - Child.LabelSize.cy,
                           Child.LabelSize.cx, Child.LabelSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

RECT DesignPlacement(const TFormLayout& Layout, UINT Dpi, const RECT& Work)
{
    const TPoint Place = Layout.DesignPosition.value_or(TPoint{});
    SIZE Outer = OuterSize(Layout, Dpi);
    const int Left = Scaled(Place.X, Dpi), Top = Scaled(Place.Y, Dpi);
    const RECT AtPlace{Left, Top, Left + Outer.cx, Top + Outer.cy};
    RECT Within{};
    ::IntersectRect(&Within, &AtPlace, &Work);
    if (!::EqualRect(&Within, &AtPlace)) {
        // As large as the design with the scroll bars that must show, moved
        // up and left as far as that needs.
        const TSize Client{Scaled(Layout.ClientSize.Width, Dpi), Scaled(Layout.ClientSize.Height, Dpi)};
        const SIZE Frame{Outer.cx - Client.Width, Outer.cy - Client.Height};
        const TSize Wanted = ScrollingClientSize(
            Client, {Work.right - Work.left - Frame.cx, Work.bottom - Work.top - Frame.cy},
            {::GetSystemMetricsForDpi(SM_CXVSCROLL, Dpi), ::GetSystemMetricsForDpi(SM_CYHSCROLL, Dpi)});
        Outer = {Wanted.Width + Frame.cx, Wanted.Height + Frame.cy};
    }
    return FittedInto({Left, Top, Left + Outer.cx, Top + Outer.cy}, Work);
}

TForm* FormOf(HWND Window)
{
    return vcl::FormOf(Window);
}

HWND FormWindow(HWND Window)
{
    const TForm* Form = vcl::FormOf(Window);
    return Form ? Form->Native().Window : nullptr;
}

const wchar_t* FormClassName()
{
    static const ATOM Atom = RegisterClass(L"VclForm", FormProc, true);
    (void)Atom;
    return L"VclForm";
}

const wchar_t* ClientClassName()
{
    static const ATOM Atom = RegisterClass(L"VclFormClient", ClientProc, false);
    (void)Atom;
    return L"VclFormClient";
}

HWND ClientWindow(const TForm& Form)
{
    return FormNative(Form).Client;
}

UINT FormDpi(const TForm& Form)
{
    return FormNative(Form).Dpi;
}

bool PreTranslate(MSG& Message)
{
    if (Message.message != WM_KEYDOWN || (Message.wParam != VK_TAB && Message.wParam != VK_RETURN))
        return false;
    TForm* Form = FormOf(Message.hwnd);
    if (!Form || Pressed(VK_CONTROL) || Pressed(VK_MENU))
        return false;
    TControl* Control = ControlOf(*Form, Message.hwnd);
    if (Message.wParam == VK_TAB) {
        MoveFocus(*Form, Message.hwnd, Pressed(VK_SHIFT));
        return true;
    }
    // Enter clicks the focused button, and in an edit it does nothing.
    if (dynamic_cast<TButton*>(Control)) {
        if (!Pressed(VK_SHIFT))
            ::SendMessageW(Message.hwnd, BM_CLICK, 0, 0);
        return true;
    }
    return dynamic_cast<TLabeledEdit*>(Control) != nullptr;
}

void ProcessMessages()
{
    MSG Message;
    while (::PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE)) {
        if (Message.message == WM_QUIT) {
            // Left for the loop that waits for it.
            ::PostQuitMessage(static_cast<int>(Message.wParam));
            return;
        }
        if (PreTranslate(Message))
            continue;
        ::TranslateMessage(&Message);
        ::DispatchMessageW(&Message);
    }
}

} // namespace win32
} // namespace vcl
