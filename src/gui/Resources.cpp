/*
 * Maps picture ids to Qt resource paths through the Manager<QString> registry, preferring pictures
 * from an optional pta.qrc in the install folder. loadCustomResources reads that file once,
 * registers its bytes under /custom and notes which images/ and icons/ entries it holds.
 * registerResource then picks ":/custom/name" over ":/name" for each entry, so the custom file has
 * to be loaded before the table is registered, as initializeResources does. resourcePath, icon and
 * pixmap only read the registry afterwards.
 */
#include "gui/Resources.h"

#include "core/Environment.h"
#include "core/FileCheck.h"
#include "core/Log.h"
#include "core/Manager.h"

#include <QDir>
#include <QFileInfo>
#include <QResource>

namespace gui {

namespace {
const core::Log log("gui.Resources");

// Mount point of the custom file in the resource tree; registerResource writes the same root out
// as ":/custom/".
const QString kCustomRoot = QStringLiteral("/custom");

// State of the one custom resource file. A non-empty path marks it as registered, and only then do
// bytes and names hold anything.
struct CustomFile
{
    QString path;     // registered file, empty when none
    QByteArray bytes; // its content, registered from memory: Qt would open the file by name
    // Entries as "folder/entry", matched exactly against table names by registerResource.
    QStringList names;
};

// Function-local static, created on first use and shared by every function here.
CustomFile& customFile()
{
    static CustomFile file;
    return file;
}

// Lists one folder of the registered custom file and prefixes each entry with it; entry "Up.png"
// of "icons" becomes "icons/Up.png".
void appendEntries(const QString& folder, QStringList& names)
{
    const QDir dir(QStringLiteral(":%1/%2/").arg(kCustomRoot, folder));
    const QStringList entries = dir.entryList(QDir::NoFilter, QDir::NoSort);
    for (const QString& entry : entries)
        names << QStringLiteral("%1/%2").arg(folder, entry);
}
} // namespace

// Built once on first call, one entry per id; several ids may name the same file.
const std::vector<ResourceEntry>& resourceTable()
{
    static const std::vector<ResourceEntry> table = {
        {ResourceLogo16, "icons/Logo-16.png"},
        {ResourceLogo21, "icons/Logo-21.png"},
        {ResourceLogo32, "icons/Logo-32.png"},
        {ResourcePostura16, "icons/Postura-16.png"},
        {ResourcePostura21, "icons/Postura-21.png"},
        {ResourcePostura32, "icons/Postura-32.png"},
        {ResourceYes21, "icons/Yes-21.png"},
        {ResourceNo21, "icons/No-21.png"},
        {ResourceNA21, "icons/NA-21.png"},
        {ResourceUp, "icons/Up.png"},
        {ResourceDown, "icons/Down.png"},
        {ResourceAlert21, "icons/Alert-21.png"},
        {ResourceNext21, "icons/Next-21.png"},
        {ResourcePrevious21, "icons/Previous-21.png"},
        {ResourceCalories21, "icons/Calories-21.png"},
        {ResourceCalories32, "icons/Calories-32.png"},
        {ResourceConnected16, "icons/Connected-16.png"},
        {ResourceNotConnected16, "icons/NotConnected-16.png"},
        {ResourceHelp16, "icons/Help-16.png"},
        {ResourceNoDesk16, "icons/NoDesk-16.png"},
        {ResourceWorking32, "icons/Working-32.gif"},
        {ResourceStandby16, "icons/Standby-16.png"},
        {ResourceStandby21, "icons/Standby-21.png"},
        {ResourceResume16, "icons/Resume-16.png"},
        {ResourceResume21, "icons/Resume-21.png"},
        {ResourceMain21, "icons/Main-21.png"},
        {ResourceSettings16, "icons/Settings-16.png"},
        {ResourceSettings21, "icons/Settings-21.png"},
        {ResourceStatusPanel16, "icons/StatusPanel-16.png"},
        {ResourceStatusPanel21, "icons/StatusPanel-21.png"},
        {ResourceFeedback21, "icons/Feedback-21.png"},
        {ResourceSitting21, "icons/Sitting-21.png"},
        {ResourceStanding21, "icons/Standing-21.png"},
        {ResourceAbout21, "icons/About-21.png"},
        {ResourceApplicationIcon, "icons/pta.ico"},
        {ResourceVantorIcon, "icons/vantor.ico"},
        {ResourceButtonClose16, "icons/ButtonClose-16.png"},
        {ResourceButtonPostura21, "icons/ButtonPostura-21.png"},
        {ResourceButtonPosturaSitting21, "icons/ButtonPosturaSitting-21.png"},
        {ResourceButtonPosturaStanding21, "icons/ButtonPosturaStanding-21.png"},
        {ResourceButtonClose21, "icons/ButtonClose-21.png"},
        {ResourceButtonPostpone21, "icons/ButtonPostpone-21.png"},
        {ResourceButtonPrevious21, "icons/ButtonPrevious-21.png"},
        {ResourceButtonNext21, "icons/ButtonNext-21.png"},
        {ResourceButtonBackSettings21, "icons/ButtonBackSettings-21.png"},
        {ResourceButtonKeyUp30, "icons/ButtonKeyUp-30.png"},
        {ResourceButtonKeyDown30, "icons/ButtonKeyDown-30.png"},
        {ResourceButtonClose32, "icons/ButtonClose-32.png"},
        {ResourceButtonClose36, "icons/ButtonClose-36.png"},
        {ResourceButtonHelp16, "icons/ButtonHelp-16.png"},
        {ResourceButtonSettings16, "icons/ButtonSettings-16.png"},
        {ResourceButtonSettings36, "icons/ButtonSettings-36.png"},
        {ResourceButtonCalories16, "icons/ButtonCalories-16.png"},
        {ResourceButtonStandTime16, "icons/ButtonStandTime-16.png"},
        {ResourceButtonItemCollapsed16, "icons/ButtonItemCollapsed-16.png"},
        {ResourceButtonItemExpanded16, "icons/ButtonItemExpanded-16.png"},
        {ResourceBanner, "images/Banner.png"},
        {ResourceAbout, "images/About.png"},
        {ResourcePosturaSitting, "images/Postura-Sitting.png"},
        {ResourcePosturaStanding, "images/Postura-Standing.png"},
        {ResourcePosturaUnknown, "images/Postura-Unknown.png"},
        {ResourcePosturaSittingSmall, "images/Postura-Sitting-small.png"},
        {ResourcePosturaStandingSmall, "images/Postura-Standing-small.png"},
        {ResourceConfigurationWizardStart, "images/ConfigurationWizardStart.png"},
        {ResourceConfigurationWizardStart301, "images/ConfigurationWizardStart.png"},
        {ResourceConfigurationWizardConnectCable, "images/ConfigurationWizardConnectCable.png"},
        {ResourceConfigurationWizardNoCable, "images/ConfigurationWizardNoCable.png"},
        {ResourceConfigurationWizardCableNotConnected, "images/ConfigurationWizardCableNotConnected.png"},
        {ResourceConfigurationWizardCableNotConnectedUsb, "images/ConfigurationWizardCableNotConnectedUsb.png"},
        {ResourceConfigurationWizardStart306, "images/ConfigurationWizardStart.png"},
        {ResourceConfigurationWizardTestConnectionHelp, "images/ConfigurationWizardTestConnectionHelp.png"},
        {ResourceConfigurationWizardCalibrateDesk, "images/ConfigurationWizardCalibrateDesk.png"},
        {ResourceConfigurationWizardDeskControl, "images/ConfigurationWizardDeskControl.png"},
        {ResourceConfigurationWizardSittingDeskControl, "images/ConfigurationWizardSittingDeskControl.png"},
        {ResourceConfigurationWizardStandingDeskControl, "images/ConfigurationWizardStandingDeskControl.png"},
        {ResourceConfigurationWizardSitting, "images/ConfigurationWizardSitting.png"},
        {ResourceConfigurationWizardStanding, "images/ConfigurationWizardStanding.png"},
        {ResourceWarningBackground, "images/WarningBackground.png"},
        {ResourceWarningBackgroundOver, "images/WarningBackgroundOver.png"},
        {ResourceWarningDown, "images/WarningDown.png"},
        {ResourceWarningDown1, "images/WarningDown1.png"},
        {ResourceWarningDown2, "images/WarningDown2.png"},
        {ResourceWarningDownMask, "images/WarningDownMask.png"},
        {ResourceWarningDownOver, "images/WarningDownOver.png"},
        {ResourceWarningDownOver1, "images/WarningDownOver1.png"},
        {ResourceWarningDownOver2, "images/WarningDownOver2.png"},
        {ResourceWarningUp, "images/WarningUp.png"},
        {ResourceWarningUp1, "images/WarningUp1.png"},
        {ResourceWarningUp2, "images/WarningUp2.png"},
        {ResourceWarningUpMask, "images/WarningUpMask.png"},
        {ResourceWarningUpOver, "images/WarningUpOver.png"},
        {ResourceWarningUpOver1, "images/WarningUpOver1.png"},
        {ResourceWarningUpOver2, "images/WarningUpOver2.png"},
        {ResourceTakingUp, "images/TakingUp.png"},
        {ResourceTakingDown, "images/TakingDown.png"},
        {ResourceTakingUnknown, "images/TakingUnknown.png"},
        {ResourceTakingOk, "images/TakingOk.png"},
        {ResourceTakingSitting, "images/TakingSitting.png"},
        {ResourceTakingStanding, "images/TakingStanding.png"},
        {ResourceTakingTooLow, "images/TakingTooLow.png"},
        {ResourceTakingTooHigh, "images/TakingTooHigh.png"},
        {ResourceKeyDown, "images/key-down.png"},
        {ResourceKeySpacebar, "images/key-spacebar.png"},
        {ResourceKeyUp, "images/key-up.png"},
    };
    return table;
}

void initializeResources()
{
    // The custom file must come first: registerResource consults its names, and an id registered
    // earlier would keep the compiled-in path.
    loadCustomResources();
    for (const ResourceEntry& entry : resourceTable())
        registerResource(entry.id, QString::fromLatin1(entry.name));
}

void loadCustomResources()
{
    CustomFile& custom = customFile();
    // Loads only once: while a file is registered a second call does nothing, and
    // unloadCustomResources clears path to allow another load.
    if (!custom.path.isEmpty())
        return;
    // The install folder is joined without a separator, so it has to end in one.
    const QString path = core::Environment_::instance().installFolder() + QStringLiteral("pta.qrc");
    // Read from the checked file, so that a pipe put in its place cannot block the start.
    core::FileCheck check = core::FileCheck::openForReading(path, core::kResourceFileLimit);
    // A missing file is not an error: nothing is logged and the compiled-in pictures stay.
    if (check.isMissing())
        return;
    QByteArray bytes;
    // Any other failure of the check or the read is logged with the line FileCheck builds, and
    // nothing is registered.
    if (!check.isUsable() || !check.readAll(bytes)) {
        log.error(check.line("custom resource file", "the compiled-in pictures are used"));
        return;
    }
    // Kept in the static CustomFile because QResource reads registered data in place, so the bytes
    // must live as long as the registration.
    custom.bytes = bytes;
    // Registration is also the format check; data that is not rcc output is dropped along with its
    // bytes.
    if (!QResource::registerResource(reinterpret_cast<const uchar*>(custom.bytes.constData()), kCustomRoot)) {
        log.error("The custom resource file %1 is not a compiled resource file; it is ignored.", path);
        custom.bytes.clear();
        return;
    }
    // Set only after a successful registration, so it tells unloadCustomResources whether there is
    // anything to unregister.
    custom.path = path;
    // Only these two folders are scanned; pictures elsewhere in the file never match a table name.
    appendEntries(QStringLiteral("images"), custom.names);
    appendEntries(QStringLiteral("icons"), custom.names);
    log.debug("Custom resource file %1 loaded with %2 picture(s).", path, custom.names.size());
}

void unloadCustomResources()
{
    CustomFile& custom = customFile();
    if (!custom.path.isEmpty())
        QResource::unregisterResource(reinterpret_cast<const uchar*>(custom.bytes.constData()), kCustomRoot);
    // The reset clears path, bytes and names, so the next loadCustomResources reads the file
    // again; ids already registered keep the paths they were given.
    custom = CustomFile();
}

const QStringList& customResources()
{
    return customFile().names;
}

void registerResource(ResourceId id, const QString& name)
{
    // An exact, case-sensitive match: "icons/logo-16.png" in the custom file would not replace
    // "icons/Logo-16.png".
    const bool custom = customFile().names.contains(name, Qt::CaseSensitive);
    // For example, "icons/Up.png" becomes ":/custom/icons/Up.png" when the custom file holds it,
    // else ":/icons/Up.png".
    core::Manager<QString>::instance().add(id, custom ? QStringLiteral(":/custom/%1").arg(name)
                                                      : QStringLiteral(":/%1").arg(name));
}

QString resourcePath(ResourceId id)
{
    // ResourceNone is answered without asking the registry.
    if (id == ResourceNone)
        return QString();
    return core::Manager<QString>::instance().get(id);
}

QIcon icon(ResourceId id)
{
    return QIcon(resourcePath(id));
}

// Every id is added as a file of one icon, so Qt can choose among their sizes when it paints.
QIcon icon(const QList<ResourceId>& ids)
{
    QIcon result;
    for (ResourceId id : ids)
        result.addFile(resourcePath(id));
    return result;
}

QPixmap pixmap(ResourceId id)
{
    return QPixmap(resourcePath(id));
}

} // namespace gui
