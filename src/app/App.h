// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include <memory>

class MainWindow;

// The application object: one per process, made by main().
class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    // The start-up routine: makes the main window and shows it.
    void Start();

    // The free-text rule fields' contextual menu: cut, copy, paste, delete
    // and select all on field, popped up at pos (in field's coordinates).
    static void ShowEditMenu(QWidget* field, const QPoint& pos);

private:
    std::unique_ptr<MainWindow> m_mainWindow;
};
