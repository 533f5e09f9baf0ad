// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/App.h"
#include "app/shell/CommandLine.h"
#include "rules/FileTypes1.h"

int main(int argc, char** argv)
{
    FileTypes1::_Initialize();
    // Read before the toolkit sees the arguments, and outliving it.
    CommandLine line(argc, argv);
    App app(line.ToolkitArgc(), line.ToolkitArgv());
    return app.Run(line.TakeDocuments());
}
