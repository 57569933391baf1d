/*
 * Qt Test cases for the TAbout box. They cover its text built from a program file's version words,
 * its fixed geometry and widgets, and the shape its mask image cuts. They also cover which keys
 * close it, where it appears, F1 and the workspace line. Before each case, init() uses ElfFixture
 * to write a small ELF program file with a version block into a shared temporary folder and resets
 * the module version cache to it, so a box built afterwards reads that file. Widgets are found by
 * object name, so renaming Label1, Button1, Image1 or Workspace inside TAbout breaks these cases.
 */
#include "help/HelpKey.h"
#include "support/ElfFixture.h"
#include "support/HelpRecorder.h"
#include "ui/ModulVer.h"
#include "ui/TAbout.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;

namespace {

// The closing lines that every expected label text ends with, after the product name and version.
const QString Maker = QStringLiteral("\r\n\r\nA program by Velmora");

// Both helpers search the box's children by object name and return null when none matches.
QLabel *label1(TAbout &about)
{
    return about.findChild<QLabel *>(QStringLiteral("Label1"));
}

QPushButton *button1(TAbout &about)
{
    return about.findChild<QPushButton *>(QStringLiteral("Button1"));
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void textShowsTheFileVersion_data();
    void textShowsTheFileVersion();
    void textIsBuiltOnce();
    void layout();
    void shapeFollowsTheMask_data();
    void shapeFollowsTheMask();
    void escapeDoesNothingEnterCloses();
    void centredOnTheMainWindowAtEveryShowing();
    void f1DoesNothing();
    void workspaceShownForAnInstalledProgram();

private:
    // Writes the program file with a version block (file and product version words) and
    // points the version cache at it.
    void useProgram(const QByteArray &block);

    // Lives through every case, so each useProgram() call overwrites the same Tallyvane file
    // inside it.
    QTemporaryDir m_dir;
};

void TestAbout::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestAbout::init()
{
    // Every box below reads this program file unless the test writes another.
    useProgram(ElfFixture::versionBlock(0x0002000A, 0x00000007, 0x00030004, 0x00050006));
}

void TestAbout::useProgram(const QByteArray &block)
{
    ElfFixture elf;
    elf.sectionData = block;
    // An empty block gives a program with no version block: its only section is then a .data
    // section of 24 zero bytes.
    if (block.isEmpty()) {
        elf.sectionName = ".data";
        elf.sectionData = QByteArray(24, '\0');
    }
    const QString path = m_dir.filePath(QStringLiteral("Tallyvane"));
    QVERIFY(elf.write(path));
    // Points the version cache at path, so the next box reads this file instead of an earlier
    // version.
    resetModuleVersionCacheForTest(path);
}

void TestAbout::textShowsTheFileVersion_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("text");

    // The first word gives the first two numbers from its high and low 16 bits, and the second
    // word gives the last two: 0x0002000A and 0x00000007 give 2.10.0.7. The product version words,
    // 3.4 and 5.6, never show.
    QTest::newRow("2.10.0.7, product version 3.4.5.6")
        << ElfFixture::versionBlock(0x0002000A, 0x00000007, 0x00030004, 0x00050006)
        << QStringLiteral("Tallyvane V2.10.0.7") + Maker;
    // Without a version block, the text has no " V" part at all.
    QTest::newRow("no version block") << QByteArray() << QStringLiteral("Tallyvane") + Maker;
    QTest::newRow("all zero") << ElfFixture::versionBlock(0, 0, 0, 0)
                              << QStringLiteral("Tallyvane V0.0.0.0") + Maker;
    // Each 16-bit half shows in decimal, so 0xFFFF becomes 65535 in all four places.
    QTest::newRow("highest numbers")
        << ElfFixture::versionBlock(0xFFFFFFFF, 0xFFFFFFFF, 0, 0)
        << QStringLiteral("Tallyvane V65535.65535.65535.65535") + Maker;
    // 0x00010000 gives 1.0 and 0x0003000C gives 3.12.
    QTest::newRow("release and build") << ElfFixture::versionBlock(0x00010000, 0x0003000C, 0, 0)
                                       << QStringLiteral("Tallyvane V1.0.3.12") + Maker;
}

