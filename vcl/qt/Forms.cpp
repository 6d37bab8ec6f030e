// The face's form on Qt Widgets: a window whose client area scrolls when
// it is smaller than the design; its controls keep their design places.
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <vcl/Forms.h>

#include "Native.h"
#include "Placement.h"
#include "Widgets.h"

namespace vcl {

TForm::TForm(TFormLayout Layout)
    : TControl(Layout.Name, std::make_unique<TNative>(new qt::TFormWidget(Layout))), FLayout(std::move(Layout))
{
    CreateControls();
    auto* Window = static_cast<qt::TFormWidget*>(qt::Widget(*this));
    for (std::size_t I = 0; I < FControls.size(); ++I)
        Window->AddControl(qt::Widget(*FControls[I]), FLayout.Controls[I]);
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

namespace {

// A size that holds the design at Scale once the window manager has had
// it. Qt gives an X window manager size steps of one logical pixel in
// whole device pixels (2 at 1.5x, 3 at 2.5x), and the window manager
// rounds a size down to a step: 406 at 1.5x is 609, taken as 608, which
// is 405 again. So it is asked for the least size whose step is no less
// than the scaled design; at whole scales that is the design.
int HeldLength(int Design, qreal Scale)
{
    const int Step = std::max(1, qRound(Scale));
    const int Needed = static_cast<int>(std::ceil(Design * Scale / Step - 1e-6)) * Step;
    int Length = Design;
    while (qRound(Length * Scale) < Needed)
        ++Length;
    return Length;
}

QSize HeldSize(const QSize& Design, const QScreen* Screen)
{
    const qreal Scale = Screen ? Screen->devicePixelRatio() : 1.0;
    return {HeldLength(Design.width(), Scale), HeldLength(Design.height(), Scale)};
}

} // namespace

TFormWidget::TFormWidget(const TFormLayout& Layout)
    : FDesignClientSize(Layout.ClientSize.Width, Layout.ClientSize.Height)
{
    setObjectName(QString::fromStdString(Layout.Name));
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
    FClientArea = new QScrollArea(this);
    FClientArea->setObjectName(QString::fromStdString(Layout.ScrollBoxName));
    FClientArea->setFocusPolicy(Qt::NoFocus);
    FClientArea->setFrameShape(QFrame::NoFrame);
    FClientArea->setWidgetResizable(false);
    FClient = new QWidget;
    FClient->setObjectName(QString::fromStdString(Layout.ClientName));
    FClient->resize(FDesignClientSize);
    FClientArea->setWidget(FClient);
    FormLayout->addWidget(FClientArea);

    // The first size is the design's client area, in logical pixels, so it
    // has the design's proportions at every scale; the window manager's
    // frame goes around it. A window's place is its frame's, in Qt as in
    // the design; where the window does not fit there, it moves up and left
    // onto the screen's free area, as large as the design with the scroll
    // bars that must show, shrunk to the area if it must be.
    resize(HeldSize(FDesignClientSize, QGuiApplication::primaryScreen()));
    if (Layout.DesignPosition) {
        const QPoint Place(Layout.DesignPosition->X, Layout.DesignPosition->Y);
        QScreen* Screen = QGuiApplication::screenAt(Place);
        if (!Screen)
            Screen = QGuiApplication::primaryScreen();
        QRect Normal(Place, HeldSize(FDesignClientSize, Screen));
        if (Screen) {
            const QRect Free = FreeArea(*Screen);
            if (!Free.contains(Normal))
                Normal.setSize(WantedClient(Free.size()));
            Normal = FittedInto(Normal, Free);
        }
        resize(Normal.size());
        move(Normal.topLeft());
    }
    FitFrameOnScreenWhileMapped(*this, [this](const QSize& Room) { return WantedClient(Room); });
}

QSize TFormWidget::WantedClient(const QSize& Room) const
{
    const QSize Design = HeldSize(FDesignClientSize, screen());
    const TSize Bars{FClientArea->verticalScrollBar()->sizeHint().width(),
                     FClientArea->horizontalScrollBar()->sizeHint().height()};
    const TSize Wanted = ScrollingClientSize({Design.width(), Design.height()}, {Room.width(), Room.height()}, Bars);
    return {Wanted.Width, Wanted.Height};
}

void TFormWidget::AddControl(QWidget* Control, const TControlLayout& Layout)
{
    const TRect& Bounds = Layout.Bounds;
    Control->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
}

} // namespace qt
} // namespace vcl
