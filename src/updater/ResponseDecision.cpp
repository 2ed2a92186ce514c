#include "updater/ResponseDecision.h"

#include <QRegularExpression>
#include <QString>

std::optional<ResponseDecision::ContentRange> ResponseDecision::ContentRange::parse(
    const QByteArray &value)
{
    static const QRegularExpression pattern(
        QStringLiteral("^bytes\\s+(?:(\\d+)-\\d+|\\*)/(\\d+|\\*)$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(value).trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    ContentRange range;
    if (match.hasCaptured(1))
        range.first = match.captured(1).toLongLong();
    if (match.captured(2) != u'*')
        range.size = match.captured(2).toLongLong();
    return range;
}

namespace {

using Action = ResponseDecision::Action;

ResponseDecision only(Action action)
{
    ResponseDecision decision;
    decision.action = action;
    return decision;
}

ResponseDecision refuse(qint64 announced)
{
    ResponseDecision decision = only(Action::RefuseSize);
    decision.announcedSize = announced;
    return decision;
}

// A reply that does not continue the bytes on disk: those are of another file (the maker
// replaced it, or the data file holds more than it), so a resume starts again from 0; a request
// that already began at 0 has nothing left to try.
ResponseDecision notTheTail(const ResponseDecision::Facts &facts)
{
    return only(facts.resumeOffset == 0 ? Action::EndNotFromStart : Action::RequestAnew);
}

} // namespace

ResponseDecision ResponseDecision::decide(const Facts &facts)
{
    ResponseDecision decision;
    switch (facts.status) {
    case 200:
        // The server ignored the range: its body is the whole file, from byte 0.
        decision.action = facts.resumeOffset != 0 ? Action::StartOverFromZero : Action::Append;
        decision.offset = 0;
        break;
    case 206: {
        const auto &range = facts.range;
        if (!range || range->first != facts.resumeOffset)
            return notTheTail(facts);
        if (range->size >= 0 && facts.expectedSize >= 0 && range->size != facts.expectedSize)
            return refuse(range->size);
        decision.action = Action::Append;
        decision.offset = facts.resumeOffset;
        break;
    }
    case 416: {
        // Nothing from the resume point on: done when the data file already holds the whole.
        const auto &range = facts.range;
        if (facts.resumeOffset > 0 && range && range->first < 0
            && range->size == facts.resumeOffset)
            return only(Action::AlreadyComplete);
        return notTheTail(facts);
    }
    default:
        return only(Action::Fail);
    }
    // Refused before a byte is written: a body of another size is not the signed file.
    if (facts.expectedSize >= 0 && facts.contentLength >= 0
        && decision.offset + facts.contentLength != facts.expectedSize)
        return refuse(decision.offset + facts.contentLength);
    decision.totalSize = facts.expectedSize >= 0
        ? facts.expectedSize
        : decision.offset + (facts.contentLength >= 0 ? facts.contentLength : 1);
    return decision;
}
