/*
 * Serialises a transformed page through a libxml2 output buffer into a temporary file beside its
 * destination, counting bytes against a limit as they are written. writePage creates that file
 * with mkstemp and registers its name with setPartialPage for as long as it exists. It saves the
 * result, reads the whole file back and hands it to the caller's check. An overrun, a write error
 * or a refusal unlinks the file, and only an accepted page is renamed over htmlPath.
 * writesMarkupAsAscii tests an encoding by sending a sample of markup characters through its
 * encoder and comparing the bytes.
 */
#include "render/worker/PageFile.h"

#include "render/worker/LibXml.h"
#include "render/worker/WorkerExit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libxml/xmlIO.h>
#include <libxslt/xsltutils.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tv {
namespace {

using namespace libxml;

PageOutcome refused(const QString &reason)
{
    return PageOutcome{PageOutcome::Status::Refused, reason};
}

// Where the page goes while it is written: counted, and stopped at the limit.
struct PageSink
{
    int fd = -1;
    long long written = 0;
    long long limit = 0;
    bool tooLarge = false;
    int error = 0;
};

int writeToSink(void *context, const char *buffer, int length)
{
    auto *sink = static_cast<PageSink *>(context);
    // This test runs before any of the chunk is written and cannot overflow. With limit 100 and 90
    // bytes written, a chunk of 11 gives 90 > 89 and is refused, so the file never holds more than
    // limit bytes.
    if (length < 0 || sink->written > sink->limit - length) {
        sink->tooLarge = true;
        return -1;
    }
    int done = 0;
    while (done < length) {
        const ssize_t n = ::write(sink->fd, buffer + done, std::size_t(length - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 made no progress; it is reported as ENOSPC so the loop ends.
            sink->error = n < 0 ? errno : ENOSPC;
            return -1;
        }
        done += int(n);
    }
    sink->written += length;
    return length;
}

// writePage closes the descriptor itself after the buffer is closed, so it can check the result of
// close there.
int closeSink(void *)
{
    return 0;
}

} // namespace

bool writesMarkupAsAscii(const xmlChar *encoding)
{
    // No encoding means UTF-8, whose markup characters are the ASCII bytes.
    if (encoding == nullptr)
        return true;
    xmlCharEncodingHandlerPtr encoder =
        xmlFindCharEncodingHandler(reinterpret_cast<const char *>(encoding));
    if (encoder == nullptr)
        return false;
    QByteArray written;
    const auto append = [](void *context, const char *buffer, int length) {
        static_cast<QByteArray *>(context)->append(buffer, length);
        return length;
    };
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(append, closeSink, &written, encoder);
    if (buffer == nullptr)
        return false;
    // The sample holds the characters that open or close markup. An encoding that writes any of
    // them differently, as UTF-16 does with two bytes per character, fails the comparison.
    const char markup[] = "<!-- --> <a b=\"c\" d='e'>&amp;</a> <?x?> ]]> />";
    xmlOutputBufferWriteString(buffer, markup);
    return xmlOutputBufferClose(buffer) >= 0 && written == QByteArray(markup);
}

PageOutcome writePage(xmlDocPtr page, xsltStylesheetPtr style, const xmlChar *encoding,
                      bool htmlMethod, const QString &htmlPath, long long pageLimit,
                      const std::function<QString(const QByteArray &written)> &check)
{
    const QString outputDir = QFileInfo(htmlPath).absolutePath();
    QDir().mkpath(outputDir);
    const auto cannotWrite = [&](int error) {
        return refused(QStringLiteral("The rendered invoice cannot be written to \"%1\": %2.")
                           .arg(htmlPath, QString::fromLocal8Bit(std::strerror(error))));
    };

    // A short name of its own: the page's name may already be as long as a name can be.
    QByteArray partial = QFile::encodeName(outputDir) + "/.page-XXXXXX";
    PageSink sink;
    sink.limit = pageLimit;
    // mkstemp replaces the XXXXXX in partial's own buffer, so partial holds the real file name
    // afterwards.
    sink.fd = ::mkstemp(partial.data());
    if (sink.fd < 0)
        return cannotWrite(errno);
    setPartialPage(partial.constData());

    xmlCharEncodingHandlerPtr encoder = nullptr;
    if (encoding != nullptr) {
        encoder = xmlFindCharEncodingHandler(reinterpret_cast<const char *>(encoding));
        // An encoder named UTF-8 is dropped, so the buffer writes the tree's UTF-8 bytes
        // unchanged.
        if (encoder != nullptr && xmlStrEqual(xml(encoder->name), xml("UTF-8")))
            encoder = nullptr;
    }
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(writeToSink, closeSink, &sink, encoder);
    int result = -1;
    if (buffer != nullptr) {
        // The style sheet's own document type is gone from the page: a browser would end it
        // at any ">" in it, with what follows read ahead of the policy.
        if (htmlMethod)
            xmlOutputBufferWriteString(buffer, "<!DOCTYPE html>\n");
        xsltSaveResultTo(buffer, page, style);
        // Closing flushes what the buffer still holds, so the size limit and write errors are only
        // final after this.
        result = xmlOutputBufferClose(buffer);
    }
    const int closed = ::close(sink.fd);
    const auto discard = [&] {
        ::unlink(partial.constData());
        setPartialPage(nullptr);
    };
    // An overrun comes first because writeToSink returned -1 for it, and that -1 also makes result
    // negative.
    if (sink.tooLarge) {
        discard();
        return PageOutcome{PageOutcome::Status::PageTooLarge, QString()};
    }
    if (result < 0 || sink.error != 0 || closed != 0) {
        const int error = sink.error != 0 ? sink.error : closed != 0 ? errno : EIO;
        discard();
        return cannotWrite(error);
    }
    QFile written(QString::fromLocal8Bit(partial));
    if (!written.open(QIODevice::ReadOnly)) {
        discard();
        return cannotWrite(EIO);
    }
    // The check reads the bytes back from disk, so it sees exactly what was written, encoding
    // included.
    const QString refusal = check(written.readAll());
    written.close();
    if (!refusal.isEmpty()) {
        discard();
        return refused(refusal);
    }
    // The temporary file is in the same folder as htmlPath, so rename replaces any existing page
    // in one step.
    if (::rename(partial.constData(), QFile::encodeName(htmlPath).constData()) != 0) {
        const int error = errno;
        discard();
        return cannotWrite(error);
    }
    // The file now has the page's name, so it is no longer registered as partial.
    setPartialPage(nullptr);
    return PageOutcome{PageOutcome::Status::Written, htmlPath};
}

} // namespace tv
