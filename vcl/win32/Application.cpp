// The face's application on Win32: the message loop and the error box.
#include <vcl/Forms.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "Native.h"
#include "Text.h"
#include "Win32.h"

namespace vcl {

struct TApplication::TNative {};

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

// Ctrl+C in the box copies what the system's boxes copy, with the whole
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

    static void Copy(HWND Box)
    {
        if (!::OpenClipboard(Box))
            return;
        ::EmptyClipboard();
        const std::size_t Bytes = (Text.size() + 1) * sizeof(wchar_t);
        if (const HGLOBAL Memory = ::GlobalAlloc(GMEM_MOVEABLE, Bytes)) {
            std::memcpy(::GlobalLock(Memory), Text.c_str(), Bytes);
            ::GlobalUnlock(Memory);
            if (!::SetClipboardData(CF_UNICODETEXT, Memory))
                ::GlobalFree(Memory);
        }
        ::CloseClipboard();
    }
};

} // namespace

void TApplication::ShowException(const std::exception& Error)
{
    const HWND Focused = ::GetFocus();
    HWND Owner = ::GetActiveWindow();
    if (!Owner && MainForm())
        Owner = MainForm()->Native().Window;
    const std::string_view Message = ExceptionMessage(Error);
    const std::wstring Caption = win32::Wide(FTitle);
    const std::wstring Rule = L"---------------------------\r\n";
    TBoxCopy::Text = Rule + Caption + L"\r\n" + Rule + win32::Wide(ExceptionDisplayText(Message)) + L"\r\n" + Rule +
                     L"OK\r\n" + Rule;
    const HHOOK Outer = TBoxCopy::Hook;
    TBoxCopy::Hook = ::SetWindowsHookExW(WH_MSGFILTER, TBoxCopy::Filter, nullptr, ::GetCurrentThreadId());
    // The system's own box: it disables its owner while it is up and reads
    // to a screen reader as an alert.
    ::MessageBoxW(Owner, win32::Wide(BoxMessage(Message)).c_str(), Caption.c_str(), MB_OK | MB_ICONERROR | MB_APPLMODAL);
    if (TBoxCopy::Hook)
        ::UnhookWindowsHookEx(TBoxCopy::Hook);
    TBoxCopy::Hook = Outer;
    if (Focused && ::IsWindow(Focused))
        ::SetFocus(Focused);
}

} // namespace vcl
