// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/SaveFailure.h"

#include <algorithm>

// Gathers failed saves in one list, matched by exact file text, and words them only when asked.
void SaveFailures::Add(const SaveResult& result)
{
    if (result.Saved())
        return;
    // Saved() was false, so failure holds a value here.
    const QString& file = result.failure->file;
    const bool known = std::any_of(m_failures.cbegin(), m_failures.cend(),
                                   [&file](const SaveFailure& failure) { return failure.file == file; });
    if (!known)
        m_failures.append(*result.failure);
}

QStringList SaveFailures::Lines() const
{
    QStringList lines;
    // A single arg() call fills both markers at once, so a "%2" inside a file name stays literal.
    for (const SaveFailure& failure : m_failures)
        lines.append(QStringLiteral("Unable to save %1: %2.").arg(failure.file, failure.reason));
    return lines;
}
