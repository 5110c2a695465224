// The window's fonts. "MS Sans Serif" and "Courier New" fall back to the
// metric-compatible Liberation fonts (Debian package fonts-liberation) where
// they are not installed.
#pragma once

#include <QFont>

namespace quenfar::gui {

// Registers the fall-backs; call once a QApplication exists.
void InstallFontSubstitutes();

QFont SansFont(double points, bool bold = false);  // "MS Sans Serif"
QFont CourierNewFont(double points);               // "Courier New"

}  // namespace quenfar::gui
