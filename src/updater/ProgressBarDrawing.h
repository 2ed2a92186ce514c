#pragma once

#include <QImage>
#include <QRegion>

// How the updater's progress bar is drawn: a light track across the whole width and a green
// fill from the left, each stretched from a 16 × 12 picture whose two columns at either end are
// caps that are copied unstretched, so the ends stay clean at any width.
namespace ProgressBarDrawing {

inline constexpr int height = 12;

// The two source pictures: columns 0–1 left cap, 2–13 middle, 14–15 right cap.
QImage trackPicture();
QImage fillPicture();

// The fill's width in pixels for a bar of the given width: Value / Max of it, rounded with
// halves to the even neighbour; the whole width when Max is 0.
int fillWidth(double value, double max, int width);

// The bar as it shows, width × 12 pixels.
QImage draw(double value, double max, int width);

// The bar's slightly rounded outline: the rectangle from (0, 0) to (width + 1, height + 1)
// without its four corner pixels.
QRegion outline(int width, int barHeight);

} // namespace ProgressBarDrawing
