// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/DialogParts.h"

#include "app/shell/LayoutScale.h"
#include "app/widgets/AccessibleInterfaces.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

// Supplies the parts the small dialogs are built from: a picture area, a link label, and functions
// that place controls, set a dialog's frame and modality, and find a window to hang messages from.
// Mouse and keyboard both reach a link's Activated signal through Activate. The Make functions
// give each widget a parent, which then owns it. They take unscaled table coordinates and scale
// them once, so a caller must not scale them first.
PictureCanvas::PictureCanvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureCanvas::SetBackdrop(const QIcon& picture)
{
    m_backdrop = picture;
    update();
}

void PictureCanvas::paintEvent(QPaintEvent*)
{
    if (m_backdrop.isNull())
        return;
    // The picture's own size is that of its smallest copy, the one drawn for
    // a screen of ordinary density; a screen of more pixels to the point gets
    // the copy drawn for it, or the next larger one made smaller.
    const QSize shown = m_backdrop.actualSize(size());
    // The size asked for is in points and the ratio is passed apart: at 48 x 48 and a ratio of 2
    // the icon may give up to 96 x 96 pixels, which still cover 48 points.
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_backdrop.pixmap(shown, devicePixelRatioF()));
}

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
{
    AccessibleInterfaces::Install();
    // Tab alone gives the focus; a mouse press activates the link but leaves the focus where it
    // was.
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::Activate()
{
    Q_EMIT Activated();
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Activate();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    // Enter on the number pad arrives with the keypad modifier, so that one is masked out. With
    // Ctrl, Shift or Alt held, the key goes on to QLabel.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        Activate();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    // The frame goes round the text as aligned in the label, not round the whole label, which may
    // be much wider.
    const QRect text = style()->itemTextRect(fontMetrics(), contentsRect(), int(alignment()), true,
                                             this->text());
    // One pixel wider on each side, then cut to the widget, as nothing can be painted outside it:
    // text 50 wide at x 0 becomes 52 wide at -1, then 51 wide at 0.
    frame.rect = text.adjusted(-1, 0, 1, 0).intersected(rect());
    frame.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

namespace DialogParts {

QRect Scaled(const QRect& rect)
{
    return LayoutScale::Scaled(rect, LayoutScale::Factor());
}

QWidget* FrontWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // While another program is in front (the file manager the program just
    // asked to show an item, say), a message still belongs to this one.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // Hidden main windows are passed over, and dialogs do not count here, so the result can be
    // null.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto main = std::find_if(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        return window->isVisible() && qobject_cast<const QMainWindow*>(window) != nullptr;
    });
    return main != windows.cend() ? *main : nullptr;
}

void MakeSheet(QDialog* dialog)
{
    // Window modality blocks the parent's window; without a parent it would block nothing, hence
    // the wider kind. Call this before the dialog is shown, as a change on a visible window waits
    // until it is shown again.
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
}

void FixFrame(QDialog* dialog, QSize size, bool closeBox, bool minimiseBox)
{
    // CustomizeWindowHint switches off the default title bar hints, so only the buttons added
    // below appear.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint;
    if (minimiseBox)
        flags |= Qt::WindowMinimizeButtonHint;
    // Changing the flags hides a window that is already visible, so this belongs before the first
    // show.
    dialog->setWindowFlags(flags);
    dialog->setFixedSize(LayoutScale::Scaled(size, LayoutScale::Factor()));
    dialog->setSizeGripEnabled(false);
}

void CentreOnPrimaryScreen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Uses the window's present size, so fix the size first. For a free area of 1920 x 1040 at 0,0
    // and a window of 400 x 300, the corner comes out at 760,370.
    QRect frame(QPoint(), window->size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Inside a dialog Qt turns this on for push buttons by default.
    button->setAutoDefault(false);
    button->setGeometry(Scaled(geometry));
    return button;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    return PlaceLabel(new QLabel(parent), name, text, geometry);
}

QLabel* PlaceLabel(QLabel* label, const QString& name, const QString& text, const QRect& geometry)
{
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setGeometry(Scaled(geometry));
    return label;
}

PictureCanvas* MakeCanvas(QWidget* parent, QPoint topLeft)
{
    auto* canvas = new PictureCanvas(parent);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    const double factor = LayoutScale::Factor();
    // Only the corner is scaled; the literal 48 x 48 keeps the area in step with a picture that
    // does not grow with the font.
    canvas->setGeometry(LayoutScale::Scaled(topLeft.x(), factor), LayoutScale::Scaled(topLeft.y(), factor),
                        48, 48);
    return canvas;
}

} // namespace DialogParts
