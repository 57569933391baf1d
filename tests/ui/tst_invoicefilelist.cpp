/*
 * Checks the invoice file list widget: how it is set up, which files fill() takes from a folder
 * and in which order, and how the date column is written. fill() lists a folder's .xml files in
 * any letter case, can leave out one given name, replaces earlier rows and clears the selection.
 * The static helpers sortByName, dateText and withoutTimeZone are also called directly with
 * table-driven rows. The time zone is fixed once for the whole run, while tests that change the
 * default locale rely on cleanup to restore it.
 */
#include "ui/InvoiceFileList.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QTest>

using namespace tv;

namespace {

// Reads one column of every top-level row in shown order: column 0 holds the file names and column
// 1 the dates.
QStringList captions(const QTreeWidget &list, int column = 0)
{
    QStringList result;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        result.append(list.topLevelItem(i)->text(column));
    return result;
}

// Opens the file read-write because setFileTime works only on an open file. A failed check here
// ends only this helper, but it still marks the test failed.
void setLastWritten(const QString &path, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QLocale localeNamed(const QString &name)
{
    return name == QLatin1String("C") ? QLocale::c() : QLocale(name);
}

} // namespace

class TestInvoiceFileList : public QObject
{
    Q_OBJECT

private slots:
    // One hour east of UTC, without summer time, so that local time differs from UTC.
    void initTestCase() { qputenv("TZ", "XYZ-1"); }
    // Puts the default locale back after each test, so a German or English row does not change the
    // formatting seen by the next one.
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void setUp();
    void fillListsXmlFilesOnly();
    void fillLeavesOutExactName();
    void fillReplacesRowsAndSelectsNothing();
    void fillOfMissingFolderIsEmpty();
    void dateColumnOfRealFiles();
    void headerClickKeepsOrder();
    void sortByName_data();
    void sortByName();
    void dateText_data();
    void dateText();
    void withoutTimeZone_data();
    void withoutTimeZone();
};

// A fresh list that was never filled: its columns, widths and selection rules come from the
// constructor alone.
void TestInvoiceFileList::setUp()
{
    InvoiceFileList list;
    QCOMPARE(list.columnCount(), 2);
    QCOMPARE(list.headerItem()->text(0), QStringLiteral("filename"));
    QCOMPARE(list.headerItem()->text(1), QStringLiteral("Date"));
    QCOMPARE(list.columnWidth(0), 190);
    QCOMPARE(list.columnWidth(1), 115);
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(list.toolTip(), QStringLiteral("List of the available files"));
}

// Only files whose name ends in .xml, in any case, are listed. Hidden names, other endings, a bare
// "xml" and the directory below are left out. Both default.xml spellings stay because no name is
// excluded here.
void TestInvoiceFileList::fillListsXmlFilesOnly()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    for (const char *name : {"b.xml", "a.xml", "Upper.XML", "Mixed.Xml", "default.xml",
                             "Default.xml", ".hidden.xml", "notes.txt", "x.xml.bak", "xml"})
        folder.putData(QString::fromLatin1(name), "<Invoice/>");
    // A directory with an .xml name, to show that only files are taken.
    QVERIFY(QDir(folder.dataDir()).mkdir(QStringLiteral("folder.xml")));

    InvoiceFileList list;
    list.fill(folder.dataDir());
    // In the C locale of the test run, letter case ties put capitals first.
    QCOMPARE(captions(list), (QStringList{"a.xml", "b.xml", "Default.xml", "default.xml",
                                          "Mixed.Xml", "Upper.XML"}));
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        QVERIFY(!(list.topLevelItem(i)->flags() & Qt::ItemIsEditable));
}

// The left-out name is matched exactly: of the three spellings, only "Default.xml" goes.
void TestInvoiceFileList::fillLeavesOutExactName()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    for (const char *name : {"Default.xml", "default.xml", "DEFAULT.XML", "Invoice.xml"})
        folder.putData(QString::fromLatin1(name), "<Invoice/>");

    InvoiceFileList list;
    list.fill(folder.dataDir(), QStringLiteral("Default.xml"));
    // In the C locale of the test run, letter case ties put capitals first.
    QCOMPARE(captions(list), (QStringList{"DEFAULT.XML", "default.xml", "Invoice.xml"}));
}

// A second fill rebuilds the rows from the folder as it now is. two.xml is gone, three.xml is
// added, and the earlier selection does not survive.
void TestInvoiceFileList::fillReplacesRowsAndSelectsNothing()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    folder.putData(QStringLiteral("one.xml"), "<Invoice/>");
    folder.putData(QStringLiteral("two.xml"), "<Invoice/>");

    InvoiceFileList list;
    list.fill(folder.dataDir());
    // Row 1 is two.xml because one.xml sorts first.
    list.setCurrentItem(list.topLevelItem(1));
    QCOMPARE(list.selectedCaption(), QStringLiteral("two.xml"));

    // dataDir() ends in a separator, since the file name is appended to it directly.
    QVERIFY(QFile::remove(folder.dataDir() + QStringLiteral("two.xml")));
    folder.putData(QStringLiteral("three.xml"), "<Invoice/>");
    list.fill(folder.dataDir());
    QCOMPARE(captions(list), (QStringList{"one.xml", "three.xml"}));
    QVERIFY(list.selectedItems().isEmpty());
    QCOMPARE(list.selectedCaption(), QString());
    QCOMPARE(list.findCaption(QStringLiteral("three.xml")), list.topLevelItem(1));
    // findCaption matches case-sensitively and gives null when no row fits.
    QCOMPARE(list.findCaption(QStringLiteral("Three.xml")), nullptr);
}

