// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/NoticeWindow.h"

#include "app/pictures/Icons.h"
#include "app/shell/LayoutScale.h"
#include "app/windows/DialogParts.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

// Builds an application-modal notice from scaled coordinates: a read-only text on the left, an
// info picture and an OK button on the right. Shared() hands out the open window or makes one, and
// the caller then shows it; OK accepts, which closes the window and, through the attribute
// SharedWindow sets, deletes it. NoticeText() is static and gives the wording without needing a
// window. Event_Open comes last in the constructor because it draws on the canvas made there.
NoticeWindow::NoticeWindow(QWidget* parent)
    : SmallWindow(parent, Escape::Ignored)
{
    DialogParts::FixFrame(this, QSize(419, 289), true, true);
    setWindowModality(Qt::ApplicationModal);
    DialogParts::CentreOnPrimaryScreen(this);

    m_canvas = DialogParts::MakeCanvas(this, QPoint(353, 14));
    QPushButton* ok = DialogParts::MakeButton(this, QStringLiteral("PushButton2"), QStringLiteral("OK"),
                                              QRect(337, 249, 64, 20));

    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("TextArea1"));
    // The text shows no caption; a screen reader names it.
    text->setAccessibleName(QStringLiteral("Notice"));
    text->setGeometry(DialogParts::Scaled(QRect(20, 14, 305, 255)));
    text->setReadOnly(true);
    // Has to follow setReadOnly(), which replaces the interaction flags and would drop the
    // selection by keyboard.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lines wrap at the widget's width, so there is nothing to scroll to sideways.
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setFont(LayoutScale::TextSize(text->font(), 11));
    text->setPlainText(NoticeText());

    connect(ok, &QPushButton::clicked, this, &NoticeWindow::PushButton2_Action);

    Event_Open();
}

NoticeWindow* NoticeWindow::Shared()
{
    return SharedWindow<NoticeWindow>::Get([](QWidget* parent) { return new NoticeWindow(parent); });
}

QString NoticeWindow::NoticeText()
{
    // The five paragraphs are joined with an empty line between them; none follows the last.
    return QStringList{
        QStringLiteral("If you are not familiar with this program please read the help manual "
                       "to avoid any problems."),
        QStringLiteral("The help manual is available from the application's Help menu "
                       "(otherwise contact the author for a download link for the PDF help manual)."),
        QStringLiteral("You add files/folders to the list view, and can create new names for them "
                       "using the options in the tab sheet below the list view."),
        QStringLiteral("Your changes are shown in real-time, a sort of 'live preview', in the "
                       "\"Rename\" column."),
        QStringLiteral(" To commit changes (rename the files) use the \"Rename\" button on the toolbar. "
                       "To undo your last commit click the \"Undo\" button."),
    }
        .join(QStringLiteral("\n\n"));
}

void NoticeWindow::PushButton2_Action()
{
    accept();
}

void NoticeWindow::Event_Open()
{
    setWindowTitle(QStringLiteral("Tessivar Rename"));
    m_canvas->SetBackdrop(Icons::info48());
}
