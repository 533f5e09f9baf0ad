// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Names.h"

#include <array>
#include <random>

namespace Bench {
namespace {

// Builds a repeatable list of file names from a seeded generator. RealisticNames walks the numbers
// from 0 up, draws a form for each and fills it from the word and extension tables. Each name
// holds its number, which keeps the names distinct whatever words and extensions are drawn.
const std::array<const char*, 16> Words = {"Holiday", "photo",   "Résumé",        "final",  "Отчёт",   "за",
                                           "март",    "draft",   "Café crème",    "report", "🎉 party", "scan",
                                           "Invoice", "Ünïcödé", "meeting notes", "IMG"};

// The camera names draw from the first two entries, so the order matters here.
const std::array<const char*, 12> Extensions = {"jpg", "JPG",    "jpeg", "png",  "pdf", "docx",
                                                "txt", "tar.gz", "mp4",  "HEIC", "mov", "md"};

} // namespace

QStringList RealisticNames(int count, unsigned seed)
{
    std::mt19937 random(seed);
    // The standard fixes the generator's output but not how its distributions map it, so the plain
    // remainder keeps a seed's picks the same with each library. n must not be 0.
    auto pick = [&random](size_t n) { return size_t(random() % n); };
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString number = QString::number(i);
        QString name;
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:
            // Number 7 becomes IMG_000007.jpg or IMG_000007.JPG.
            name = QStringLiteral("IMG_%1.%2")
                       .arg(number.rightJustified(6, u'0'), QString::fromUtf8(Extensions[pick(2)]));
            break;
        case 3: name = QStringLiteral("README %1").arg(number); break;
        case 4: name = QStringLiteral(".hidden%1").arg(number); break;
        case 5: name = QStringLiteral("notes %1.").arg(number); break;
        default: {
            const int words = 1 + int(pick(5));
            for (int w = 0; w < words; ++w) {
                if (w > 0)
                    name += pick(3) == 0 ? u'_' : u' ';
                name += QString::fromUtf8(Words[pick(Words.size())]);
            }
            name += QStringLiteral(" (%1).%2")
                        .arg(number, QString::fromUtf8(Extensions[pick(Extensions.size())]));
            break;
        }
        }
        names.append(name);
    }
    return names;
}

} // namespace Bench
