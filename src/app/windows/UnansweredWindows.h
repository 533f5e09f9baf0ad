// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// From the moment one is made, the program's windows wait for nobody: every
// modal window (a question, a message, a dialog) and every popup menu that
// is up closes as its close box would close it, and so does each one that
// comes up later, as soon as it is shown. A window closed so was not
// answered: a question reads as not "Yes", a dialog as cancelled. Made when
// the session ends; it acts for as long as its parent lives.
class UnansweredWindows : public QObject
{
public:
    explicit UnansweredWindows(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool WaitsForTheUser(const QWidget* window);
    static void CloseSoon(QWidget* window);
};
