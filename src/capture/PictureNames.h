#pragma once

#include <QString>

// The decimal text of num, with "0" put in front until it has at least d_len characters (in
// front of a minus sign too). A longer number is never cut.
QString MyFormat(qint64 num, int d_len);

// sName up to its first NUL character.
QString Trim0(const QString &sName);

// length characters from 0-9 and a-z, each about as likely as the others, drawn from a
// generator seeded with seed. Empty when length is below 1.
QString randomName(int length, quint64 seed);

// A random name as long as the number that text5 begins with, brought within the length of a
// name (NameLimits), from a generator seeded afresh from a high-resolution clock at every call,
// so two names made within one second differ.
QString randomName(const QString &text5);
