// The floor for start-up: the least Qt Widgets window with the converter
// window's controls, three line edits and two buttons.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication Application(argc, argv);
    QWidget Window;
    for (int I = 0; I < 3; ++I)
        (new QLineEdit(&Window))->move(10 + 130 * I, 20);
    (new QPushButton("To String", &Window))->move(130, 76);
    (new QPushButton("To Number", &Window))->move(230, 76);
    Window.resize(422, 149);
    Window.show();
    return QApplication::exec();
}
