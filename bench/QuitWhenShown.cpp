// Preloaded into a program under measurement: once its window has first
// painted, closes every window and ends the event loop, so that the
// program's own exit path runs. It stands in for the event loops the
// programs start (the application's and a modal dialog's).
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <dlfcn.h>

namespace {

class TQuitWhenShown : public QObject {
public:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Any widget's first paint: a window covered by its children gets none itself.
        if (Event->type() == QEvent::Paint && Watched->isWidgetType() && !FDone) {
            FDone = true;
            QTimer::singleShot(0, [] {
                for (QWidget* Window : QApplication::topLevelWidgets())
                    Window->close();
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool FDone = false;
};

void Watch()
{
    static TQuitWhenShown* Filter = nullptr;
    if (!Filter) {
        Filter = new TQuitWhenShown;
        qApp->installEventFilter(Filter);
    }
}

template <class F>
F Next(const char* Symbol)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, Symbol));
}

} // namespace

int QApplication::exec()
{
    Watch();
    static const auto Real = Next<int (*)()>("_ZN12QApplication4execEv");
    return Real();
}

int QDialog::exec()
{
    Watch();
    using TExec = int (*)(QDialog*);
    static const auto Real = Next<TExec>("_ZN7QDialog4execEv");
    return Real(this);
}
