#pragma once

#include <QByteArray>
#include <QString>

namespace tv {

// Makes the PDF engine a shell script at path, for tests: it reads the engine's request and
// sets $out to the PDF it should write, then runs body. The real interpreter and script come
// back with useRealPdfEngine().
//
//   useStandInPdfEngine(dir.filePath("engine.sh"), "printf '%%PDF-1' > \"$out\"\n");
// beforeRequest runs first, while the engine would be loading.
bool useStandInPdfEngine(const QString &path, const QByteArray &body,
                         const QByteArray &beforeRequest = QByteArray());
void useRealPdfEngine();

} // namespace tv
