// An announcement on Windows: UI Automation's notification of the active
// window where the system has it (Windows 10 1709 on), else a live region
// that changed, an invisible text of that window's own, which screen
// readers of older systems, and Wine, read on EVENT_OBJECT_LIVEREGIONCHANGED.
#include <windows.h>
#include <oleauto.h>

#include <string>

#include <vcl/Announce.h>
#include <vcl/Forms.h>

#include "Native.h"
#include "Text.h"

namespace vcl {

namespace {

// Looked up at run time: older systems lack the notification, and the
// SDK's headers and import libraries may. The provider is a COM object, an
// IRawElementProviderSimple, of which only Release is called here.
using THostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
using TRaiseNotification = HRESULT(WINAPI*)(IUnknown* Provider, int Kind, int Processing, BSTR Text,
                                            BSTR ActivityId);
// NotificationKind_ActionCompleted, NotificationProcessing_ImportantMostRecent.
constexpr int ActionCompleted = 2;
constexpr int ImportantMostRecent = 1;

struct TAutomation {
    THostProvider HostProvider = nullptr;
    TRaiseNotification RaiseNotification = nullptr;
};

template <class TFunction>
TFunction Find(HMODULE Module, const char* Name)
{
    return reinterpret_cast<TFunction>(reinterpret_cast<void*>(::GetProcAddress(Module, Name)));
}

const TAutomation& Automation()
{
    static const TAutomation Found = [] {
        TAutomation Functions;
        if (const HMODULE Core = ::LoadLibraryW(L"uiautomationcore.dll")) {
            Functions.HostProvider = Find<THostProvider>(Core, "UiaHostProviderFromHwnd");
            Functions.RaiseNotification = Find<TRaiseNotification>(Core, "UiaRaiseNotificationEvent");
        }
        return Functions;
    }();
    return Found;
}

bool RaisedByAutomation(HWND Window, const std::wstring& Text)
{
    const TAutomation& Uia = Automation();
    IUnknown* Provider = nullptr;
    if (!Uia.HostProvider || !Uia.RaiseNotification || FAILED(Uia.HostProvider(Window, &Provider)) || !Provider)
        return false;
    const BSTR Said = ::SysAllocString(Text.c_str());
    const BSTR Activity = ::SysAllocString(L"Radixmill.Announcement");
    const HRESULT Result = Uia.RaiseNotification(Provider, ActionCompleted, ImportantMostRecent, Said, Activity);
    ::SysFreeString(Activity);
    ::SysFreeString(Said);
    Provider->Release();
    return SUCCEEDED(Result);
}

// No control of a form or of the runner has this identifier.
constexpr int LiveRegionId = 0x7A11;

// The window's live region: a static text no one sees, made at the first
// announcement, a child of the window, which destroys it with itself.
HWND LiveRegion(HWND Window)
{
    if (const HWND Region = ::GetDlgItem(Window, LiveRegionId))
        return Region;
    return ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, Window,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(LiveRegionId)),
                             ::GetModuleHandleW(nullptr), nullptr);
}

BOOL CALLBACK FirstShown(HWND Window, LPARAM Found)
{
    if (!::IsWindowVisible(Window))
        return TRUE;
    *reinterpret_cast<HWND*>(Found) = Window;
    return FALSE;
}

// The window a click's handler runs for, else the active one, else the
// first of this thread's that shows.
HWND AnnouncingWindow()
{
    if (const TForm* Form = THandlingForm::Current(); Form && Form->Native().Window)
        return Form->Native().Window;
    if (const HWND Active = ::GetActiveWindow())
        return Active;
    HWND Shown = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FirstShown, reinterpret_cast<LPARAM>(&Shown));
    return Shown;
}

} // namespace

void Announce(const std::string& Text)
{
    const HWND Window = Text.empty() ? nullptr : AnnouncingWindow();
    if (!Window)
        return;
    const std::wstring Said = win32::Wide(Text);
    if (RaisedByAutomation(Window, Said))
        return;
    const HWND Region = LiveRegion(Window);
    if (!Region)
        return;
    ::SetWindowTextW(Region, Said.c_str());
    ::NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, Region, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace vcl
