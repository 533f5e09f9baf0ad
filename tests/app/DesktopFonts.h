// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts of common desktops, which the windows' layouts are tried under,
// and a guard that makes one of them the application's font for a test.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

struct DesktopFont
{
    const char* name;
    const char* family;
    double points;
    const char* file;    // where Debian's package puts the regular face
    const char* package; // the package that brings it
};

// clang-format off
inline const DesktopFont kDesktopFonts[] = {
    {"DejaVuSans9", "DejaVu Sans", 9, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"DejaVuSans10", "DejaVu Sans", 10, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"DejaVuSans11", "DejaVu Sans", 11, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
    {"Cantarell11", "Cantarell", 11, "/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf", "fonts-cantarell"},
    {"NotoSans10", "Noto Sans", 10, "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "fonts-noto-core"},
};
// clang-format on

// Makes font the application's font until the guard goes, when the font of
// before comes back. A font that cannot be had fails the test where it
// stands (ASSERT in the caller's SetUp: call Install there).
class DesktopFontGuard
{
public:
    DesktopFontGuard() = default;
    DesktopFontGuard(const DesktopFontGuard&) = delete;
    DesktopFontGuard& operator=(const DesktopFontGuard&) = delete;
    ~DesktopFontGuard()
    {
        if (m_installed)
            QApplication::setFont(m_previous);
    }

    void Install(const DesktopFont& font)
    {
        const QString file = QString::fromLatin1(font.file);
        ASSERT_TRUE(QFileInfo::exists(file))
            << font.file << " is missing: install the Debian package " << font.package;
        const int id = QFontDatabase::addApplicationFont(file);
        ASSERT_NE(id, -1) << font.file << " is no font Qt can read";
        const QString family = QString::fromLatin1(font.family);
        ASSERT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(family))
            << font.file << " holds " << QFontDatabase::applicationFontFamilies(id).join(u", ").toStdString();
        m_previous = QApplication::font();
        m_installed = true;
        QFont desktop(family);
        desktop.setPointSizeF(font.points);
        QApplication::setFont(desktop);
        ASSERT_EQ(QFontInfo(QApplication::font()).family(), family) << "the font fell back";
    }

private:
    QFont m_previous;
    bool m_installed = false;
};
