// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/ReadableText.h"

#include "support/TextContrast.h"

#include <QEvent>
#include <QLabel>

#include <optional>

namespace ReadableText {
namespace {

// Lives with its label and sets the label's text colour whenever the
// palette behind it changes.
class ColourKeeper final : public QObject
{
public:
    ColourKeeper(QLabel* label, std::optional<QColor> wanted)
        : QObject(label)
        , m_label(label)
        , m_wanted(wanted)
    {
        label->installEventFilter(this);
        Apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            Apply();
        return false;
    }

private:
    void Apply()
    {
        QPalette palette = m_label->palette();
        const QColor wanted = m_wanted.value_or(palette.color(QPalette::Link));
        const QColor readable = TextContrast::Readable(wanted, palette.color(QPalette::Window));
        // Setting the colour raises the change again; it then has nothing to do.
        if (palette.color(QPalette::WindowText) == readable)
            return;
        palette.setColor(QPalette::WindowText, readable);
        m_label->setPalette(palette);
    }

    QLabel* m_label;
    std::optional<QColor> m_wanted;
};

} // namespace

void KeepColour(QLabel* label, const QColor& wanted)
{
    new ColourKeeper(label, wanted);
}

void KeepLinkColour(QLabel* label)
{
    new ColourKeeper(label, std::nullopt);
}

} // namespace ReadableText
