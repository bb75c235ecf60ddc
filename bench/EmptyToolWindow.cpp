// The baseline of the rail's idle bench: the least a Qt Widgets program
// with one tool window on screen costs, as big as the collapsed rail.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(1902, 182, 18, 716);
    window.show();
    return application.exec();
}
