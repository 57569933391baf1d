#pragma once

#include <QString>

namespace tv {

// Equal ignoring letter case, compared by the default locale's collation (the locale the
// user's regional settings give, or the one a test set).
bool sameText(const QString &a, const QString &b);

} // namespace tv
