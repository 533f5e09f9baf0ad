// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows/AboutWindow.h"

#include "app/pictures/Icons.h"
#include "app/shell/LayoutScale.h"
#include "app/shell/Product.h"
#include "app/widgets/ReadableText.h"
#include "app/windows/DialogParts.h"
#include "support/Desktop.h"
#include "support/Version.h"

#include <QPushButton>
#include <QUrl>

namespace {

// Builds the About window at a fixed size and fills its labels, then passes presses on its two
// links to the desktop object. The constructor makes empty labels, links, a picture area and the
// OK button, wires their signals and last calls Event_Open, which sets the texts and the picture.
// The window holds the desktop by reference, so the desktop has to outlive it.
QLabel* MakeTextLabel(QWidget* window, const QString& name, const QRect& geometry, int points)
{
    QLabel* label = DialogParts::MakeLabel(window, name, QString(), geometry);
    label->setFont(LayoutScale::TextSize(label->font(), points));
    return label;
}

// Uses PlaceLabel rather than MakeLabel, since the label has to be a LinkLabel for its Activated
// signal. The text stays empty until Event_Open.
LinkLabel* MakeLink(QWidget* window, const QString& name, const QRect& geometry, const QString& tip)
{
    auto* link = new LinkLabel(window);
    DialogParts::PlaceLabel(link, name, QString(), geometry);
    QFont font = LayoutScale::TextSize(link->font(), 12);
    font.setUnderline(true);
    link->setFont(font);
    // The colour keeper made here is a child of the link and goes with it, so nobody has to delete
    // it.
    ReadableText::KeepLinkColour(link);
    link->setToolTip(tip);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent, IDesktop& desktop)
    : SmallWindow(parent, Escape::Ignored)
    , m_desktop(desktop)
{
    DialogParts::FixFrame(this, QSize(356, 235), true, false);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("About"));

    m_programName = MakeTextLabel(this, QStringLiteral("stProgramName"), QRect(20, 14, 238, 20), 14);
    QFont bold = m_programName->font();
    bold.setBold(true);
    m_programName->setFont(bold);
    m_version = MakeTextLabel(this, QStringLiteral("stVersion"), QRect(20, 46, 238, 20), 12);
    m_copyright = MakeTextLabel(this, QStringLiteral("stCopyright"), QRect(20, 68, 316, 20), 12);
    // Kept as LinkLabel pointers for the connects below; the members are plain QLabel pointers,
    // which have no Activated signal.
    auto* email = MakeLink(this, QStringLiteral("stEmail"), QRect(20, 100, 160, 20),
                           QStringLiteral("Open default email application to compose an email"));
    auto* url = MakeLink(this, QStringLiteral("stURL"), QRect(20, 124, 160, 20),
                         QStringLiteral("Open default web browser and go to applications' website"));
    m_email = email;
    m_url = url;
    m_canvas = DialogParts::MakeCanvas(this, QPoint(288, 14));
    QPushButton* ok = DialogParts::MakeButton(this, QStringLiteral("btnOk"), QStringLiteral("OK"),
                                              QRect(138, 195, 80, 20));

    // The window opens with the focus on OK; Tab goes round the links.
    ok->setFocus();

    connect(email, &LinkLabel::Activated, this, &AboutWindow::stEmail_MouseDown);
    connect(url, &LinkLabel::Activated, this, &AboutWindow::stURL_MouseDown);
    connect(ok, &QPushButton::clicked, this, &AboutWindow::btnOk_Action);

    // Comes last because it writes through the label and canvas pointers set above, which are null
    // before that.
    Event_Open();
}

AboutWindow* AboutWindow::Shared(IDesktop& desktop)
{
    return SharedWindow<AboutWindow>::Get([&](QWidget* parent) { return new AboutWindow(parent, desktop); });
}

void AboutWindow::stEmail_MouseDown()
{
    // The address is read back from the label, so that label must hold the bare address and no
    // other wording.
    m_desktop.OpenUrl(QUrl(QStringLiteral("mailto:") + m_email->text()));
}

void AboutWindow::stURL_MouseDown()
{
    m_desktop.OpenUrl(QUrl(Product::WebSite()));
}

void AboutWindow::btnOk_Action()
{
    accept();
}

void AboutWindow::Event_Open()
{
    m_canvas->SetBackdrop(Icons::App48());
    m_copyright->setText(Product::Copyright());
    m_programName->setText(QStringLiteral("Tessivar Rename"));
    m_version->setText(QStringLiteral("Version ") + Globals::GetVersionStr());
    m_email->setText(Product::SupportEmail());
    m_url->setText(Product::WebSite());
}
