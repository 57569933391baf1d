#pragma once

#include "pdf/PdfEngine.h"
#include "platform/ProcessJob.h"

#include <QString>
#include <QStringList>

namespace tv {

// A rendered page and the private folder its PDF goes to. The page may use files inside
// allowedDirs and data: URLs; everything else is left out.
struct PdfRequest
{
    QString htmlPath;
    QString outputDir;
    QStringList allowedDirs;
};

// Makes one PDF in the PDF engine's process without blocking the caller: start(), then
// finished() once, with the new PDF in the private folder as its value (the caller moves or
// removes it). The engine only writes into that folder, so a failure touches no file of the
// user's.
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

    PdfRequest m_request;
    const Installation &m_installation;
    PdfEngine *m_engine = nullptr;
    PdfLimits m_limits;
    QString m_outputPath;
    // The engine's standard error, bounded: a page of many refused images makes megabytes.
    QByteArray m_errorHead;
    QByteArray m_errorTail;
};

} // namespace tv
