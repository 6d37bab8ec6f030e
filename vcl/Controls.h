// What every control of a form is, whatever the platform draws it with.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vcl {

// The base of everything an event can come from.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// A handler gets the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A control of a form, by the name its stored layout gives it. Its native
// control is the backend's: each backend defines TNative.
class TControl : public TObject {
public:
    struct TNative;

    ~TControl() override;

    const std::string& Name() const { return FName; }
    TNative& Native() const { return *FNative; }

protected:
    TControl(std::string Name, std::unique_ptr<TNative> Native);

private:
    std::string FName;
    std::unique_ptr<TNative> FNative;
};

} // namespace vcl
