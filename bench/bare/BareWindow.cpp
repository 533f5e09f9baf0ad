// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start and quit benchmarks: a bare Qt Widgets window of
// the main window's size, nothing in it, that reports the moment its first
// frame has been painted, as the program's start probe does ("shown
// <milliseconds since the epoch> 0"), and then quits the same way: its
// windows closed, then the event loop left. Given "--text", it shows one
// line of text: the least any window that shows words must do more (find
// the fonts, shape and draw the glyphs), which the empty window never does.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>

namespace {

class ShownProbe : public QObject
{
public:
    explicit ShownProbe(QWidget* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // After the first frame, painted and shown as one step.
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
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
    if (QApplication::arguments().contains(QStringLiteral("--text")))
        window.setCentralWidget(new QLabel(QStringLiteral("Remove the first characters of each name")));
    new ShownProbe(&window);
    window.show();
    return app.exec();
}
