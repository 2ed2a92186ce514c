#pragma once

#include "capture/PendingPicture.h"

#include <QByteArray>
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
// CF_DIB picture bytes that Qt decodes (a QImage from a Qt program, a raster image/* type, or
//   application/octet-stream whose bytes are a picture, which is all Chromium offers);
// CF_BITMAP any CF_DIB data, or Firefox's application/x-moz-nativeimage marker of a picture
//   drag;
// CF_METAFILEPICT image/x-wmf and CF_ENHMETAFILE image/x-emf.
// Only the types it is asked about are read, and each at most once: reading every type of a
// browser drag can make the browser fetch the picture again, and each read of a large text
// costs a transfer between the programs. A picture offered under many types is decoded once:
// from its best form, and from the next form only when that fails and its bytes differ.
class DroppedData final
{
public:
    explicit DroppedData(const QMimeData &data);

    bool offers(ClipboardFormat format) const;

    // CF_DIB read as a picture; a null image when there is none or it cannot be decoded.
    QImage picture() const { return pendingPicture().decode(); }

    // CF_DIB as it comes: decoded when small, the bytes of its best form when large; no picture
    // when there is none or none of its forms decodes.
    PendingPicture pendingPicture() const;

    // CF_TEXT read as bytes (which Qt takes as UTF-8); empty when the drop does not offer it,
    // and also when it offers it but the data never came.
    const QByteArray &text() const;

private:
    bool offersPlainText() const;
    bool textMirrorsLocalFiles() const;
    bool offersRasterType() const;
    bool streamIsPicture() const;
    const QByteArray &streamBytes() const;
    const QByteArray &textBytes() const;

    const QMimeData &m_data;
    // each drop's data is fetched at most once: a drag source may be asked again at great cost
    mutable std::optional<QByteArray> m_textBytes;
    mutable std::optional<bool> m_textMirrorsLocalFiles;
    mutable std::optional<QByteArray> m_streamBytes;
};
