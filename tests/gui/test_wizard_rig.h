/*
 * Shared setup for the wizard tests. Rig builds the dialog host and attaches one desk driver
 * chosen by DeskKind. The driver is a simulated Linak cable on a fake HID bus, a fake sensor or
 * electric desk, the manual driver, or nothing. Rig's moveDesk, unplug and plug then drive that
 * desk during a test. The free helpers read settings fields as text and query wizard pages and
 * buttons.
 */
#pragma once

// The wizard tests' common ground: the dialog tests' installation and scripted host (the capture
// page listens to its recorder), the program's desk controller with a simulated Linak cable, a
// tilt sensor, the manual driver or nothing loaded, and a message-box recorder.

#include "desk/driver/Linak.h"
#include "desk/driver/Manual.h"
#include "gui/wizard/Base.h"
#include "support/FakeClock.h"
#include "support/analysis/FakeDeskDriver.h"
#include "support/desk/SimulatedCable.h"
#include "support/desk/SimulatedHidBus.h"
#include "support/gui/MessageBoxRecorder.h"
#include "test_dialog_rig.h"

#include <QAbstractButton>
#include <QWizard>

namespace wizardtest {

// Selects which driver Rig attaches to the host's desk controller; None leaves the controller with
// no driver at all.
enum class DeskKind
{
    None,
    Linak,
    Tilt,
    Manual,
    Electric // a fake desk that can do everything and counts the commands it gets
};

// The fields the wizards read or write, by their settings-file names.
inline QMap<QString, QString> fields(const data::Settings& s)
{
    // Every value becomes text through QString::number except Hotkey, which is already a string,
    // so tests compare settings as plain strings.
    return {
        {QStringLiteral("ConnectedDesk"), QString::number(s.ConnectedDesk)},
        {QStringLiteral("ConfigurationConnectedDesk"), QString::number(s.ConfigurationConnectedDesk)},
        {QStringLiteral("ConfigurationProgress"), QString::number(s.ConfigurationProgress)},
        {QStringLiteral("ConfigurationVersion"), QString::number(s.ConfigurationVersion)},
        {QStringLiteral("DeskHasDisplay"), QString::number(s.DeskHasDisplay)},
        {QStringLiteral("DeskHasPresets"), QString::number(s.DeskHasPresets)},
        {QStringLiteral("DisplayDeskHeight"), QString::number(s.DisplayDeskHeight)},
        {QStringLiteral("DeskBaseHeight"), QString::number(s.DeskBaseHeight)},
        {QStringLiteral("DisplayUnitDesk"), QString::number(s.DisplayUnitDesk)},
        {QStringLiteral("SittingPosition"), QString::number(s.SittingPosition)},
        {QStringLiteral("StandingPosition"), QString::number(s.StandingPosition)},
        {QStringLiteral("SittingPositionDisplay"), QString::number(s.SittingPositionDisplay)},
        {QStringLiteral("StandingPositionDisplay"), QString::number(s.StandingPositionDisplay)},
        {QStringLiteral("UserWeight"), QString::number(s.UserWeight)},
        {QStringLiteral("DisplayUnit"), QString::number(s.DisplayUnit)},
        {QStringLiteral("DeskAutoAdjust"), QString::number(s.DeskAutoAdjust)},
        {QStringLiteral("Hotkey"), s.Hotkey},
        {QStringLiteral("HotkeyEnabled"), QString::number(s.HotkeyEnabled)},
        {QStringLiteral("SittingDuration"), QString::number(s.SittingDuration)},
        {QStringLiteral("StandingDuration"), QString::number(s.StandingDuration)},
    };
}

inline QString field(const data::Settings& s, const QString& key)
{
    const QMap<QString, QString> values = fields(s);
    // Only debug builds stop on an unknown key; otherwise QMap::value returns an empty QString for
    // it.
    Q_ASSERT(values.contains(key));
    return values.value(key);
}

// Every field as "name=value".
inline QStringList allFields(const data::Settings& s)
{
    const QMap<QString, QString> values = fields(s);
    QStringList result;
    // QMap iterates in key order, so the list comes out sorted by name and two settings can be
    // compared as whole lists.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        result << it.key() + QLatin1Char('=') + it.value();
    return result;
}

// A fresh user: default settings with a user id, as the controller leaves them before a first run.
inline data::Settings freshSettings()
{
    data::Settings settings;
    // Only the user id is set; every other field keeps the default that data::Settings gives it.
    settings.UserId = QStringLiteral("wizard-test");
    return settings;
}

// Owns the host, the message-box recorder and every driver object. Bus, cable and manual are
// created for every kind, but only the chosen kind is attached to the controller.
class Rig
{
public:
    explicit Rig(DeskKind kind, int height = 7200)
        : m_kind(kind)
    {
        dialogtest::installation();
        desk::Controller_& desk = host.deskController;
        // A zero signal delay and offset keep the controller's connection signals and reported
        // heights tied to what the test sets.
        desk.setConnectionSignalDelay(0);
        desk.setHeightOffset(0);
        switch (kind) {
        case DeskKind::Linak:
            cable->setHeight(height);
            cable->setSpeed(20000);
            bus->addCable(QStringLiteral("/dev/hidraw5"), cable);
            linak = std::make_shared<desk::driver::Linak>(nullptr, bus);
            linak->setRetryPause(0);
            // The driver's own polling is pushed far out; the test triggers each read itself by
            // calling onTimerQueryTimeout.
            linak->setPollInterval(3600 * 1000);
            desk.addDriver(linak->type(), linak);
            desk.setDriver(linak, QStringLiteral("/dev/hidraw5"));
            // One read right away lets the controller know the cable's height before the test
            // begins.
            linak->onTimerQueryTimeout();
            break;
        case DeskKind::Tilt:
            tilt = std::make_shared<support::analysis::FakeDeskDriver>(
                desk::DriverType::PhidgetsSpatial, desk::driver::SensesPosition | desk::driver::ShowsPosition);
            desk.addDriver(tilt->type(), tilt);
            desk.setDriver(tilt, QString());
            moveDesk(height);
            break;
        case DeskKind::Electric:
            // The electric fake shares the tilt member, so moveDesk and plug treat it exactly like
            // the sensor.
            tilt = std::make_shared<support::analysis::FakeDeskDriver>(desk::DriverType::Linak, 31);
            desk.addDriver(tilt->type(), tilt);
            desk.setDriver(tilt, QString());
            moveDesk(height);
            break;
        case DeskKind::Manual:
            desk.setDriver(manual, QString());
            break;
        case DeskKind::None:
            desk.setDriver(nullptr, QString());
            break;
        }
        // Delivers the queued events that setDriver may have posted, so the wizard sees the
        // attached desk at once.
        QCoreApplication::processEvents();
    }
    ~Rig()
    {
        // Detaches the driver while the driver objects still exist; members are destroyed in
        // reverse order, host before the drivers.
        host.deskController.setDriver(nullptr, QString());
        QCoreApplication::processEvents();
    }

