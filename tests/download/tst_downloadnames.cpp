/*
 * Checks withSuffix and fileNameInPath on plain strings alone. QtTest runs each `_data` slot first
 * to fill a table, then calls the slot of the same name once for each row, so the column names
 * must agree in both. An empty result from fileNameInPath stands for "no usable name".
 */
#include "download/FileNameInPath.h"
#include "download/WithSuffix.h"

#include <QTest>

// The two text functions that build the download window's target path.
class tst_DownloadNames final : public QObject
{
    Q_OBJECT

private slots:
    void addString_data();
    void addString();
    void namesInPaths_data();
    void namesInPaths();
};

void tst_DownloadNames::addString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("result");

    QTest::newRow("added") << "/home/me/pics"
                           << "/"
                           << "/home/me/pics/";
    QTest::newRow("already there") << "/home/me/pics/"
                                   << "/"
                                   << "/home/me/pics/";
    QTest::newRow("empty text") << ""
                                << "/"
                                << "/";
    // The comparison ignores case and the text keeps its own spelling, so ".JPG" is neither
    // doubled nor rewritten.
    QTest::newRow("case ignored") << "photo.JPG"
                                  << ".jpg"
                                  << "photo.JPG";
    // The text has two characters and the suffix four, so the suffix cannot fit.
    QTest::newRow("longer suffix") << "pg"
                                   << ".jpg"
                                   << "pg.jpg";
    // A part of the suffix is not completed: ".jp" stays and all of ".jpg" follows.
    QTest::newRow("partly there") << "photo.jp"
                                  << ".jpg"
                                  << "photo.jp.jpg";
    QTest::newRow("backslash") << "D:\\pics"
                               << "\\"
                               << "D:\\pics\\";
}

void tst_DownloadNames::addString()
{
    QFETCH(QString, text);
    QFETCH(QString, suffix);
    QFETCH(QString, result);
    QCOMPARE(withSuffix(text, suffix), result);
}

void tst_DownloadNames::namesInPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("noExtension");
    QTest::addColumn<QString>("result");

    QTest::newRow("address") << "http://example.com/img/photo.jpg" << false << "photo.jpg";
    QTest::newRow("address without extension")
        << "http://example.com/img/photo.jpg" << true << "photo";
    QTest::newRow("windows path") << "C:\\docs\\y.txt" << false << "y.txt";
    // A backslash wins over a slash that comes later, so the name starts after "docs\" and keeps
    // "sub/".
    QTest::newRow("backslash before slash") << "C:\\docs\\sub/y.txt" << false << "sub/y.txt";
    // The dot of "example.com" stands before the last slash and does not count.
    QTest::newRow("no dot after separator") << "http://example.com/img/photo" << false << "";
    QTest::newRow("no separator") << "photo.jpg" << false << "";
    QTest::newRow("trailing slash") << "http://example.com/img/" << false << "";
    QTest::newRow("query stays") << "http://example.com/a/cat.png?w=200&h=100" << false
                                 << "cat.png?w=200&h=100";
    // The cut is made at the last dot, which lies in the query here: ".5" goes and ".png" stays.
    QTest::newRow("query without extension")
        << "http://example.com/a/cat.png?w=2.5" << true << "cat.png?w=2";
    QTest::newRow("dot only in query")
        << "http://example.com/image?v=1.2" << false << "image?v=1.2";
    QTest::newRow("spaces around") << "  http://example.com/cat.png  " << false << "cat.png";
    QTest::newRow("two extensions") << "/srv/files/data.tar.gz" << true << "data.tar";
    QTest::newRow("empty") << "" << false << "";
}

void tst_DownloadNames::namesInPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, noExtension);
    QFETCH(QString, result);
    QCOMPARE(fileNameInPath(path, noExtension ? Extension::Drop : Extension::Keep), result);
}

QTEST_APPLESS_MAIN(tst_DownloadNames)
#include "tst_downloadnames.moc"
