#pragma once

#include "platform/input/InputSource.h"

#include <QVector>

namespace support {

// An input source the test drives: it delivers mouse, key, hotkey and activity reports to the sink
// while it is open and has one, and records what was grabbed.
class FakeInputSource : public platform::InputSource
{
public:
    struct Grab
    {
        int id = 0;
        int modifiers = 0;
        quint16 key = 0;
        bool operator==(const Grab& other) const
        {
            return id == other.id && modifiers == other.modifiers && key == other.key;
        }
    };

    // What the next open or raw-input selection answers.
    void failOpen(int code, const QString& text) { m_openError = {code, text}; }
    void failRawInput(int code, const QString& text) { m_rawError = {code, text}; }
    void setGrabResult(GrabResult result) { m_grabResult = result; }
    void setLimitation(const QString& text) { m_limitation = text; }

    void mouse(int x, int y, int buttons = 0);
    void key(quint16 key, bool down);
    void hotkey(int id = 1);
    // What the desktop's idle monitor reports: activity without a key or pointer report, a note.
    void activity();
    void note(const QString& text);
    void lose();

    // Every grabHotkey call, in order, and the grabs held now.
    QVector<Grab> grabRequests() const { return m_grabRequests; }
    QVector<Grab> heldGrabs() const { return m_held; }
    bool rawInputSelected() const { return m_rawSelected; }
    platform::InputSink* sink() const { return m_sink; }

    bool open(platform::InputError* error) override;
    bool selectRawInput(platform::InputError* error) override;
    void close() override;
    bool isOpen() const override { return m_open; }
    void setSink(platform::InputSink* sink) override { m_sink = sink; }
    GrabResult grabHotkey(int id, int modifiers, quint16 key) override;
    void ungrabHotkey(int id) override;
    QString limitation() const override { return m_limitation; }

private:
    platform::InputSink* deliveringSink() const { return m_open ? m_sink : nullptr; }

    platform::InputError m_openError;
    platform::InputError m_rawError;
    GrabResult m_grabResult = GrabResult::Grabbed;
    QString m_limitation;
    platform::InputSink* m_sink = nullptr;
    bool m_open = false;
    bool m_rawSelected = false;
    QVector<Grab> m_grabRequests;
    QVector<Grab> m_held;
};

} // namespace support
