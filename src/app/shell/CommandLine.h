// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The program's command line, read from the process's own argument bytes:
// the toolkit would decode a name that is not valid UTF-8 into replacement
// characters, and would take a file named like one of its options ("-reverse")
// for that option.
//
// Every word after "--" is a document, never shown to the toolkit. Before it,
// a relative word that names an existing item is shown to the toolkit as its
// absolute path, which no toolkit option looks like; the other words are shown
// as they are, and those the toolkit leaves are documents too. The toolkit
// takes only words that start with "-" and the words after them, so until
// the first such word every relative word is shown as its absolute path
// without asking the system whether it names an item: a long list of files
// costs one look-up each, when its row is made.
class CommandLine
{
public:
    // argv as main() received it. Relative documents are taken from the
    // current folder of this moment.
    CommandLine(int argc, char** argv);
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // What the toolkit's application object is to be made with. It takes its
    // own options out of them.
    int& ToolkitArgc() { return m_argc; }
    char** ToolkitArgv() { return m_argv.data(); }

    // The documents, as absolute paths (texts of their bytes), in command
    // line order: those after "--" last. Asked once, after the toolkit took
    // its options, so that the words it took are none of them. The words
    // and paths kept for the start go with them: from then on the toolkit
    // is left the program's name alone, and a second call gives nothing.
    QStringList TakeDocuments();

private:
    std::vector<QByteArray> m_shown;   // the words the toolkit is shown
    std::vector<QString> m_documentOf; // per shown word: its document path
    QStringList m_afterDashes;
    std::vector<char*> m_argv;
    int m_argc = 0;
};
