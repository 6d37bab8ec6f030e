// What a screen reader hears of the program's announcements where UI
// Automation raises no notifications (Wine): each EVENT_OBJECT_LIVEREGIONCHANGED
// of this process, with the text of the control it names.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include <vcl/win32/Widgets.h>

class TLiveRegionWatcher {
public:
    TLiveRegionWatcher()
    {
        Heard().clear();
        FHook = ::SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, &Hear,
                                  ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    }
    ~TLiveRegionWatcher()
    {
        if (FHook)
            ::UnhookWinEvent(FHook);
    }
    TLiveRegionWatcher(const TLiveRegionWatcher&) = delete;
    TLiveRegionWatcher& operator=(const TLiveRegionWatcher&) = delete;

    bool Hooked() const { return FHook != nullptr; }
    // Where the system has it, announcements go there and raise no WinEvent.
    static bool SystemHasNotifications()
    {
        const HMODULE Core = ::LoadLibraryW(L"uiautomationcore.dll");
        return Core && ::GetProcAddress(Core, "UiaRaiseNotificationEvent");
    }

    // What was heard, once Count events have come or 10 s have gone,
    // messages handled meanwhile (the hook's events come as messages).
    std::vector<std::string> Wait(std::size_t Count) const
    {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        vcl::win32::ProcessMessages();
        while (Heard().size() < Count && std::chrono::steady_clock::now() < Deadline) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            vcl::win32::ProcessMessages();
        }
        return Heard();
    }

private:
    static std::vector<std::string>& Heard()
    {
        static std::vector<std::string> Texts;
        return Texts;
    }
    static void CALLBACK Hear(HWINEVENTHOOK, DWORD, HWND Window, LONG Object, LONG Child, DWORD, DWORD)
    {
        Heard().push_back(Object == OBJID_CLIENT && Child == CHILDID_SELF ? vcl::win32::WindowText(Window)
                                                                          : "(not the control itself)");
    }

    HWINEVENTHOOK FHook = nullptr;
};
