// Downloads one address into one file with the updater's download control and exits 0 when
// the download finished; the time and memory are measured from outside, as for the
// reference programs.
//
//   download_bench URL FILE

#include "updater/ResumableDownload.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: download_bench URL FILE\n", stderr);
        return 2;
    }
    ResumableDownload download;
    download.setUrl(QString::fromLocal8Bit(argv[1]));
    download.setFileName(QString::fromLocal8Bit(argv[2]));
    QObject::connect(
        &download, &ResumableDownload::stateChanged, &app, [&app](ResumableDownload::State state) {
            if (state >= ResumableDownload::State::Aborted) {
                if (state != ResumableDownload::State::Finished)
                    std::fprintf(stderr, "download_bench: ended with state %d\n",
                        ResumableDownload::code(state));
                app.exit(state == ResumableDownload::State::Finished ? 0 : 1);
            }
        });
    download.start();
    return app.exec();
}
