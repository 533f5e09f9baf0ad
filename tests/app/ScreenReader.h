// SPDX-License-Identifier: GPL-3.0-or-later
// A screen reader listening to the program, as the toolkit sees one: while
// it lives the widgets send their accessibility events, and it keeps what
// each event's object was called and whether it was selected or focused
// when the event came.
#pragma once

#include <QAccessible>
#include <QGuiApplication>
#include <QStringList>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

class ScreenReader
{
public:
    struct Heard
    {
        QAccessible::Event type;
        QObject* object; // the object the event is about; nullptr for a part of one
        QString name;
        bool selected;
        bool focused;
    };

    ScreenReader()
    {
        s_listening = this;
        QAccessible::installUpdateHandler(&Hear);
        Platform()->setActive(true);
    }
    ~ScreenReader()
    {
        Platform()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        s_listening = nullptr;
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    const std::vector<Heard>& Events() const { return m_heard; }

    // The events of these types, as "<name>" for a plain event and with
    // " (selected)" after the name of a selected object.
    QStringList Of(std::initializer_list<QAccessible::Event> types) const
    {
        QStringList heard;
        for (const Heard& event : m_heard) {
            if (std::find(types.begin(), types.end(), event.type) != types.end())
                heard.append(Said(event.name, event.selected));
        }
        return heard;
    }

    static QString Said(const QString& name, bool selected = false)
    {
        return selected ? name + QStringLiteral(" (selected)") : name;
    }

    void Clear() { m_heard.clear(); }

private:
    static QPlatformAccessibility* Platform()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    static void Hear(QAccessibleEvent* event)
    {
        QAccessibleInterface* face = event->accessibleInterface();
        if (s_listening == nullptr || face == nullptr)
            return;
        const QAccessible::State state = face->state();
        s_listening->m_heard.push_back({event->type(), face->object(), face->text(QAccessible::Name),
                                        bool(state.selected), bool(state.focused)});
    }

    static inline ScreenReader* s_listening = nullptr;
    std::vector<Heard> m_heard;
};
