// Feeds arbitrary bytes to the reader. A file it accepts goes on through the invoice mapping
// and the writer, and what the writer makes must read back to the same fields.

#include "base/Texts.h"
#include "document/InvoiceXml.h"
#include "xml/XmlReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

tv::InvoiceFields load(const QByteArray &bytes)
{
    tv::InvoiceFields fields;
    tv::readInvoiceFields(tv::readXml(bytes), fields);
    // The loader selects "<no signature>" for a file that names none.
    if (fields.text(tv::Field::I_Signature).isEmpty())
        fields.setText(tv::Field::I_Signature, tv::Texts::noSignature());
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    tv::InvoiceFields fields;
    try {
        fields = load(bytes);
    } catch (const tv::XmlError &) {
        return 0;
    }
    // Writing normalises once (line breaks in a lines value become lines); from then on saving
    // and loading must change nothing. A field the writer refuses (a character XML cannot
    // carry) writes nothing at all.
    const QByteArray written = tv::writeInvoice(fields, false);
    if (written.isEmpty())
        return 0;
    const QByteArray rewritten = tv::writeInvoice(load(written), false);
    if (rewritten != written)
        std::abort();
    return 0;
}
