/*
 * Checks end to end that a rendered invoice page carries a payment QR code whose decoded text is
 * the expected transfer. Each row builds invoice fields with invoice() and saves them in a
 * temporary program folder beside the bundled Standard.xsl sheet. It then renders the page with
 * RenderJob and waitForJob and searches the HTML for a base64 SVG data URI. decoded paints that
 * SVG at 8 pixels per module and reads it back with zbarimg. An empty expected payload means no
 * code may appear on the page.
 */
#include "base/Texts.h"
#include "document/FieldTable.h"
#include "document/InvoiceFields.h"
#include "document/InvoiceXml.h"
#include "platform/WaitForJob.h"
#include "render/RenderJob.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same total fills both the line amount and the invoice total; kind and number together become
// the remittance text, as in "Rechnung 2026-014" in the expected payload.
InvoiceFields invoice(const QString &total, const QString &currency, const QString &iban)
{
    InvoiceFields fields = resetInvoiceFields(Texts::noSignature(), QStringLiteral("Standard.xsl"));
    fields.setLines(Field::Me_Name,
                    {QStringLiteral("Brenner Innenausbau"), QStringLiteral("Jonas Brenner")});
    fields.setText(Field::Me_IBAN, iban);
    fields.setText(Field::Me_BIC, QStringLiteral("GENODEF1ABC"));
    fields.setText(Field::I_Kind, QStringLiteral("Rechnung"));
    fields.setText(Field::I_InvoiceNumber, QStringLiteral("2026-014"));
    fields.setText(Field::I_Currency, currency);
    fields.setText(Field::I_Zeile1_N, QStringLiteral("Theke"));
    fields.setText(Field::I_Zeile1_W, total);
    fields.setText(Field::I_Total, total);
    return fields;
}

// The symbol drawn at 8 pixels per module, as on paper, and read back by zbar.
QByteArray decoded(const QByteArray &svg, QString *problem)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty()) {
        *problem =
            QStringLiteral("zbarimg not found; install zbar-tools (scripts/install-deps.sh)");
        return QByteArray();
    }
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        *problem = QStringLiteral("the symbol is no SVG");
        return QByteArray();
    }
    const QSizeF modules = renderer.viewBoxF().size();
    // The viewBox size times 8 gives one module per 8 pixels, e.g. a 45-unit viewBox makes a
    // 360-pixel image.
    QImage image((modules * 8).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(image.rect()));
    }
    // The PNG lives in a temporary folder removed when the function returns, which is after zbar
    // has finished with it.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("symbol.png"));
    if (!image.save(png, "PNG")) {
        *problem = QStringLiteral("cannot write the picture");
        return QByteArray();
    }
    QProcess zbar;
    zbar.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"),
                         QStringLiteral("--nodbus"), png});
    // A timeout, a failed start or a nonzero exit all report zbar's stderr, possibly empty,
    // through problem.
    if (!zbar.waitForFinished(60000) || zbar.exitCode() != 0) {
        *problem = QString::fromUtf8(zbar.readAllStandardError());
        return QByteArray();
    }
    return zbar.readAllStandardOutput();
}

} // namespace

class TestPaymentCode : public QObject
{
    Q_OBJECT

private slots:
    void onThePrintedInvoice_data();
    void onThePrintedInvoice();
};

void TestPaymentCode::onThePrintedInvoice_data()
{
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QByteArray>("payload"); // empty: no code on the page
    QTest::addColumn<QString>("type");       // the e-invoice type, empty for none

    // The expected payload holds the IBAN without spaces and the amount with a point after "EUR",
    // whatever separator or currency sign the invoice used.
    const QString iban = QStringLiteral("DE65 9991 2345 0012 3456 78");
    const QByteArray brenner = "BCD\n002\n1\nSCT\nGENODEF1ABC\nBrenner Innenausbau\n"
                               "DE65999123450012345678\nEUR1254.50\n\n\nRechnung 2026-014";
    // The point, comma and euro-sign rows share one payload, so separator and currency spelling
    // must both normalize to it.
    QTest::newRow("point locale") << QChar(u'.') << "1254.50"
                                  << "EUR" << iban << brenner << QString();
    QTest::newRow("comma locale") << QChar(u',') << "1254,50"
                                  << "EUR" << iban << brenner << QString();
    QTest::newRow("euro sign") << QChar(u',') << "1254,50"
                               << "\u20AC" << iban << brenner << QString();
    // Another currency, failed IBAN check digits or a missing total each give a page with no code.
    QTest::newRow("another currency") << QChar(u'.') << "1254.50"
                                      << "CHF" << iban << QByteArray() << QString();
    QTest::newRow("check digits fail")
        << QChar(u'.') << "1254.50"
        << "EUR"
        << "DE66 9991 2345 0012 3456 78" << QByteArray() << QString();
    QTest::newRow("no total") << QChar(u'.') << ""
                              << "EUR" << iban << QByteArray() << QString();
    // The customer would pay what the issuer owes them.
    QTest::newRow("credit note") << QChar(u'.') << "1254.50"
                                 << "EUR" << iban << QByteArray() << QStringLiteral("381");
    // A corrected invoice still asks for payment, so it keeps the code.
    QTest::newRow("corrected invoice") << QChar(u'.') << "1254.50"
                                       << "EUR" << iban << brenner << QStringLiteral("384");
}

// Show Invoice of a saved file through the bundled sheet: the page carries the code, and the
// code reads as the payment the invoice asks for.
void TestPaymentCode::onThePrintedInvoice()
{
    QFETCH(QChar, separator);
    QFETCH(QString, total);
    QFETCH(QString, currency);
    QFETCH(QString, iban);
    QFETCH(QByteArray, payload);
    QFETCH(QString, type);

    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    folder.putStyle(QStringLiteral("Standard.xsl"),
                    readAll(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/styles/Standard.xsl")));
    InvoiceFields fields = invoice(total, currency, iban);
    EInvoiceData eInvoice;
    eInvoice.setText(EInvoiceField::Type, type);
    fields.setEInvoice(eInvoice);
    const QString path = folder.putData(QStringLiteral("brenner.xml"), writeInvoice(fields, false));
    QTemporaryDir output;
    PageRequest request;
    request.invoicePath = path;
    request.styleDir = folder.styleDir();
    request.pagePath = pagePathIn(output.path(), path);
    // The separator shapes how the total is read for the payload, as the point and comma rows show
    // with one expected result.
    request.decimalSeparator = separator;
    const Installation installation = folder.installation();
    RenderJob job(request, installation);
    const JobResult page = waitForJob(job);
    QVERIFY2(page.ok(), qPrintable(page.error));

    const QString html = QString::fromUtf8(readAll(page.value));
    const QRegularExpression image(QStringLiteral("src=\"data:image/svg\\+xml;base64,([^\"]+)\""));
    const QRegularExpressionMatch found = image.match(html);
    // A code must appear exactly when a payload is expected; rows without one end here.
    QCOMPARE(found.hasMatch(), !payload.isEmpty());
    if (payload.isEmpty())
        return;
    QString problem;
    // The captured group is the base64 of the SVG; its decoded bytes are what zbar reads.
    const QByteArray read = decoded(QByteArray::fromBase64(found.captured(1).toLatin1()), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(read, payload);
}

QTEST_MAIN(TestPaymentCode)
#include "tst_paymentcode.moc"
