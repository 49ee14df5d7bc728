#pragma once

#include <QObject>

namespace state::detail {

// One registered state; the machine emits its signals and the host's rules listen to them.
class State : public QObject
{
    Q_OBJECT

public:
    State(ushort id, QObject* parent)
        : QObject(parent)
        , m_id(id)
    {
    }

    ushort id() const { return m_id; }

signals:
    void branch();
    void enter();
    void leave();
    void pulse();

private:
    ushort m_id;
};

} // namespace state::detail
