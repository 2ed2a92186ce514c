/*
 * Table-driven checks of two string functions: numberedName(), which puts a number into a path,
 * and splitExtension(), which cuts a file name in two. Each _data slot fills the rows, and the
 * slot of the same name runs once per row. It fetches the columns by name, so names and types must
 * match the addColumn calls.
 */
#include "shared/NumberedName.h"

#include <QTest>

class tst_NumberedName final : public QObject
{
    Q_OBJECT

private slots:
    void numberGoesBeforeTheLastExtension_data();
    void numberGoesBeforeTheLastExtension();
    void splitExtension_data();
    void splitExtension();
};

void tst_NumberedName::numberGoesBeforeTheLastExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("extension") << "/apps/setup.exe" << 1 << "/apps/setup(1).exe";
    QTest::newRow("two extensions") << "/a/set.up.tar" << 2 << "/a/set.up(2).tar";
    // The dot in tools.new must not attract the number: just the part after the last slash is
    // searched for an extension.
    QTest::newRow("dot only in a folder") << "/a/tools.new/readme" << 3 << "/a/tools.new/readme(3)";
    QTest::newRow("no folder") << "note.txt" << 12 << "note(12).txt";
    QTest::newRow("blank name") << "/t/ .txt" << 1 << "/t/ (1).txt";
    // Here the leading dot starts an extension and the name is empty, unlike in splitExtension(),
    // which keeps .bashrc whole.
    QTest::newRow("empty name") << "/t/.txt" << 1 << "/t/(1).txt";
}

void tst_NumberedName::numberGoesBeforeTheLastExtension()
{
    QFETCH(QString, path);
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(numberedName(path, number), expected);
}

void tst_NumberedName::splitExtension_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");

    QTest::newRow("extension") << "cat.png"
                               << "cat"
                               << ".png";
    QTest::newRow("two extensions") << "data.tar.gz"
                                    << "data.tar"
                                    << ".gz";
    QTest::newRow("no dot") << "readme"
                            << "readme"
                            << "";
    QTest::newRow("hidden name") << ".bashrc"
                                 << ".bashrc"
                                 << "";
    QTest::newRow("hidden name with an extension") << ".cache.png"
                                                   << ".cache"
                                                   << ".png";
    // The dot alone counts as the extension, so joining both parts still gives the file name back.
    QTest::newRow("ends in a dot") << "cat."
                                   << "cat"
                                   << ".";
    QTest::newRow("query after the dot") << "cat.png?w=2"
                                         << "cat"
                                         << ".png?w=2";
}

void tst_NumberedName::splitExtension()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    // The leading :: reaches the free function, which the slot of the same name hides inside the
    // class.
    const NameParts parts = ::splitExtension(fileName);
    QCOMPARE(parts.name, name);
    QCOMPARE(parts.extension, extension);
    // The split may neither lose nor add a character.
    QCOMPARE(parts.name + parts.extension, fileName);
}

QTEST_APPLESS_MAIN(tst_NumberedName)
#include "tst_numberedname.moc"
