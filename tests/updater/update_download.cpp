// Downloads one address with the updater's download control, as kestrup does, and reports
// each state code on its own line ("state N"). For the tests that kill it mid-transfer:
//
//   update_download URL FILE [--read-buffer BYTES] [--hang-after-first-chunk]
//
// --hang-after-first-chunk prints "chunk" once the first chunk is on disk and then never
// returns to the event loop, so that a SIGKILL surely lands in the middle of the transfer.

#include "updater/ResumableDownload.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    ResumableDownload download;
    download.setUrl(arguments[1]);
    download.setFileName(arguments[2]);
    const qsizetype bufferAt = arguments.indexOf(QStringLiteral("--read-buffer"));
    if (bufferAt > 0 && bufferAt + 1 < arguments.size())
        download.setReadBufferSize(arguments[bufferAt + 1].toLongLong());
    if (arguments.contains(QStringLiteral("--hang-after-first-chunk")))
        QObject::connect(&download, &ResumableDownload::progressChanged, [] {
            std::puts("chunk");
            std::fflush(stdout);
            for (;;)
                ::pause();
        });
    QObject::connect(
        &download, &ResumableDownload::stateChanged, &app, [&app](ResumableDownload::State state) {
            std::printf("state %d\n", ResumableDownload::code(state));
            std::fflush(stdout);
            if (state >= ResumableDownload::State::Aborted)
                app.exit(state == ResumableDownload::State::Finished ? 0 : 1);
        });
    download.start();
    return app.exec();
}
