// Writing and reading invoice files; the reader against pugixml on the same bytes.

#include "document/InvoiceXml.h"
#include "base/Texts.h"
#include "xml/XmlReader.h"
#include "xml/XmlWriter.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

// The example invoice file of the tests.
const QByteArray &exampleBytes()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(TALLYVANE_TEST_DATA "/example-invoice.xml"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(file.fileName()));
            std::exit(EXIT_FAILURE);
        }
        return file.readAll();
    }();
    return bytes;
}

// The example's fields as loading fills them in; writing them gives the file's bytes again.
tv::InvoiceFields exampleFields()
{
    tv::InvoiceFields fields;
    tv::readInvoiceFields(tv::readXml(exampleBytes()), fields);
    // The file names no signature, which the loader shows as "<no signature>".
    if (fields.text(tv::Field::I_Signature).isEmpty())
        fields.setText(tv::Field::I_Signature, tv::Texts::noSignature());
    return fields;
}

// An invoice file of at least 10 MB: the example's groups and a long run of line items
// (the format itself allows five; the reader does not care).
const QByteArray &largeInvoice()
{
    static const QByteArray bytes = [] {
        tv::XmlDocument document = tv::buildInvoiceDocument(exampleFields(), false);
        tv::XmlNode *root = document.root();
        const qsizetype target = 10 * 1024 * 1024;
        qsizetype estimate = exampleBytes().size();
        for (int i = 0; estimate < target; ++i) {
            // Now and then a text that needs escaping, as "Smith & Sons" does.
            const QString text = i % 8 == 0 ? QStringLiteral("Consulting & support, item %1").arg(i)
                                            : QStringLiteral("Consulting, item %1").arg(i);
            const QString amount =
                QStringLiteral("%1.%2").arg(i % 1000).arg(i % 100, 2, 10, QChar(u'0'));
            tv::WriteEntry(root, text, amount);
            // "  <Pos>", "    <Text>", "</Text>", "    <Amount>", "</Amount>", "  </Pos>", four
            // line ends, and "&" written as "&amp;".
            estimate += 61 + text.size() + amount.size() + text.count(u'&') * 4;
        }
        return tv::writeXml(document);
    }();
    return bytes;
}

void BM_WriteExampleInvoice(benchmark::State &state)
{
    const tv::InvoiceFields fields = exampleFields();
    if (tv::writeInvoice(fields, false) != exampleBytes())
        state.SkipWithError("the fields read from the example do not write it again");
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = tv::writeInvoice(fields, false);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_WriteExampleInvoice);

void BM_ReadExampleInvoice(benchmark::State &state)
{
    const QByteArray &bytes = exampleBytes();
    for (auto _ : state) {
        tv::InvoiceFields fields;
        tv::readInvoiceFields(tv::readXml(bytes), fields);
        benchmark::DoNotOptimize(fields);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadExampleInvoice);

void BM_ReadLargeInvoice(benchmark::State &state)
{
    const QByteArray &bytes = largeInvoice();
    for (auto _ : state) {
        tv::XmlDocument document = tv::readXml(bytes);
        benchmark::DoNotOptimize(document.root());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["file_MB"] = double(bytes.size()) / (1024 * 1024);
}
BENCHMARK(BM_ReadLargeInvoice)->Unit(benchmark::kMillisecond);

void BM_ReadLargeInvoicePugixml(benchmark::State &state)
{
    const QByteArray &bytes = largeInvoice();
    for (auto _ : state) {
        pugi::xml_document document;
        const pugi::xml_parse_result result =
            document.load_buffer(bytes.constData(), std::size_t(bytes.size()));
        if (!result)
            state.SkipWithError(result.description());
        benchmark::DoNotOptimize(document.first_child());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["file_MB"] = double(bytes.size()) / (1024 * 1024);
}
BENCHMARK(BM_ReadLargeInvoicePugixml)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
