/*
 * Checks checkSaveName, which judges a file name typed for a save and returns a verdict, the name
 * to use and a warning. An empty entry gives the Empty verdict. An accepted name gets .xml
 * appended unless it already ends in that extension, which keeps the case it was typed in. A
 * refused name comes back unchanged with one warning, and the rows fix which warning wins when
 * several rules apply.
 */
#include "document/SaveName.h"

#include <QTest>

using namespace tv;

// Registers the verdict enum with Qt's meta-type system, which addColumn and QFETCH need for a
// column of that type.
Q_DECLARE_METATYPE(SaveName::Verdict)

namespace {

// Warnings are compared as whole strings, so these texts must match the returned warnings exactly.
const QString separatorWarning = QStringLiteral("The file name must not contain \"/\" or \"\\\".");
const QString dotWarning = QStringLiteral("The file name must not begin with a dot.");
const QString controlWarning = QStringLiteral("The file name must not contain control characters.");
const QString extensionWarning = QStringLiteral("The file extension must * be .xml!");

} // namespace

class TestSaveName : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
};

void TestSaveName::rule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<SaveName::Verdict>("verdict");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("warning");

    const auto accepted = SaveName::Verdict::Accepted;
    const auto refused = SaveName::Verdict::Refused;

    QTest::newRow("empty: nothing happens") << "" << SaveName::Verdict::Empty << ""
                                            << "";
    QTest::newRow("no extension: .xml appended") << "invoice" << accepted << "invoice.xml"
                                                 << "";
    QTest::newRow("extension kept as typed") << "invoice.XML" << accepted << "invoice.XML"
                                             << "";
    QTest::newRow("template name") << "Default" << accepted << "Default.xml"
                                   << "";
    // "a.b:c" is accepted with .xml added, while "my.invoice" is refused, so text after a point
    // that holds a colon is not taken as an extension.
    QTest::newRow("point inside, no extension after the colon")
        << "a.b:c" << accepted << "a.b:c.xml"
        << "";
    QTest::newRow("two points before the extension") << "a..xml" << accepted << "a..xml"
                                                     << "";
    QTest::newRow("blank first") << " .xml" << accepted << " .xml"
                                 << "";
    QTest::newRow("other extension")
        << "invoice.txt" << refused << "invoice.txt" << extensionWarning;
    QTest::newRow("closing point") << "invoice." << refused << "invoice." << extensionWarning;
    QTest::newRow("inner extension") << "my.invoice" << refused << "my.invoice" << extensionWarning;
    // A leading dot outranks the extension rule: ".hidden" gets the dot warning, not the extension
    // one.
    QTest::newRow("extension alone") << ".xml" << refused << ".xml" << dotWarning;
    QTest::newRow("dot file") << ".hidden" << refused << ".hidden" << dotWarning;
    QTest::newRow("dot file with extension") << ".a.xml" << refused << ".a.xml" << dotWarning;
    QTest::newRow("lone point") << "." << refused << "." << dotWarning;
    QTest::newRow("slash") << "2024/03" << refused << "2024/03" << separatorWarning;
    QTest::newRow("backslash") << "..\\a.xml" << refused << "..\\a.xml" << separatorWarning;
    // Line break, tab, NUL, U+001F and U+007F count as control characters, while U+0080 and the
    // no-break space below do not.
    QTest::newRow("line break") << "March\nApril" << refused << "March\nApril" << controlWarning;
    QTest::newRow("tab") << "a\tb" << refused << "a\tb" << controlWarning;
    QTest::newRow("NUL") << QStringLiteral("b.xml") + QChar(0) + QStringLiteral(".xml") << refused
                         << QStringLiteral("b.xml") + QChar(0) + QStringLiteral(".xml")
                         << controlWarning;
    QTest::newRow("unit separator U+001F") << "a\x1f" << refused << "a\x1f" << controlWarning;
    QTest::newRow("delete U+007F") << "a\x7f" << refused << "a\x7f" << controlWarning;
    QTest::newRow("U+0080 is no control character here")
        << QStringLiteral("a\u0080") << accepted << QStringLiteral("a\u0080.xml") << "";
    QTest::newRow("no-break space is a letter of the name")
        << QStringLiteral("a\u00A0b") << accepted << QStringLiteral("a\u00A0b.xml") << "";
    // When a name breaks both the separator rule and the leading-dot rule, the separator warning
    // is reported.
    QTest::newRow("slash before a leading dot is the separator's")
        << "./a" << refused << "./a" << separatorWarning;
}

void TestSaveName::rule()
{
    QFETCH(QString, typed);
    QFETCH(SaveName::Verdict, verdict);
    QFETCH(QString, name);
    QFETCH(QString, warning);

    const SaveName checked = checkSaveName(typed);
    QCOMPARE(checked.verdict, verdict);
    // For the Empty verdict the name is compared with QString(), whatever the row holds.
    QCOMPARE(checked.name, verdict == SaveName::Verdict::Empty ? QString() : name);
    QCOMPARE(checked.warning, warning);
}

QTEST_GUILESS_MAIN(TestSaveName)
#include "tst_savename.moc"
