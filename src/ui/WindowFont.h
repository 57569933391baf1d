#pragma once

#include <QFont>

namespace tv {

// The font of every window: Tahoma at 11 pixels, else the sans serif fallback at that size.
QFont windowFont();

} // namespace tv
