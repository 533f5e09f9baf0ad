// SPDX-License-Identifier: GPL-3.0-or-later
// What every fuzz target shares. A target is a function that takes one input
// as bytes; libFuzzer calls it with the inputs it makes up, the replay
// program with each file of the target's corpus. A fault of the code under
// test ends the process: a sanitizer's report, or FuzzCheck's.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Stops the process with the message when a property that must hold for
// every input does not.
void FuzzCheck(bool holds, const char* property);

// The input's bytes.
inline QByteArray InputBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A file that holds the input, for the readers that read files: the same
// path for every input of the process, in a folder of its own that goes with
// the process.
QString InputFile(const uint8_t* data, size_t size);
