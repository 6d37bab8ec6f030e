#include "main.h"

#include <memory>
#include <string_view>

#include "Convertor.h"

// The stored layout, main.ui, which the build embeds.
std::string_view TfMainLayout();

TfMain* fMain = nullptr;

TfMain::TfMain()
    : vcl::TForm(TfMainLayout()), leBase(FindControl<vcl::TLabeledEdit>("leBase")),
      leNumber(FindControl<vcl::TLabeledEdit>("leNumber")), leText(FindControl<vcl::TLabeledEdit>("leText")),
      BtnToString(FindControl<vcl::TButton>("BtnToString")), btnToNumber(FindControl<vcl::TButton>("btnToNumber"))
{
    Loaded(Published);
}

// The target field changes only in the last step, so a click that fails
// changes no field; the converter goes with the click, on every path.
void TfMain::BtnToStringClick(vcl::TObject*)
{
    const int Base = vcl::StrToInt(leBase->Text());
    const auto Convertor = std::make_unique<TRadixmill>(Base);
    const int Value = vcl::StrToInt(leNumber->Text());
    leText->SetText(Convertor->ToString(Value));
}

void TfMain::btnToNumberClick(vcl::TObject*)
{
    const int Base = vcl::StrToInt(leBase->Text());
    const auto Convertor = std::make_unique<TRadixmill>(Base);
    const int Value = Convertor->ToNumber(leText->Text());
    leNumber->SetText(vcl::IntToStr(Value));
}
