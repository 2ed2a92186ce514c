#include "updater/ResponseDecision.h"

#include <QTest>

Q_DECLARE_METATYPE(ResponseDecision)

using Action = ResponseDecision::Action;

namespace {

ResponseDecision with(Action action, qint64 offset = 0, qint64 totalSize = 0)
{
    ResponseDecision decision;
    decision.action = action;
    decision.offset = offset;
    decision.totalSize = totalSize;
    return decision;
}

ResponseDecision append(qint64 offset, qint64 totalSize)
{
    return with(Action::Append, offset, totalSize);
}

ResponseDecision startOver(qint64 totalSize)
{
    return with(Action::StartOverFromZero, 0, totalSize);
}

ResponseDecision refuse(qint64 announced)
{
    ResponseDecision decision = with(Action::RefuseSize);
    decision.announcedSize = announced;
    return decision;
}

const char *actionName(Action action)
{
    switch (action) {
    case Action::Append:
        return "Append";
    case Action::StartOverFromZero:
        return "StartOverFromZero";
    case Action::RequestAnew:
        return "RequestAnew";
    case Action::EndNotFromStart:
        return "EndNotFromStart";
    case Action::RefuseSize:
        return "RefuseSize";
    case Action::AlreadyComplete:
        return "AlreadyComplete";
    case Action::Fail:
        return "Fail";
    }
    return "?";
}

} // namespace

// for QCOMPARE's message
char *toString(const ResponseDecision &decision)
{
    return qstrdup(QByteArray(actionName(decision.action)) + " offset "
        + QByteArray::number(decision.offset) + " total " + QByteArray::number(decision.totalSize)
        + " announced " + QByteArray::number(decision.announcedSize));
}

class tst_ResponseDecision final : public QObject
{
    Q_OBJECT

private slots:
    void decide_data();
    void decide();
};

