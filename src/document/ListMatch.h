#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tv {

// Which entry of a list a name from an invoice file selects, names compared by the user's
// locale ignoring case (SameText): the style sheet takes the first that matches, the
// signature the last. -1 when none matches.
int firstMatchingEntry(const QStringList &entries, const QString &name);
int lastMatchingEntry(const QStringList &entries, const QString &name);

// The Signature value a style sheet may see: "../Signatures/" and a file of the signature
// list, spelt as the list spells it (the last that matches, as Open selects it); else empty.
QString listedSignatureReference(QStringView value, const QStringList &signatureNames);

} // namespace tv
