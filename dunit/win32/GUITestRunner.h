// The runner window on the standard Windows controls: draws a TRunnerModel
// and hands it the user's commands.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <string>
#include <vector>

#include <dunit/RunnerModel.h>
#include <dunit/RunnerParts.h>
#include <dunit/SettingsStore.h>
#include <vcl/win32/CommonControls.h>

namespace dunit {

// The program's main window, a normal top-level window: Escape does not
// close it; the close button, Alt+F4 and File > Exit do.
class TGUITestRunner : private IRunnerView {
public:
    // The menus as Windows' guidelines place them: Exit has no key of its
    // own, Alt+F4 being the system's for every window.
    static constexpr TMenuConvention Convention = TMenuConvention::Windows;

    // A command's id in the menus and on the toolbar.
    static constexpr WORD CommandId(TCommand Command) { return static_cast<WORD>(101 + static_cast<int>(Command)); }
    // The status bar's parts: the counters in their order, then the message.
    enum TStatusPart { PartTests, PartRun, PartFailures, PartErrors, PartMessage, PartCount };
    static_assert(PartMessage == CounterCount);

    // SettingsPath is the INI file that keeps the window's place and the
    // ticks; empty means the one DefaultSettingsPath() gives.
    explicit TGUITestRunner(ITest& Root, std::wstring SettingsPath = {});
    ~TGUITestRunner() override;
    TGUITestRunner(const TGUITestRunner&) = delete;
    TGUITestRunner& operator=(const TGUITestRunner&) = delete;

    // Shown as its settings say: in its place, maximised if it was.
    void Show();
    // Handles messages until the window is closed.
    void RunLoop();
    // What the loop does with one message before it is dispatched: the
    // commands' keys and Tab through the views. True when it was used up.
    bool PreTranslate(MSG& Message);

    const TRunnerModel& Model() const { return FModel; }

    // The windows it is drawn with, for tests and automation.
    HWND Window() const { return FWindow; }
    HWND Tree() const { return FTree.Handle(); }
    HWND Results() const { return FResults.Handle(); }
    HWND Details() const { return FDetails.Handle(); }
    HWND Progress() const { return FProgress.Handle(); }
    HWND Toolbar() const { return FToolbar.Handle(); }
    HWND StatusBar() const { return FStatus.Handle(); }
    // Around the panes and their bars, which it scrolls when short of room.
    HWND PaneArea() const { return FPanes.Handle(); }
    // The splitter bars: 0 between the tests and the results, 1 between
    // the results and the details.
    HWND Splitter(int Index) const { return FSplitters[Index]; }
    // The tree item of a model row.
    HTREEITEM Item(std::size_t Node) const { return FItems[Node]; }

private:
    static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT Handle(UINT Message, WPARAM W, LPARAM L);
    LRESULT Notified(const NMHDR& Header);
    LRESULT DrawTreeItem(NMTVCUSTOMDRAW& Draw) const;
    LRESULT DrawResultRow(NMLVCUSTOMDRAW& Draw) const;

    void TicksChanged() override;
    void StateChanged(std::size_t Node) override;
    void ResultsChanged() override;
    void SummaryChanged() override;
    void RunEnded() override;

    void BuildMenus();
    void BuildViews();
    void AddItem(HTREEITEM Parent, std::size_t Node);
    std::wstring ItemText(std::size_t Node) const;
    void Toggle(HTREEITEM Item);
    std::size_t Selected() const;
    void ShowDetails();
    void Command(WORD Id);
    void Enable(TCommand Command, bool Enabled);
    void ScaleForDpi();
    void MakeStateImages();
    void ColourBars();
    void ColoursChanged(WPARAM W, LPARAM L);
    void LayOut();
    void MoveSplitter(int Index, int Y);
    void PlaceOnScreen();
    // The model's lines of text in pixels, in the view's font.
    int Lines(double Count) const;
    TPaneHeights LeastPanes() const;
    // The least client area, as far as the screen has room for it, with
    // the frame around it.
    POINT LeastOuterSize() const;
    // Where the settings cannot be saved, a box says why if Tell; at the
    // session's end there is no time for one.
    void SaveSettings(bool Tell) const;
    TWindowPlace KeptPlace() const;
    void KeepPainting();

    TRunnerModel FModel;
    TSettingsStore FSettings;
    HWND FWindow = nullptr;
    vcl::win32::TMenuBar FMenus;
    vcl::win32::TToolbar FToolbar;
    vcl::win32::TPaneContainer FPanes;
    vcl::win32::TTreeView FTree;
    vcl::win32::TProgressBar FProgress;
    vcl::win32::TListView FResults;
    vcl::win32::TReadOnlyEdit FDetails;
    vcl::win32::TStatusBar FStatus;
    HWND FSplitters[2] = {};
    HWND FLastFocus = nullptr;
    HIMAGELIST FStateImages = nullptr;
    HFONT FFont = nullptr;
    // The view's font at its DPI.
    TTextMetrics FMetrics{1, 1};
    UINT FDpi = USER_DEFAULT_SCREEN_DPI;
    // The panes' heights as the user left them, which the panes' room
    // scales; empty until a splitter is moved or a kept one is read.
    std::vector<int> FKeptHeights;
    // The panes' heights as laid out now.
    TPaneHeights FHeights{};
    std::vector<HTREEITEM> FItems;
    bool FDrawingTicks = false;
    bool FShown = false;
};

} // namespace dunit