    // The desk arrives at a height and the driver reads it.
    void moveDesk(int height)
    {
        // For Manual and None neither pointer is set, so moving the desk does nothing.
        if (linak) {
            cable->setHeight(height);
            linak->onTimerQueryTimeout();
        } else if (tilt) {
            tilt->setHeight(height);
            emit tilt->positionChanged();
        }
    }
    void unplug()
    {
        host.deskController.setDriver(nullptr, QString());
        QCoreApplication::processEvents();
    }
    void plug()
    {
        // Reattaches the same driver object that the constructor made, so earlier state on the
        // fake survives an unplug. For None nothing is attached.
        desk::Controller_& desk = host.deskController;
        if (linak)
            desk.setDriver(linak, QStringLiteral("/dev/hidraw5"));
        else if (tilt)
            desk.setDriver(tilt, QString());
        else if (m_kind == DeskKind::Manual)
            desk.setDriver(manual, QString());
        QCoreApplication::processEvents();
        // Unlike the constructor, the read comes after processEvents, once the controller has
        // taken the driver.
        if (linak)
            linak->onTimerQueryTimeout();
    }

    std::shared_ptr<support::desk::SimulatedHidBus> bus = std::make_shared<support::desk::SimulatedHidBus>();
    std::shared_ptr<support::desk::SimulatedCable> cable = std::make_shared<support::desk::SimulatedCable>();
    std::shared_ptr<desk::driver::Linak> linak;
    // The tilt sensor or the fake electric desk.
    std::shared_ptr<support::analysis::FakeDeskDriver> tilt;
    std::shared_ptr<desk::driver::Manual> manual = std::make_shared<desk::driver::Manual>();
    dialogtest::Host host;
    support::MessageBoxRecorder boxes;

private:
    // Only plug needs this, because manual always exists and cannot tell a Manual rig from a None
    // rig.
    DeskKind m_kind;
};

template <typename Page>
Page* page(QWizard& wizard, int id)
{
    // Returns null when the wizard has no page with that id or the page is of another type.
    return qobject_cast<Page*>(wizard.page(id));
}

inline bool hasButton(QWizard& wizard, QWizard::WizardButton which)
{
    QAbstractButton* button = wizard.button(which);
    // isVisible is false while the wizard itself is hidden, so this only tells something once the
    // wizard is shown.
    return button && button->isVisible();
}

inline bool isEnabled(QWizard& wizard, QWizard::WizardButton which)
{
    QAbstractButton* button = wizard.button(which);
    return button && button->isVisible() && button->isEnabled();
}

} // namespace wizardtest
