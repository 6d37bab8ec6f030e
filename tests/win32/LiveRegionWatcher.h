// What a screen reader hears of the program's announcements where UI
// Automation raises no notifications (Wine): each EVENT_OBJECT_LIVEREGIONCHANGED
// of this process, with the text of the control it names.
#pragma once

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <vcl/win32/Text.h>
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

    // What was heard before a mark of the watcher's own, raised after all
    // the program has announced so far, which is taken with it: an
    // announcement made twice shows twice. Ends in a line saying so where
    // the mark did not come within 10 s.
    std::vector<std::string> TakeUntilMark() const
    {
        const HWND Mark = ::CreateWindowExW(0, L"STATIC", MarkText, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                            ::GetModuleHandleW(nullptr), nullptr);
        ::NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, Mark, OBJID_CLIENT, CHILDID_SELF);
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto Marked = [] { return std::find(Heard().begin(), Heard().end(), Narrowed(MarkText)) != Heard().end(); };
        vcl::win32::ProcessMessages();
        while (!Marked() && std::chrono::steady_clock::now() < Deadline) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            vcl::win32::ProcessMessages();
        }
        if (Mark)
            ::DestroyWindow(Mark);
        const auto At = std::find(Heard().begin(), Heard().end(), Narrowed(MarkText));
        std::vector<std::string> Taken(Heard().begin(), At);
        if (At == Heard().end())
            Taken.push_back("(the watcher's mark did not come within 10 s)");
        Heard().erase(Heard().begin(), At == Heard().end() ? At : At + 1);
        return Taken;
    }

private:
    static constexpr const wchar_t* MarkText = L"(the watcher's mark)";
    static std::string Narrowed(const wchar_t* Text) { return vcl::win32::Narrow(Text); }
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
