CREATE TABLE `DailyUsage` (
    `Date` TEXT NOT NULL,
    `BelowSitting` INTEGER NOT NULL DEFAULT 0,
    `ExactSitting` INTEGER NOT NULL DEFAULT 0,
    `AboveSitting` INTEGER NOT NULL DEFAULT 0,
    `InBetween` INTEGER NOT NULL DEFAULT 0,
    `BelowStanding` INTEGER NOT NULL DEFAULT 0,
    `ExactStanding` INTEGER NOT NULL DEFAULT 0,
    `AboveStanding` INTEGER NOT NULL DEFAULT 0,
    `Unknown` INTEGER NOT NULL DEFAULT 0,
    `Sitting` INTEGER NOT NULL DEFAULT 0,
    `Standing` INTEGER NOT NULL DEFAULT 0,
    `StandbyRDP` INTEGER NOT NULL DEFAULT 0,
    `Standby` INTEGER NOT NULL DEFAULT 0,
    `ManualSitting` INTEGER NOT NULL DEFAULT 0,
    `ManualStanding` INTEGER NOT NULL DEFAULT 0,
    `TotalSitting` INTEGER NOT NULL DEFAULT 0,
    `TotalStanding` INTEGER NOT NULL DEFAULT 0,
    `Total` INTEGER NOT NULL DEFAULT 0,
    `Synchronized` INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(`Date`)
);

CREATE TABLE `DailyBreaks` (
    `Date` TEXT NOT NULL UNIQUE,
    `Breaks` INTEGER NOT NULL DEFAULT 0,
    `Prompts` INTEGER NOT NULL DEFAULT 0,
    `ChangesPrompted` INTEGER NOT NULL DEFAULT 0,
    `ChangesVoluntary` INTEGER NOT NULL DEFAULT 0,
    `ChangesPostural` INTEGER NOT NULL DEFAULT 0,
    `ChangesHardware` INTEGER NOT NULL DEFAULT 0,
    `ChangesSoftware` INTEGER NOT NULL DEFAULT 0,
    `ChangesUnknown` INTEGER NOT NULL DEFAULT 0,
    `ChangesNoAutoMove` INTEGER NOT NULL DEFAULT 0,
    `ChangesAutoMove` INTEGER NOT NULL DEFAULT 0,
    `ChangesShortcut` INTEGER NOT NULL DEFAULT 0,
    `ChangesTotal` INTEGER NOT NULL DEFAULT 0,
    `ChangesAvgPerHour` REAL NOT NULL DEFAULT 0,
    `ChangesAvgTimeBetween` INTEGER NOT NULL DEFAULT 0,
    `Calories` INTEGER NOT NULL DEFAULT 0,
    `Ignores` INTEGER NOT NULL DEFAULT 0,
    `QuitCount` INTEGER NOT NULL DEFAULT 0,
    `ReminderLevel` INTEGER NOT NULL DEFAULT 0,
    `Synchronized` INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY(`Date`)
);

CREATE TABLE `SynchronizeLog` (
    `Timestamp` TEXT NOT NULL UNIQUE,
    `Server` TEXT NOT NULL,
    `Token` TEXT NOT NULL DEFAULT '',
    `Status` INTEGER NOT NULL DEFAULT 0,
    `Message` TEXT NOT NULL DEFAULT '',
    PRIMARY KEY(`Timestamp`)
);

ALTER TABLE `UserInformation` ADD COLUMN `Token` TEXT NOT NULL DEFAULT '';

CREATE INDEX `Index_ComputerUse_DateStartDateStop` ON `ComputerUse` (`DateStart` ASC, `DateStop` ASC);

CREATE INDEX `Index_DeskUse_Timestamp` ON `DeskUse` (`Timestamp` ASC);

CREATE INDEX `Index_SettingsChanges_Timestamp` ON `SettingChanges` (`Timestamp` ASC);

CREATE UNIQUE INDEX `Index_DailyBreaks_Date` ON `DailyBreaks` (`Date` ASC);

CREATE UNIQUE INDEX `Index_DailyUsage_Date` ON `DailyUsage` (`Date` ASC);

CREATE UNIQUE INDEX `Index_SynchronizeLog_Date` ON `SynchronizeLog` (`Timestamp` ASC);
