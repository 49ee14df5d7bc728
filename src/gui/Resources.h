#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <vector>

namespace gui {

// Picture ids of the picture registry; 0 is no picture.
using ResourceId = ushort;

constexpr ResourceId ResourceNone = 0;
constexpr ResourceId ResourceLogo16 = 1;
constexpr ResourceId ResourceLogo21 = 2;
constexpr ResourceId ResourceLogo32 = 3;
constexpr ResourceId ResourcePostura16 = 10;
constexpr ResourceId ResourcePostura21 = 11;
constexpr ResourceId ResourcePostura32 = 12;
constexpr ResourceId ResourceYes21 = 20;
constexpr ResourceId ResourceNo21 = 21;
constexpr ResourceId ResourceNA21 = 22;
constexpr ResourceId ResourceUp = 23;
constexpr ResourceId ResourceDown = 24;
constexpr ResourceId ResourceAlert21 = 25;
constexpr ResourceId ResourceNext21 = 26;
constexpr ResourceId ResourcePrevious21 = 27;
constexpr ResourceId ResourceCalories21 = 28;
constexpr ResourceId ResourceCalories32 = 29;
constexpr ResourceId ResourceConnected16 = 30;
constexpr ResourceId ResourceNotConnected16 = 31;
constexpr ResourceId ResourceHelp16 = 32;
// The tray's icon while no desk is connected: the logo with the unplugged badge.
constexpr ResourceId ResourceNoDesk16 = 33;
constexpr ResourceId ResourceWorking32 = 50;
constexpr ResourceId ResourceStandby16 = 80;
constexpr ResourceId ResourceStandby21 = 81;
constexpr ResourceId ResourceResume16 = 82;
constexpr ResourceId ResourceResume21 = 83;
constexpr ResourceId ResourceMain21 = 84;
constexpr ResourceId ResourceSettings16 = 85;
constexpr ResourceId ResourceSettings21 = 86;
constexpr ResourceId ResourceStatusPanel16 = 87;
constexpr ResourceId ResourceStatusPanel21 = 88;
constexpr ResourceId ResourceFeedback21 = 89;
constexpr ResourceId ResourceSitting21 = 90;
constexpr ResourceId ResourceStanding21 = 91;
constexpr ResourceId ResourceAbout21 = 92;
constexpr ResourceId ResourceApplicationIcon = 98;
constexpr ResourceId ResourceVantorIcon = 99;
constexpr ResourceId ResourceButtonClose16 = 100;
constexpr ResourceId ResourceButtonPostura21 = 101;
constexpr ResourceId ResourceButtonPosturaSitting21 = 102;
constexpr ResourceId ResourceButtonPosturaStanding21 = 103;
constexpr ResourceId ResourceButtonClose21 = 110;
constexpr ResourceId ResourceButtonPostpone21 = 111;
constexpr ResourceId ResourceButtonPrevious21 = 112;
constexpr ResourceId ResourceButtonNext21 = 113;
constexpr ResourceId ResourceButtonBackSettings21 = 114;
constexpr ResourceId ResourceButtonKeyUp30 = 120;
constexpr ResourceId ResourceButtonKeyDown30 = 121;
constexpr ResourceId ResourceButtonClose32 = 130;
constexpr ResourceId ResourceButtonClose36 = 131;
constexpr ResourceId ResourceButtonHelp16 = 132;
constexpr ResourceId ResourceButtonSettings16 = 133;
constexpr ResourceId ResourceButtonSettings36 = 134;
constexpr ResourceId ResourceButtonCalories16 = 135;
constexpr ResourceId ResourceButtonStandTime16 = 136;
constexpr ResourceId ResourceButtonItemCollapsed16 = 137;
constexpr ResourceId ResourceButtonItemExpanded16 = 138;
constexpr ResourceId ResourceBanner = 200;
constexpr ResourceId ResourceAbout = 201;
constexpr ResourceId ResourcePosturaSitting = 202;
constexpr ResourceId ResourcePosturaStanding = 203;
constexpr ResourceId ResourcePosturaUnknown = 204;
constexpr ResourceId ResourcePosturaSittingSmall = 210;
constexpr ResourceId ResourcePosturaStandingSmall = 211;
// 300, 301 and 306 show the same start picture on different wizard pages.
constexpr ResourceId ResourceConfigurationWizardStart = 300;
constexpr ResourceId ResourceConfigurationWizardStart301 = 301;
constexpr ResourceId ResourceConfigurationWizardConnectCable = 302;
constexpr ResourceId ResourceConfigurationWizardNoCable = 303;
constexpr ResourceId ResourceConfigurationWizardCableNotConnected = 304;
constexpr ResourceId ResourceConfigurationWizardCableNotConnectedUsb = 305;
constexpr ResourceId ResourceConfigurationWizardStart306 = 306;
constexpr ResourceId ResourceConfigurationWizardTestConnectionHelp = 307;
constexpr ResourceId ResourceConfigurationWizardCalibrateDesk = 308;
constexpr ResourceId ResourceConfigurationWizardDeskControl = 309;
constexpr ResourceId ResourceConfigurationWizardSittingDeskControl = 310;
constexpr ResourceId ResourceConfigurationWizardStandingDeskControl = 311;
constexpr ResourceId ResourceConfigurationWizardSitting = 312;
constexpr ResourceId ResourceConfigurationWizardStanding = 313;
constexpr ResourceId ResourceWarningBackground = 400;
constexpr ResourceId ResourceWarningBackgroundOver = 401;
constexpr ResourceId ResourceWarningDown = 402;
constexpr ResourceId ResourceWarningDown1 = 403;
constexpr ResourceId ResourceWarningDown2 = 404;
constexpr ResourceId ResourceWarningDownMask = 405;
constexpr ResourceId ResourceWarningDownOver = 406;
constexpr ResourceId ResourceWarningDownOver1 = 407;
constexpr ResourceId ResourceWarningDownOver2 = 408;
constexpr ResourceId ResourceWarningUp = 409;
constexpr ResourceId ResourceWarningUp1 = 410;
constexpr ResourceId ResourceWarningUp2 = 411;
constexpr ResourceId ResourceWarningUpMask = 412;
constexpr ResourceId ResourceWarningUpOver = 413;
constexpr ResourceId ResourceWarningUpOver1 = 414;
constexpr ResourceId ResourceWarningUpOver2 = 415;
constexpr ResourceId ResourceTakingUp = 500;
constexpr ResourceId ResourceTakingDown = 501;
constexpr ResourceId ResourceTakingUnknown = 502;
constexpr ResourceId ResourceTakingOk = 503;
constexpr ResourceId ResourceTakingSitting = 504;
constexpr ResourceId ResourceTakingStanding = 505;
constexpr ResourceId ResourceTakingTooLow = 506;
constexpr ResourceId ResourceTakingTooHigh = 507;
constexpr ResourceId ResourceKeyDown = 600;
constexpr ResourceId ResourceKeySpacebar = 601;
constexpr ResourceId ResourceKeyUp = 602;

struct ResourceEntry
{
    ResourceId id;
    const char* name; // relative to the resource root, e.g. "icons/Logo-16.png"
};

// Every picture the program uses, in id order.
const std::vector<ResourceEntry>& resourceTable();

// Loads the installation's own pictures, then registers every picture of the table.
void initializeResources();
// Registers "pta.qrc" of the install folder when there is one, and notes the pictures it holds.
void loadCustomResources();
// Forgets the custom resource file again (tests load several in one process).
void unloadCustomResources();
// The names the custom resource file provides ("images/..." or "icons/...").
const QStringList& customResources();
// Registers a picture under the id, from the custom file when that holds the name.
void registerResource(ResourceId id, const QString& name);

// Empty for an unknown id.
QString resourcePath(ResourceId id);
QIcon icon(ResourceId id);
// One icon holding each picture of the list, in list order.
QIcon icon(const QList<ResourceId>& ids);
QPixmap pixmap(ResourceId id);

} // namespace gui
