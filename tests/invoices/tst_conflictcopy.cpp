/*
 * Checks that conflictCopyOf recognises the names that Nextcloud, Dropbox and Syncthing give
 * conflicting copies, and returns the name of the file they copy. The table first lists names that
 * must match, each with its expected original. It then lists near-misses that must return no
 * value.
 */
#include "invoices/ConflictCopy.h"

#include <QTest>

using namespace tv;

class TestConflictCopy : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
};

void TestConflictCopy::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("original"); // empty: no conflict copy

    // The parenthesised note and the blank before it are removed; the extension stays.
    QTest::newRow("Nextcloud, a day") << "2026-014 (conflicted copy 2026-12-15).xml"
                                      << "2026-014.xml";
    QTest::newRow("Nextcloud, day and time") << "2026-014 (conflicted copy 2026-12-15 101500).xml"
                                             << "2026-014.xml";
    QTest::newRow("Dropbox, someone's") << "Meyer 2026-014 (Jane's conflicted copy 2026-12-15).xml"
                                        << "Meyer 2026-014.xml";
    // A typographic apostrophe in the owner's name is accepted like the ASCII one.
    QTest::newRow("Dropbox, typographic apostrophe")
        << "2026-014 (Jane\u2019s conflicted copy 2026-12-15).xml"
        << "2026-014.xml";
    // A numbered "(1)" nested inside the note is still recognised.
    QTest::newRow("Dropbox, a second one") << "2026-014 (Jane's conflicted copy 2026-12-15 (1)).xml"
                                           << "2026-014.xml";
    // Syncthing's suffix sits between the name and the extension; only that suffix goes, and
    // earlier dots stay.
    QTest::newRow("Syncthing") << "2026-014.sync-conflict-20261215-101500-ABCDEFG.xml"
                               << "2026-014.xml";
    QTest::newRow("Syncthing, dots in the name")
        << "R.2026.014.sync-conflict-20261215-101500-ABCDEFG.xml"
        << "R.2026.014.xml";
    // The extension keeps its case in the returned name.
    QTest::newRow("upper-case extension") << "a (conflicted copy 2026-12-15).XML"
                                          << "a.XML";

    QTest::newRow("an ordinary name") << "2026-014.xml"
                                      << "";
    QTest::newRow("a copy the user named") << "2026-014 (copy).xml"
                                           << "";
    // Without the parentheses around it, the phrase alone is no conflict note.
    QTest::newRow("words alike in the name") << "conflicted copy 2026-12-15.xml"
                                             << "";
    QTest::newRow("no date") << "2026-014 (conflicted copy).xml"
                             << "";
    // A three-letter device ID is too short for the pattern; the positive row uses seven.
    QTest::newRow("Syncthing's pattern, short device") << "a.sync-conflict-20261215-101500-ABC.xml"
                                                       << "";
    QTest::newRow("Syncthing's pattern, no extension") << "a.sync-conflict-20261215-101500-ABCDEFG"
                                                       << "";
}

void TestConflictCopy::names()
{
    QFETCH(QString, name);
    QFETCH(QString, original);
    const std::optional<QString> found = conflictCopyOf(name);
    // The second comparison tells a missing value apart from a returned empty string, which
    // value_or alone would hide.
    QCOMPARE(found.value_or(QString()), original);
    QCOMPARE(found.has_value(), !original.isEmpty());
}

QTEST_MAIN(TestConflictCopy)
#include "tst_conflictcopy.moc"
