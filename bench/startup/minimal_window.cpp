// The yardstick for the program's start: a bare Qt Widgets main window with a title, built
// with the same compiler, flags and build type as the program.
//
//   tallyvane_bench_minimal_window [--text | --widgets | --main-widgets]
//
// Heavier forms show what Qt itself charges, so that the program's own share can be told
// apart: --text gives the window the main window's size and one line of text (fonts, text
// shaping, a backing store of that area); --widgets adds one of each kind of widget the main
// window uses (menu bar, tab pages, line edit, memo, drop-down list, button, label), with no
// data and none of the program's libraries; --main-widgets has as many of each kind as the
// main window, on the same tab pages, and its menus and actions, laid out in plain columns.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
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

// What each tab page of the main window holds: one label per editor, and the "today" button.
struct PageContent
{
    const char *caption;
    int lineEdits;
    int memos;
    int lists;
    int buttons;
};

constexpr PageContent mainWindowPages[] = {
    {"&Customer", 6, 2, 0, 0},
    {"&Issuer", 14, 2, 0, 0},
    {"Invoice &Details", 19, 1, 2, 1},
};

// The page's widgets in columns of label and editor, top to bottom.
QWidget *mainWidgetsPage(const PageContent &content)
{
    auto *page = new QWidget;
    int x = 112;
    int y = 8;
    const auto place = [&](QWidget *editor, int height) {
        if (y + height > 470) {
            x += 250;
            y = 8;
        }
        (new QLabel(QStringLiteral("Label"), page))->setGeometry(x - 104, y + 2, 97, 17);
        editor->setParent(page);
        editor->setGeometry(x, y, 130, height);
        y += height + 3;
    };
    for (int i = 0; i < content.memos; ++i)
        place(new QPlainTextEdit, 60);
    for (int i = 0; i < content.lineEdits; ++i)
        place(new QLineEdit, 21);
    for (int i = 0; i < content.lists; ++i) {
        auto *list = new QComboBox;
        list->addItem(QStringLiteral("Standard.xsl"));
        place(list, 21);
    }
    for (int i = 0; i < content.buttons; ++i)
        (new QPushButton(QStringLiteral("&today"), page))->setGeometry(424, 440, 57, 21);
    return page;
}

// The main window's menus, actions, separators and shortcuts.
void addMainMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addAction(QStringLiteral("&Save"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addAction(QStringLiteral("S&ave as..."))->setShortcut(QKeySequence(Qt::Key_F12));
    file->addSeparator();
    file->addAction(QStringLiteral("Show &Invoice"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    file->addAction(QStringLiteral("&Load Default"));
    file->addAction(QStringLiteral("Sa&ve Default"));
    file->addSeparator();
    file->addAction(QStringLiteral("&Reset All"));
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&About"));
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
    } else if (std::strcmp(form, "--main-widgets") == 0) {
        addMainMenus(window.menuBar());
        auto *pages = new QTabWidget;
        for (const PageContent &content : mainWindowPages)
            pages->addTab(mainWidgetsPage(content), QString::fromLatin1(content.caption));
        window.setCentralWidget(pages);
        window.setFixedSize(497, 521);
    }
    window.show();
    return QApplication::exec();
}
