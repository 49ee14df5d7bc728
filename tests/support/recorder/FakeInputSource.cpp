/*
 * Lets a test drive the input source. Reports reach the sink only while the source is open, and
 * lose() closes it and tells the sink. open and selectRawInput fail with a preset error whenever
 * its code is nonzero. grabHotkey records every request and holds the grabs that succeed, and
 * close drops them.
 */
#include "support/recorder/FakeInputSource.h"

#include "platform/input/InputSink.h"

namespace support {

void FakeInputSource::mouse(int x, int y, int buttons)
{
    if (auto* sink = deliveringSink())
        sink->onInputMouse(x, y, buttons);
}

void FakeInputSource::key(quint16 key, bool down)
{
    if (auto* sink = deliveringSink())
        sink->onInputKeyboard(key, down);
}

void FakeInputSource::hotkey(int id)
{
    if (auto* sink = deliveringSink())
        sink->onInputHotkey(id);
}

void FakeInputSource::activity()
{
    if (auto* sink = deliveringSink())
        sink->onInputActivity();
}

void FakeInputSource::note(const QString& text)
{
    if (auto* sink = deliveringSink())
        sink->onInputNote(text);
}

void FakeInputSource::lose()
{
    m_open = false;
    if (m_sink)
        m_sink->onInputLost();
}

bool FakeInputSource::open(platform::InputError* error)
{
    // m_openError is never reset here, so a nonzero code fails every later open, not only the
    // next.
    if (m_openError.code != 0) {
        if (error)
            *error = m_openError;
        return false;
    }
    m_open = true;
    return true;
}

bool FakeInputSource::selectRawInput(platform::InputError* error)
{
    if (m_rawError.code != 0) {
        if (error)
            *error = m_rawError;
        return false;
    }
    // Raw input counts as selected only on an open source; a closed one answers false and leaves
    // error untouched.
    m_rawSelected = m_open;
    return m_open;
}

void FakeInputSource::close()
{
    m_open = false;
    m_rawSelected = false;
    m_held.clear();
}

platform::InputSource::GrabResult FakeInputSource::grabHotkey(int id, int modifiers, quint16 key)
{
    // An earlier grab of the same id is dropped first, even when the new request then fails, so at
    // most one grab is held per id.
    ungrabHotkey(id);
    m_grabRequests.append({id, modifiers, key});
    if (!m_open)
        return GrabResult::NotOpen;
    if (key == 0)
        return GrabResult::NoKey;
    if (m_grabResult == GrabResult::Grabbed)
        m_held.append({id, modifiers, key});
    return m_grabResult;
}

void FakeInputSource::ungrabHotkey(int id)
{
    // Walking backwards keeps a removal from skipping the entry after it.
    for (int i = m_held.size() - 1; i >= 0; --i) {
        if (m_held.at(i).id == id)
            m_held.remove(i);
    }
}

} // namespace support
