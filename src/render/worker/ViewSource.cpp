/*
 * Reads a received file as a plain XML invoice or as a PDF carrying one. The file is read up to a
 * limit chosen by its name, and isPdf decides the path it takes. For a PDF, qpdf lists the
 * embedded files with cleaned names: the known invoice names are tried in a fixed order, and
 * otherwise the single embedded XML whose root is an invoice is used. Parsing refuses any document
 * type declaration and maps the root's name and namespace to a syntax. Each failure becomes a
 * ViewSource holding a refusal sentence. std::bad_alloc is rethrown, and every other exception
 * from qpdf becomes a refusal.
 */
#include "render/worker/ViewSource.h"

#include "document/InvoiceFile.h"

#include <QFileInfo>
#include <QUrl>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tv {
namespace {

using namespace libxml;

// These are compared byte for byte with the root element's namespace.
constexpr char ciiNamespace[] = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
constexpr char ublInvoiceNamespace[] = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
constexpr char ublCreditNoteNamespace[] =
    "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2";

// The names under which ZUGFeRD, Factur-X and XRechnung embed the invoice, in the order
// looked for.
const char *const invoiceNames[] = {"factur-x.xml", "zugferd-invoice.xml", "ZUGFeRD-invoice.xml",
                                    "xrechnung.xml"};

// In quotes, and cut when too long to read in a sentence.
QString quoted(const QString &text)
{
    // For example, a 250-character name shows as its first 199 characters plus an ellipsis, 200 in
    // all.
    const QString shown = text.size() > 200 ? text.left(199) + QChar(0x2026) : text;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// The sizes in the refusals, as the user reads them.
QString megabytes(long long bytes)
{
    // Decimal megabytes, rounded down: 5'500'000 bytes read as "5 MB".
    return QStringLiteral("%1 MB").arg(bytes / 1'000'000);
}

ViewSource refusal(const QString &text)
{
    ViewSource source;
    source.refusal = text;
    return source;
}

// An embedded file's name as text for the page and the sentences: control characters and
// direction marks become blanks.
QString nameAsText(const std::string &utf8)
{
    QString name = QString::fromStdString(utf8);
    for (QChar &c : name) {
        // Direction marks fall under Other_Format. Each character is replaced in place, so the
        // name keeps its length.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    }
    return name;
}

// The parse of one XML: the tree, or what is wrong with it.
struct ParsedXml
{
    DocPtr document;
    std::optional<InvoiceSyntax> syntax;
    QString problem; // the sentence's end, after the subject; empty when syntax is set
};

// A document type declaration stops the parser before its internal subset is read: nothing
// of it is declared, expanded or loaded.
void refuseDocumentType(void *userData, const xmlChar *, const xmlChar *, const xmlChar *)
{
    // Without user data of its own, a SAX callback gets the parser context itself. _private,
    // cleared before parsing, serves as the flag that parseInvoiceXml tests.
    auto *context = static_cast<xmlParserCtxtPtr>(userData);
    context->_private = context; // marks the refusal
    xmlStopParser(context);
}

std::optional<InvoiceSyntax> syntaxOf(xmlNodePtr root)
{
    // A root in no namespace compares against "", which matches none of the invoice namespaces.
    const char *ns = root->ns != nullptr ? reinterpret_cast<const char *>(root->ns->href) : "";
    const auto is = [&](const char *name, const char *expectedNs) {
        // Both the local name and the namespace must match, whatever prefix the file uses.
        return xmlStrEqual(root->name, xml(name)) && std::strcmp(ns, expectedNs) == 0;
    };
    if (is("CrossIndustryInvoice", ciiNamespace))
        return InvoiceSyntax::Cii;
    if (is("Invoice", ublInvoiceNamespace))
        return InvoiceSyntax::UblInvoice;
    if (is("CreditNote", ublCreditNoteNamespace))
        return InvoiceSyntax::UblCreditNote;
    return std::nullopt;
}

ParsedXml parseInvoiceXml(const QByteArray &bytes, const QByteArray &url)
{
    ParsedXml parsed;
    if (bytes.isEmpty()) {
        parsed.problem = QStringLiteral("is empty.");
        return parsed;
    }
    if (bytes.size() > maxInvoiceXmlBytes) {
        parsed.problem =
            QStringLiteral("is refused: it is larger than %1.").arg(megabytes(maxInvoiceXmlBytes));
        return parsed;
    }
    std::unique_ptr<xmlParserCtxt, ParserDeleter> context(
        xmlCreateMemoryParserCtxt(bytes.constData(), int(bytes.size())));
    // A missing context is treated as running out of memory, which readViewSource does not catch.
    if (!context)
        throw std::bad_alloc();
    // No entity substitution, no DTD, no network; the parser's own limits on depth and
    // text size stay.
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOCDATA);
    context->sax->internalSubset = refuseDocumentType;
    context->_private = nullptr;
    // The input's filename becomes the document's URL, so relative references in the XML resolve
    // against the received file.
    if (context->input != nullptr && context->input->filename == nullptr)
        context->input->filename = reinterpret_cast<char *>(xmlStrdup(xml(url.constData())));
    xmlParseDocument(context.get());
    // The document is taken over even from a failed parse, so that it is freed on every return.
    DocPtr document(context->myDoc);
    context->myDoc = nullptr;
    // The declaration is tested first, so that its refusal is named rather than a parse error.
    if (context->_private != nullptr) {
        parsed.problem = QStringLiteral("is refused: it holds a document type declaration, which "
                                        "an electronic invoice never has.");
        return parsed;
    }
    if (!context->wellFormed || !document) {
        const xmlError *error = xmlCtxtGetLastError(context.get());
        const int line = error != nullptr && error->line > 0 ? error->line : 1;
        parsed.problem =
            QStringLiteral("is not an electronic invoice: it is not well-formed XML (line %1).")
                .arg(line);
        return parsed;
    }
    // A well-formed document always has a root element, so root is not null here.
    xmlNodePtr root = xmlDocGetRootElement(document.get());
    parsed.syntax = syntaxOf(root);
    if (!parsed.syntax) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(root->name));
        const QString ns = root->ns != nullptr
                               ? QString::fromUtf8(reinterpret_cast<const char *>(root->ns->href))
                               : QString();
        const bool invoiceName = name == QLatin1String("CrossIndustryInvoice") ||
                                 name == QLatin1String("Invoice") ||
                                 name == QLatin1String("CreditNote");
        // An invoice's name in the wrong namespace says which one it has.
        QString shown = quoted(name);
        // For example, a root "Invoice" in "urn:x" shows as "Invoice" in the namespace "urn:x".
        if (invoiceName)
            shown += ns.isEmpty() ? QStringLiteral(" in no namespace")
                                  : QStringLiteral(" in the namespace ") + quoted(ns);
        parsed.problem =
            QStringLiteral("is not an electronic invoice: its root element is %1.").arg(shown);
        return parsed;
    }
    parsed.document = std::move(document);
    return parsed;
}

