/*
 * Gives the window's two fonts a preferred family with fallbacks. The substitutions are registered
 * with `QFont`, and each font also carries its own list of families in order of preference.
 */
#include "gui/fonts.h"

#include <QStringList>

namespace quenfar::gui {

void InstallFontSubstitutes() {
  QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono", "Monospace"});
  QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans", "Sans Serif"});
}

QFont SansFont(double points, bool bold) {
  QFont f;
  // The families are tried in order, and the style hint picks a sans-serif face if none of them is
  // installed.
  f.setFamilies({"MS Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QFont CourierNewFont(double points) {
  QFont f;
  f.setFamilies({"Courier New", "Liberation Mono", "DejaVu Sans Mono"});
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSizeF(points);
  return f;
}

}  // namespace quenfar::gui