// Filling from a folder that does not exist empties the list instead of keeping the earlier row.
void TestInvoiceFileList::fillOfMissingFolderIsEmpty()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    folder.putData(QStringLiteral("one.xml"), "<Invoice/>");
    InvoiceFileList list;
    list.fill(folder.dataDir());
    QCOMPARE(list.topLevelItemCount(), 1);

    list.fill(folder.programDir() + QStringLiteral("Missing/"));
    QCOMPARE(list.topLevelItemCount(), 0);
}

void TestInvoiceFileList::dateColumnOfRealFiles()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    setLastWritten(folder.putData(QStringLiteral("odd.xml"), "x"),
                   QDateTime(QDate(2023, 3, 14), QTime(10, 15, 7)));
    setLastWritten(folder.putData(QStringLiteral("even.xml"), "x"),
                   QDateTime(QDate(2023, 3, 14), QTime(10, 15, 6, 900)));
    setLastWritten(folder.putData(QStringLiteral("midnight.xml"), "x"),
                   QDateTime(QDate(2023, 3, 15), QTime(0, 0, 1)));
    setLastWritten(folder.putData(QStringLiteral("utc.xml"), "x"),
                   QDateTime(QDate(2023, 3, 14), QTime(23, 0, 0), Qt::UTC));

    InvoiceFileList list;
    list.fill(folder.dataDir());
    QCOMPARE(captions(list), (QStringList{"even.xml", "midnight.xml", "odd.xml", "utc.xml"}));
    // The rows stay in name order, so the dates follow that order too.
    QCOMPARE(captions(list, 1), (QStringList{"14 Mar 2023 10:15:06", "15 Mar 2023",
                                             "14 Mar 2023 10:15:06", "15 Mar 2023"}));

    // The date column follows the default locale in force at the time of the fill, so refilling
    // after the switch gives the German day.month.year form.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    list.fill(folder.dataDir());
    QCOMPARE(captions(list, 1), (QStringList{"14.03.2023 10:15:06", "15.03.2023",
                                             "14.03.2023 10:15:06", "15.03.2023"}));
}

// a.xml is newer than b.xml, so a click that sorted by date, or a second click on the name, would
// reverse the order. The list must stay in name order and show no sort indicator.
void TestInvoiceFileList::headerClickKeepsOrder()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    setLastWritten(folder.putData(QStringLiteral("a.xml"), "x"),
                   QDateTime(QDate(2024, 1, 2), QTime(12, 0, 0)));
    setLastWritten(folder.putData(QStringLiteral("b.xml"), "x"),
                   QDateTime(QDate(2020, 1, 2), QTime(12, 0, 0)));
    InvoiceFileList list;
    list.resize(329, 177);
    // The list is shown and exposed first, so the header has its geometry and the clicks land on
    // it.
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.fill(folder.dataDir());

    QHeaderView *header = list.header();
    for (int section : {1, 0, 0}) {
        const QPoint point(header->sectionViewportPosition(section) + 20, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(captions(list), (QStringList{"a.xml", "b.xml"}));
    }
    QVERIFY(!header->isSortIndicatorShown());
}

void TestInvoiceFileList::sortByName_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    // The names mix letter case, an umlaut, numbers of different length and punctuation. In the C
    // row, "_x.xml" falls between the digits and the letters because '_' (0x5F) lies above '9' and
    // below a folded 'a' (0x61).
    const QStringList names{"b.xml",     "B.xml",     "a.xml",     "A.xml",  "Zeta.xml",
                            "apfel.xml", "äpfel.xml", "Apfel.xml", "10.xml", "9.xml",
                            "_x.xml",    "a-c.xml",   "ab.xml"};
    // The C locale compares code points, after folding the case; ties: capitals first.
    QTest::newRow("C") << "C" << names
                       << QStringList{"10.xml", "9.xml",    "_x.xml",    "a-c.xml",   "A.xml",
                                      "a.xml",  "ab.xml",   "Apfel.xml", "apfel.xml", "B.xml",
                                      "b.xml",  "Zeta.xml", "äpfel.xml"};
    // A real locale: punctuation before digits before letters, an umlaut beside its
    // letter, small letters first on ties.
    const QStringList alphabetical{"_x.xml", "10.xml", "9.xml",     "a-c.xml",   "a.xml",
                                   "A.xml",  "ab.xml", "apfel.xml", "Apfel.xml", "äpfel.xml",
                                   "b.xml",  "B.xml",  "Zeta.xml"};
    QTest::newRow("German") << "de_DE" << names << alphabetical;
    QTest::newRow("English") << "en_US" << names << alphabetical;
    // Letter case counts only when the names are otherwise equal; then the small letter comes
    // first.
    QTest::newRow("case only breaks ties")
        << "de_DE" << QStringList{"B.xml", "a.xml", "C.xml", "b.xml", "A.xml", "c.xml"}
        << QStringList{"a.xml", "A.xml", "b.xml", "B.xml", "c.xml", "C.xml"};
    // Aa and AA tie on "aa", which precedes "ab", so both come before ab and aB. Within each pair,
    // the first letter that differs decides, small before capital.
    QTest::newRow("case ties behind longer names")
        << "de_DE" << QStringList{"ab.xml", "Aa.xml", "aB.xml", "AA.xml"}
        << QStringList{"Aa.xml", "AA.xml", "ab.xml", "aB.xml"};
    QTest::newRow("empty") << "de_DE" << QStringList{} << QStringList{};
}

