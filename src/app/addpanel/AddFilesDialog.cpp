// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/addpanel/AddFilesDialog.h"

#include "app/addpanel/FolderCompleter.h"
#include "app/addpanel/FolderListModel.h"
#include "app/shell/Prefs.h"
#include "support/PathBytes.h"
#include "support/Places.h"
#include "support/SupDate.h"
#include "support/SupMisc.h"

#include <QAction>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Runs a panel that browses one folder at a time and gives back the paths selected in it. Typed
// paths, completions, places, activated folders and Up go through SetFolder, which lists the
// folder with Show and then enters it in the history; Back and Forward call Show themselves and
// only move m_at or drop entries. Show asks the model first and touches the field, completer and
// buttons only when the folder could be read, so a failed move leaves the panel as it was.
// Accepting copies the selected paths to m_chosen, and done keeps the size.
const QString kTitle = QStringLiteral("Add files/folders");
constexpr QSize kFirstSize(760, 460);
constexpr int kPlacePathRole = Qt::UserRole;

// The panel's size as the user last left it in this session.
QSize& SessionSize()
{
    // A default QSize is -1 by -1 and so not valid, which tells RememberedSize that nothing has
    // been kept yet.
    static QSize size;
    return size;
}

// The size the panel opens with: as stored in the preferences, else as last
// left in this session (when the preferences cannot be written), else the
// first size.
QSize RememberedSize()
{
    const std::optional<int> width = Prefs::AddPanelW.Get();
    const std::optional<int> height = Prefs::AddPanelH.Get();
    // The two count only as a pair: a stored width of 800 with a height of 0 or none is passed
    // over whole.
    if (width && height && *width > 0 && *height > 0)
        return {*width, *height};
    return SessionSize().isValid() ? SessionSize() : kFirstSize;
}

QIcon PlaceIcon(const QStyle* style, Places::Place::Kind kind)
{
    switch (kind) {
    case Places::Place::Kind::Home: return style->standardIcon(QStyle::SP_DirHomeIcon);
    case Places::Place::Kind::Volume: return style->standardIcon(QStyle::SP_DriveHDIcon);
    default: return style->standardIcon(QStyle::SP_DirIcon);
    }
}

} // namespace

// The order of the body matters. SetUpList gives the table its model before Connect uses the
// selection model, the layout is filled before minimumSizeHint is asked, and OpenNearest comes
// after all the widgets that Show updates are set up. MakeAction can run among the initializers
// because it needs only the QDialog base, which is built by then.
AddFilesDialog::AddFilesDialog(QWidget* parent, const QString& startFolder)
    : QDialog(parent)
    , m_model(new FolderListModel(this))
    , m_back(MakeAction(QStringLiteral("Back"), QKeySequence(Qt::ALT | Qt::Key_Left)))
    , m_forward(MakeAction(QStringLiteral("Forward"), QKeySequence(Qt::ALT | Qt::Key_Right)))
    , m_up(MakeAction(QStringLiteral("Parent folder"), QKeySequence(Qt::ALT | Qt::Key_Up)))
    , m_hidden(MakeAction(QStringLiteral("Show hidden files"), QKeySequence(Qt::CTRL | Qt::Key_H)))
    , m_location(MakeAction(QStringLiteral("Location"), QKeySequence(Qt::CTRL | Qt::Key_L)))
    , m_folderField(new QLineEdit(this))
    , m_completer(new FolderCompleter(this))
    , m_places(new QListWidget(this))
    , m_list(new QTableView(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("AddPanel"));
    setWindowTitle(kTitle);
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    m_hidden->setCheckable(true);

    m_folderField->setObjectName(QStringLiteral("folderField"));
    m_folderField->setCompleter(m_completer);
    m_folderField->installEventFilter(this);
    // The completions take the keys while they show; the panel sees them
    // first.
    m_completer->popup()->installEventFilter(this);
    m_places->setObjectName(QStringLiteral("placesList"));
    // The lists show no caption; a screen reader names them.
    m_places->setAccessibleName(QStringLiteral("Places"));
    FillPlaces();
    SetUpList();
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    // Only the caption changes: the button is still looked up as Open, and it still raises
    // accepted.
    m_buttons->button(QDialogButtonBox::Open)->setText(QStringLiteral("Add"));

    auto* splitter = new QSplitter(this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_places);
    splitter->addWidget(m_list);
    // The list, at index 1, takes the room gained when the panel is widened; the places have a
    // stretch of 0.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({160, 600});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeTopBar());
    layout->addWidget(splitter, 1);
    layout->addWidget(m_buttons);
    // The keyboard goes from the typed folder to the places to the list.
    setTabOrder(m_folderField, m_places);
    setTabOrder(m_places, m_list);

    // Raised to the layout's minimum first and cut to the screen last, so the screen wins where
    // the two conflict. A remembered 2000 by 900 opens at 1366 by 728 on a screen with that much
    // room.
    QSize opening = RememberedSize().expandedTo(minimumSizeHint());
    if (const QScreen* shownOn = parent != nullptr ? parent->screen() : screen())
        opening = opening.boundedTo(shownOn->availableSize());
    resize(opening);
    // Read back from the widget, as resize may not give exactly what was asked. done compares with
    // it to see whether the size was changed.
    m_openedSize = size();

    Connect();

    // This makes the first history entry, so Back is off until another folder is opened.
    OpenNearest(startFolder);
    m_list->setFocus();
}

