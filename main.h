// The converter window: a base, a number and its text in that base.
#pragma once

#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

class TfMain : public vcl::TForm {
    Q_OBJECT

public:
    explicit TfMain(QWidget* Parent = nullptr);

    vcl::TLabeledEdit* leBase;
    vcl::TLabeledEdit* leNumber;
    vcl::TLabeledEdit* leText;
    vcl::TButton* BtnToString;
    vcl::TButton* btnToNumber;

    // Bound by the names the stored layout gives.
    // Number field to Text field.
    Q_INVOKABLE void BtnToStringClick(vcl::TObject* Sender);
    // Text field to Number field.
    Q_INVOKABLE void btnToNumberClick(vcl::TObject* Sender);
};

extern TfMain* fMain;
