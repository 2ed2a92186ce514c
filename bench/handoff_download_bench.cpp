// Downloads one address into one file with the download window's download and exits 0 when the
// file was placed; the time and memory are measured from outside, as for the reference
// programs. The size cap is lifted to fit the benchmark's file.
//
//   handoff_download_bench URL FILE

#include "download/AddressDownload.h"

#include <QCoreApplication>

#include <cstdio>
#include <limits>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: handoff_download_bench URL FILE\n", stderr);
        return 2;
    }
    AddressDownload download(TransferLimits{ .maxBytes = std::numeric_limits<qint64>::max() });
    QObject::connect(&download, &AddressDownload::finished, &app, [](bool ok) {
        if (!ok)
            std::fputs("handoff_download_bench: the download failed\n", stderr);
        QCoreApplication::exit(ok ? 0 : 1);
    });
    if (!download.start(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))) {
        std::fputs("handoff_download_bench: the download failed\n", stderr);
        return 1;
    }
    return QCoreApplication::exec();
}
