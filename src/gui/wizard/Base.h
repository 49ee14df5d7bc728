#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QWizard>

namespace gui {
class FrameWatch;
}

namespace gui::wizard {

// The frame of every wizard: a font-sized fixed window, the program's button texts, a small
// store in which pages leave answers for later pages, and a close when the session turns remote
// (or, outside the configuration wizard, when the desk falls back to the manual driver). Only one
// wizard runs at a time in the process.
class Base : public QWizard
{
    Q_OBJECT

public:
    Base(int type, QWidget* parent = nullptr);
    ~Base() override;

    int type() const { return m_type; }
    // An invalid value when no page has set the key.
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);

    // A second wizard asked to run while one is open is rejected without being shown.
    int exec() override;
    // The wizard that is running now; null when none is.
    static Base* running();

protected:
    // Opens in the middle of the free area, by its frame once the window system has told it.
    void showEvent(QShowEvent* event) override;

private slots:
    void onDesktopRemote();
    void onDeskDriverChanged();

private:
    int m_type;
    QMap<QString, QVariant> m_values;
    FrameWatch* m_frameWatch;
    bool m_placed = false;
};

} // namespace gui::wizard
