// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/App.h"

int main(int argc, char** argv)
{
    App app(argc, argv);
    app.Start();
    return app.exec();
}
