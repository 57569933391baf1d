/*
 * Checks a table of e-invoice files against a rules kit folder, using outside tools in two phases.
 * First, one xmllint run validates every path against the kit's CII schema, and its output lines
 * are shared out among the files by the path they start with. Then, for each of the two rule sets,
 * the files it applies to are copied under index names into a temporary in/ folder. One Saxon run
 * transforms them all, and each file's SVRL report becomes flagged lines in the same per-path
 * Verdict. exec() wraps QTest so that a missing kit makes the whole test count as skipped.
 */
#include "support/einvoice/EInvoiceRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cstdio>

namespace tv {

namespace {

const QString svrlNamespace = QStringLiteral("http://purl.oclc.org/dsdl/svrl");
const QString saxonJar = QStringLiteral("/usr/share/java/Saxon-HE.jar");
const QString schemaPath =
    QStringLiteral("/schema/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd");
const QString en16931Rules = QStringLiteral("/en16931-cii.xslt");
const QString xrechnungRules = QStringLiteral("/xrechnung-cii.xsl");

// Bounds a tool that hangs; a run over a table takes seconds.
constexpr int toolMs = 10 * 60 * 1000;

QStringList linesOf(const QByteArray &output)
{
    // Splits at each newline and drops the empty piece after a closing newline. So "a\nb\n" gives
    // two lines, and empty output gives none.
    QStringList lines = QString::fromUtf8(output).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool run(QProcess &process, const QString &program, const QStringList &arguments, QString *error)
{
    // Only a start, an end within toolMs and a normal exit are required. The exit code is not
    // looked at, so a tool that reports its findings through the exit code still counts as having
    // run.
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(toolMs) ||
        process.exitStatus() != QProcess::NormalExit) {
        *error = program + QStringLiteral(" did not run to its end: ") + process.errorString();
        return false;
    }
    return true;
}

// The file among paths that an xmllint line is about: xmllint starts its lines with the
// path as it was given, followed by ':' or ' '. The longest match, in case one path is
// another's beginning.
qsizetype ownerOf(const QString &line, const QStringList &paths)
{
    // owner stays -1 when no path matches. For paths "/t/a" and "/t/a b.xml", the line "/t/a b.xml
    // validates" matches both, since each is followed by ' ', and the longer second path wins.
    qsizetype owner = -1;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        // The character after the path must be ':' or ' ', so "/t/a.xml" does not take the lines
        // of "/t/a.xml.bak".
        if (line.size() > path.size() && line.startsWith(path) &&
            (line.at(path.size()) == u':' || line.at(path.size()) == u' ') &&
            (owner < 0 || path.size() > paths.at(owner).size()))
            owner = i;
    }
    return owner;
}

// The text directly inside the current element, up to its first child element: what
// ElementTree's findtext gives `validate`.
QString leadingText(QXmlStreamReader &reader)
{
    QString text;
    // Called with the reader on a start element, which depth counts as 1. The loop stops just
    // after the matching end element and leaves the reader there.
    int depth = 1;
    bool leading = true;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            // Text after the first child element, even after that child closes, is no longer
            // collected.
            leading = false;
        } else if (reader.isEndElement()) {
            --depth;
        } else if (reader.isCharacters() && leading) {
            text += reader.text();
        }
    }
    return text;
}

