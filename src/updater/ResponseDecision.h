#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// What the download makes of a reply's status line and headers, before a byte of its body is
// written. Kept apart from the file and network work so that every answer a server may give,
// hostile ones included, can be checked on its own.
struct ResponseDecision
{
    enum class Action {
        // Write the body at offset: the resumed tail (206) or the whole file into a fresh data
        // file.
        Append,
        // The server ignored the range of a resume (200): its body is the whole file, so the data
        // file is emptied and written from 0.
        StartOverFromZero,
        // The reply does not continue the bytes on disk: drop them and ask again from 0.
        RequestAnew,
        // Nothing was on disk and the reply is still not the file from its start: give up.
        EndNotFromStart,
        // The reply announces announcedSize bytes for the whole, not the expected size.
        RefuseSize,
        // 416 for a resume whose data file already holds the whole file.
        AlreadyComplete,
        // Any other status.
        Fail,
    };

    // A reply's Content-Range: "bytes FIRST-LAST/SIZE" or "bytes */SIZE", SIZE "*" when
    // unknown.
    struct ContentRange
    {
        qint64 first = -1; // -1 for "bytes */N"
        qint64 size = -1; // -1 for an unknown size, "/*"

        // Nothing for a value of another form, and for none.
        static std::optional<ContentRange> parse(const QByteArray &value);
    };

    // The facts the decision rests on.
    struct Facts
    {
        int status = 0;
        std::optional<ContentRange> range;
        qint64 contentLength = -1; // -1 when the reply announced none
        qint64 resumeOffset = 0; // bytes already on disk and asked to be skipped
        qint64 expectedSize = -1; // -1 when not known beforehand
    };

    Action action = Action::Fail;
    // Append and StartOverFromZero: where in the data file the body's first byte goes, and the
    // size that the progress counts against (offset + 1 when nothing tells it, so that nothing
    // divides by 0).
    qint64 offset = 0;
    qint64 totalSize = 0;
    // RefuseSize: the whole size that the reply announces.
    qint64 announcedSize = -1;

    static ResponseDecision decide(const Facts &facts);

    friend bool operator==(const ResponseDecision &, const ResponseDecision &) = default;
};
