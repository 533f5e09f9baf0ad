// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PathBytes.h"

#include "support/Text.h"

#include <QStringDecoder>

#include <climits>
#include <cstdlib>

namespace {

constexpr char16_t EscapeBase = 0xDC00;
constexpr char16_t FirstEscape = 0xDC80;
constexpr char16_t LastEscape = 0xDCFF;

bool IsEscape(char16_t unit)
{
    return unit >= FirstEscape && unit <= LastEscape;
}

// Calls visit(i) for every lone surrogate of text (one that is not half of a
// pair), in order; stops early when visit returns false.
template <typename Visit>
void ForEachLoneSurrogate(QStringView text, Visit visit)
{
    for (qsizetype i = Text::NextLoneSurrogate(text, 0); i >= 0; i = Text::NextLoneSurrogate(text, i + 1)) {
        if (!visit(i))
            return;
    }
}

// The length of the valid UTF-8 sequence that starts at bytes[i], or 0 when
// the byte there starts none (a stray continuation byte, an overlong form, an
// encoded surrogate, a value above U+10FFFF or a cut sequence).
qsizetype ValidSequence(QByteArrayView bytes, qsizetype i)
{
    const auto at = [&](qsizetype k) { return quint8(bytes[k]); };
    const quint8 lead = at(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    quint8 low = 0x80;
    quint8 high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below U+0800
        else if (lead == 0xED)
            high = 0x9F; // U+D800..U+DFFF are no characters
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong below U+10000
        else if (lead == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    if (at(i + 1) < low || at(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k) {
        if (at(i + k) < 0x80 || at(i + k) > 0xBF)
            return 0;
    }
    return length;
}

// Valid UTF-8 as its text. QString::fromUtf8 takes a leading U+FEFF for a
// byte order mark and drops it; in a name or a value it is a character like
// any other.
QString FromUtf8(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

namespace PathBytes {

QString Decode(QByteArrayView bytes)
{
    QString text;
    qsizetype validFrom = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = ValidSequence(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        if (text.isNull())
            text.reserve(bytes.size());
        text += FromUtf8(bytes.sliced(validFrom, i - validFrom));
        text += QChar(char16_t(EscapeBase + quint8(bytes[i])));
        validFrom = ++i;
    }
    if (validFrom == 0)
        return FromUtf8(bytes);
    text += FromUtf8(bytes.sliced(validFrom));
    return text;
}

std::optional<QByteArray> Encode(QStringView text)
{
    QByteArray bytes;
    qsizetype runFrom = 0;
    bool encodable = true;
    ForEachLoneSurrogate(text, [&](qsizetype i) {
        const char16_t unit = text[i].unicode();
        if (!IsEscape(unit))
            return encodable = false;
        if (bytes.isNull())
            bytes.reserve(text.size() * 3);
        bytes += text.sliced(runFrom, i - runFrom).toUtf8();
        bytes += char(unit - EscapeBase);
        runFrom = i + 1;
        return true;
    });
    if (!encodable)
        return std::nullopt;
    if (runFrom == 0)
        return text.toUtf8();
    bytes += text.sliced(runFrom).toUtf8();
    return bytes;
}

QByteArray EncodeLossy(QStringView text)
{
    if (std::optional<QByteArray> bytes = Encode(text))
        return *std::move(bytes);
    QString clean = text.toString();
    ForEachLoneSurrogate(clean, [&](qsizetype i) {
        if (!IsEscape(clean[i].unicode()))
            clean[i] = u'?';
        return true;
    });
    return Encode(clean).value_or(QByteArray());
}

QString Display(const QString& text)
{
    QString shown = text;
    ForEachLoneSurrogate(text, [&](qsizetype i) {
        if (IsEscape(text[i].unicode()))
            shown[i] = QChar::ReplacementCharacter;
        return true;
    });
    return shown;
}

bool HasEscapedBytes(QStringView text)
{
    bool found = false;
    ForEachLoneSurrogate(text, [&](qsizetype i) { return !(found = IsEscape(text[i].unicode())); });
    return found;
}

std::optional<QString> Resolved(QStringView path)
{
    char resolved[PATH_MAX];
    if (::realpath(EncodeLossy(path).constData(), resolved) == nullptr)
        return std::nullopt;
    return Decode(resolved);
}

} // namespace PathBytes
