#pragma once

#include <QImage>
#include <QString>

#include <optional>

class QMimeData;

// The Windows clipboard formats that a drop is asked for, by their numbers.
enum class ClipboardFormat {
    CF_TEXT = 1,
    CF_BITMAP = 2,
    CF_METAFILEPICT = 3,
    CF_DIB = 8,
    CF_ENHMETAFILE = 14,
};

// A drop's data, asked only in the five clipboard formats, each standing for some of the
// media types that X11 drag sources offer:
// CF_TEXT plain text, unless it only repeats the drop's list of local files;
// CF_DIB picture bytes that Qt decodes (a QImage, a raster image/* type, or
//   application/octet-stream whose bytes are a picture, which is all Chromium offers);
// CF_BITMAP any CF_DIB data, or Firefox's application/x-moz-nativeimage marker of a picture
//   drag;
// CF_METAFILEPICT image/x-wmf and CF_ENHMETAFILE image/x-emf.
// Only the types it is asked about are read: reading every type of a browser drag can make the
// browser fetch the picture again.
class DroppedData final
{
public:
    explicit DroppedData(const QMimeData &data);

    bool offers(ClipboardFormat format) const;

    // CF_DIB read as a picture; a null image when there is none or it cannot be decoded.
    QImage picture() const;

    // CF_TEXT read as a string; empty when the drop holds no text.
    QString text() const;

private:
    bool offersPlainText() const;
    bool textMirrorsLocalFiles() const;
    bool offersRasterType() const;
    const QImage &streamPicture() const;

    const QMimeData &m_data;
    // the octet-stream bytes are decoded at most once per drop
    mutable std::optional<QImage> m_streamPicture;
};
