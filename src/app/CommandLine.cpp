// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "support/Folders.h"
#include "support/PathBytes.h"

#include <QDir>

#include <climits>
#include <cstdlib>

#include <sys/stat.h>

namespace {

// Splits the program's arguments into words the toolkit may take as options and documents to open.
// The constructor records each non-empty word before "--" with its document path and builds a new
// argv over the stored words; words after "--" become documents only. The toolkit removes what it
// takes from that argv, and Documents(), called after that, pairs what is left with the recorded
// paths.
bool Exists(const QByteArray& path)
{
    struct stat item;
    return ::lstat(path.constData(), &item) == 0;
}

// The absolute path of a document: its folder found as the system finds it
// (relative to current, "." and ".." and linked folders resolved), its own
// name kept, so that a symbolic link stays the link.
QString DocumentPath(const QString& word, const QString& current)
{
    const QString absolute = word.startsWith(u'/') ? word : current + word;
    const qsizetype slash = absolute.lastIndexOf(u'/');
    const QString name = absolute.mid(slash + 1);
    char folder[PATH_MAX];
    // With no name of its own to keep, the path is just tidied as text: /a/b/.. becomes /a. So is
    // one whose folder cannot be resolved.
    if (name.isEmpty() || name == u"." || name == u".."
        || ::realpath(PathBytes::EncodeLossy(absolute.left(slash + 1)).constData(), folder) == nullptr)
        return QDir::cleanPath(absolute);
    const QString resolved = PathBytes::Decode(folder);
    return resolved.endsWith(u'/') ? resolved + name : resolved + u'/' + name;
}

} // namespace

CommandLine::CommandLine(int argc, char** argv)
{
    const QString current = Folders::Current();
    const QByteArray currentBytes = PathBytes::EncodeLossy(current);
    bool documentsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        if (word.isEmpty())
            continue;
        const QString text = PathBytes::Decode(word);
        if (documentsOnly) {
            m_afterDashes.append(DocumentPath(text, current));
        } else if (word == "--") {
            documentsOnly = true;
        } else {
            // With an item named -x in /d/, the word becomes /d/-x and no longer looks like an
            // option; without one it stays as typed.
            const bool relativeItem = !word.startsWith('/') && !current.isEmpty()
                                      && Exists(currentBytes + word);
            const QString document = DocumentPath(text, current);
            m_shown.push_back(relativeItem ? PathBytes::EncodeLossy(document) : word);
            m_documentOf.push_back(document);
        }
    }
    m_argv.reserve(m_shown.size() + 2);
    if (argc > 0) {
        m_argv.push_back(argv[0]);
        // argv points into the stored words, so m_shown must not change from here on.
        for (QByteArray& word : m_shown)
            m_argv.push_back(word.data());
    }
    m_argv.push_back(nullptr);
    m_argc = int(m_argv.size()) - 1;
}

QStringList CommandLine::Documents() const
{
    QStringList documents;
    // The toolkit leaves the words it did not take, in their order.
    size_t next = 0;
    for (int i = 1; i < m_argc; ++i) {
        // Words are matched by address, not by text, so that two equal words keep their own
        // documents.
        while (next < m_shown.size() && m_shown[next].constData() != m_argv[size_t(i)])
            ++next;
        if (next == m_shown.size())
            break;
        documents.append(m_documentOf[next++]);
    }
    return documents + m_afterDashes;
}