void AddFilesDialog::Connect()
{
    connect(m_list, &QAbstractItemView::activated, this, &AddFilesDialog::Activate);
    // This holds for the selection model of the one setModel call in SetUpList; setting a model
    // again would make a new selection model that is not connected.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AddFilesDialog::UpdateButtons);
    connect(m_back, &QAction::triggered, this, &AddFilesDialog::GoBack);
    connect(m_forward, &QAction::triggered, this, &AddFilesDialog::GoForward);
    connect(m_up, &QAction::triggered, this, &AddFilesDialog::GoUp);
    connect(m_hidden, &QAction::toggled, this, [this](bool show) {
        m_model->SetShowHidden(show);
        m_completer->SetShowHidden(show);
        // Listing again resets the model, and the selection model then drops its selection without
        // raising selectionChanged, so the Add button has to be brought up to date here.
        UpdateButtons();
    });
    // As in the desktop's file choosers, the whole location, to be typed
    // over.
    connect(m_location, &QAction::triggered, this, [this] {
        m_folderField->setFocus(Qt::ShortcutFocusReason);
        m_folderField->selectAll();
    });
    connect(m_places, &QListWidget::itemClicked, this, &AddFilesDialog::OpenPlace);
    connect(m_places, &QListWidget::itemActivated, this, &AddFilesDialog::OpenPlace);
    // textEdited comes from the user's typing and not from setText, so the path that Show writes
    // into the field starts no completion.
    connect(m_folderField, &QLineEdit::textEdited, m_completer, &FolderCompleter::Follow);
    // The completer writes its text into the field after telling its choice:
    // the folder opens once it has, and the field then shows its path.
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                // Read now and captured by value: by the time the queued call runs, the completer
                // may have listed another folder and the index may no longer hold.
                const QString folder = index.data(FolderListModel::PathRole).toString();
                QMetaObject::invokeMethod(
                    this, [this, folder] { SetFolder(folder); }, Qt::QueuedConnection);
            });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &AddFilesDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &AddFilesDialog::reject);
}

QAction* AddFilesDialog::MakeAction(const QString& text, const QKeySequence& key)
{
    auto* action = new QAction(text, this);
    action->setShortcut(key);
    // Held by the panel, so that its key works wherever the focus is in it.
    addAction(action);
    return action;
}

QWidget* AddFilesDialog::MakeTopBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    const std::pair<QAction*, QString> moves[] = {
        {m_back, QStringLiteral("backButton")},
        {m_forward, QStringLiteral("forwardButton")},
        {m_up, QStringLiteral("toParentButton")},
    };
    for (const auto& [action, name] : moves) {
        auto* button = new QToolButton(bar);
        button->setObjectName(name);
        // The button takes its text, icon and enabled state from the action, so UpdateMoves has to
        // set the actions only.
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        row->addWidget(button);
    }
    auto* lookIn = new QLabel(QStringLiteral("&Look in:"), bar);
    // The label's Alt+L goes to its buddy, as a label cannot take the keyboard itself.
    lookIn->setBuddy(m_folderField);
    row->addWidget(lookIn);
    row->addWidget(m_folderField, 1);
    return bar;
}

