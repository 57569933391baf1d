#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace tv {

// The official e-invoice rules kit, which lies outside the repository: the CII schema, the
// EN 16931 rules and the XRechnung rules. Checks files as the kit's own `validate` does, but a
// whole table at once: one xmllint for the schema and one rule-engine start per rule set,
// where `validate` starts the engine for every file.
class EInvoiceRules
{
public:
    struct File
    {
        QString path;
        bool xrechnung = false; // the XRechnung rules as well
    };

    // What `validate` prints for the file, without its closing "valid": "SCHEMA: ..." lines,
    // then "FLAG RULE-ID: text" per failed rule. Valid as `validate` exits 0: the schema
    // holds and no rule of flag FATAL or ERROR failed; warnings do not count.
    struct Verdict
    {
        bool valid = false;
        QStringList lines;
    };

    // The folder the build names (the CMake cache variable TALLYVANE_EINVOICE_KIT).
    EInvoiceRules();
    explicit EInvoiceRules(QString kit);

    bool isPresent() const;
    QString kit() const { return m_kit; }
    // Why a test that needs the kit did not run.
    QString missingText() const;

    // Each file's verdict by its path. Empty, with the reason in error, when a tool of the
    // check itself is missing or fails as a whole.
    QHash<QString, Verdict> check(const QList<File> &files, QString *error) const;

    // CTest counts a test that exits with this code as skipped.
    static constexpr int SkipCode = 77;

    // QTest::qExec for a test that needs the kit: when the kit is missing and nothing failed,
    // says so and returns SkipCode; failures fail as always.
    static int exec(QObject *test, int argc, char **argv);

private:
    QString m_kit;
};

} // namespace tv
