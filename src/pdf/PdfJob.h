#pragma once

#include "pdf/PdfEngine.h"
#include "platform/ProcessJob.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tv {

// The conformance levels of Factur-X 1.0 (ZUGFeRD 2), as the PDF's metadata names them.
enum class FacturXLevel
{
    Minimum,
    BasicWl,
    Basic,
    En16931,
    Extended,
};

// "EN 16931": the level as the engine's request and the PDF's metadata spell it.
QString facturXLevelName(FacturXLevel level);

// The e-invoice a hybrid PDF carries: its CII XML, passed on byte for byte, and the level the
// XML is written to. At most pdfprotocol::maxXmlBytes.
struct EInvoiceXml
{
    QByteArray xml;
    FacturXLevel level = FacturXLevel::En16931;
};

// A rendered page and the private folder its PDF goes to. The page may use files inside
// allowedDirs and data: URLs; everything else is left out.
struct PdfRequest
{
    QString htmlPath;
    QString outputDir;
    QStringList allowedDirs;
    // When set, the PDF is a ZUGFeRD/Factur-X invoice: the same page as PDF/A-3b, with the XML
    // embedded as factur-x.xml. Without it, the plain PDF of Export PDF.
    std::optional<EInvoiceXml> eInvoice = std::nullopt;
};

// Makes one PDF in the PDF engine's process without blocking the caller: start(), then
// finished() once, with the new PDF in the private folder as its value (the caller moves or
// removes it). The engine only writes into that folder, so a failure touches no file of the
// user's; a failed job leaves nothing there. A missing pikepdf ends an e-invoice's job as
// NotInstalled, an XML over the bound as Failed.
class PdfJob : public ProcessJob
{
    Q_OBJECT

public:
    // With an engine, its waiting process does the work when it can.
    PdfJob(PdfRequest request, const Installation &installation, PdfEngine *engine = nullptr,
           QObject *parent = nullptr);
    ~PdfJob() override;

    void setLimits(const PdfLimits &limits) { m_limits = limits; }
    const PdfLimits &limits() const { return m_limits; }

    void start() override;

private:
    QString cancelledText() const override;
    QString timedOutText() const override;
    QString crashedText() const override;
    JobResult notStarted() const override;
    JobResult readResult(int exitCode) override;
    void finishing(const JobResult &result) override;
    void keepErrorOutput();
    // The XML handed to the engine, and unless keepPdf the PDF and its part file.
    void removeFiles(bool keepPdf);

    PdfRequest m_request;
    const Installation &m_installation;
    PdfEngine *m_engine = nullptr;
    PdfLimits m_limits;
    QString m_outputPath;
    QString m_xmlPath; // the e-invoice's XML as handed to the engine
    // The engine's standard error, bounded: a page of many refused images makes megabytes.
    QByteArray m_errorHead;
    QByteArray m_errorTail;
};

} // namespace tv
