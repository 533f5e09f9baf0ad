// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/SaveFailure.h"

#include <QByteArray>
#include <QString>

// Puts content in the place of the file at path (a new file when there is
// none), whole or not at all: it is written to a temporary file beside it,
// which then takes the file's place. A failure leaves the old file as it was
// and says why, in the system's words.
SaveResult SaveWhole(const QString& path, const QByteArray& content);
