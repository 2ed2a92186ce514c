#pragma once

#include <QPixmap>

// The three 40 × 40 pictures of the drop picture, drawn in code for a device pixel ratio.
enum class StockPicture {
    Smiling, // normally
    ThumbsUp, // after a capture that was saved
    Sweating, // after a capture that failed
};

QPixmap stockPicture(StockPicture picture, qreal devicePixelRatio = 1);
