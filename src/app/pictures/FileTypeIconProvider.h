// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// File icons by type: for a file (not a link), the icon theme's picture for
// the type its name tells, or for the type's family; else the toolkit's
// picture. The toolkit asks the theme by type only on desktops that tell it
// to, and elsewhere gives every file the same blank page.
class FileTypeIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;

private:
    QMimeDatabase m_types;
};
