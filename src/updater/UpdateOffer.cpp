/*
 * Decides whether a fetched configuration is an update to offer, and words the reason when it is
 * not. check() goes from the signature to the fields, the file name and the version, and the first
 * test that fails returns its sentence; only when all pass does the variant hold an offer. The
 * configuration is parsed only after its signature has been found good, so the later tests work on
 * signed text.
 */
#include "updater/UpdateOffer.h"

#include "shared/DottedVersion.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString refusal(ReleaseSignature::Verdict verdict)
{
    switch (verdict) {
    case ReleaseSignature::Verdict::NoKey:
        return UpdateOffer::tr(
            "This updater was built without the maker's key, so it acts on no update.");
    case ReleaseSignature::Verdict::BadKey:
        return UpdateOffer::tr(
            "The maker's key built into this updater is not valid, so it acts on no "
            "update.");
    case ReleaseSignature::Verdict::Malformed:
        return UpdateOffer::tr(
            "The update's signature file is not one that the maker made, so no update is "
            "offered.");
    case ReleaseSignature::Verdict::BadSignature:
        return UpdateOffer::tr(
            "The update's description does not match the maker's signature: it may have "
            "been changed on the way, so no update is offered.");
    // check() asks for no refusal of a good verdict; the case is listed, with no default, so that
    // a compiler can warn when a verdict is added.
    case ReleaseSignature::Verdict::Good:
        break;
    }
    return {};
}

} // namespace

std::variant<UpdateOffer, QString> UpdateOffer::check(const QByteArray &config,
    const QByteArray &signatureFile, const QByteArray &publicKey, const QString &ownVersion)
{
    const ReleaseSignature::Checked checked
        = ReleaseSignature::check(config, signatureFile, publicKey);
    if (checked.verdict != ReleaseSignature::Verdict::Good)
        return refusal(checked.verdict);

    UpdateOffer offer{ UpdateConfig::parse(config), checked.release };
    // parse() fills the fields in order, so a set sizeText means that fileName is set as well,
    // which the dereferences below need.
    if (!offer.config.sizeText)
        return tr("The maker's description of the update lacks some of its five fields, so no "
                  "update is offered.");
    if (!isPlainFileName(*offer.config.fileName))
        return tr("The update's file name \"%1\" is not a plain file name, so no update is "
                  "offered.")
            .arg(*offer.config.fileName);
    if (!fitsWithWorkFiles(*offer.config.fileName))
        return tr("The update's file name is %1 bytes long, longer than the %2 bytes that can be "
                  "saved beside the download's work files, so no update is offered.")
            .arg(QFile::encodeName(*offer.config.fileName).size())
            .arg(longestFileName);
    // A signed older or equal release replayed by the network is no update.
    if (!DottedVersion::isNewer(offer.release.version, ownVersion))
        return tr("The site offers version %1, which is not newer than this program's %2, so "
                  "there is nothing to update.")
            .arg(offer.release.version, ownVersion);
    return offer;
}
