// SPDX-License-Identifier: GPL-3.0-or-later
// What a later launch, or any program of the user, may send to the running
// program: read as the running program reads it; what it takes from a
// message, sent on again, reads the same.
#include "FuzzTarget.h"

#include "app/shell/HandOverMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QStringList> paths = HandOverMessage::Parse(InputBytes(data, size));
    if (paths)
        FuzzCheck(HandOverMessage::Parse(HandOverMessage::Encode(*paths)) == paths,
                  "paths handed on read the same");
    return 0;
}
