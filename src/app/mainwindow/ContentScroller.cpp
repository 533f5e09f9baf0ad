// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow/ContentScroller.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>

namespace {

// The room left between a control scrolled into view and the view's edge,
// where the view has it.
constexpr int kMargin = 4;

int Margin(int view, int length)
{
    return std::clamp((view - length) / 2, 0, kMargin);
}

} // namespace

ContentScroller::ContentScroller(QWidget* content, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(content);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && widget()->isAncestorOf(now))
            ShowWhole(now);
    });
}

void ContentScroller::ShowWhole(const QWidget* control)
{
    // The far corner first, then the near one, which wins when the control is
    // larger than the view. The scroll area shows a point only short of the
    // edge it scrolls to.
    const QRect rect(control->mapTo(widget(), QPoint(0, 0)), control->size());
    const int xMargin = Margin(viewport()->width(), rect.width());
    const int yMargin = Margin(viewport()->height(), rect.height());
    ensureVisible(rect.right() + 1, rect.bottom() + 1, xMargin, yMargin);
    ensureVisible(rect.left(), rect.top(), xMargin, yMargin);
}

int ContentScroller::ScrollBarBreadth() const
{
    return verticalScrollBar()->sizeHint().width();
}

bool ContentScroller::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}
