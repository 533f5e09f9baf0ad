// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The busy pointer over the program's windows for as long as it lives, while
// a long piece of work runs (adding or loading many items, a run, an undo).
// The windows still take clicks meanwhile: the stop command among them.
// Guards nest; the pointer comes back when the last one goes.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The ordinary pointer for as long as it lives, over a busy one: a question
// or a message in the middle of the work waits for the user.
class NormalCursor
{
public:
    NormalCursor();
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

private:
    bool m_set;
};
