#include "CapturePipeline.h"

#include "DroppedData.h"
#include "SettingsRecord.h"

#include <array>

namespace {

// asked in this order; only CF_DIB is read as a picture
constexpr std::array<ClipboardFormat, 4> pictureFormats{
    ClipboardFormat::CF_BITMAP,
    ClipboardFormat::CF_METAFILEPICT,
    ClipboardFormat::CF_DIB,
    ClipboardFormat::CF_ENHMETAFILE,
};

} // namespace

CapturePipeline::CapturePipeline(
    const SettingsRecord &settings, const IniFile &ini, CaptureClock clock, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_text(settings, clock)
    , m_picture(settings, ini, std::move(clock))
{
    connect(&m_text, &TextCapture::captured, this, &CapturePipeline::captured);
    connect(&m_text, &TextCapture::captureFailed, this, &CapturePipeline::captureFailed);
    connect(&m_text, &TextCapture::saveEnabledChanged, this, &CapturePipeline::saveEnabledChanged);
}

void CapturePipeline::handleDrop(const QMimeData *data)
{
    const DroppedData drop(*data);
    if (m_settings.captureKind() != CaptureKind::Picture) {
        // pictures in the drop are ignored; a drop without text gathers or writes the empty text
        m_text.capText(drop.text());
        return;
    }
    const bool offersPicture = std::any_of(pictureFormats.cbegin(), pictureFormats.cend(),
        [&drop](ClipboardFormat format) { return drop.offers(format); });
    if (offersPicture) {
        // a null picture empties Pic1, so that an earlier drop's picture is not written again
        const QImage picture = drop.picture();
        // a picture without readable pixels may be fetched from the address the drop carries;
        // capPic then stays out, as it would only use up a running number
        if (picture.isNull() && m_handOff && m_handOff(*data)) {
            m_picture.setPic1(picture);
            return;
        }
        capturePicture(picture);
        return;
    }
    if (drop.offers(ClipboardFormat::CF_TEXT)) {
        m_text.capText(drop.text());
        return;
    }
    emit captureFailed();
}

void CapturePipeline::saveGathering()
{
    m_text.saveGathering();
}

void CapturePipeline::capturePicture(const QImage &picture)
{
    m_picture.setPic1(picture);
    if (m_picture.capPic())
        emit captured();
    else
        emit captureFailed();
}