// "FLAG RULE-ID: text" per failed assert of an SVRL report; false when it cannot be read.
bool failedAsserts(const QString &svrlPath, QStringList *lines)
{
    QFile file(svrlPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.namespaceUri() != svrlNamespace ||
            reader.name() != QLatin1String("failed-assert"))
            continue;
        // A missing flag becomes FATAL, so failing() treats an assert without a flag as failing.
        QString flag = reader.attributes().value(QLatin1String("flag")).toString().toUpper();
        if (flag.isEmpty())
            flag = QStringLiteral("FATAL");
        QString id = reader.attributes().value(QLatin1String("id")).toString();
        if (id.isEmpty())
            id = QStringLiteral("?");
        QString text;
        bool found = false;
        int depth = 1;
        while (depth > 0 && !reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement()) {
                // Only the first svrl:text directly inside the failed-assert is read. leadingText
                // consumes that element through its end tag, so depth is not raised for it.
                if (depth == 1 && !found && reader.namespaceUri() == svrlNamespace &&
                    reader.name() == QLatin1String("text")) {
                    found = true;
                    text = leadingText(reader);
                } else {
                    // Every other child element, a second text included, is skipped by depth
                    // counting alone.
                    ++depth;
                }
            } else if (reader.isEndElement()) {
                --depth;
            }
        }
        // simplified() joins the text's lines and collapses runs of spaces, so each assert stays
        // on one line.
        lines->append(flag + u' ' + id + QStringLiteral(": ") + text.simplified());
    }
    // A read error ends the loop. Lines found before it stay in lines, but check() drops them when
    // false comes back.
    return !reader.hasError();
}

bool failing(const QString &line)
{
    // WARNING and every other flag leave the file valid.
    return line.startsWith(QLatin1String("FATAL ")) || line.startsWith(QLatin1String("ERROR "));
}

} // namespace

EInvoiceRules::EInvoiceRules() : EInvoiceRules(QStringLiteral(TALLYVANE_EINVOICE_KIT)) {}

EInvoiceRules::EInvoiceRules(QString kit) : m_kit(std::move(kit)) {}

bool EInvoiceRules::isPresent() const
{
    // Only the EN 16931 rules file is looked for; the schema and the XRechnung rules are taken to
    // come with it.
    return QFileInfo(m_kit + en16931Rules).isFile();
}

QString EInvoiceRules::missingText() const
{
    return QStringLiteral("skipped: the EN 16931 rules kit is not at %1 (the CMake cache variable "
                          "TALLYVANE_EINVOICE_KIT names another folder)")
        .arg(m_kit);
}

