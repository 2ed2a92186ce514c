#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace ReleaseSignature {
struct Release;
}

// The last step of an update: a finished download is started only when it is the file that the
// maker signed, of the signed size and digest; it is made executable for its owner first. The
// digest is the one the download took of the bytes as it wrote them, so that no second pass over
// a large file holds up the window.
class UpdateLaunch final
{
    Q_DECLARE_TR_FUNCTIONS(UpdateLaunch)

public:
    // What the launch reaches outside itself.
    struct Dependencies
    {
        // Starts a program without waiting for it; false when it could not be started.
        std::function<bool(const QString &program)> startProgram;
    };

    enum class Outcome {
        Started,
        // Signed, but the start itself failed.
        StartFailed,
        // Not started: no regular file at the path.
        Unreadable,
        // Not started: another size or digest than the signed ones.
        NotSigned,
    };

    struct Report
    {
        Outcome outcome;
        // Why the update did not start, as a sentence for the window; empty when it did.
        QString text;
    };

    explicit UpdateLaunch(Dependencies dependencies);

    Report launch(const QString &program, const QByteArray &sha256,
        const ReleaseSignature::Release &release) const;

private:
    Dependencies m_dependencies;
};
