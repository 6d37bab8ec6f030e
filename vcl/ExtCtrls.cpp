/*
 * Keeps a separate label widget in step with a line edit: construction, a new caption, a move and
 * a change of font or parent all end in PlaceLabel, which works out the label's place afresh from
 * the edit's current state.
 */
#include "ExtCtrls.h"

#include <QEvent>
#include <QLabel>

#include <limits>

namespace vcl {

namespace {
constexpr int LabelSpacing = 3;
}

TLabeledEdit::TLabeledEdit(QWidget* Parent) : QLineEdit(Parent), FLabel(new QLabel(Parent))
{
    // The edit takes any text as typed, however long.
    setMaxLength(std::numeric_limits<int>::max());
    FLabel->setBuddy(this);
    PlaceLabel();
}

QString TLabeledEdit::LabelCaption() const
{
    return FLabel->text();
}

void TLabeledEdit::setLabelCaption(const QString& Caption)
{
    FLabel->setText(Caption);
    setAccessibleName(Caption);
    PlaceLabel();
}

std::string TLabeledEdit::Text() const
{
    return text().toStdString();
}

void TLabeledEdit::SetText(const std::string& Text)
{
    setText(QString::fromStdString(Text));
}

void TLabeledEdit::moveEvent(QMoveEvent* Event)
{
    QLineEdit::moveEvent(Event);
    PlaceLabel();
}

void TLabeledEdit::changeEvent(QEvent* Event)
{
    QLineEdit::changeEvent(Event);
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::ParentChange)
        PlaceLabel();
}

void TLabeledEdit::PlaceLabel()
{
    if (FLabel->parentWidget() != parentWidget())
        FLabel->setParent(parentWidget());
    FLabel->setFont(font());
    // Sized before the move, because the label's height decides its top: for an edit at y 40 and a
    // label 16 high, 40 - 3 - 16 gives 21.
    FLabel->adjustSize();
    FLabel->move(x(), y() - LabelSpacing - FLabel->height());
}

} // namespace vcl
