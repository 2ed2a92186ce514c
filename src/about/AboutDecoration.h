#pragma once

#include <QPixmap>

// The about window's 48 × 48 decoration beside the program's name, an arrow coming down into a
// tray, drawn in code for a device pixel ratio.
QPixmap aboutDecoration(qreal devicePixelRatio = 1);