void TestAbout::textShowsTheFileVersion()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, text);

    useProgram(block);
    TAbout about;
    QCOMPARE(label1(about)->text(), text);
}

void TestAbout::textIsBuiltOnce()
{
    // 65535.65535 is never kept in the cache, so only the box can keep its first text.
    useProgram(ElfFixture::versionBlock(0xFFFFFFFF, 0x00010002, 0, 0));
    QWidget main;
    main.show();
    TAbout about(&main);
    const QString first = QStringLiteral("Tallyvane V65535.65535.1.2") + Maker;
    QCOMPARE(label1(about)->text(), first);

    useProgram(ElfFixture::versionBlock(0x0002000A, 0x00000007, 0, 0));
    for (int showing = 0; showing < 2; ++showing) {
        about.open();
        QVERIFY(about.isVisible());
        QCOMPARE(label1(about)->text(), first);
        // Return on the default OK button closes the box each time.
        QTest::keyClick(button1(about), Qt::Key_Return);
        QVERIFY(!about.isVisible());
    }
}

void TestAbout::layout()
{
    TAbout about;
    QCOMPARE(about.objectName(), QStringLiteral("About"));
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QVERIFY(about.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(about.minimumSize(), QSize(250, 180));
    QCOMPARE(about.maximumSize(), QSize(250, 180));
    // The size is fixed at 250 by 180, because the minimum and maximum sizes match.
    QCOMPARE(about.font().pixelSize(), 11);

    auto *image = about.findChild<QLabel *>(QStringLiteral("Image1"));
    QVERIFY(image);
    QCOMPARE(image->geometry(), QRect(0, 0, 250, 180));
    // Picture and mask are decoded at the first showing.
    QVERIFY(image->pixmap().isNull());
    QVERIFY(about.mask().isEmpty());

    QLabel *label = label1(about);
    QVERIFY(label);
    QCOMPARE(label->geometry(), QRect(48, 48, 161, 89));
    QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));
    QVERIFY(label->wordWrap());
    QVERIFY(!label->autoFillBackground());

    QPushButton *button = button1(about);
    QVERIFY(button);
    QCOMPARE(button->geometry(), QRect(172, 8, 67, 25));
    QCOMPARE(button->text(), QStringLiteral("&OK"));
    QVERIFY(button->isDefault());

    // Once the box is open, the OK button has focus and the picture fills the whole box.
    about.open();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.focusWidget(), button);
    QCOMPARE(image->pixmap().size(), QSize(250, 180));
    about.accept();
}

void TestAbout::shapeFollowsTheMask_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");

    // Points are in box coordinates. Each row is also checked against the mask image's pixel, so
    // the table and the image must agree.
    QTest::newRow("centre, behind the text") << QPoint(125, 90) << true;
    QTest::newRow("under the OK button") << QPoint(200, 20) << true;
    QTest::newRow("top left corner, rounded off") << QPoint(0, 0) << false;
    QTest::newRow("top right corner, rounded off") << QPoint(249, 0) << false;
    QTest::newRow("just inside the top left rounding") << QPoint(12, 1) << true;
    QTest::newRow("left notch") << QPoint(2, 148) << false;
    QTest::newRow("right notch") << QPoint(247, 148) << false;
    QTest::newRow("left edge above the notch") << QPoint(0, 120) << true;
    QTest::newRow("between two teeth at the bottom") << QPoint(240, 178) << false;
    QTest::newRow("tip of a tooth at the bottom") << QPoint(245, 178) << true;
    QTest::newRow("above the teeth") << QPoint(125, 165) << true;
}

void TestAbout::shapeFollowsTheMask()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);

    // The mask image: white is cut away, black stays.
    const QImage mask(QStringLiteral(":/about/mask.png"));
    QCOMPARE(mask.size(), QSize(250, 180));
    // The image is checked first, so a wrong row fails here before the widget is asked.
    QCOMPARE(QColor(mask.pixel(point)), inside ? QColor(Qt::black) : QColor(Qt::white));

    TAbout about;
    // The mask is set at the first showing, so the box is opened before its mask is tested.
    about.open();
    QCOMPARE(about.mask().contains(point), inside);
    about.accept();
}

