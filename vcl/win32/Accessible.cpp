// A described client area: the system's object answers for the window as
// for any (its name, role, state and place), but it has no description to
// give a window of a class of its own. Wine's oleacc sets none either
// through IAccPropServices, whose SetHwndPropStr it leaves unimplemented,
// so the window answers WM_GETOBJECT itself with this.
#include "Accessible.h"

#include <oleacc.h>

#include <atomic>
#include <utility>

namespace vcl::win32 {

namespace {

// Loaded when a screen reader first asks: a program that none reads, the
// converter among them, starts without the library.
struct TOleAcc {
    // Taking the types from the header's declarations keeps signature and calling convention right
    // without linking to the library, as decltype calls nothing. A pointer stays null when the
    // library or the export is missing, so both must be checked before use.
    decltype(&::CreateStdAccessibleObject) CreateStdAccessibleObject = nullptr;
    decltype(&::LresultFromObject) LresultFromObject = nullptr;
};

// Null when Module has no such export: the casts carry GetProcAddress's null through unchanged.
template <class TFunction>
TFunction Find(HMODULE Module, const char* Name)
{
    // The step through void* avoids the warning some compilers give for a direct cast between
    // unlike function pointer types.
    return reinterpret_cast<TFunction>(reinterpret_cast<void*>(::GetProcAddress(Module, Name)));
}

// The load runs once, at the first call, and the language makes other threads wait for it. A
// failed load is kept as well: the null pointers stay and no later call tries again. The library
// is not freed here, so the pointers found stay good.
const TOleAcc& OleAcc()
{
    static const TOleAcc Found = [] {
        TOleAcc Functions;
        if (const HMODULE Library = ::LoadLibraryW(L"oleacc.dll")) {
            Functions.CreateStdAccessibleObject =
                Find<decltype(Functions.CreateStdAccessibleObject)>(Library, "CreateStdAccessibleObject");
            Functions.LresultFromObject = Find<decltype(Functions.LresultFromObject)>(Library, "LresultFromObject");
        }
        return Functions;
    }();
    return Found;
}

bool IsSelf(const VARIANT& Child)
{
    // The type is tested first because lVal is one member of a union and means something only
    // under VT_I4.
    return Child.vt == VT_I4 && Child.lVal == CHILDID_SELF;
}

// IOleWindow is its own, not the system object's, so that every interface
// a screen reader asks it for is one object's.
class TDescribedClient final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to System without adding one; the destructor gives it
    // back.
    TDescribedClient(HWND Window, IAccessible* System, std::wstring Description)
        : FWindow(Window), FSystem(System), FDescription(std::move(Description))
    {
    }
    // A copy would release the same FSystem a second time.
    TDescribedClient(const TDescribedClient&) = delete;
    TDescribedClient& operator=(const TDescribedClient&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override
    {
        if (!Object)
            return E_POINTER;
        // IUnknown must give the same pointer at every query, as COM tells objects apart by it,
        // and both bases bring an IUnknown of their own: the one under IAccessible is the one
        // given. The casts matter, since the IOleWindow part lies at another address in the
        // object.
        if (IsEqualIID(Id, __uuidof(IUnknown)) || IsEqualIID(Id, __uuidof(IDispatch)) ||
            IsEqualIID(Id, __uuidof(IAccessible)))
            *Object = static_cast<IAccessible*>(this);
        else if (IsEqualIID(Id, __uuidof(IOleWindow)))
            *Object = static_cast<IOleWindow*>(this);
        else {
            *Object = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out carries a reference, which the asker must release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++FReferences; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is read once into a local: after the delete the member no longer exists, and a
        // second read could see another thread's change.
        const ULONG Left = --FReferences;
        if (Left == 0)
            delete this;
        return Left;
    }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* Window) override
    {
        if (!Window)
            return E_POINTER;
        *Window = FWindow;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // Once the window has gone, the system's object says what it says of one that has.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) override
    {
        // Only the window itself is described here: child 0 gets FDescription, while child 3 goes
        // to the system's object.
        if (!IsSelf(Child) || !::IsWindow(FWindow))
            return FSystem->get_accDescription(Child, Description);
        if (!Description)
            return E_POINTER;
        *Description = ::SysAllocString(FDescription.c_str());
        // SysAllocString gives null only when memory runs out, as the text passed is never null.
        // The asker frees the string.
        return *Description ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override { return FSystem->GetTypeInfoCount(Count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override
    {
        return FSystem->GetTypeInfo(Index, Locale, Info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID Id, LPOLESTR* Names, UINT Count, LCID Locale,
                                            DISPID* Ids) override
    {
        // The ids found here are the system object's own numbering, so Invoke has to go to that
        // same object.
        return FSystem->GetIDsOfNames(Id, Names, Count, Locale, Ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID Member, REFIID Id, LCID Locale, WORD Flags, DISPPARAMS* Parameters,
                                     VARIANT* Result, EXCEPINFO* Exception, UINT* Wrong) override
    {
        return FSystem->Invoke(Member, Id, Locale, Flags, Parameters, Result, Exception, Wrong);
    }

    // From here on each call, with its result, is the system object's; a parent or child it
    // returns is passed on as it is, not wrapped.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override { return FSystem->get_accParent(Parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Count) override { return FSystem->get_accChildCount(Count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Object) override
    {
        return FSystem->get_accChild(Child, Object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override
    {
        return FSystem->get_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override
    {
        return FSystem->get_accValue(Child, Value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override
    {
        return FSystem->get_accRole(Child, Role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override
    {
        return FSystem->get_accState(Child, State);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override
    {
        return FSystem->get_accHelp(Child, Help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, LONG* Topic) override
    {
        return FSystem->get_accHelpTopic(File, Child, Topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override
    {
        return FSystem->get_accKeyboardShortcut(Child, Shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Child) override { return FSystem->get_accFocus(Child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Children) override
    {
        return FSystem->get_accSelection(Children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override
    {
        return FSystem->get_accDefaultAction(Child, Action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG Flags, VARIANT Child) override { return FSystem->accSelect(Flags, Child); }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height, VARIANT Child) override
    {
        return FSystem->accLocation(Left, Top, Width, Height, Child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG Direction, VARIANT Start, VARIANT* End) override
    {
        return FSystem->accNavigate(Direction, Start, End);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG X, LONG Y, VARIANT* Child) override
    {
        return FSystem->accHitTest(X, Y, Child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override
    {
        return FSystem->accDoDefaultAction(Child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT Child, BSTR Name) override
    {
        return FSystem->put_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT Child, BSTR Value) override
    {
        return FSystem->put_accValue(Child, Value);
    }

private:
    // Private, so that the object can live only on the heap and end only through Release.
    ~TDescribedClient() { FSystem->Release(); }

    // Starts at one, the reference of whoever creates the object.
    std::atomic<ULONG> FReferences{1};
    // Not owned: a screen reader may hold this object longer than the window lives.
    HWND FWindow;
    IAccessible* FSystem;
    // A copy, as the object can outlive the string it was made from.
    std::wstring FDescription;
};

} // namespace

// Wraps the system's client object and packs the wrapper into a message result. W must be the
// WM_GETOBJECT message's own, as LresultFromObject needs it. Zero means that no object could be
// given.
LRESULT DescribedClient(HWND Window, WPARAM W, const std::wstring& Description)
{
    const TOleAcc& Library = OleAcc();
    IAccessible* System = nullptr;
    if (!Library.CreateStdAccessibleObject || !Library.LresultFromObject ||
        FAILED(Library.CreateStdAccessibleObject(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&System))) ||
        !System)
        return 0;
    // System now belongs to Described and must not be released here.
    auto* Described = new TDescribedClient(Window, System, Description);
    // The answer holds a reference of its own while it waits for the asker.
    const LRESULT Answer =
        Library.LresultFromObject(__uuidof(IAccessible), W, static_cast<IAccessible*>(Described));
    // Gives up the creator's reference. If packing failed, it was the last one, and the wrapper
    // and the system's object go with it.
    Described->Release();
    // A failure comes back as an error HRESULT, which is negative: E_OUTOFMEMORY, 0x8007000E, is
    // below zero and becomes 0.
    return Answer > 0 ? Answer : 0;
}

} // namespace vcl::win32
