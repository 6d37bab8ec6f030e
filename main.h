// The converter window: a base, a number and its text in that base.
#pragma once

#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

class TfMain : public vcl::TForm {
public:
    TfMain();

    vcl::TLabeledEdit* leBase;
    vcl::TLabeledEdit* leNumber;
    vcl::TLabeledEdit* leText;
    vcl::TButton* BtnToString;
    vcl::TButton* btnToNumber;

    // Bound by the names the stored layout gives.
    // Number field to Text field.
    void BtnToStringClick(vcl::TObject* Sender);
    // Text field to Number field.
    void btnToNumberClick(vcl::TObject* Sender);

    static constexpr vcl::THandler<TfMain> Published[] = {
        VCL_PUBLISH(TfMain, BtnToStringClick),
        VCL_PUBLISH(TfMain, btnToNumberClick),
    };
};

extern TfMain* fMain;
