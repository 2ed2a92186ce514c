#pragma once

#include "shared/Durability.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFile;
class QFileDevice;

// Gives each new file a name of its own, never one of an earlier file.
namespace FreeNameFile {

// The longest name of a file that the file system takes, in bytes.
inline constexpr qsizetype maxNameBytes = 255;

// Fills the new, empty file; false when that failed.
using Writer = std::function<bool(QFileDevice &file)>;

// Where the capture is written before it gets its name.
enum class Staging {
    // a file without a name in the folder, which vanishes with the process if that ends
    // mid-write; a named one where the file system cannot hold such a file
    Unnamed,
    // a hidden ".tolvane-*.part" file in the folder, removed when the write fails
    Named,
};

using ::Durability;

// A capture being written beside its final place, under no normal name until place() gives it
// one: dropped unplaced, it leaves nothing under a normal name. The folder is made, with its
// parents, when it does not exist.
class Staged final
{
public:
    explicit Staged(const QString &folder, Staging staging = Staging::Unnamed);
    ~Staged();
    Staged(const Staged &) = delete;
    Staged &operator=(const Staged &) = delete;

    // False when the folder or the file could not be made; nothing else may be used then.
    bool isOpen() const { return m_parts != nullptr; }

    // The staged file, open for reading and writing.
    QFile &file();

    // Gives the file, as it stands, the free name that write() describes, without copying it;
    // the path. Once only.
    std::optional<QString> place(
        const QString &name, const QString &extension, Durability durability = Durability::Cached);

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// Writes the capture beside its final place and, once it is whole, gives it the name
// folder + "/" + name + extension, or where that name is taken the first free name(1) + extension,
// name(2) + extension, and so on; a file made by someone else at the same moment is not replaced
// either. The folder is made, with its parents, when it does not exist. A name too long for the
// file system is cut at a character boundary, and NUL characters, which no file name can hold,
// are left out. Nothing stays under a normal name when the write fails or the process ends
// during it; once it returns, a power cut no longer loses the file. Returns the path written.
std::optional<QString> write(const QString &folder, const QString &name, const QString &extension,
    const Writer &writer, Staging staging = Staging::Unnamed);

// Gives the whole file at path the name target, or where that is taken the first free one of
// target's name numbered as write() numbers (setup(1).exe, setup(2).exe, ...), in target's
// folder. A file is never replaced, not even one made by someone else at the same moment: each
// name is tried by the move itself, and a taken one is passed over for the next number. Nothing
// is synced (Durability::Cached). Returns the new path; nothing when the file could not be
// moved, and it then stays where it was.
std::optional<QString> place(const QString &path, const QString &target);

} // namespace FreeNameFile
