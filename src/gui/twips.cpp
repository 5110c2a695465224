/*
 * Converts twip lengths to pixels by one shared scale, which keeps its 96-dpi default until
 * TakeScreenScale reads the primary screen.
 */
#include "gui/twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace quenfar::gui {
namespace {
double g_pixelsPerTwip = 1.0 / 15.0;
}

void TakeScreenScale() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  g_pixelsPerTwip = (dpi > 0 ? dpi : 96.0) / 1440.0;
}

// Rounds to nearest: at 96 dpi, 20 twips give 1.33, so 1 pixel.
int Px(int twips) { return static_cast<int>(std::lround(twips * g_pixelsPerTwip)); }

QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(Px(left), Px(top), Px(width), Px(height));
}

}  // namespace quenfar::gui
