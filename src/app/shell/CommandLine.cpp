// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/CommandLine.h"

#include "support/Folders.h"
#include "support/PathBytes.h"

#include <QDir>

#include <algorithm>

#include <sys/stat.h>

namespace {

bool Exists(const QByteArray& path)
{
    struct stat item;
    return ::lstat(path.constData(), &item) == 0;
}

// The absolute path of a document: its folder found as the system finds it
// (relative to current, "." and ".." and linked folders resolved), its own
// name kept, so that a symbolic link stays the link. Documents come in
// crowds from one folder, which is resolved once for all of them.
class DocumentPaths
{
public:
    explicit DocumentPaths(QString current)
        : m_current(std::move(current))
    {
    }

    QString Of(const QString& word)
    {
        const QString absolute = word.startsWith(u'/') ? word : m_current + word;
        const qsizetype slash = absolute.lastIndexOf(u'/');
        const QStringView name = QStringView(absolute).sliced(slash + 1);
        if (name.isEmpty() || name == u"." || name == u"..")
            return QDir::cleanPath(absolute);
        const QStringView folder = QStringView(absolute).first(slash + 1);
        if (!m_resolved || folder != m_folder) {
            m_folder = folder.toString();
            const std::optional<QString> resolved = PathBytes::Resolved(folder);
            m_resolved = resolved.has_value();
            if (m_resolved) {
                m_resolvedFolder = *resolved;
                if (!m_resolvedFolder.endsWith(u'/'))
                    m_resolvedFolder += u'/';
            }
        }
        if (!m_resolved)
            return QDir::cleanPath(absolute);
        QString path = m_resolvedFolder;
        path += name;
        return path;
    }

private:
    QString m_current;
    QString m_folder;         // the folder part of the last document, as given
    QString m_resolvedFolder; // and as the system found it, with a trailing "/"
    bool m_resolved = false;
};

} // namespace

CommandLine::CommandLine(int argc, char** argv)
{
    const QString current = Folders::Current();
    DocumentPaths documentPaths(current);
    bool documentsOnly = false;
    bool optionSeen = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray word(argv[i]);
        if (word.isEmpty())
            continue;
        const QString text = PathBytes::Decode(word);
        if (documentsOnly) {
            m_afterDashes.append(documentPaths.Of(text));
        } else if (word == "--") {
            documentsOnly = true;
        } else {
            optionSeen = optionSeen || word.startsWith('-');
            // Looked up from the current folder itself, which costs the
            // system one step where the absolute path costs one per folder.
            const bool absolute = !word.startsWith('/') && !current.isEmpty()
                                  && (!optionSeen || Exists(word));
            const QString document = documentPaths.Of(text);
            m_shown.push_back(absolute ? PathBytes::EncodeLossy(document) : word);
            m_documentOf.push_back(document);
        }
    }
    m_argv.reserve(m_shown.size() + 2);
    if (argc > 0) {
        m_argv.push_back(argv[0]);
        for (QByteArray& word : m_shown)
            m_argv.push_back(word.data());
    }
    m_argv.push_back(nullptr);
    m_argc = int(m_argv.size()) - 1;
}

QStringList CommandLine::TakeDocuments()
{
    QStringList documents;
    documents.reserve(qsizetype(m_documentOf.size()) + m_afterDashes.size());
    // The toolkit leaves the words it did not take, in their order.
    size_t next = 0;
    for (int i = 1; i < m_argc; ++i) {
        while (next < m_shown.size() && m_shown[next].constData() != m_argv[size_t(i)])
            ++next;
        if (next == m_shown.size())
            break;
        documents.append(std::move(m_documentOf[next++]));
    }
    documents.append(std::move(m_afterDashes));
    // The toolkit holds on to argc and argv for the program's life: they
    // keep the program's name, which is not one of the words let go here.
    m_argc = std::min(m_argc, 1);
    m_argv[size_t(m_argc)] = nullptr;
    m_shown = {};
    m_documentOf = {};
    m_afterDashes = {};
    return documents;
}
