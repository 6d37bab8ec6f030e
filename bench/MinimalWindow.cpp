// The floor for start-up: the least Qt Widgets window with the converter
// window's controls, three line edits and two buttons, where main.ui puts
// them.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "MainLayout.h"

int main(int argc, char** argv)
{
    QApplication Application(argc, argv);
    QWidget Window;
    for (const QRect& Place : {MainLayout::leBase, MainLayout::leNumber, MainLayout::leText})
        (new QLineEdit(&Window))->setGeometry(Place);
    (new QPushButton("To String", &Window))->setGeometry(MainLayout::BtnToString);
    (new QPushButton("To Number", &Window))->setGeometry(MainLayout::btnToNumber);
    Window.resize(MainLayout::fMain.size());
    Window.show();
    return QApplication::exec();
}
