#pragma once

#include <QList>
#include <QMap>

namespace core {

// An id-keyed table of values (colours, fonts, picture paths, actions, languages). It holds
// values only: whatever a value points to is owned elsewhere.
template <typename T>
class Manager
{
public:
    static Manager& instance()
    {
        static Manager manager;
        return manager;
    }

    Manager() = default;
    virtual ~Manager() = default;

    // Replaces the value of an id that is already there.
    void add(ushort id, const T& value) { m_values.insert(id, value); }
    // A default-constructed value for an unknown id (null pointer, empty text, default font).
    T get(ushort id) const { return m_values.value(id, T()); }
    bool contains(ushort id) const { return m_values.contains(id); }
    // In ascending order.
    QList<ushort> ids() const { return m_values.keys(); }
    int count() const { return m_values.size(); }
    void clear() { m_values.clear(); }

private:
    QMap<ushort, T> m_values;
};

} // namespace core
