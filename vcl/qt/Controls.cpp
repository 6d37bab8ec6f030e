// The face's controls on Qt Widgets.
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QScopedValueRollback>
#include <QValidator>

#include <algorithm>

#include <vcl/Announce.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include "Native.h"
#include "Widgets.h"

namespace vcl {

namespace {
constexpr int LabelSpacing = 3;

QWidget* ClientOf(TForm& Owner)
{
    return static_cast<qt::TFormWidget*>(qt::Widget(Owner))->Client();
}

template <class TWidget>
TWidget* Placed(TWidget* Widget, const TControlLayout& Layout)
{
    Widget->setObjectName(QString::fromStdString(Layout.Name));
    Widget->setGeometry(Layout.Bounds.Left, Layout.Bounds.Top, Layout.Bounds.Width, Layout.Bounds.Height);
    return Widget;
}
} // namespace

TControl::TControl(std::string Name, std::unique_ptr<TNative> Native)
    : FName(std::move(Name)), FNative(std::move(Native))
{
}

TControl::~TControl() = default;

TButton::TButton(TForm& Owner, const TControlLayout& Layout)
    : TControl(Layout.Name, std::make_unique<TNative>(Placed(new qt::TButtonWidget(ClientOf(Owner), Owner, *this), Layout)))
{
    qt::Widget(*this)->setText(QString::fromStdString(Layout.Caption));
}

std::string TButton::Caption() const
{
    return qt::Widget(*this)->text().toStdString();
}

TLabeledEdit::TLabeledEdit(TForm& Owner, const TControlLayout& Layout)
    : TControl(Layout.Name, std::make_unique<TNative>(Placed(new qt::TEditWidget(ClientOf(Owner)), Layout)))
{
    static_cast<qt::TEditWidget*>(qt::Widget(*this))->SetLabelCaption(QString::fromStdString(Layout.Caption));
}

std::string TLabeledEdit::LabelCaption() const
{
    return qt::EditLabel(*this)->text().toStdString();
}

std::string TLabeledEdit::Text() const
{
    return qt::Widget(*this)->text().toStdString();
}

void TLabeledEdit::SetText(const std::string& Text)
{
    qt::Widget(*this)->setText(QString::fromStdString(Text));
    // As the field holds it, the length limit applied.
    TClickAnnouncement::Shown(this->Text());
}

namespace qt {

QWidget* Widget(const TControl& Control)
{
    return Control.Native().Widget;
}

QLineEdit* Widget(const TLabeledEdit& Edit)
{
    return static_cast<TEditWidget*>(Widget(static_cast<const TControl&>(Edit)));
}

QPushButton* Widget(const TButton& Button)
{
    return static_cast<TButtonWidget*>(Widget(static_cast<const TControl&>(Button)));
}

QLabel* EditLabel(const TLabeledEdit& Edit)
{
    return static_cast<TEditWidget*>(Widget(Edit))->Label();
}

namespace {

int& Beeps()
{
    static int Count = 0;
    return Count;
}

// A single-line field never holds a line break: of what was just put in
// (a paste ends at the cursor) the first line is kept, as the desktop's
// single-line edits keep it.
class TOneLine : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& Input, int& Pos) const override
    {
        const auto IsBreak = [](QChar C) { return C == u'\n' || C == u'\r'; };
        const auto Break = std::find_if(Input.cbegin(), Input.cend(), IsBreak) - Input.cbegin();
        if (Break == Input.size())
            return Acceptable;
        if (Break < Pos)
            Input.remove(Break, Pos - Break);
        const auto Rest = std::find_if(Input.cbegin() + Break, Input.cend(), IsBreak) - Input.cbegin();
        Input.truncate(Rest);
        Pos = static_cast<int>(Break);
        return Acceptable;
    }
};

} // namespace

TEditWidget::TEditWidget(QWidget* Parent) : TLineEdit(Parent), FLabel(new QLabel(Parent))
{
    // As long as a classic single-line edit takes: past that, every blink of
    // the cursor lays out the whole text again, and a paste of megabytes
    // keeps the window busy for minutes.
    setMaxLength(MaxEditLength);
    setValidator(new TOneLine(this));
    connect(this, &QLineEdit::inputRejected, this, &TEditWidget::Refused);
    FLabel->setBuddy(this);
    PlaceLabel();
}

TEditWidget::~TEditWidget()
{
    delete FLabel.data();
}

int EditBeeps()
{
    return Beeps();
}

// A key the limit refuses only beeps, as a classic edit's does: a box at
// every key would stop the user typing. What it cuts off a paste or a drop
// is said, after the edit has finished taking the rest in.
void TEditWidget::Refused()
{
    if (FTyping) {
        ++Beeps();
        QApplication::beep();
        return;
    }
    QMetaObject::invokeMethod(this, &TEditWidget::TellCut, Qt::QueuedConnection);
}

void TEditWidget::keyPressEvent(QKeyEvent* Event)
{
    const QScopedValueRollback Typing(FTyping, !Event->matches(QKeySequence::Paste));
    QLineEdit::keyPressEvent(Event);
}

void TEditWidget::inputMethodEvent(QInputMethodEvent* Event)
{
    const QScopedValueRollback Typing(FTyping, true);
    QLineEdit::inputMethodEvent(Event);
}

void TEditWidget::TellCut()
{
    if (FTelling)
        return;
    FTelling = true;
    QMessageBox Box(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
                    CutNotice(FLabel ? FLabel->text() : QString()), QMessageBox::Ok, window());
    Box.setObjectName("CutNotice");
    PrepareBox(Box, QStringLiteral("Warning"));
    CopiesOnCtrlC(Box, [&Box] { return Box.text(); });
    Box.setWindowModality(Qt::ApplicationModal);
    Box.exec();
    FTelling = false;
    if (isVisible()) {
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
}

QString CutNotice(const QString& FieldCaption)
{
    return QString::fromStdString(vcl::CutNotice(FieldCaption.toStdString()));
}

void TEditWidget::SetLabelCaption(const QString& Caption)
{
    FLabel->setText(Caption);
    setAccessibleName(Caption);
    PlaceLabel();
}

void TEditWidget::moveEvent(QMoveEvent* Event)
{
    QLineEdit::moveEvent(Event);
    PlaceLabel();
}

void TEditWidget::changeEvent(QEvent* Event)
{
    QLineEdit::changeEvent(Event);
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::ParentChange)
        PlaceLabel();
}

void TEditWidget::PlaceLabel()
{
    if (!FLabel)
        return;
    if (FLabel->parentWidget() != parentWidget())
        FLabel->setParent(parentWidget());
    FLabel->setFont(font());
    FLabel->adjustSize();
    FLabel->move(x(), y() - LabelSpacing - FLabel->height());
}

TButtonWidget::TButtonWidget(QWidget* Parent, TForm& Owner, TButton& Face)
    : QPushButton(Parent), FOwner(Owner), FFace(Face)
{
    // Enter in an edit must not press a button.
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, &TButtonWidget::Clicked);
}

void TButtonWidget::Clicked()
{
    const THandlingForm Handling(&FOwner);
    FFace.Click();
}

// Qt clicks a focused button on Enter only when it is a default button;
// on the desktop this system keeps to, the focused button takes Enter.
void TButtonWidget::keyPressEvent(QKeyEvent* Event)
{
    const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    const auto Modifiers = Event->modifiers() & ~Qt::KeypadModifier;
    if (Enter && Modifiers == Qt::NoModifier && !Event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(Event);
}

} // namespace qt
} // namespace vcl