void tst_ResponseDecision::decide_data()
{
    QTest::addColumn<int>("status");
    // the raw header, empty for none
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<qint64>("contentLength");
    QTest::addColumn<qint64>("resumeOffset");
    QTest::addColumn<qint64>("expectedSize");
    QTest::addColumn<ResponseDecision>("decision");

    const auto row = [](const char *name, int status, const QByteArray &range, qint64 length,
                         qint64 offset, qint64 expected, const ResponseDecision &decision) {
        QTest::newRow(name) << status << range << length << offset << expected << decision;
    };
    const QByteArray none;
    const ResponseDecision anew = with(Action::RequestAnew);
    const ResponseDecision notFromStart = with(Action::EndNotFromStart);
    const ResponseDecision complete = with(Action::AlreadyComplete);
    const ResponseDecision fail = with(Action::Fail);

    // A plain answer to a fresh request. Without any size the progress counts against 1.
    row("200 fresh", 200, none, 6000, 0, -1, append(0, 6000));
    row("200 fresh without length", 200, none, -1, 0, -1, append(0, 1));
    row("200 fresh, signed size agrees", 200, none, 6000, 0, 6000, append(0, 6000));
    row("200 fresh without length, signed size", 200, none, -1, 0, 6000, append(0, 6000));
    row("200 announcing less than signed", 200, none, 5999, 0, 6000, refuse(5999));
    row("200 announcing more than signed", 200, none, 6001, 0, 6000, refuse(6001));

    // A server that ignores the range sends the whole file: its length counts from 0, and a
    // Content-Range beside a 200 means nothing.
    row("200 while resuming", 200, none, 6000, 3000, -1, startOver(6000));
    row("200 while resuming, signed size", 200, none, 6000, 3000, 6000, startOver(6000));
    row("200 while resuming without length", 200, none, -1, 3000, -1, startOver(1));
    row("200 while resuming, length of the tail", 200, none, 3000, 3000, 6000, refuse(3000));
    row("200 while resuming with a Content-Range", 200, "bytes 3000-5999/6000", 3000, 3000, -1,
        startOver(3000));

    // The tail of a resume, or the whole file as a range from 0.
    row("206 tail", 206, "bytes 3000-5999/6000", 3000, 3000, -1, append(3000, 6000));
    row("206 tail, signed size", 206, "bytes 3000-5999/6000", 3000, 3000, 6000, append(3000, 6000));
    row("206 tail of unknown whole", 206, "bytes 3000-5999/*", 3000, 3000, 6000,
        append(3000, 6000));
    row("206 tail without length", 206, "bytes 3000-5999/6000", -1, 3000, -1, append(3000, 3001));
    row("206 tail without length, signed size", 206, "bytes 3000-5999/6000", -1, 3000, 6000,
        append(3000, 6000));
    row("206 from 0", 206, "bytes 0-5999/6000", 6000, 0, 6000, append(0, 6000));
    row("206 with spaces", 206, "  bytes   3000-5999/6000 ", 3000, 3000, -1, append(3000, 6000));
    row("206 beyond 4 GiB", 206, "bytes 5000000000-5999999999/6000000000", 1000000000, 5000000000,
        6000000000, append(5000000000, 6000000000));
    // without a signed size the whole in the range is not used, only the length
    row("206 whole in the range unused", 206, "bytes 3000-5999/9999", 3000, 3000, -1,
        append(3000, 6000));

    // A range that does not start where the bytes on disk end: those bytes are of another file
    // and go; a fresh request has nothing to fall back on.
    row("206 earlier start while resuming", 206, "bytes 0-5999/6000", 6000, 3000, 6000, anew);
    row("206 later start while resuming", 206, "bytes 4000-5999/6000", 2000, 3000, 6000, anew);
    row("206 lying start on a fresh request", 206, "bytes 100-5999/6000", 5900, 0, -1,
        notFromStart);
    row("206 without range while resuming", 206, none, 3000, 3000, -1, anew);
    row("206 without range on a fresh request", 206, none, 6000, 0, -1, notFromStart);
    row("206 with no start while resuming", 206, "bytes */6000", 3000, 3000, -1, anew);
    row("206 with a malformed whole", 206, "bytes 3000-5999/6k", 3000, 3000, -1, anew);
    row("206 in another unit", 206, "items 3000-5999/6000", 3000, 3000, -1, anew);
    row("206 with a negative start", 206, "bytes -3000-5999/6000", 3000, 3000, -1, anew);

    // Sizes other than the signed one are refused before a byte is written, the whole named in
    // the range before the length.
    row("206 whole differs from signed", 206, "bytes 3000-6999/7000", 4000, 3000, 6000,
        refuse(7000));
    row("206 whole differs, length agrees", 206, "bytes 3000-5999/7000", 3000, 3000, 6000,
        refuse(7000));
    row("206 length differs from signed", 206, "bytes 3000-5999/6000", 2000, 3000, 6000,
        refuse(5000));
    row("206 length beyond signed", 206, "bytes 3000-5999/*", 4000, 3000, 6000, refuse(7000));

    // Nothing from the resume point on: complete only when the server names exactly the size
    // on disk. The signed size is not consulted here; the digest check after it is what catches
    // a short whole.
    row("416 whole on disk", 416, "bytes */6000", 0, 6000, 6000, complete);
    row("416 whole on disk, no signed size", 416, "bytes */6000", -1, 6000, -1, complete);
    row("416 whole on disk short of signed", 416, "bytes */3000", 0, 3000, 6000, complete);
    row("416 naming a larger whole", 416, "bytes */7000", 0, 6000, -1, anew);
    row("416 naming a smaller whole", 416, "bytes */5000", 0, 6000, -1, anew);
    row("416 of unknown whole", 416, "bytes */*", 0, 6000, -1, anew);
    row("416 with a range start", 416, "bytes 0-5999/6000", 0, 6000, 6000, anew);
    row("416 without range", 416, none, 0, 6000, 6000, anew);
    row("416 on a fresh request", 416, "bytes */0", 0, 0, -1, notFromStart);

    // Any other status ends the transfer, whatever else the reply says.
    row("404", 404, none, 100, 0, -1, fail);
    row("500 while resuming", 500, "bytes 3000-5999/6000", 3000, 3000, 6000, fail);
    row("204", 204, none, 0, 0, -1, fail);
    row("302 not followed", 302, none, 0, 0, -1, fail);
}

void tst_ResponseDecision::decide()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentRange);
    QFETCH(qint64, contentLength);
    QFETCH(qint64, resumeOffset);
    QFETCH(qint64, expectedSize);
    QFETCH(ResponseDecision, decision);

    const ResponseDecision::Facts facts{ .status = status,
        .range = ResponseDecision::ContentRange::parse(contentRange),
        .contentLength = contentLength,
        .resumeOffset = resumeOffset,
        .expectedSize = expectedSize };
    QCOMPARE(ResponseDecision::decide(facts), decision);
}

QTEST_APPLESS_MAIN(tst_ResponseDecision)
#include "tst_responsedecision.moc"
