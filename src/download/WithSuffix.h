#pragma once

#include <QString>

// sText ending in sSuffix: unchanged when it already ends in it (compared ignoring case),
// otherwise with sSuffix put after it. An empty sText gives sSuffix.
QString withSuffix(const QString &sText, const QString &sSuffix);
