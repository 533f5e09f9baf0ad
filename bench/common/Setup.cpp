// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Setup.h"

#include <QDir>
#include <QFile>

namespace Bench {

void UseOffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

PrivateHome::PrivateHome()
    : m_dir(QDir::tempPath() + QStringLiteral("/tessivar-bench-home-XXXXXX"))
{
    if (!m_dir.isValid())
        return;
    const QByteArray home = QFile::encodeName(m_dir.path());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qunsetenv("XDG_DOCUMENTS_DIR");
}

} // namespace Bench