void AddFilesDialog::FillPlaces()
{
    for (const Places::Place& place : Places::All()) {
        // Naming m_places as parent both adds the item to the list and makes the list its owner.
        auto* item = new QListWidgetItem(PlaceIcon(style(), place.kind), place.label, m_places);
        // The exact path travels with the item, because the label and the tooltip are texts for
        // display and may not lead back to it.
        item->setData(kPlacePathRole, place.path);
        item->setToolTip(PathBytes::Display(place.path));
    }
}

void AddFilesDialog::SetUpList()
{
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setAccessibleName(QStringLiteral("Files and folders"));
    // Comes before the header settings below, since the sections they address exist only once the
    // model gives its columns.
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    // Tab leaves the table for the next widget instead of stepping from cell to cell.
    m_list->setTabKeyNavigation(false);
    // Rows of one height, and columns of set widths: a folder of many items
    // is shown without measuring its rows.
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = m_list->horizontalHeader();
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    // The name takes the width that the other two columns leave. For this the last section must
    // not stretch as well.
    header->setSectionResizeMode(FolderListModel::NameColumn, QHeaderView::Stretch);
    const int margin = 3 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 16;
    header->resizeSection(FolderListModel::SizeColumn,
                          fontMetrics().horizontalAdvance(QStringLiteral("0,000.00 KB")) + margin);
    // Day, month, hour and minute have two digits each, so that the column is measured with a long
    // date and not a short one.
    const QDateTime sample(QDate(2000, 12, 28), QTime(23, 58));
    header->resizeSection(
        FolderListModel::ModifiedColumn,
        fontMetrics().horizontalAdvance(SupDate::ShortDate(sample) + u' ' + SupDate::ShortTime(sample))
            + margin);
    // A click on a heading sorts by it, turning the order round on the
    // next; the listing starts by name.
    header->setSortIndicator(FolderListModel::NameColumn, Qt::AscendingOrder);
    // Enabling this sorts at once by the indicator as it stands, which is why the indicator is set
    // first.
    m_list->setSortingEnabled(true);
    m_list->addAction(m_hidden);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_list->installEventFilter(this);
}

