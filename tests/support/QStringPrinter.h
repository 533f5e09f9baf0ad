// SPDX-License-Identifier: GPL-3.0-or-later
// The printer lives with the helpers that every layer's tests share; this
// name stays for the tests that still include it from here.
#pragma once

#include "common/QStringPrinter.h"
