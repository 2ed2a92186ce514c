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

// What the hand-off may need of a drop once the drop has ended: its URL list and its text.
std::unique_ptr<QMimeData> addressesOf(const QMimeData &data, const DroppedData &drop)
{
    auto copy = std::make_unique<QMimeData>();
    if (data.hasUrls())
        copy->setUrls(data.urls());
    if (drop.offers(ClipboardFormat::CF_TEXT))
        copy->setData(QStringLiteral("text/plain;charset=utf-8"), drop.text());
    return copy;
}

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
    // one at a time: a few large pictures at once would multiply the memory they take
    m_aside.setMaxThreadCount(1);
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
        const PendingPicture pending = drop.pendingPicture();
        if (pending.isLarge()) {
            decodeAside(pending, m_handOff ? addressesOf(*data, drop) : nullptr);
            return;
        }
        // a null picture empties Pic1, so that an earlier drop's picture is not written again
        const QImage picture = pending.decode();
        // a picture without readable pixels may be fetched from the address the drop carries;
        // capture then stays out, as it would only use up a running number
        if (picture.isNull() && m_handOff && m_handOff(*data)) {
            m_picture.setPicture(picture);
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
    m_text.capture(drop.text());
}

void CapturePipeline::capturePicture(const QImage &picture)
{
    m_picture.setPicture(picture);
    report(picture.isNull(), m_picture.capture());
}

void CapturePipeline::decodeAside(
    const PendingPicture &picture, std::unique_ptr<QMimeData> addresses)
{
    m_asideDrops.push_back(std::move(addresses));
    m_aside.start([this, picture] {
        const QImage decoded = picture.decode();
        QMetaObject::invokeMethod(
            this, [this, decoded] { onDecodedAside(decoded); }, Qt::QueuedConnection);
    });
}

// As capturePicture(), with the name chosen here and the picture written aside.
void CapturePipeline::onDecodedAside(const QImage &picture)
{
    const std::unique_ptr<QMimeData> addresses = std::move(m_asideDrops.front());
    m_asideDrops.pop_front();
    m_picture.setPicture(picture);
    if (picture.isNull() && addresses && m_handOff && m_handOff(*addresses))
        return;
    const std::optional<QString> name = m_picture.chooseName();
    if (!name || picture.isNull()) {
        report(picture.isNull(), false);
        return;
    }
    m_aside.start([this, folder = m_settings.pictureFolder(), name = *name, picture] {
        const bool written = PictureCapture::write(folder, name, picture);
        QMetaObject::invokeMethod(
            this, [this, written] { report(false, written); }, Qt::QueuedConnection);
    });
}

void CapturePipeline::report(bool unread, bool written)
{
    if (written) {
        emit captured();
        return;
    }
    if (unread)
        qCWarning(lcCapture) << "the dropped picture could not be read";
    else
        qCWarning(lcCapture).noquote()
            << "the picture could not be saved into" << m_settings.pictureFolder();
    emit captureFailed();
}
