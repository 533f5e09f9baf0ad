// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>

// Makes a locale the default for one scope and puts the previous default back
// afterwards, so that no test leaks its locale into the next.
class DefaultLocaleGuard
{
public:
    explicit DefaultLocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocaleGuard() { QLocale::setDefault(m_saved); }
    DefaultLocaleGuard(const DefaultLocaleGuard&) = delete;
    DefaultLocaleGuard& operator=(const DefaultLocaleGuard&) = delete;

private:
    QLocale m_saved;
};
