#pragma once

namespace gui::wizard {

// Which wizard a page sits in; the pages choose their texts, options and next page by it.
enum WizardType : int
{
    WIZARD_CONFIGURATION = 1,
    WIZARD_SITTING_POSITION = 2,
    WIZARD_STANDING_POSITION = 3,
    WIZARD_CALIBRATE_DESK = 4,
    WIZARD_HOTKEY = 5,
    WIZARD_DESK_AUTO_ADJUST = 6,
    WIZARD_DESK_ERROR = 100
};

// The ids the pages are registered under. A wizard starts at its lowest id, so the order of the
// numbers decides every wizard's start page.
enum PageId : int
{
    PAGE_START = 0,
    PAGE_USER_WEIGHT = 2,
    PAGE_CONNECT_CABLE = 3,
    PAGE_NO_CABLE = 4,
    PAGE_CABLE_NOT_CONNECTED = 5,
    PAGE_CABLE_NOT_CONNECTED_USB = 6,
    PAGE_TEST_CONNECTION = 7,
    PAGE_CALIBRATE_DESK = 8,
    PAGE_CALIBRATE_DESK_CURRENT_POSITION = 9,
    PAGE_CALIBRATE_DESK_OTHER_POSITION = 10,
    PAGE_CONTROL_HAS_DISPLAY = 11,
    PAGE_CONTROL_HAS_PRESETS = 12,
    PAGE_SITTING_POSITION = 13,
    PAGE_SITTING_POSITION_DESK_CONTROL = 14,
    PAGE_STANDING_POSITION = 17,
    PAGE_STANDING_POSITION_DESK_CONTROL = 18,
    PAGE_HOTKEY_OPTIONS = 22,
    PAGE_HOTKEY = 23,
    PAGE_DESK_AUTO_ADJUST = 24,
    PAGE_DESK_AUTO_ADJUST_PIEZO = 25,
    PAGE_DESK_AUTO_ADJUST_WARNING = 26,
    PAGE_SETTINGS_PRESETS = 27,
    PAGE_COMPLETE = 28
};

} // namespace gui::wizard
