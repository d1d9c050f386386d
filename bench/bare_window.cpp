// The reference for start-up: a bare Qt window of the program's title and
// size, built like the program, with no controls.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Mirelo  ;  Grafische Darstellung von Sortierverfahren"));
    w.move(306, 293);
    w.resize(632, 426);
    w.show();
    return app.exec();
}
