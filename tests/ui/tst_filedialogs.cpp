// What the save and the load dialog share as windows: a fixed size without minimize,
// maximize or help buttons, the program's font, their help context, the explaining label, the
// file list, and OK (the default) and Cancel below.
#include "support/FileDialogFixture.h"
#include "ui/TLoadMe.h"
#include "ui/TSaveMe.h"

#include <QLabel>
#include <QTest>

#include <memory>

using namespace tv;

namespace {

// The parts of a dialog this test looks at, whichever dialog it is.
struct DialogView
{
    QDialog *dialog = nullptr;
    QTreeWidget *list = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QString dataDir;
    // Holds the fixture under a type-erased shared pointer, so the raw pointers above stay valid
    // as long as the view lives. The fixture is still destroyed as a FileDialogFixture<Dialog>,
    // because make_shared fixes the deleter when it creates it.
    std::shared_ptr<void> owner;
};

// Builds a fixture for either dialog type and copies out the parts the test compares, so one test
// body serves both rows.
template <class Dialog> DialogView viewOf()
{
    auto fixture = std::make_shared<FileDialogFixture<Dialog>>();
    return {fixture->dialog.get(),     fixture->list, fixture->ok, fixture->cancel,
            fixture->folder.dataDir(), fixture};
}

} // namespace

class TestFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void window_data();
    void window();
};

// One row per dialog. The save dialog is 32 pixels taller (319 against 287), and its buttons sit
// 32 pixels lower (288 against 256). The label and list geometry is the same for both.
void TestFileDialogs::window_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("helpContext");
    QTest::addColumn<QString>("labelBefore"); // the label's text before the data folder
    QTest::addColumn<QString>("labelAfter");
    QTest::addColumn<int>("buttonTop");

    QTest::newRow("load") << "load"
                          << "LoadMe"
                          << "Load" << QSize(346, 287) << 200 << "The files from the directory "
                          << " are available to choose from:" << 256;
    QTest::newRow("save") << "save"
                          << "SaveMe"
                          << "Save" << QSize(346, 319) << 300
                          << "The files will be saved in the directory \""
                          << "\".\r\nThe following files are already in this directory:\r\n"
                          << 288;
}

void TestFileDialogs::window()
{
    QFETCH(QString, kind);
    QFETCH(QString, objectName);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(int, helpContext);
    QFETCH(QString, labelBefore);
    QFETCH(QString, labelAfter);
    QFETCH(int, buttonTop);

    // The view, and with it the fixture, lives until the end of this function, so the reference
    // below stays valid.
    const DialogView view = kind == "load" ? viewOf<TLoadMe>() : viewOf<TSaveMe>();
    QDialog &dialog = *view.dialog;
    QCOMPARE(dialog.objectName(), objectName);
    QCOMPARE(dialog.windowTitle(), title);
    // Equal minimum and maximum sizes are what keep the window at a fixed size.
    QCOMPARE(dialog.minimumSize(), size);
    QCOMPARE(dialog.maximumSize(), size);
    // Read as a dynamic property. toInt gives 0 when the property is missing, and neither row
    // expects 0.
    QCOMPARE(dialog.property("helpContext").toInt(), helpContext);
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowContextHelpButtonHint)));
    QCOMPARE(dialog.font().pixelSize(), 11);

    const auto *label = dialog.findChild<QLabel *>(QStringLiteral("Label1"));
    QVERIFY(label);
    QCOMPARE(label->geometry(), QRect(8, 8, 329, 57));
    QVERIFY(label->wordWrap());
    // Save puts the folder in quotes and breaks its lines with CR LF; load does neither.
    QCOMPARE(label->text(), labelBefore + view.dataDir + labelAfter);
    QCOMPARE(view.list->geometry(), QRect(8, 72, 329, 177));
    // OK spans x 184 to 259 and Cancel spans 264 to 339, leaving 5 pixels between them on the same
    // row.
    QCOMPARE(view.ok->geometry(), QRect(184, buttonTop, 75, 25));
    QCOMPARE(view.ok->text(), QStringLiteral("&OK"));
    QVERIFY(view.ok->isDefault());
    QCOMPARE(view.cancel->geometry(), QRect(264, buttonTop, 75, 25));
    QCOMPARE(view.cancel->text(), QStringLiteral("&Cancel"));
}

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
