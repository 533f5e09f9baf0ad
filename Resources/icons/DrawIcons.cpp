// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's pictures into PNG files: the toolbar icons, the
// pictures of the dialog and message windows and the application icon. Every
// picture is drawn on a 24-unit grid and scaled to its size, so that all of
// them share one set of shapes, colours and line weights. The program's own
// pictures are drawn again at two and three times their size, for screens
// with more pixels to the point.
#include "app/pictures/IconScales.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QtMath>

#include <functional>
#include <vector>

namespace {

// The palette shared by every picture.
const QColor kBlue(0x2f, 0x74, 0xd0);
const QColor kGreen(0x34, 0x9e, 0x3c);
const QColor kRed(0xd8, 0x3a, 0x34);
const QColor kYellow(0xf4, 0xc2, 0x4f);
const QColor kOrange(0xf0, 0x9a, 0x2a);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kInk(0x4a, 0x55, 0x62);
const QColor kGrey(0x85, 0x90, 0x9c);
const QColor kBrown(0xb5, 0x7b, 0x45);
const QColor kWhite(0xff, 0xff, 0xff);

// The outline's width in grid units; it is set for each size so that an
// outline stays about one pixel wide at 24 px and a little more when larger.
double g_line = 1.0;

QColor Edge(const QColor& fill)
{
    return fill.darker(155);
}

// A flat fill, a shade lighter at the top, with a darker outline.
void Fill(QPainter& p, const QPainterPath& shape, const QColor& colour)
{
    const QRectF box = shape.boundingRect();
    QLinearGradient shade(box.topLeft(), box.bottomLeft());
    shade.setColorAt(0, colour.lighter(118));
    shade.setColorAt(1, colour.darker(106));
    p.setPen(QPen(Edge(colour), g_line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(shade);
    p.drawPath(shape);
}

// A white mark (plus, minus, cross, arrows) drawn as a thick round stroke.
void Stroke(QPainter& p, const QPainterPath& path, const QColor& colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

QPainterPath Circle(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath RoundRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath Line(QPointF from, QPointF to)
{
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// A sheet of paper with its top-right corner folded, and lines of text.
void Page(QPainter& p, const QRectF& r, int textLines)
{
    const double fold = r.width() * 0.32;
    QPainterPath sheet(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    Fill(p, sheet, kPaper);
    QPainterPath corner(QPointF(r.right() - fold, r.top()));
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setPen(QPen(Edge(kPaper).darker(120), g_line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xdd, 0xe2, 0xe8));
    p.drawPath(corner);
    const double gap = (r.height() - fold - 3) / (textLines + 1);
    for (int i = 1; i <= textLines; ++i) {
        const double y = r.top() + fold + gap * i;
        Stroke(p, Line(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y)), QColor(0xb4, 0xbd, 0xc7),
               1.0);
    }
}

// A round badge in the lower right corner, as the add and remove icons wear.
void Badge(QPainter& p, const QColor& colour, bool plus)
{
    const QPointF centre(16.5, 16.5);
    Fill(p, Circle(centre, 6.5), colour);
    Stroke(p, Line(centre - QPointF(3.5, 0), centre + QPointF(3.5, 0)), kWhite, 2.2);
    if (plus)
        Stroke(p, Line(centre - QPointF(0, 3.5), centre + QPointF(0, 3.5)), kWhite, 2.2);
}

// An arrowhead at tip, pointing along the angle (degrees, 0 = right,
// counter-clockwise positive as on screen with y down mirrored).
void ArrowHead(QPainter& p, QPointF tip, double degrees, double size, const QColor& colour)
{
    const double a = qDegreesToRadians(degrees);
    const QPointF along(std::cos(a), -std::sin(a));
    const QPointF across(-along.y(), along.x());
    QPainterPath head(tip);
    head.lineTo(tip - along * size + across * size * 0.8);
    head.lineTo(tip - along * size - across * size * 0.8);
    head.closeSubpath();
    p.setPen(QPen(colour, g_line * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(head);
}

// An arrow of the blue family: a dark rim under a lighter stroke.
void BlueStroke(QPainter& p, const QPainterPath& path)
{
    Stroke(p, path, Edge(kBlue), 3.6);
    Stroke(p, path, kBlue, 2.0);
}

// A pencil from its tip towards the upper right.
void Pencil(QPainter& p, QPointF tip, double length, double width)
{
    p.save();
    p.translate(tip);
    p.rotate(-45);
    const double point = width * 1.1;
    QPainterPath body;
    body.addRect(QRectF(point, -width / 2, length - point - width * 0.9, width));
    Fill(p, body, kOrange);
    QPainterPath eraser = RoundRect(QRectF(length - width * 0.9, -width / 2, width * 0.9, width),
                                    width * 0.25);
    Fill(p, eraser, QColor(0xf0, 0x8c, 0xa0));
    QPainterPath wood(QPointF(0, 0));
    wood.lineTo(point, -width / 2);
    wood.lineTo(point, width / 2);
    wood.closeSubpath();
    Fill(p, wood, QColor(0xf3, 0xd8, 0xa8));
    QPainterPath lead(QPointF(0, 0));
    lead.lineTo(point * 0.4, -width * 0.2);
    lead.lineTo(point * 0.4, width * 0.2);
    lead.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(lead);
    p.restore();
}

QPainterPath Gear(QPointF centre, double outer, double inner, double hole, int teeth)
{
    QPainterPath gear;
    const auto at = [centre](double degrees, double radius) {
        const double r = qDegreesToRadians(degrees);
        return centre + QPointF(std::cos(r), std::sin(r)) * radius;
    };
    const double step = 360.0 / teeth;
    gear.moveTo(at(-step * 0.30, inner));
    for (int i = 0; i < teeth; ++i) {
        const double a = i * step;
        // A tooth, slightly narrower at its top, then the rim to the next one.
        gear.lineTo(at(a - step * 0.17, outer));
        gear.lineTo(at(a + step * 0.17, outer));
        gear.lineTo(at(a + step * 0.30, inner));
        for (int k = 1; k <= 4; ++k)
            gear.lineTo(at(a + step * (0.30 + 0.40 * k / 4), inner));
    }
    gear.closeSubpath();
    gear.addEllipse(centre, hole, hole);
    gear.setFillRule(Qt::OddEvenFill);
    return gear;
}

void DrawAdd(QPainter& p)
{
    Page(p, QRectF(3.5, 1.5, 12, 17), 3);
    Badge(p, kGreen, true);
}

void DrawRemove(QPainter& p)
{
    Page(p, QRectF(3.5, 1.5, 12, 17), 3);
    Badge(p, kRed, false);
}

void DrawStop(QPainter& p)
{
    QPainterPath octagon;
    for (int i = 0; i < 8; ++i) {
        const double a = qDegreesToRadians(22.5 + 45.0 * i);
        const QPointF at = QPointF(12, 12) + QPointF(std::cos(a), std::sin(a)) * 10.5;
        if (i == 0)
            octagon.moveTo(at);
        else
            octagon.lineTo(at);
    }
    octagon.closeSubpath();
    Fill(p, octagon, kRed);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawRoundedRect(QRectF(8, 8, 8, 8), 1, 1);
}

void DrawFolder(QPainter& p)
{
    QPainterPath back(QPointF(2.5, 5.5));
    back.lineTo(9, 5.5);
    back.lineTo(11, 7.5);
    back.lineTo(21.5, 7.5);
    back.lineTo(21.5, 19.5);
    back.lineTo(2.5, 19.5);
    back.closeSubpath();
    Fill(p, back, kYellow.darker(112));
    QPainterPath front(QPointF(2.5, 10.5));
    front.lineTo(21.5, 10.5);
    front.lineTo(21.5, 19.5);
    front.lineTo(2.5, 19.5);
    front.closeSubpath();
    Fill(p, front, kYellow);
}

void DrawPreview(QPainter& p)
{
    QPainterPath eye(QPointF(1.5, 12));
    eye.quadTo(12, 1.5, 22.5, 12);
    eye.quadTo(12, 22.5, 1.5, 12);
    eye.closeSubpath();
    Fill(p, eye, kPaper);
    Fill(p, Circle(QPointF(12, 12), 4.6), kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1c, 0x24, 0x30));
    p.drawEllipse(QPointF(12, 12), 2.1, 2.1);
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(13.4, 10.6), 1.0, 1.0);
}

void DrawUndo(QPainter& p)
{
    QPainterPath hook(QPointF(19.5, 19));
    hook.cubicTo(20.5, 11, 15, 7.5, 9, 8.5);
    hook.lineTo(7, 8.8);
    BlueStroke(p, hook);
    ArrowHead(p, QPointF(2.5, 9.5), 172, 6, Edge(kBlue));
    ArrowHead(p, QPointF(3.7, 9.35), 172, 4.4, kBlue);
}

void DrawReset(QPainter& p)
{
    // A circle turning back to where it started: the names as they were.
    const QRectF ring(4.5, 5.5, 15, 15);
    const double start = 115;
    const double sweep = 300;
    QPainterPath loop;
    loop.arcMoveTo(ring, start);
    loop.arcTo(ring, start, sweep);
    BlueStroke(p, loop);
    const double end = start + sweep;
    const QPointF endPoint = loop.currentPosition();
    const double heading = qDegreesToRadians(end + 90);
    const QPointF ahead(std::cos(heading), -std::sin(heading));
    ArrowHead(p, endPoint + ahead * 4.2, end + 90, 5.8, Edge(kBlue));
    ArrowHead(p, endPoint + ahead * 3.2, end + 90, 4.2, kBlue);
}

void DrawLaunch(QPainter& p)
{
    Fill(p, RoundRect(QRectF(2.5, 6.5, 15, 15), 1.5), kPaper);
    QPainterPath bar;
    bar.addRect(QRectF(2.5, 6.5, 15, 3.5));
    Fill(p, bar, kBlue);
    QPainterPath shaft = Line(QPointF(9, 16), QPointF(19, 6));
    Stroke(p, shaft, kWhite, 5.0);
    Stroke(p, shaft, Edge(kGreen), 3.6);
    Stroke(p, shaft, kGreen, 2.0);
    ArrowHead(p, QPointF(22.2, 2.2), 45, 7, Edge(kGreen));
    ArrowHead(p, QPointF(21.3, 3.1), 45, 5.2, kGreen);
}

void DrawClipboard(QPainter& p)
{
    Fill(p, RoundRect(QRectF(4.5, 3.5, 15, 19), 1.5), kBrown);
    QPainterPath paper;
    paper.addRect(QRectF(6.5, 6.5, 11, 14));
    Fill(p, paper, kPaper);
    for (double y : {10.0, 13.0, 16.0})
        Stroke(p, Line(QPointF(8.5, y), QPointF(15.5, y)), QColor(0xb4, 0xbd, 0xc7), 1.0);
    Fill(p, RoundRect(QRectF(8.5, 1.5, 7, 4), 1.2), kGrey);
}

void DrawClear(QPainter& p)
{
    // An eraser wiping over the options.
    Stroke(p, Line(QPointF(3, 20.5), QPointF(21, 20.5)), kGrey, 1.2);
    p.save();
    p.translate(11, 12);
    p.rotate(-40);
    QPainterPath sleeve = RoundRect(QRectF(-2, -4.5, 11, 9), 1.2);
    Fill(p, sleeve, kBlue);
    QPainterPath rubber = RoundRect(QRectF(-9, -4.5, 8, 9), 1.2);
    Fill(p, rubber, QColor(0xf0, 0x8c, 0xa0));
    p.restore();
}

void DrawPrefs(QPainter& p)
{
    Fill(p, Gear(QPointF(12, 12), 10.5, 7.6, 3.2, 8), kGrey);
}

void DrawQuit(QPainter& p)
{
    Fill(p, Circle(QPointF(12, 12), 10.5), kRed);
    QPainterPath arc;
    arc.arcMoveTo(QRectF(6.5, 6.5, 11, 11), 120);
    arc.arcTo(QRectF(6.5, 6.5, 11, 11), 120, 300);
    Stroke(p, arc, kWhite, 2.2);
    Stroke(p, Line(QPointF(12, 5), QPointF(12, 11.5)), kWhite, 2.2);
}

void DrawRename(QPainter& p)
{
    Fill(p, RoundRect(QRectF(1.5, 6.5, 18, 11), 1.5), kPaper);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(3.8, 9.5, 3.2, 5), 0.6, 0.6);
    p.drawRoundedRect(QRectF(8, 9.5, 3.2, 5), 0.6, 0.6);
    Stroke(p, Line(QPointF(12.8, 8.8), QPointF(12.8, 15.2)), kBlue, 1.3);
    Pencil(p, QPointF(12.5, 21), 15, 4.6);
}

// The round message pictures.
void Disc(QPainter& p, const QColor& colour)
{
    Fill(p, Circle(QPointF(12, 12), 10.8), colour);
}

void DrawError(QPainter& p)
{
    Disc(p, kRed);
    Stroke(p, Line(QPointF(8, 8), QPointF(16, 16)), kWhite, 3.0);
    Stroke(p, Line(QPointF(16, 8), QPointF(8, 16)), kWhite, 3.0);
}

void DrawInfo(QPainter& p)
{
    Disc(p, kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(12, 7.2), 1.7, 1.7);
    p.drawRoundedRect(QRectF(10.5, 10.2, 3, 8.6), 1.2, 1.2);
}

void DrawQuestion(QPainter& p)
{
    Disc(p, kBlue);
    QPainterPath hook;
    hook.arcMoveTo(QRectF(8.3, 5.2, 7.4, 7.4), 165);
    hook.arcTo(QRectF(8.3, 5.2, 7.4, 7.4), 165, -225);
    hook.quadTo(12, 12.6, 12, 14.2);
    Stroke(p, hook, kWhite, 2.6);
    p.setPen(Qt::NoPen);
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(12, 17.6), 1.6, 1.6);
}

void DrawApp(QPainter& p)
{
    Fill(p, RoundRect(QRectF(1.5, 1.5, 21, 21), 4.5), kBlue);
    Page(p, QRectF(5.5, 3.5, 12, 16), 2);
    Fill(p, RoundRect(QRectF(3.5, 12, 17, 5), 1), kYellow);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(5.5, 13.4, 2.2, 2.2), 0.4, 0.4);
    p.drawRoundedRect(QRectF(8.5, 13.4, 2.2, 2.2), 0.4, 0.4);
    Pencil(p, QPointF(12.8, 15.8), 10.5, 3.4);
}

struct Picture
{
    QString file;
    int size;
    std::function<void(QPainter&)> draw;
};

bool Render(const Picture& picture, int scale, const QString& folder)
{
    const int pixels = picture.size * scale;
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const double grid = pixels / 24.0;
        p.scale(grid, grid);
        // About one pixel at 24 px, one and a half at 48 px, four at 256 px;
        // a sharper copy keeps the weight of its picture's own size.
        g_line = picture.size <= 24 ? 1.0 : picture.size <= 48 ? 0.75 : 0.375;
        picture.draw(p);
    }
    return image.save(QDir(folder).filePath(IconScales::FileAt(picture.file, scale)), "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        err << "usage: draw-icons <output folder> [application icon size...]\n";
        return 2;
    }
    const QString folder = arguments.at(1);
    if (!QDir().mkpath(folder)) {
        err << "cannot create " << folder << '\n';
        return 1;
    }

    const std::vector<Picture> pictures = {
        {QStringLiteral("118.png"), 24, DrawAdd},     {QStringLiteral("116.png"), 24, DrawRemove},
        {QStringLiteral("110.png"), 24, DrawStop},    {QStringLiteral("107.png"), 24, DrawFolder},
        {QStringLiteral("61.png"), 24, DrawPreview},  {QStringLiteral("78.png"), 24, DrawUndo},
        {QStringLiteral("98.png"), 24, DrawLaunch},   {QStringLiteral("38.png"), 24, DrawClipboard},
        {QStringLiteral("100.png"), 24, DrawReset},   {QStringLiteral("1.png"), 24, DrawRename},
        {QStringLiteral("10.png"), 48, DrawError},    {QStringLiteral("2.png"), 48, DrawInfo},
        {QStringLiteral("30.png"), 48, DrawQuestion}, {QStringLiteral("App48.png"), 48, DrawApp},
        {QStringLiteral("11.png"), 24, DrawClear},    {QStringLiteral("121.png"), 24, DrawPrefs},
        {QStringLiteral("1211.png"), 48, DrawPrefs},  {QStringLiteral("48.png"), 24, DrawQuit},
    };
    for (const Picture& picture : pictures) {
        for (const int scale : IconScales::kScales) {
            if (!Render(picture, scale, folder)) {
                err << "cannot write " << IconScales::FileAt(picture.file, scale) << '\n';
                return 1;
            }
        }
    }
    // The application icon at the sizes asked for, each a file of its own as
    // the icon theme wants them.
    for (const QString& argument : arguments.mid(2)) {
        const int size = argument.toInt();
        if (size <= 0) {
            err << "not a size: " << argument << '\n';
            return 2;
        }
        const Picture icon{QStringLiteral("tessivar-rename-%1.png").arg(size), size, DrawApp};
        if (!Render(icon, 1, folder)) {
            err << "cannot write " << icon.file << '\n';
            return 1;
        }
    }
    return 0;
}