ViewSource fromParsed(ParsedXml parsed, const QString &subject, const QString &embeddedName)
{
    // Without a syntax, problem holds the sentence's end, as in "The file "a.xml" is empty."
    if (!parsed.syntax)
        return refusal(subject + QLatin1Char(' ') + parsed.problem);
    ViewSource source;
    source.document = std::move(parsed.document);
    source.syntax = *parsed.syntax;
    source.embeddedName = embeddedName;
    return source;
}

// The decoded stream's bytes, counted as they come: decoding stops once there are more than
// the limit, so that a small stream that inflates to gigabytes is never decoded whole.
class BoundedBytes : public Pipeline
{
public:
    // A null next stage makes this the end of the chain, and it keeps every byte it is given.
    explicit BoundedBytes(long long limit) : Pipeline("embedded file", nullptr), m_limit(limit) {}

    void write(unsigned char const *data, size_t length) override
    {
        // The check is against the room left. With a limit of 10 and 8 bytes held, a 3-byte write
        // throws. Once over, every later write throws too.
        if (m_overLimit || length > size_t(m_limit - m_bytes.size())) {
            m_overLimit = true;
            throw std::length_error("embedded file over the limit");
        }
        m_bytes.append(reinterpret_cast<const char *>(data), qsizetype(length));
    }
    void finish() override {}

