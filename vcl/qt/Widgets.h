// The Qt backend's own face, for what is written on Qt itself (tests, the
// runner window): the widget a form or a control is drawn with.
#pragma once

#include <string>
#include <string_view>

#include <vcl/ExtCtrls.h>

class QApplication;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

namespace vcl {
class TApplication;
class TButton;
class TControl;
class TLabeledEdit;
} // namespace vcl

namespace vcl::qt {

// The toolkit's application object, which the application opened.
QApplication* Toolkit(const TApplication& Application);

// A form's is its window.
QWidget* Widget(const TControl& Control);
QLineEdit* Widget(const TLabeledEdit& Edit);
QPushButton* Widget(const TButton& Button);
QLabel* EditLabel(const TLabeledEdit& Edit);

// The face's MaxEditLength and CutNotice, in the toolkit's text.
using vcl::MaxEditLength;
QString CutNotice(const QString& FieldCaption);
// How many times the fields have beeped at a key the limit refused: the
// system's beep, which no test hears, counted.
int EditBeeps();

// What an error box shows of a message: BoxMessage, with break
// opportunities in runs without blanks, so that a long number wraps
// instead of running out of the box.
QString ShownInBox(std::string_view Message);

// Hands Hear each text vcl::Announce shows a screen reader, as it shows it,
// whether or not one listens: for code that checks what is said where none
// runs. Null stops it.
using TAnnouncementHearer = void (*)(const std::string& Text);
void HearAnnouncements(TAnnouncementHearer Hear);

} // namespace vcl::qt
