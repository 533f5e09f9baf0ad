// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>
#include <QStringView>

#include <span>

class QAbstractItemModel;
class QWidget;

// The main window's controls as laid out: one row per control, in creation
// order. Places are in content coordinates (below the toolbar) for the
// content area at its laid-out size, which is also its smallest size, for
// the system font the tables were drawn for; the window scales them to the
// desktop's font (LayoutScale).
namespace MainWindowLayout {

inline constexpr QSize kContentSize{572, 556};
// Where the item list stands at the laid-out size. Below that size the list
// gives up height first, down to this many rows.
inline constexpr QRect kItemListRect{20, 14, 532, 289};
inline constexpr int kListSmallestRows = 3;
// Where the rule tab panel stands at the laid-out size; the controls of its
// pages are placed in content coordinates too.
inline constexpr QRect kTabPanelRect{20, 309, 532, 201};

enum class ControlClass {
    Listbox,
    StaticText,
    TabPanel,
    CheckBox,
    TextField,
    PopupMenu,
    PushButton,
    TextArea,
};

// An anchored edge keeps its distance to the same edge of the container.
enum Anchor : unsigned {
    kLeft = 1,
    kTop = 2,
    kRight = 4,
    kBottom = 8,
};

struct ControlLayout
{
    QStringView name;
    ControlClass cls;
    int page = 0;    // 0: on the window; 1 to 7: page of TabPanel1 ("Remove" is 1)
    QRect rect = {}; // content coordinates at the laid-out size
    unsigned anchors = 0;
    int tabOrder = -1;                // focus order among the controls of the same container
    QStringView text = {};            // caption, label text or initial text
    QStringList (*items)() = nullptr; // popup items or tab captions
    int textSize = 0;                 // points on a 13-point system font; 0: the standard size
    bool red = false;                 // warning text: #FF0000, or the nearest red that reads on the window
    bool wrap = false;                // multi-line label
    bool alignRight = false;
    QStringView helpTag = {};
    int limitText = 0; // characters the user may type; 0: no limit
    // Lists: column widths ("50%,50%,95": pixels or percent of the visible
    // width), whether the user may resize the columns, whether rows can be
    // dragged to another place within the list, and whether a selection, once
    // made, keeps at least one row.
    QStringView columnWidths = {};
    bool fixedColumns = false;
    bool dragReorder = false;
    bool requiresSelection = false;
    // What a screen reader names a control that shows no caption of its own,
    // or a caption that another control of its page shows too: the label
    // beside it, or the caption of its rule's check box and what the control
    // is for. A label tied to one control names it in labelFor; a hint
    // beside one control describes it in describes.
    QStringView accessibleName = {};
    QStringView labelFor = {};
    QStringView describes = {};
};

// Every control of the window, in creation order.
std::span<const ControlLayout> Controls();

// The tab captions of TabPanel1, page 1 first.
QStringList TabCaptions();

// base moved and sized for a container grown by growth, as its anchors say:
// left and right stretch it, right alone moves it, left alone (or none)
// keeps it; the same for top and bottom.
QRect Anchored(const QRect& base, unsigned anchors, QSize growth);

// Makes the widget for a control and gives it its laid-out settings but for
// its place, which the window sets from the anchors; the pixel widths of a
// list's columns grow by scale (see LayoutScale). A list shows model.
QWidget* CreateControl(const ControlLayout& layout, QWidget* parent, double scale,
                       QAbstractItemModel* model = nullptr);

} // namespace MainWindowLayout
