// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AddFilesDialog.h"

#include "app/FolderListModel.h"
#include "support/PathBytes.h"
#include "support/Places.h"
#include "support/SupMisc.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lets the user browse folders and pick files and folders together in one dialog. The model holds
// the current folder and its items; SetFolder is the one way to change it and brings the folder
// field and the buttons into line. The parent button, a typed path and an activated folder all
// lead there. Activating a file or pressing Open leads to accept(), which stores the selected
// paths for Chosen() before the dialog closes.
const QString kTitle = QStringLiteral("Add files/folders");

} // namespace

AddFilesDialog::AddFilesDialog(QWidget* parent, const QString& startFolder)
    : QDialog(parent)
    , m_model(new FolderListModel(this))
    , m_folderField(new QLineEdit(this))
    , m_up(new QToolButton(this))
    , m_list(new QListView(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("AddPanel"));
    setWindowTitle(kTitle);

    m_folderField->setObjectName(QStringLiteral("folderField"));
    m_up->setObjectName(QStringLiteral("toParentButton"));
    m_up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    m_up->setToolTip(QStringLiteral("Parent folder"));
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setModel(m_model);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformItemSizes(true);
    // The dialog has to see Return in the list and in the folder field before they do; see
    // eventFilter.
    m_list->installEventFilter(this);
    m_folderField->installEventFilter(this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Look in:"), this));
    top->addWidget(m_folderField, 1);
    top->addWidget(m_up);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_buttons);
    resize(560, 400);

    connect(m_list, &QAbstractItemView::activated, this, &AddFilesDialog::Activate);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AddFilesDialog::UpdateButtons);
    connect(m_up, &QToolButton::clicked, this, [this] { SetFolder(SupMisc::HoldingFolder(Folder())); });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &AddFilesDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &AddFilesDialog::reject);

    // Listing comes last, as SetFolder works on the field, the buttons and the selection set up
    // above.
    OpenNearest(startFolder);
    m_list->setFocus();
}

void AddFilesDialog::OpenNearest(const QString& startFolder)
{
    if (startFolder.startsWith(u'/')) {
        // With /a/b/c where only /a can be read, this tries /a/b/c, /a/b and then /a. The root is
        // the last try, which ends the loop.
        for (QString path = QDir::cleanPath(startFolder);; path = SupMisc::HoldingFolder(path)) {
            if (SetFolder(path))
                return;
            if (path == u"/")
                break;
        }
    }
    if (!SetFolder(Places::Home()))
        SetFolder(QStringLiteral("/"));
}

QString AddFilesDialog::Folder() const
{
    return m_model->Folder();
}

bool AddFilesDialog::SetFolder(const QString& folder)
{
    if (!m_model->SetFolder(folder))
        return false;
    m_folderField->setText(PathBytes::Display(folder));
    m_up->setEnabled(folder != u"/");
    // Resetting the model drops the selection without a selectionChanged signal, so the Open
    // button is updated by hand.
    UpdateButtons();
    return true;
}

void AddFilesDialog::accept()
{
    m_chosen = SelectedInPanelOrder();
    // With nothing selected the dialog stays open.
    if (m_chosen.isEmpty())
        return;
    QDialog::accept();
}

bool AddFilesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Return in the list activates the current item, in the folder field it
    // opens the folder typed; it goes no further, as the dialog would take it
    // for its default button.
    if ((watched == m_list || watched == m_folderField) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_folderField)
                GoToTyped();
            else if (m_list->currentIndex().isValid())
                Activate(m_list->currentIndex());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AddFilesDialog::Activate(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // SetFolder resets the model and makes index stale, so nothing may use it afterwards.
    if (index.data(FolderListModel::FolderRole).toBool()) {
        SetFolder(index.data(FolderListModel::PathRole).toString());
        return;
    }
    // An item can be activated without being selected; it joins the others so that accept()
    // returns it too.
    if (!m_list->selectionModel()->isSelected(index))
        m_list->selectionModel()->select(index, QItemSelectionModel::Select);
    accept();
}

void AddFilesDialog::GoToTyped()
{
    // A typed path is the user's text: blanks around it are no part of it.
    const QString typed = m_folderField->text().trimmed();
    // The field shows display text, which may differ from the exact path, so unchanged text must
    // not be opened as a path.
    if (typed == PathBytes::Display(Folder()))
        return;
    // Typing /tmp/../etc/ opens /etc. A relative or unreadable path puts the current folder's text
    // back.
    if (!typed.startsWith(u'/') || !SetFolder(QDir::cleanPath(typed)))
        m_folderField->setText(PathBytes::Display(Folder()));
}

QStringList AddFilesDialog::SelectedInPanelOrder() const
{
    QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
    // Selected indexes come in the order of selection, not of the list: rows 5 and 2 are put back
    // as 2 and 5.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& row : std::as_const(rows))
        paths.append(row.data(FolderListModel::PathRole).toString());
    return paths;
}

void AddFilesDialog::UpdateButtons()
{
    m_buttons->button(QDialogButtonBox::Open)->setEnabled(m_list->selectionModel()->hasSelection());
}
