// Lengths of the window layout, given in twips (1/1440 inch): 15 twips make
// one pixel on a 96-dpi screen, scaled for the screen's logical dpi.
#pragma once

#include <QRect>

namespace quenfar::gui {

// Takes the scale from the primary screen (call once a QApplication exists).
void TakeScreenScale();

// Pixels of a length in twips.
int Px(int twips);

// A rectangle given as left, top, width and height in twips.
QRect TwipsRect(int left, int top, int width, int height);

}  // namespace quenfar::gui