void AddFilesDialog::OpenNearest(const QString& startFolder)
{
    // A start folder that is empty or relative has no chain of folders to climb and goes straight
    // to the home folder.
    if (startFolder.startsWith(u'/')) {
        // For "/a/b/c" the tries are "/a/b/c", "/a/b", "/a" and "/", where the loop ends. Failed
        // tries leave no trace in the history, as SetFolder enters a folder only after it was
        // listed.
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
    if (!Show(folder))
        return false;
    // Opening a folder after Back cuts off what lay ahead: with A, B, C and m_at 0, opening D
    // leaves A, D and m_at 1. Listing the folder already shown refreshes it and keeps the entries
    // ahead. At the start m_at is -1, so the resize gives 0 entries and the first folder lands at
    // 0.
    if (m_at < 0 || m_history.at(m_at) != folder) {
        m_history.resize(m_at + 1);
        m_history.append(folder);
        ++m_at;
    }
    UpdateMoves();
    return true;
}

bool AddFilesDialog::Show(const QString& folder)
{
    // Must come first: on failure the field and the completer still match the folder that stays
    // listed.
    if (!m_model->SetFolder(folder))
        return false;
    m_folderField->setText(PathBytes::Display(folder));
    // The field now holds the path as shown, which may have marks for odd bytes; the completer
    // needs the exact one to list the same folder.
    m_completer->SetCurrentFolder(folder);
    // The reset has emptied the selection without a signal, so Add goes off here.
    UpdateButtons();
    return true;
}

void AddFilesDialog::GoBack()
{
    // A folder gone meanwhile leaves the history.
    while (m_at > 0) {
        // m_at steps back before the try, so a removal leaves it on the folder still shown. With
        // A, B, C at 2 and B gone, m_at becomes 1, B is removed and 1 is C again; the next round
        // tries A at 0. If A fails too, C remains alone at 0.
        --m_at;
        if (Show(m_history.at(m_at)))
            break;
        m_history.removeAt(m_at);
    }
    UpdateMoves();
}

void AddFilesDialog::GoForward()
{
    while (m_at + 1 < m_history.size()) {
        // Here m_at moves only after success, because removing an entry ahead does not shift the
        // one shown.
        if (Show(m_history.at(m_at + 1))) {
            ++m_at;
            break;
        }
        m_history.removeAt(m_at + 1);
    }
    // Needed even when no folder opened, as the removals may have used up the entries ahead.
    UpdateMoves();
}

void AddFilesDialog::GoUp()
{
    // Going up is a move like any other: it enters the history, so Back returns to the folder
    // left.
    if (Folder() != u"/")
        SetFolder(SupMisc::HoldingFolder(Folder()));
}

void AddFilesDialog::accept()
{
    // With nothing selected the panel stays open. Both the Add button and Activate end here.
    m_chosen = SelectedInPanelOrder();
    if (m_chosen.isEmpty())
        return;
    QDialog::accept();
}

void AddFilesDialog::done(int result)
{
    const QSize left = size();
    // Accepting and rejecting both pass through done, so the size is kept either way. An untouched
    // size is not written, so a panel merely cut to a small screen does not overwrite the larger
    // size remembered.
    if (left != m_openedSize) {
        SessionSize() = left;
        Prefs::AddPanelW.Set(left.width());
        Prefs::AddPanelH.Set(left.height());
    }
    QDialog::done(result);
}

bool AddFilesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Return while completions show, none of them picked, is meant for the
    // folder typed; a picked one opens through the completer.
    if (watched == m_completer->popup() && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if ((press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter)
            && !m_completer->popup()->currentIndex().isValid()) {
            // The completer does not get this key, so the popup has to be closed here.
            m_completer->popup()->hide();
            GoToTyped();
            return true;
        }
    }
    if ((watched == m_list || watched == m_folderField) && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        // Return in the list activates the current item, in the folder field
        // it opens the folder typed; it goes no further, as the dialog would
        // take it for its default button.
        if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
            if (watched == m_folderField)
                GoToTyped();
            else if (m_list->currentIndex().isValid())
                Activate(m_list->currentIndex());
            return true;
        }
        // Limited to the list, since Backspace in the folder field must go on deleting text.
        if (watched == m_list && press->key() == Qt::Key_Backspace && press->modifiers() == Qt::NoModifier) {
            GoUp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AddFilesDialog::Activate(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // A folder opens alone, whatever else is selected.
    if (index.data(FolderListModel::FolderRole).toBool()) {
        SetFolder(index.data(FolderListModel::PathRole).toString());
        return;
    }
    // The current row can be unselected, for instance after a Ctrl+click on it. It is added to the
    // selection, so that accept includes the file that was activated.
    if (!m_list->selectionModel()->isSelected(index))
        m_list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    accept();
}

void AddFilesDialog::OpenPlace(const QListWidgetItem* item)
{
    const QString path = item->data(kPlacePathRole).toString();
    // A double click can raise both itemClicked and itemActivated; the second call finds the
    // folder already open and does nothing.
    if (path != Folder())
        SetFolder(path);
}

void AddFilesDialog::GoToTyped()
{
    // A typed path is the user's text: blanks around it are no part of it.
    const QString typed = m_folderField->text().trimmed();
    // Compared as shown: for a folder with odd bytes, the marks in the field are not its real
    // path, and opening them as typed could fail.
    if (typed == PathBytes::Display(Folder()))
        return;
    // "/a/../b/" is opened as "/b". A relative path, or a folder that cannot be listed, puts the
    // current folder's path back in the field.
    if (!typed.startsWith(u'/') || !SetFolder(QDir::cleanPath(typed)))
        m_folderField->setText(PathBytes::Display(Folder()));
}

QStringList AddFilesDialog::SelectedInPanelOrder() const
{
    // A row is chosen when any of its cells is.
    std::vector<int> rows;
    // The cells come in no promised order and one for each column, so rows 4 and 1 may arrive as
    // 4, 4, 4, 1, 1, 1. Sorting and dropping repeats gives 1, 4, the order on screen.
    for (const QModelIndex& cell : m_list->selectionModel()->selectedIndexes())
        rows.push_back(cell.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList paths;
    paths.reserve(qsizetype(rows.size()));
    for (const int row : rows)
        paths.append(
            m_model->index(row, FolderListModel::NameColumn).data(FolderListModel::PathRole).toString());
    return paths;
}

void AddFilesDialog::UpdateButtons()
{
    m_buttons->button(QDialogButtonBox::Open)->setEnabled(m_list->selectionModel()->hasSelection());
}

void AddFilesDialog::UpdateMoves()
{
    // With three entries and m_at 2, Back is on and Forward is off. Disabling the action stops its
    // shortcut as well as its button.
    m_back->setEnabled(m_at > 0);
    m_forward->setEnabled(m_at + 1 < m_history.size());
    m_up->setEnabled(Folder() != u"/");
}