QHash<QString, EInvoiceRules::Verdict> EInvoiceRules::check(const QList<File> &files,
                                                            QString *error) const
{
    QHash<QString, Verdict> verdicts;
    // error is written only on the early returns; a finished check leaves it as it was.
    if (!isPresent()) {
        *error = missingText();
        return {};
    }
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    if (xmllint.isEmpty() || java.isEmpty() || !QFileInfo(saxonJar).isFile()) {
        *error = QStringLiteral("xmllint, java or %1 is missing (install libxml2-utils, "
                                "default-jre-headless and libsaxonhe-java)")
                     .arg(saxonJar);
        return {};
    }
    QStringList paths;
    for (const File &file : files)
        paths << file.path;

    // The schema: every line xmllint says about a file is that file's; a file holds only
    // when all it says is that the file validates.
    QProcess schema;
    // Merged, so the messages xmllint writes on either channel are parsed together, in order.
    schema.setProcessChannelMode(QProcess::MergedChannels);
    if (!run(
            schema, xmllint,
            QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"), m_kit + schemaPath} +
                paths,
            error))
        return {};
    QStringList general;
    QList<QStringList> said(paths.size());
    // Index of the file that the latest owned line belonged to; it stays -1 until a line starts
    // with a known path.
    qsizetype last = -1;
    for (const QString &line : linesOf(schema.readAll())) {
        const qsizetype owner = ownerOf(line, paths);
        // Lines without a path go on the line before, as a parser error's context does.
        if (owner >= 0)
            last = owner;
        (last >= 0 ? said[last] : general) << line;
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Lines that came before any path join every file's list, so one such line makes every
        // file invalid.
        const QStringList lines = general + said.at(i);
        Verdict &verdict = verdicts[paths.at(i)];
        // Valid only when the single line is "<path> validates". For example, {"/t/a.xml:3:
        // element X: ... error", "/t/a.xml fails to validate"} is invalid, and both lines are kept
        // with a SCHEMA: prefix.
        verdict.valid = lines == QStringList{paths.at(i) + QStringLiteral(" validates")};
        if (verdict.valid)
            continue;
        for (const QString &line : lines) {
            // A "validates" line is no error, so it is left out when other lines made the file
            // invalid.
            if (!line.endsWith(QLatin1String(" validates")))
                verdict.lines << QStringLiteral("SCHEMA: ") + line;
        }
        if (lines.isEmpty())
            verdict.lines << QStringLiteral("SCHEMA: xmllint said nothing about ") + paths.at(i);
    }

    // The rules: each rule set once over a folder of copies, one report per file.
    for (const QString &rules : {en16931Rules, xrechnungRules}) {
        // Indices into files, which line up with paths.
        QList<qsizetype> checked;
        for (qsizetype i = 0; i < files.size(); ++i) {
            // EN 16931 applies to every file; XRechnung applies only to the files marked for it.
            if (rules == en16931Rules || files.at(i).xrechnung)
                checked << i;
        }
        if (checked.isEmpty())
            continue;
        // A new folder for each rule set, removed with its copies and reports when the loop moves
        // on.
        QTemporaryDir work;
        if (!work.isValid() || !QDir(work.path()).mkpath(QStringLiteral("in")) ||
            !QDir(work.path()).mkpath(QStringLiteral("out"))) {
            *error = QStringLiteral("no folder for the rule engine's files");
            return {};
        }
        // Index names keep apart copies of files that share a name, and they map each report in
        // out/ back to its file.
        auto name = [](qsizetype i) { return QString::number(i) + QStringLiteral(".xml"); };
        for (qsizetype i : checked) {
            if (!QFile::copy(paths.at(i), work.filePath(QStringLiteral("in/") + name(i)))) {
                *error = QStringLiteral("cannot copy ") + paths.at(i);
                return {};
            }
        }
        QProcess saxon;
        // One engine start covers the whole in/ folder; the report for in/N.xml is then read from
        // out/N.xml.
        if (!run(saxon, java,
                 {QStringLiteral("-jar"), saxonJar, "-s:" + work.filePath(QStringLiteral("in")),
                  "-xsl:" + m_kit + rules, "-o:" + work.filePath(QStringLiteral("out"))},
                 error))
            return {};
        // At most the first 20 lines of the engine's error output, repeated for every file that
        // has no report.
        const QStringList complaint = linesOf(saxon.readAllStandardError()).mid(0, 20);
        for (qsizetype i : checked) {
            // Extends the entry made in the schema phase. The rule phase can only turn valid to
            // false, never back to true.
            Verdict &verdict = verdicts[paths.at(i)];
            QStringList lines;
            if (!failedAsserts(work.filePath(QStringLiteral("out/") + name(i)), &lines)) {
                // No report: the engine failed on this file, as `validate` says it.
                verdict.valid = false;
                verdict.lines << QStringLiteral("RULES: the rule engine failed on ") +
                                     QFileInfo(rules).fileName() + u':';
                for (const QString &line : complaint)
                    verdict.lines << QStringLiteral("  ") + line;
                continue;
            }
            // Rule lines follow the SCHEMA lines, with the EN 16931 ones before the XRechnung
            // ones.
            verdict.lines << lines;
            for (const QString &line : lines) {
                if (failing(line))
                    verdict.valid = false;
            }
        }
    }
    return verdicts;
}

int EInvoiceRules::exec(QObject *test, int argc, char **argv)
{
    const int failures = QTest::qExec(test, argc, argv);
    if (failures != 0)
        return failures == SkipCode ? SkipCode + 1 : failures;
    const EInvoiceRules rules;
    // With the kit present, a passing run counts as a pass.
    if (rules.isPresent())
        return 0;
    // The reason goes to standard output before the skip code is returned.
    std::printf("%s\n", qPrintable(rules.missingText()));
    return SkipCode;
}

} // namespace tv
