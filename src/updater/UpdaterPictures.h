#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The updater window's pictures, drawn rather than shipped as files.
namespace UpdaterPictures {

// The window's pale yellow shaded backdrop with a thin border, of the given size.
QPixmap backgroundPicture(QSize size);
// The red round exit button with a white cross, 42 × 42 (scaled down where it is shown).
QPixmap exitPicture();
// The window's icon: a white down arrow on a green rounded square.
QIcon updaterIcon();

} // namespace UpdaterPictures
