#pragma once

#include <QtGlobal>

class QImage;

// How a picture drawn in code looks on a screen scaled by a whole factor, against its bitmap
// at scale one.
namespace ScaledUpCopy {

// Whether the shown picture is only the one-to-one bitmap blown up, by repeating its pixels or
// by smoothing between them (which a scaled screen shows blurred), rather than drawn anew for
// its device pixels.
bool isScaledUpCopy(const QImage &shown, const QImage &oneToOne);

// Whether the shown picture, shrunk back to scale one, is the same drawing as the bitmap.
bool isSameDrawing(const QImage &shown, const QImage &oneToOne);

// Whether the shown picture is drawn for a screen of that device pixel ratio: the bitmap itself
// at ratio one, elsewhere the same drawing made anew rather than the bitmap blown up.
bool isDrawnForTheScreen(const QImage &shown, const QImage &oneToOne, qreal ratio);

} // namespace ScaledUpCopy