// Only names are sorted, so the dates are left null. sortByName reorders the list in place under
// the default locale.
void TestInvoiceFileList::sortByName()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);

    QLocale::setDefault(localeNamed(locale));
    QList<FoundFile> files;
    for (const QString &name : names)
        files.append(FoundFile{name, QDateTime()});
    InvoiceFileList::sortByName(files);
    QStringList sorted;
    for (const FoundFile &file : files)
        sorted.append(file.name);
    QCOMPARE(sorted, expected);
}

// Worked cases for the rounding: 23:59:59.999 gives 23:59:58, and 00:00:01.500 drops to 00:00:00
// and so shows only the date, while 00:00:02 keeps its time. The English row applies the same rule
// in a 12-hour format: 3:04:03 PM becomes 3:04:02 PM.
void TestInvoiceFileList::dateText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("expected");

    const QDate day(2023, 3, 14);
    QTest::newRow("C odd second") << "C" << QDateTime(day, QTime(10, 15, 7))
                                  << "14 Mar 2023 10:15:06";
    QTest::newRow("C even second")
        << "C" << QDateTime(day, QTime(10, 15, 6, 999)) << "14 Mar 2023 10:15:06";
    QTest::newRow("C end of day") << "C" << QDateTime(day, QTime(23, 59, 59, 999))
                                  << "14 Mar 2023 23:59:58";
    QTest::newRow("C midnight") << "C" << QDateTime(day, QTime(0, 0)) << "14 Mar 2023";
    QTest::newRow("C one second past midnight")
        << "C" << QDateTime(day, QTime(0, 0, 1, 500)) << "14 Mar 2023";
    QTest::newRow("C two seconds past midnight")
        << "C" << QDateTime(day, QTime(0, 0, 2)) << "14 Mar 2023 00:00:02";
    QTest::newRow("German odd second")
        << "de_DE" << QDateTime(day, QTime(10, 15, 7)) << "14.03.2023 10:15:06";
    QTest::newRow("German midnight") << "de_DE" << QDateTime(day, QTime(0, 0, 1)) << "14.03.2023";
    QTest::newRow("English afternoon")
        << "en_US" << QDateTime(QDate(2024, 11, 5), QTime(15, 4, 3)) << "11/5/2024 3:04:02 PM";
}

void TestInvoiceFileList::dateText()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, time);
    QFETCH(QString, expected);

    // The locale is set before the call, since dateText formats with the default locale.
    QLocale::setDefault(localeNamed(locale));
    QCOMPARE(InvoiceFileList::dateText(time), expected);
    // The same moment given in UTC is shown in local time.
    QCOMPARE(InvoiceFileList::dateText(time.toUTC()), expected);
}

// Each row is a time format whose zone field t, of one or more letters, must go, together with the
// space or brackets around it. Text in single quotes is kept as it is, including a t inside it;
// within quotes, two quotes stand for one.
void TestInvoiceFileList::withoutTimeZone_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zone last") << "HH:mm:ss t"
                               << "HH:mm:ss";
    QTest::newRow("after the day period") << "h:mm:ss AP t"
                                          << "h:mm:ss AP";
    QTest::newRow("zone first") << "t HH:mm:ss"
                                << "HH:mm:ss";
    QTest::newRow("in brackets") << "H:mm:ss (t)"
                                 << "H:mm:ss";
    QTest::newRow("long zone") << "HH:mm:ss tttt"
                               << "HH:mm:ss";
    QTest::newRow("between fields") << "HH:mm t ss"
                                    << "HH:mm ss";
    QTest::newRow("non-Latin text") << "AP h시 m분 s초 t"
                                    << "AP h시 m분 s초";
    QTest::newRow("quoted t stays") << "HH:mm:ss 'at' t"
                                    << "HH:mm:ss 'at'";
    QTest::newRow("quote inside quotes") << "HH 'o''t' t"
                                         << "HH 'o''t'";
    QTest::newRow("no zone") << "HH:mm:ss"
                             << "HH:mm:ss";
}

void TestInvoiceFileList::withoutTimeZone()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(InvoiceFileList::withoutTimeZone(format), expected);
}

QTEST_MAIN(TestInvoiceFileList)
#include "tst_invoicefilelist.moc"
