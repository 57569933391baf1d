// The yardstick for the program's start: a bare Qt Widgets main window with a title, built
// with the same compiler, flags and build type as the program.
//
//   tallyvane_bench_minimal_window [--text | --widgets]
//
// Two heavier forms show what Qt itself charges, so that the program's own share can be told
// apart: --text gives the window the main window's size and one line of text (fonts, text
// shaping, a backing store of that area); --widgets adds one of each kind of widget the main
// window uses (menu bar, tab pages, line edit, memo, drop-down list, button, label), with no
// data and none of the program's libraries.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cstring>

namespace {

QWidget *widgetPage()
{
    auto *page = new QWidget;
    auto *label = new QLabel(QStringLiteral("Name"), page);
    label->setGeometry(8, 10, 97, 17);
    (new QLineEdit(page))->setGeometry(112, 8, 369, 21);
    (new QPlainTextEdit(page))->setGeometry(112, 32, 369, 60);
    auto *list = new QComboBox(page);
    list->addItem(QStringLiteral("Standard.xsl"));
    list->setGeometry(112, 96, 369, 21);
    (new QPushButton(QStringLiteral("&today"), page))->setGeometry(424, 120, 57, 21);
    return page;
}

} // namespace

int main(int argc, char *argv[])
{
    const char *form = argc > 1 ? argv[1] : "";
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal - "));
    if (std::strcmp(form, "--text") == 0) {
        window.setCentralWidget(new QLabel(QStringLiteral("Invoice")));
        window.setFixedSize(497, 521);
    } else if (std::strcmp(form, "--widgets") == 0) {
        window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Open"));
        auto *pages = new QTabWidget;
        pages->addTab(widgetPage(), QStringLiteral("&Customer"));
        pages->addTab(new QWidget, QStringLiteral("&Issuer"));
        window.setCentralWidget(pages);
        window.setFixedSize(497, 521);
    }
    window.show();
    return QApplication::exec();
}
