// The Qt backend's widgets behind the face's controls. Private to the
// backend.
#pragma once

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QWidget>

#include <functional>

#include <vcl/Controls.h>
#include <vcl/Layout.h>

#include "Accessibility.h"

class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMessageBox;
class QMoveEvent;
class QScrollArea;

namespace vcl {

class TButton;
class TForm;

// A control's native control is its widget. The face goes first, and takes
// its widget with it; a widget its parent took already is not deleted twice.
struct TControl::TNative {
    explicit TNative(QWidget* Drawn) : Widget(Drawn) {}
    ~TNative() { delete Widget.data(); }
    QPointer<QWidget> Widget;
};

namespace qt {

// The image file at Path as an icon, read as the format its name gives:
// left to guess, the reader loads every image-format plugin to ask each
// of them first. Null when it cannot be read.
QIcon ReadIcon(const QString& Path);

// What every box of the backend gets before it is shown: a name for its
// icon, and buttons without icons.
void PrepareBox(QMessageBox& Box, const QString& IconName);
// Ctrl+C in Box copies its caption and Text(), framed as the desktop's
// boxes frame what they copy.
void CopiesOnCtrlC(QMessageBox& Box, std::function<QString()> Text);

// A form's window: the client area scrolls when the window is smaller,
// and its controls grow as the layout tells when it is wider.
class TFormWidget : public QWidget {
    Q_OBJECT

public:
    explicit TFormWidget(const TFormLayout& Layout);

    QWidget* Client() const { return FClient; }
    // A control at its design place in the client area, which keeps it
    // there whatever the window's size.
    void AddControl(QWidget* Control, const TControlLayout& Layout);
    // The design's client size with the scroll bars that must show in Room.
    QSize WantedClient(const QSize& Room) const;

private:
    QScrollArea* FClientArea;
    QWidget* FClient;
    QSize FDesignClientSize;
};

class TEditWidget : public TLineEdit {
    Q_OBJECT

public:
    explicit TEditWidget(QWidget* Parent);
    ~TEditWidget() override;

    QLabel* Label() const { return FLabel; }
    void SetLabelCaption(const QString& Caption);
    // Tells the user, in a box, that the length limit cut what was put in.
    void TellCut();

protected:
    void moveEvent(QMoveEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;

private:
    void PlaceLabel();
    // The length limit refused some of what was put in.
    void Refused();

    QPointer<QLabel> FLabel;
    // Cuts while the box is up are not told again.
    bool FTelling = false;
    // What comes in comes from a key, not a paste.
    bool FTyping = false;
};

class TButtonWidget : public QPushButton {
    Q_OBJECT

public:
    TButtonWidget(QWidget* Parent, TForm& Owner, TButton& Face);

protected:
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void Clicked();

    TForm& FOwner;
    TButton& FFace;
};

} // namespace qt
} // namespace vcl
