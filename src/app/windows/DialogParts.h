// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QLabel>
#include <QRect>
#include <QWidget>

class QDialog;
class QPushButton;

// The 48 x 48 picture area of the small windows: paints its backdrop at its
// top-left corner at the picture's own size (no larger than the area), from
// the copy of it that suits the screen's device pixel ratio, and never takes
// the keyboard focus.
class PictureCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit PictureCanvas(QWidget* parent);

    void SetBackdrop(const QIcon& picture);
    QIcon Backdrop() const { return m_backdrop; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_backdrop;
};

// A link: a label that acts on the mouse press rather than on the release,
// and, reached by Tab, on Return, Enter or Space; it shows when it has the
// focus. A screen reader finds it as a link, whose action acts as a press.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LinkLabel(QWidget* parent);

    // Acts as a press on the link does.
    void Activate();

Q_SIGNALS:
    void Activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

namespace DialogParts {

// The window that sheets and message boxes hang from: the program's active
// window; while the program is not the active application, its open modal
// window or else its main window; nullptr when it has no window open.
QWidget* FrontWindow();

// Makes dialog a sheet: window-modal on its parent, or application-modal
// when it has none.
void MakeSheet(QDialog* dialog);

// The places and sizes below are those of the windows' tables, for the
// system font the tables were drawn for; at the desktop's font they grow as
// LayoutScale says.

// A table's rectangle at the desktop's font.
QRect Scaled(const QRect& rect);

// Fixes the dialog's size and its frame's buttons; the title bar keeps only
// the buttons asked for.
void FixFrame(QDialog* dialog, QSize size, bool closeBox, bool minimiseBox);

// Places the window in the middle of the primary screen's free area.
void CentreOnPrimaryScreen(QWidget* window);

// A push button at a fixed place. Buttons never become the default button by
// taking the focus, so the Return key pushes only a button made the default.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry);

// A label at a fixed place; the text is shown as plain text, never as markup.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry);
// The same for a label of another kind, made by the caller; returns it.
QLabel* PlaceLabel(QLabel* label, const QString& name, const QString& text, const QRect& geometry);

// The small windows' 48 x 48 picture area, "Canvas1", its top-left corner at
// the given place; the picture keeps its size.
PictureCanvas* MakeCanvas(QWidget* parent, QPoint topLeft);

} // namespace DialogParts
