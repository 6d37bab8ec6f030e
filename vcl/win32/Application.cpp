// The face's application on Win32: the message loop and the error box.
#include <vcl/Forms.h>

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "Native.h"
#include "Text.h"
#include "Placement.h"
#include "Widgets.h"

namespace vcl {

// The thread's COM apartment, in which a window's own accessible objects
// are handed to screen readers in other processes.
struct TApplication::TNative {
    TNative() : Joined(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~TNative()
    {
        if (Joined)
            ::CoUninitialize();
    }
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;
    const bool Joined;
};

TApplication::TApplication(int&, char**) : FNative(std::make_unique<TNative>()), FTitle(ProgramTitle(ProgramFileName()))
{
    Running() = this;
    // The program's manifest asks for both; a program without one (a test)
    // gets the same here. Refused, harmlessly, when the manifest set it.
    ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const INITCOMMONCONTROLSEX Controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&Controls);
}

TApplication::~TApplication()
{
    // Forms go while the application they belong to still runs.
    FForms.clear();
    Running() = nullptr;
}

void TApplication::Initialize() {}

void TApplication::Run()
{
    TForm* Main = MainForm();
    if (!Main)
        return;
    static_cast<win32::TFormNative&>(Main->Native()).EndsLoop = true;
    Main->Show();
    MSG Message;
    while (::GetMessageW(&Message, nullptr, 0, 0) > 0) {
        if (win32::PreTranslate(Message))
            continue;
        ::TranslateMessage(&Message);
        ::DispatchMessageW(&Message);
    }
}

namespace {

// Ctrl+C in a box copies what the system's boxes copy, with the whole
// message where the box shows a long one shortened. The box's own loop
// hands each of its messages to this thread's message filter first.
struct TBoxCopy {
    static inline std::wstring Text;
    static inline HHOOK Hook = nullptr;

    static LRESULT CALLBACK Filter(int Code, WPARAM W, LPARAM L)
    {
        const auto* Message = reinterpret_cast<const MSG*>(L);
        if (Code == MSGF_DIALOGBOX && Message->message == WM_KEYDOWN && Message->wParam == 'C' &&
            (::GetKeyState(VK_CONTROL) & 0x8000) && !(::GetKeyState(VK_MENU) & 0x8000)) {
            Copy(::GetAncestor(Message->hwnd, GA_ROOT));
            return 1;
        }
        return ::CallNextHookEx(Hook, Code, W, L);
    }

    static void Copy(HWND Box) { win32::SetClipboardText(Box, Text); }
};

// Centres the next box this thread shows on its owner, kept on the
// owner's work area: the system's box opens in the middle of the screen.
// Unhooked only once the box is gone: a hook that removes itself while it
// runs cuts the chain off for the hooks after it.
struct TBoxCentring {
    static inline HHOOK Hook = nullptr;
    static inline bool Pending = false;

    static LRESULT CALLBACK Filter(int Code, WPARAM W, LPARAM L)
    {
        if (Code == HCBT_ACTIVATE && Pending) {
            const auto Box = reinterpret_cast<HWND>(W);
            wchar_t Class[16] = {};
            if (::GetClassNameW(Box, Class, 16) && std::wcscmp(Class, L"#32770") == 0) {
                Pending = false;
                Centre(Box);
            }
        }
        return ::CallNextHookEx(Hook, Code, W, L);
    }

