#include "main.h"

#include <memory>

#include "Convertor.h"
#include "ui_main.h"

TfMain* fMain = nullptr;

TfMain::TfMain(QWidget* Parent) : vcl::TForm(Parent)
{
    Ui::TfMain Layout;
    Layout.setupUi(this);
    leBase = Layout.leBase;
    leNumber = Layout.leNumber;
    leText = Layout.leText;
    BtnToString = Layout.BtnToString;
    btnToNumber = Layout.btnToNumber;
    Loaded();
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
