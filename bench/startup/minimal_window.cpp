// The yardstick for the program's start: a bare Qt Widgets main window with a title, built
// with the same compiler, flags and build type as the program.
//
//   tallyvane_bench_minimal_window [--text]
//
// With --text the window has the main window's size and one line of text, so it also pays for
// fonts, text shaping and a backing store of that area: it shows how much of the program's cost
// any window with text of that size carries.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

int main(int argc, char *argv[])
{
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal - "));
    if (withText) {
        window.setCentralWidget(new QLabel(QStringLiteral("Invoice")));
        window.setFixedSize(497, 521);
    }
    window.show();
    return QApplication::exec();
}
