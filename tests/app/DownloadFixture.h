#pragma once

#include "capture/FloatingWindow.h"

#include <QTemporaryDir>

#include <memory>

// A floating window whose settings put pictures and texts into folders of a temporary folder,
// with picture capture and running numbers.
struct DownloadFixture
{
    DownloadFixture();

    QStringList pictures() const;
    QStringList texts() const;

    QTemporaryDir dir;
    QString pictureFolder;
    QString textFolder;
    std::unique_ptr<FloatingWindow> window;
};