    static void Centre(HWND Box)
    {
        const HWND Owner = ::GetWindow(Box, GW_OWNER);
        RECT Around{}, Own{};
        if (!Owner || !::GetWindowRect(Owner, &Around) || !::GetWindowRect(Box, &Own))
            return;
        const LONG Width = Own.right - Own.left, Height = Own.bottom - Own.top;
        const LONG Left = (Around.left + Around.right - Width) / 2, Top = (Around.top + Around.bottom - Height) / 2;
        const RECT Placed = win32::FittedInto({Left, Top, Left + Width, Top + Height}, win32::WorkArea(Owner));
        ::SetWindowPos(Box, nullptr, Placed.left, Placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

// The box's owner: the form whose handler raised, else the active window,
// else the main form.
HWND BoxOwner(const TApplication& Application)
{
    if (const TForm* Form = THandlingForm::Current(); Form && ::IsWindowVisible(Form->Native().Window))
        return Form->Native().Window;
    if (const HWND Active = ::GetActiveWindow())
        return Active;
    return Application.MainForm() ? Application.MainForm()->Native().Window : nullptr;
}

} // namespace

bool win32::OpenClipboardSoon(HWND Owner)
{
    for (int Try = 0; Try < 40; ++Try) {
        if (::OpenClipboard(Owner))
            return true;
        ::Sleep(25);
    }
    return false;
}

bool win32::SetClipboardText(HWND Owner, const std::wstring& Text)
{
    if (!OpenClipboardSoon(Owner))
        return false;
    ::EmptyClipboard();
    const std::size_t Bytes = (Text.size() + 1) * sizeof(wchar_t);
    bool Set = false;
    if (const HGLOBAL Memory = ::GlobalAlloc(GMEM_MOVEABLE, Bytes)) {
        std::memcpy(::GlobalLock(Memory), Text.c_str(), Bytes);
        ::GlobalUnlock(Memory);
        Set = ::SetClipboardData(CF_UNICODETEXT, Memory) != nullptr;
        if (!Set)
            ::GlobalFree(Memory);
    }
    ::CloseClipboard();
    return Set;
}

int win32::ShowBox(HWND Owner, const std::wstring& Text, const std::wstring& Caption, UINT Flags,
                   const std::wstring* Whole)
{
    const std::wstring Rule = L"---------------------------\r\n";
    const std::wstring OuterCopy = std::move(TBoxCopy::Text);
    TBoxCopy::Text = Rule + Caption + L"\r\n" + Rule + (Whole ? *Whole : Text) + L"\r\n" + Rule + L"OK\r\n" + Rule;
    const HHOOK OuterCopyHook = TBoxCopy::Hook;
    TBoxCopy::Hook = ::SetWindowsHookExW(WH_MSGFILTER, TBoxCopy::Filter, nullptr, ::GetCurrentThreadId());
    const HHOOK Outer = TBoxCentring::Hook;
    const bool OuterPending = TBoxCentring::Pending;
    TBoxCentring::Hook = Owner ? ::SetWindowsHookExW(WH_CBT, TBoxCentring::Filter, nullptr, ::GetCurrentThreadId())
                               : nullptr;
    TBoxCentring::Pending = TBoxCentring::Hook != nullptr;
    // The system's own box: it disables its owner while it is up and reads
    // to a screen reader as an alert.
    const int Result = ::MessageBoxW(Owner, Text.c_str(), Caption.c_str(), Flags);
    if (TBoxCentring::Hook)
        ::UnhookWindowsHookEx(TBoxCentring::Hook);
    TBoxCentring::Hook = Outer;
    TBoxCentring::Pending = OuterPending;
    if (TBoxCopy::Hook)
        ::UnhookWindowsHookEx(TBoxCopy::Hook);
    TBoxCopy::Hook = OuterCopyHook;
    TBoxCopy::Text = OuterCopy;
    return Result;
}

void TApplication::ShowException(const std::exception& Error)
{
    const HWND Focused = ::GetFocus();
    const HWND Owner = BoxOwner(*this);
    const std::string_view Message = ExceptionMessage(Error);
    const std::wstring Whole = win32::Wide(ExceptionDisplayText(Message));
    win32::ShowBox(Owner, win32::Wide(BoxMessage(Message)), win32::Wide(FTitle), MB_OK | MB_ICONERROR | MB_APPLMODAL,
                   &Whole);
    if (Focused && ::IsWindow(Focused))
        ::SetFocus(Focused);
}

} // namespace vcl
