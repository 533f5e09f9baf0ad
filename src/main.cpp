// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/App.h"
#include "rules/FileTypes1.h"

int main(int argc, char** argv)
{
    FileTypes1::_Initialize();
    App app(argc, argv);
    return app.Run();
}
