#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quenlark"));
    window.resize(1100, 700);
    window.show();
    return app.exec();
}
