// The face's form on Qt Widgets: a window whose client area scrolls.
#include <QEvent>
#include <QFont>
#include <QIcon>
#include <QScrollArea>
#include <QVBoxLayout>

#include <vcl/Forms.h>

#include "Native.h"
#include "Placement.h"
#include "Widgets.h"

namespace vcl {

TForm::TForm(TFormLayout Layout)
    : TControl(Layout.Name, std::make_unique<TNative>(new qt::TFormWidget(Layout))), FLayout(std::move(Layout))
{
    CreateControls();
    // Named in the layout's order; the first takes the focus when the window first shows.
    const auto& Order = FLayout.TabOrder;
    for (std::size_t I = 1; I < Order.size(); ++I)
        QWidget::setTabOrder(qt::Widget(*FindControl<TControl>(Order[I - 1])),
                             qt::Widget(*FindControl<TControl>(Order[I])));
}

TForm::~TForm() = default;

void TForm::Show()
{
    qt::Widget(*this)->show();
}

namespace qt {

TFormWidget::TFormWidget(const TFormLayout& Layout)
{
    setObjectName(QString::fromStdString(Layout.Name));
    resize(Layout.Size.Width, Layout.Size.Height);
    if (!Layout.Icon.empty())
        setWindowIcon(ReadIcon(QString::fromStdString(Layout.Icon)));
    // The design font where the machine has it, else the nearest sans serif.
    QFont Font;
    if (!Layout.FontFamily.empty())
        Font.setFamilies({QString::fromStdString(Layout.FontFamily)});
    if (Layout.FontPointSize > 0)
        Font.setPointSize(Layout.FontPointSize);
    Font.setStyleHint(QFont::SansSerif);
    setFont(Font);
    setBackgroundRole(QPalette::Button);
    setWindowTitle(QString::fromStdString(Layout.Caption));

    auto* FormLayout = new QVBoxLayout(this);
    FormLayout->setSpacing(0);
    FormLayout->setObjectName("FormLayout");
    FormLayout->setContentsMargins(0, 0, 0, 0);
    auto* ClientArea = new QScrollArea(this);
    ClientArea->setObjectName(QString::fromStdString(Layout.ScrollBoxName));
    ClientArea->setFocusPolicy(Qt::NoFocus);
    ClientArea->setFrameShape(QFrame::NoFrame);
    ClientArea->setWidgetResizable(false);
    FClient = new QWidget;
    FClient->setObjectName(QString::fromStdString(Layout.ClientName));
    FClient->resize(Layout.ClientSize.Width, Layout.ClientSize.Height);
    ClientArea->setWidget(FClient);
    FormLayout->addWidget(ClientArea);

    if (Layout.DesignOuterSize) {
        FOuterSize = QSize(Layout.DesignOuterSize->Width, Layout.DesignOuterSize->Height);
        resize(FOuterSize);
    }
    // A window's place is its frame's, in Qt as in the design.
    if (Layout.DesignPosition)
        move(Layout.DesignPosition->X, Layout.DesignPosition->Y);
}

// Qt sizes a window by its client area, and the window manager adds a
// frame only after the window is mapped. So the client area starts at the
// whole design size, and shrinks by the frame once, when the frame is
// first known. With no window manager the client area is the outer size.
void TFormWidget::FitOuterSizeOnce()
{
    if (FFitted || !FOuterSize.isValid())
        return;
    if (size() != FOuterSize || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // The user (or the window manager) sized it first: theirs to keep.
        FFitted = true;
        return;
    }
    const QSize Frame = FrameBorder(*this);
    if (Frame.isNull())
        return;
    FFitted = true;
    resize(FOuterSize - Frame);
}

bool TFormWidget::event(QEvent* Event)
{
    const bool Handled = QWidget::event(Event);
    switch (Event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::WindowActivate:
        FitOuterSizeOnce();
        break;
    default:
        break;
    }
    return Handled;
}

} // namespace qt
} // namespace vcl
