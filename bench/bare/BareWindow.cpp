// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the quit benchmark: a bare Qt Widgets window of the main
// window's size, nothing in it, that reports the moment it is first on the
// screen, its first frame painted, as the program's start probe does ("shown
// <milliseconds since the epoch> 0") and then quits the same way: its windows
// closed, then the event loop left.
#include <QApplication>
#include <QDateTime>
#include <QMainWindow>
#include <QWindow>

#include <cstdio>

namespace {

class ShownProbe : public QObject
{
public:
    explicit ShownProbe(QWindow* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // After the first frame, which the window paints as it handles
            // the expose.
            QMetaObject::invokeMethod(this, &ShownProbe::Report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Report()
    {
        std::printf("shown %lld 0\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QApplication::closeAllWindows();
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(572, 556);
    window.winId(); // the window's handle, for the probe to watch before the first expose
    new ShownProbe(window.windowHandle());
    window.show();
    return app.exec();
}
