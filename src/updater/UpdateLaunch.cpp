/*
 * Starts a downloaded program only after its size and digest have matched the signed release, and
 * reports the other outcomes with a sentence.
 */
#include "updater/UpdateLaunch.h"

#include "updater/ReleaseSignature.h"

#include <QFile>
#include <QFileInfo>

UpdateLaunch::UpdateLaunch(Dependencies dependencies) : m_dependencies(std::move(dependencies)) { }

UpdateLaunch::Report UpdateLaunch::launch(const QString &program, const QByteArray &sha256,
    const ReleaseSignature::Release &release) const
{
    const QFileInfo file(program);
    if (!file.isFile())
        return { Outcome::Unreadable,
            tr("The downloaded file cannot be read, so it was not started: %1").arg(program) };
    // Compared before the permissions change, so a file that does not match is not made executable
    // here.
    if (file.size() != release.size || sha256 != release.sha256)
        return { Outcome::NotSigned,
            tr("The downloaded file does not match the maker's signature: it may have "
               "been changed on the way, so it was not started: %1")
                .arg(program) };
    // Adds the owner's bit to those the file already has; a freshly written download normally
    // lacks it and could not be run.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    if (!m_dependencies.startProgram(program))
        return { Outcome::StartFailed,
            tr("The downloaded file could not be started: %1").arg(program) };
    return { Outcome::Started, {} };
}
