#include <QApplication>
#include <QLabel>

// The reference for the start-up benchmark: the least a Qt widget program does to show a
// small window.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral(":)"));
    label.setFixedSize(41, 41);
    label.show();
    return app.exec();
}
