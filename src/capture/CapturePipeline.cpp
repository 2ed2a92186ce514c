#include "capture/CapturePipeline.h"

#include "capture/DroppedData.h"
#include "settings/SettingsRecord.h"
#include "shared/LogCategories.h"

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
        captureText(drop);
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
        captureText(drop);
        return;
    }
    qCWarning(lcCapture) << "the drop offered neither a picture nor a text";
    emit captureFailed();
}

void CapturePipeline::saveGathering()
{
    m_text.saveGathering();
}

bool CapturePipeline::saveWaitingGathering()
{
    // a gathering is waiting from its first text until a "save" succeeds, even when a switch to
    // automatic saving has disabled the menu item meanwhile
    if (!m_text.newGathering())
        m_text.saveGathering();
    return m_text.newGathering();
}

void CapturePipeline::captureText(const DroppedData &drop)
{
    // An offered text that comes as no bytes at all was refused or never delivered by its
    // source (X11 cannot tell that from an empty text): it is lost, not an empty text. A drop
    // that offers no text at all is the empty text.
    if (drop.offers(ClipboardFormat::CF_TEXT) && drop.text().isEmpty()) {
        qCWarning(lcCapture) << "the dropped text never arrived from the program it came from";
        emit captureFailed();
        return;
    }
    m_text.capText(drop.text());
}

void CapturePipeline::capturePicture(const QImage &picture)
{
    m_picture.setPic1(picture);
    if (m_picture.capPic()) {
        emit captured();
        return;
    }
    if (picture.isNull())
        qCWarning(lcCapture) << "the dropped picture could not be read";
    else
        qCWarning(lcCapture).noquote()
            << "the picture could not be saved into" << m_settings.pictureFolder();
    emit captureFailed();
}
