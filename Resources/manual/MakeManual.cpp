// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the help manual's Markdown text into manual.pdf at build time:
//   make-manual <manual.md> <manual.pdf>
// "@VERSION@" in the text becomes the program's version text.
#include "support/Version.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>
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
        blockFormat.setTopMargin(level == 1 ? 24 : level == 2 ? 14 : 10);
        blockFormat.setBottomMargin(level <= 2 ? 6 : 3);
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

bool BreaksBefore(const QTextFormat& format)
{
    return format.intProperty(QTextFormat::PageBreakPolicy) & QTextFormat::PageBreak_AlwaysBefore;
}

// A heading or a table that ends up too near the foot of its page.
struct Stranded
{
    QTextBlock heading;
    QTextFrame* table = nullptr;
};

// The first heading with less than room below it, or the first table that
// starts within room of the foot (then the heading above it, when at most
// one paragraph stands between them).
Stranded FirstStranded(QTextDocument& document, qreal pageHeight, qreal margin, qreal room)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const auto roomBelow = [&](qreal y) {
        return (std::floor(y / pageHeight) + 1) * pageHeight - margin - y;
    };
    QTextBlock heading;
    int paragraphsSinceHeading = 0;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            if (!BreaksBefore(frame->frameFormat())
                && roomBelow(layout->frameBoundingRect(frame).top()) < room) {
                if (heading.isValid() && !BreaksBefore(heading.blockFormat()))
                    return {heading, nullptr};
                return {QTextBlock(), frame};
            }
            heading = QTextBlock();
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (block.blockFormat().headingLevel() == 0) {
            if (++paragraphsSinceHeading > 1)
                heading = QTextBlock();
            continue;
        }
        heading = block;
        paragraphsSinceHeading = 0;
        if (!BreaksBefore(block.blockFormat()) && roomBelow(layout->blockBoundingRect(block).bottom()) < room)
            return {block, nullptr};
    }
    return {};
}

// Neither a heading nor the top of a table stands alone at the foot of a
// page: they move to the next page with what follows them.
void KeepHeadingsWithText(QTextDocument& document, qreal pageHeight, qreal margin, qreal room)
{
    for (Stranded stranded = FirstStranded(document, pageHeight, margin, room);
         stranded.heading.isValid() || stranded.table;
         stranded = FirstStranded(document, pageHeight, margin, room)) {
        if (stranded.table) {
            QTextFrameFormat format = stranded.table->frameFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            stranded.table->setFrameFormat(format);
        } else {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(stranded.heading).mergeBlockFormat(format);
        }
        // The layout does not move everything after a new page break on its
        // own: lay the whole document out again before looking further.
        document.markContentsDirty(0, document.characterCount());
    }
}

// Lays the document out on the writer's pages, 2 cm from the edges, and
// draws each page with its number at the foot.
void Print(QTextDocument& document, QPdfWriter& writer)
{
    QPainter painter(&writer);
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->setPaintDevice(&writer);
    // Format lengths are screen pixels, which the layout scales to the
    // writer's resolution; the page and the positions it reports are the
    // writer's own.
    constexpr qreal kScreenDpi = 96;
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(2 / 2.54 * kScreenDpi);
    document.rootFrame()->setFrameFormat(frame);
    const qreal margin = 2 / 2.54 * writer.logicalDpiY();
    const QSizeF page(writer.width(), writer.height());
    document.setPageSize(page);
    KeepHeadingsWithText(document, page.height(), margin,
                         5 * QFontMetricsF(document.defaultFont(), &writer).lineSpacing());

    QFont numberFont = document.defaultFont();
    numberFont.setPointSizeF(9);
    for (int index = 0; index < document.pageCount(); ++index) {
        if (index > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -index * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, index * page.height(), page.width(), page.height());
        layout->draw(&painter, context);
        painter.restore();
        painter.setFont(QFont(numberFont, &writer));
        const QRectF foot(margin, page.height() - margin, page.width() - 2 * margin, margin / 2);
        painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QString::number(index + 1));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a session (a build machine) Qt would complain of the missing
    // runtime folder; a private one serves this short run.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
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
    Print(document, writer);

    if (!QFile::exists(arguments.at(2))) {
        Fail(QStringLiteral("cannot write ") + arguments.at(2));
        return 1;
    }
    return 0;
}
