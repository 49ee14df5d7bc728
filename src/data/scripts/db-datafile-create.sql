CREATE TABLE UserInformation (
    Id TEXT NOT NULL,
    Name TEXT NOT NULL,
    EMail TEXT NOT NULL
);

CREATE TABLE SettingChanges (
    Timestamp TEXT NOT NULL,
    Setting INTEGER NOT NULL,
    OldValue INTEGER NOT NULL,
    NewValue INTEGER NOT NULL
);

CREATE TABLE DeskUse (
    Timestamp TEXT NOT NULL,
    EventType INTEGER NOT NULL,
    Controller INTEGER NOT NULL,
    Method INTEGER NOT NULL,
    Position INTEGER NOT NULL,
    PositionHeight INTEGER NOT NULL
);

CREATE TABLE ComputerUse (
    DateStart TEXT NOT NULL,
    DateStop TEXT NOT NULL,
    DeskPosition INTEGER NOT NULL
);
