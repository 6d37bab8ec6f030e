// An edit with its label: the label stands 3 pixels above the edit, flush
// with its left edge, and moves with it.
#pragma once

#include <QLineEdit>

#include <string>

class QLabel;

namespace vcl {

class TLabeledEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ LabelCaption WRITE setLabelCaption)

public:
    explicit TLabeledEdit(QWidget* Parent = nullptr);

    QString LabelCaption() const;
    void setLabelCaption(const QString& Caption);
    QLabel* EditLabel() const { return FLabel; }

    // The whole text as the system's 8-bit text (UTF-8).
    std::string Text() const;
    void SetText(const std::string& Text);

protected:
    void moveEvent(QMoveEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void PlaceLabel();

    QLabel* FLabel;
};

} // namespace vcl