    const QByteArray &bytes() const { return m_bytes; }
    bool overLimit() const { return m_overLimit; }

private:
    long long m_limit;
    QByteArray m_bytes;
    bool m_overLimit = false;
};

struct Embedded
{
    enum class Status
    {
        Read,
        TooLarge,
        Undecodable
    };
    // Undecodable is the default, so a file spec without a stream reports it.
    Status status = Status::Undecodable;
    QByteArray bytes;
};

Embedded decodeEmbedded(QPDFFileSpecObjectHelper &fileSpec)
{
    Embedded embedded;
    QPDFObjectHandle stream = fileSpec.getEmbeddedFileStream();
    if (!stream.isStream())
        return embedded;
    BoundedBytes pipeline(maxInvoiceXmlBytes);
    bool decoded = false;
    try {
        bool attempted = false;
        // The true argument suppresses qpdf's warnings. A stream with a /Filter that qpdf did not
        // apply counts as undecodable, since its data was passed on still encoded.
        decoded = stream.pipeStreamData(&pipeline, &attempted, 0, qpdf_dl_generalized, true) &&
                  (attempted || !stream.getDict().hasKey("/Filter"));
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        decoded = false;
    }
    // The limit is tested first, because the length_error thrown on it also leaves decoded false.
    if (pipeline.overLimit())
        embedded.status = Embedded::Status::TooLarge;
    else if (decoded)
        embedded.status = Embedded::Status::Read;
    embedded.bytes = pipeline.bytes();
    return embedded;
}

