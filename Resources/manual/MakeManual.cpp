// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the help manual's Markdown text into manual.pdf at build time:
//   make-manual <manual.md> <manual.pdf>
// "@VERSION@" in the text becomes the program's version text.
#include "support/SupShell.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdio>

namespace {

const QColor kHeadingColour(0x1f, 0x3a, 0x5f);

void Fail(const QString& message)
{
    std::fprintf(stderr, "make-manual: %s\n", qPrintable(message));
}

// Markdown gives headings relative sizes only; the manual wants fixed ones,
// in the heading colour, with room above them.
void StyleHeadings(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0)
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat blockFormat;
        blockFormat.setTopMargin(level == 1 ? 18 : level == 2 ? 14 : 10);
        blockFormat.setBottomMargin(level <= 2 ? 6 : 3);
        // Each chapter starts on a page of its own.
        if (level == 1 && block != document.begin())
            blockFormat.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.mergeBlockFormat(blockFormat);

        QTextCharFormat charFormat;
        const bool title = block == document.begin();
        charFormat.setFontPointSize(title ? 26 : level == 1 ? 20 : level == 2 ? 14 : 11.5);
        charFormat.setFontWeight(QFont::Bold);
        charFormat.setForeground(kHeadingColour);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(charFormat);
    }
}

// Tables get thin rules, a little padding and a shaded heading row.
void StyleTables(QTextDocument& document)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setBorder(0.5);
        format.setBorderBrush(QColor(0x99, 0x99, 0x99));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellPadding(4);
        format.setCellSpacing(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        format.setTopMargin(4);
        format.setBottomMargin(8);
        table->setFormat(format);
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(0, column);
            QTextCharFormat cellFormat = cell.format();
            cellFormat.setBackground(QColor(0xe8, 0xee, 0xf5));
            cell.setFormat(cellFormat);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        Fail(QStringLiteral("usage: make-manual <manual.md> <manual.pdf>"));
        return 2;
    }

    QFile source(arguments.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("cannot read ") + arguments.at(1));
        return 1;
    }
    QString text = QString::fromUtf8(source.readAll());
    text.replace(QStringLiteral("@VERSION@"), Globals::GetVersionStr());

    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    StyleHeadings(document);
    StyleTables(document);

    QPdfWriter writer(arguments.at(2));
    writer.setTitle(QStringLiteral("Tessivar Rename Help"));
    writer.setCreator(QStringLiteral("Tessivar Rename"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(300);
    document.print(&writer);

    if (!QFile::exists(arguments.at(2))) {
        Fail(QStringLiteral("cannot write ") + arguments.at(2));
        return 1;
    }
    return 0;
}
