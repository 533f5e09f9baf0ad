// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's file dialogs as the rule-set commands ask for them: the
// title, the name filters, the folder they open in and the name suggested,
// and the file the user takes.
#include "app/FileDialogs.h"

#include "ModalAnswerers.h"
#include "common/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// What the dialog showed when it came up.
struct Shown
{
    QString title;
    QStringList nameFilters;
    QString folder;
    QStringList selected;
};

class FileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = QDir(m_dir.path()).canonicalPath();
        QFile cleanup(m_folder + u"/cleanup"_s);
        ASSERT_TRUE(cleanup.open(QIODevice::WriteOnly));
    }

    // Shows a dialog through choose; once up, it is noted and then taken
    // with the file name typed (or cancelled when none). Any other window,
    // or the dialog coming up again, fails the test and is closed.
    std::optional<QString> Run(const std::function<std::optional<QString>()>& choose,
                               const std::optional<QString>& typed)
    {
        m_shown.reset();
        const EachModalWindow watch([&](QDialog* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog == nullptr || m_shown) {
                ADD_FAILURE() << "unexpected " << window->metaObject()->className() << ": "
                              << MessageOf(window).toStdString();
                window->done(QDialog::Rejected);
                return;
            }
            m_shown = {dialog->windowTitle(), dialog->nameFilters(), dialog->directory().absolutePath(),
                       dialog->selectedFiles()};
            if (!typed) {
                dialog->reject();
                return;
            }
            dialog->selectFile(*typed);
            // Taken once the watch has returned, so that it sees a message
            // the dialog may show on the way.
            QMetaObject::invokeMethod(window, &QDialog::accept, Qt::QueuedConnection);
        });
        return choose();
    }

    QTemporaryDir m_dir;
    QString m_folder;
    std::optional<Shown> m_shown;
};

const QStringList kFilters{u"Rule sets (*.vollix)"_s, u"All files (*)"_s};

TEST_F(FileDialogsTest, TheOpenDialogOffersEveryFilterInTheFolderAskedAndGivesTheFileTaken)
{
    const FileDialogRequest request{u"Load options"_s, kFilters, m_folder, {}};
    const std::optional<QString> chosen = Run(
        [&] { return QtFileDialogs::Instance().ChooseOpenFile(nullptr, request); }, u"cleanup"_s);

    ASSERT_TRUE(m_shown.has_value());
    EXPECT_EQ(m_shown->title, u"Load options"_s);
    EXPECT_EQ(m_shown->nameFilters, kFilters);
    EXPECT_EQ(m_shown->folder, m_folder);
    EXPECT_EQ(chosen, std::optional<QString>(m_folder + u"/cleanup"_s));
}

TEST_F(FileDialogsTest, TheSaveDialogSuggestsTheNameInTheFolderAskedAndAddsNoExtension)
{
    const FileDialogRequest request{u"Save options"_s, kFilters, m_folder, u"Mine.vollix"_s};
    const std::optional<QString> suggested = Run(
        [&] { return QtFileDialogs::Instance().ChooseSaveFile(nullptr, request); }, u"Mine.vollix"_s);

    ASSERT_TRUE(m_shown.has_value());
    EXPECT_EQ(m_shown->title, u"Save options"_s);
    EXPECT_EQ(m_shown->nameFilters, kFilters);
    EXPECT_EQ(m_shown->folder, m_folder);
    EXPECT_EQ(m_shown->selected, QStringList{m_folder + u"/Mine.vollix"_s});
    EXPECT_EQ(suggested, std::optional<QString>(m_folder + u"/Mine.vollix"_s));

    const std::optional<QString> typed = Run(
        [&] { return QtFileDialogs::Instance().ChooseSaveFile(nullptr, request); }, u"tidy"_s);
    EXPECT_EQ(typed, std::optional<QString>(m_folder + u"/tidy"_s));
}

TEST_F(FileDialogsTest, ACancelledDialogGivesNothing)
{
    const FileDialogRequest request{u"Load options"_s, kFilters, m_folder, {}};
    EXPECT_EQ(Run([&] { return QtFileDialogs::Instance().ChooseOpenFile(nullptr, request); }, std::nullopt),
              std::nullopt);
    EXPECT_TRUE(m_shown.has_value());
}

} // namespace
