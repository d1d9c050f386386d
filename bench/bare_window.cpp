// The references for start-up: a bare Qt window of the program's title and
// size, built like the program, with no controls; built with BARE_TEXT it
// also shows one line of text, so it pays for the font database as the
// program does.
#include <QApplication>
#include <QWidget>
#ifdef BARE_TEXT
#include <QLabel>
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Mirelo  ;  Grafische Darstellung von Sortierverfahren"));
    w.move(306, 293);
    w.resize(632, 426);
#ifdef BARE_TEXT
    QLabel label(QStringLiteral("25"), &w);
    label.move(28, 153);
#endif
    w.show();
    return app.exec();
}
