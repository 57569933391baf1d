#pragma once

#include <QByteArray>
#include <QString>

namespace tv {

struct Installation;

// Makes the installation's PDF engine a shell script at path, for tests: it reads the
// engine's request and sets $out to the PDF it should write, then runs body.
//
//   useStandInPdfEngine(installation, dir.filePath("engine.sh"), "printf '%%PDF-1' > \"$out\"\n");
// beforeRequest runs first, while the engine would be loading.
bool useStandInPdfEngine(Installation &installation, const QString &path, const QByteArray &body,
                         const QByteArray &beforeRequest = QByteArray());

} // namespace tv