bool looksLikeXmlFile(const QString &name, QPDFFileSpecObjectHelper &fileSpec)
{
    // A name ending in ".xml" in any case suffices. Otherwise the stream's /Subtype must be an XML
    // media type.
    if (name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return true;
    QPDFObjectHandle stream = fileSpec.getEmbeddedFileStream();
    if (!stream.isStream())
        return false;
    QPDFObjectHandle subtype = stream.getDict().getKey("/Subtype");
    if (!subtype.isName())
        return false;
    const std::string type = subtype.getName();
    // qpdf gives the name decoded: "/text#2Fxml" in the file reads "/text/xml".
    return type == "/text/xml" || type == "/application/xml";
}

ViewSource fromPdf(const QByteArray &bytes, const QString &fileName, const QByteArray &url)
{
    const QString cannotRead =
        QStringLiteral("The file %1 cannot be read as a PDF.").arg(quoted(fileName));
    const QString noInvoice =
        QStringLiteral("The file %1 holds no electronic invoice.").arg(quoted(fileName));
    const auto subjectOf = [&](const QString &name) {
        return QStringLiteral("The embedded file %1 of %2").arg(quoted(name), quoted(fileName));
    };
    try {
        QPDF pdf;
        // Warnings are kept from qpdf's output; damage still ends in an exception.
        pdf.setSuppressWarnings(true);
        // A damaged file is refused, not rebuilt by scanning it, which may take long.
        pdf.setAttemptRecovery(false);
        const std::string description = fileName.toStdString();
        pdf.processMemoryFile(description.c_str(), bytes.constData(), size_t(bytes.size()));
        QPDFEmbeddedFileDocumentHelper files(pdf);
        std::vector<std::pair<QString, std::shared_ptr<QPDFFileSpecObjectHelper>>> fileSpecs;
        for (const auto &[key, fileSpec] : files.getEmbeddedFiles()) {
            // The file spec's own filename is used, and the name-tree key is the fallback when it
            // is empty.
            std::string name = fileSpec->getFilename();
            if (name.empty())
                name = key;
            // The names are cleaned before the comparisons, so a name holding control characters
            // never matches a known invoice name.
            fileSpecs.emplace_back(nameAsText(name), fileSpec);
        }
        // Known names go in the order of invoiceNames, not the PDF's order. The first match
        // decides, even when it cannot be decoded or parsed.
        for (const char *invoiceName : invoiceNames) {
            for (auto &[name, fileSpec] : fileSpecs) {
                if (name != QLatin1String(invoiceName))
                    continue;
                const Embedded embedded = decodeEmbedded(*fileSpec);
                if (embedded.status == Embedded::Status::TooLarge)
                    return refusal(subjectOf(name) +
                                   QStringLiteral(" is refused: it is larger than %1.")
                                       .arg(megabytes(maxInvoiceXmlBytes)));
                if (embedded.status == Embedded::Status::Undecodable)
                    return refusal(subjectOf(name) + QStringLiteral(" cannot be decoded."));
                return fromParsed(parseInvoiceXml(embedded.bytes, url), subjectOf(name), name);
            }
        }
        // No invoice by its name: the one embedded XML file with an invoice's root.
        std::optional<ViewSource> found;
        // Files that cannot be decoded, are not XML or have no invoice root are passed over
        // without a word, and a second invoice is refused.
        for (auto &[name, fileSpec] : fileSpecs) {
            if (!looksLikeXmlFile(name, *fileSpec))
                continue;
            const Embedded embedded = decodeEmbedded(*fileSpec);
            if (embedded.status != Embedded::Status::Read)
                continue;
            ParsedXml parsed = parseInvoiceXml(embedded.bytes, url);
            if (!parsed.syntax)
                continue;
            if (found)
                return refusal(QStringLiteral("The file %1 holds several electronic invoices and "
                                              "names none of them as its invoice.")
                                   .arg(quoted(fileName)));
            found = fromParsed(std::move(parsed), subjectOf(name), name);
        }
        if (found)
            return std::move(*found);
        // This is reached when nothing qualified, including a PDF with no embedded files.
        return refusal(noInvoice);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        return refusal(cannotRead);
    }
}

bool isPdf(const QByteArray &bytes, const QString &fileName)
{
    // Readers accept the header anywhere in the first kilobyte.
    return bytes.left(1024).contains("%PDF-") ||
           fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

} // namespace

ViewSource readViewSource(const QString &path)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const QString subject = QStringLiteral("The file %1").arg(quoted(fileName));
    // The limit follows the name alone, so a PDF named "x.xml" is read with the XML limit.
    const bool pdfName = fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    // Never read whole beyond its limit: a file named as a PDF may hold more than its XML.
    const long long limit = pdfName ? maxInvoicePdfBytes : maxInvoiceXmlBytes;
    const InvoiceFile file = InvoiceFile::read(path, limit);
    switch (file.status) {
    case InvoiceFile::Status::Read:
        break;
    case InvoiceFile::Status::Folder:
        return refusal(subject + QStringLiteral(" is a folder."));
    case InvoiceFile::Status::NotRegular:
        return refusal(subject + QStringLiteral(" is not a regular file."));
    case InvoiceFile::Status::Failed:
        // EFBIG is reported as the size refusal, naming the limit that applied.
        if (file.error == EFBIG)
            return refusal(
                subject +
                QStringLiteral(" is refused: it is larger than %1.").arg(megabytes(limit)));
        return refusal(subject + QStringLiteral(" cannot be read: %1.")
                                     .arg(QString::fromLocal8Bit(std::strerror(file.error))));
    }
    // For a PDF this is the PDF's URL, which also serves as the embedded XML's base.
    const QByteArray url = QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded();
    if (isPdf(file.bytes, fileName))
        return fromPdf(file.bytes, fileName, url);
    // A plain XML file has no embedded name, so the sheet's embeddedName is empty.
    return fromParsed(parseInvoiceXml(file.bytes, url), subject, QString());
}

} // namespace tv
