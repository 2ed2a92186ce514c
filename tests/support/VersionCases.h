#pragma once

#include <QString>
#include <QTest>

// One table of version texts for every user of the version comparison: kestrup's offer,
// kestrup-sign and the about window. Columns: "version" the text, "plain" whether it is a plain
// dotted number, "againstOwn" -1, 0 or 1 as it is older than, the same as or newer than ownVersion
// (0 for one that is not plain).
namespace VersionCases {

inline const QString ownVersion = QStringLiteral("1.0");

inline void addColumns()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<int>("againstOwn");
}

inline void addRows()
{
    const auto row = [](const char *name, const char *version, bool plain, int againstOwn) {
        QTest::newRow(name) << QString::fromUtf8(version) << plain << againstOwn;
    };
    row("newer minor", "1.1", true, 1);
    row("newer major", "2", true, 1);
    row("newer third part", "1.0.1", true, 1);
    row("ten is more than nine", "1.10", true, 1);
    row("same", "1.0", true, 0);
    row("trailing zero part", "1.0.0", true, 0);
    row("two trailing zero parts", "1.0.0.0", true, 0);
    row("zero written twice", "1.00", true, 0);
    row("leading zero", "01.0", true, 0);
    row("bare major", "1", true, 0);
    row("older", "0.9", true, -1);
    row("older, long", "0.9.9.9", true, -1);
    row("empty", "", false, 0);
    row("letter v", "v1.1", false, 0);
    row("blank inside", "1. 1", false, 0);
    row("empty part", "1..1", false, 0);
    row("trailing dot", "1.1.", false, 0);
    row("sign", "+1.1", false, 0);
    row("five parts", "1.1.1.1.1", false, 0);
    row("suffix", "1.1beta", false, 0);
    row("digits of another script", "\u0661.\u0662", false, 0);
    row("ten digits", "1234567890", false, 0);
}

} // namespace VersionCases
