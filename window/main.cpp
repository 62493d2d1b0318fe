#include "Form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Every pointer move must reach the board; the platform plugin turns
    // compression on while the application is built, so turn it off after.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
    Form1 window;
    window.setGeometry(8, 29, 917, 687);
    window.show();
    return app.exec();
}
