#pragma once

#include <QString>

#include <functional>
#include <optional>

class QFileDevice;

// Writes a capture into a file of its own, never over an earlier one.
namespace FreeNameFile {

// The longest name of a file that the file system takes, in bytes.
inline constexpr qsizetype maxNameBytes = 255;

// Fills the new, empty file; false when that failed.
using Writer = std::function<bool(QFileDevice &file)>;

// Creates folder + "/" + name + extension, or where that name is taken the first free
// name(1) + extension, name(2) + extension, and so on; a file made by someone else at the same
// moment is not replaced either. A name too long for the file system is cut at a character
// boundary, and NUL characters, which no file name can hold, are left out. A file whose writing
// failed is removed again. Returns the path written.
std::optional<QString> write(
    const QString &folder, const QString &name, const QString &extension, const Writer &writer);

} // namespace FreeNameFile