void TestAbout::escapeDoesNothingEnterCloses()
{
    QWidget main;
    main.show();
    TAbout about(&main);
    about.open();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    // Escape, sent to the button or to the box, leaves it open.
    QTest::keyClick(button1(about), Qt::Key_Escape);
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(about.isVisible());

    QTest::keyClick(button1(about), Qt::Key_Return);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));

    // Shown again: the keypad's Enter and a click close it as well.
    about.setResult(0);
    about.open();
    QTest::keyClick(&about, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
    // The result is reset before each reopening, so the Accepted result below must come from the
    // new close.
    about.setResult(0);
    about.open();
    QTest::mouseClick(button1(about), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

void TestAbout::centredOnTheMainWindowAtEveryShowing()
{
    // Centred on the main window's outer frame, as the box itself has none.
    auto centred = [](const QWidget &main) {
        // 250 and 180 are the box's fixed size. With no window frame, 100 + (497 - 250) / 2 = 223
        // and 100 + (500 - 180) / 2 = 260, above the 200 and 250 checked below.
        const QRect frame = main.frameGeometry();
        return QPoint(frame.x() + (frame.width() - 250) / 2,
                      frame.y() + (frame.height() - 180) / 2);
    };
    QWidget main;
    main.setGeometry(100, 100, 497, 500);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TAbout about(&main);

    about.open();
    QCOMPARE(about.pos(), centred(main));
    QVERIFY(about.pos().x() > 200 && about.pos().y() > 250); // not left at the origin
    about.accept();

    // The box is not rebuilt, so the second opening must centre it again, near x = 300 + 123 =
    // 423.
    main.move(300, 40);
    about.open();
    QCOMPARE(about.pos(), centred(main));
    QVERIFY(about.pos().x() > 400);
    about.accept();
}

void TestAbout::f1DoesNothing()
{
    // The F1 handler is installed and the main window gets help context 100, so a help request
    // that F1 started from the box would show up in HelpRecorder.
    installHelpKeyHandler(qApp, Installation());
    QWidget main;
    main.setProperty(HelpKey::ContextProperty, 100);
    main.show();
    TAbout about(&main);
    about.open();
    QVERIFY(QTest::qWaitForWindowExposed(&about));

    HelpRecorder help;
    QTest::keyClick(button1(about), Qt::Key_F1);
    QTest::keyClick(&about, Qt::Key_F1);
    // Neither key press reaches help, and F1 does not close the box either.
    QVERIFY(help.calls().isEmpty());
    QVERIFY(about.isVisible());
    about.accept();
}

void TestAbout::workspaceShownForAnInstalledProgram()
{
    TAbout portable;
    // Without a workspace path, the box has no Workspace label at all.
    QCOMPARE(portable.findChild<QLabel *>(QStringLiteral("Workspace")), nullptr);

    TAbout installed(nullptr, QDir::homePath() + "/.local/share/Tallyvane/");
    const QLabel *workspace = installed.findChild<QLabel *>(QStringLiteral("Workspace"));
    QVERIFY(workspace != nullptr);
    // A path under the home folder is shown with ~ in place of the home folder; the full path
    // stays in the tooltip.
    QCOMPARE(workspace->text(), QStringLiteral("Workspace:\n~/.local/share/Tallyvane/"));
    QCOMPARE(workspace->toolTip(), QDir::homePath() + "/.local/share/Tallyvane/");
    // Inside the box, below the product's lines.
    QVERIFY(installed.rect().contains(workspace->geometry()));
    QVERIFY(workspace->geometry().top() >= label1(installed)->geometry().top() + 52);

    // Elsewhere: the path as it is.
    TAbout elsewhere(nullptr, QStringLiteral("/srv/t/Tallyvane/"));
    QCOMPARE(elsewhere.findChild<QLabel *>(QStringLiteral("Workspace"))->text(),
             QStringLiteral("Workspace:\n/srv/t/Tallyvane/"));
}

// QTEST_MAIN supplies main() with an application object. The moc include is needed because
// TestAbout is declared in this .cpp file.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
