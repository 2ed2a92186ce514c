#include "ScaledUpCopy.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of a colour channel, pixel by pixel, averaged over the picture.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    if (left.size() != right.size() || left.isNull())
        return 255;
    double total = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            total += std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
        }
    }
    return total / (double(left.width()) * left.height());
}

QImage resized(const QImage &image, const QImage &like, Qt::TransformationMode mode)
{
    return image.scaled(like.size(), Qt::IgnoreAspectRatio, mode);
}

} // namespace

namespace ScaledUpCopy {

bool isScaledUpCopy(const QImage &shown, const QImage &oneToOne)
{
    // a copy differs by rounding only (0.1 here); a new drawing by its sharper edges (5 and more)
    constexpr double copyDifference = 1;
    return meanDifference(shown, resized(oneToOne, shown, Qt::FastTransformation)) < copyDifference
        || meanDifference(shown, resized(oneToOne, shown, Qt::SmoothTransformation))
        < copyDifference;
}

bool isSameDrawing(const QImage &shown, const QImage &oneToOne)
{
    // the same drawing differs by its edges (below 2 here); the smiling and the sweating face by 8
    constexpr double sameDrawingDifference = 3;
    return meanDifference(resized(shown, oneToOne, Qt::SmoothTransformation), oneToOne)
        < sameDrawingDifference;
}

bool isDrawnForTheScreen(const QImage &shown, const QImage &oneToOne, qreal ratio)
{
    if (ratio == 1)
        return shown.convertToFormat(QImage::Format_RGB32)
            == oneToOne.convertToFormat(QImage::Format_RGB32);
    return !isScaledUpCopy(shown, oneToOne) && isSameDrawing(shown, oneToOne);
}

} // namespace ScaledUpCopy
