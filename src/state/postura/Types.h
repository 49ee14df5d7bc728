/*
 * Numeric ids shared by the machine, its host and the snapshot format: states, desk positions,
 * timers, custom signals, timer modes and start preferences.
 */
#pragma once

#include <QtGlobal>

namespace state::postura {

enum StateId : ushort
{
    STATE_START = 1,
    STATE_MAIN = 2, // named only, never registered
    STATE_SITTING = 3,
    STATE_STANDING = 4,
    STATE_WRONG = 5,
    STATE_WARNING = 6,
    STATE_TAKING = 7,
    STATE_ERROR = 8,
    STATE_WRONG_STANDBY = 9,
    STATE_ERROR_STANDBY = 10,
    STATE_REMOTE_DESKTOP = 11,
    STATE_DESK_CONFIGURATION = 12
};

// Machine::setDeskPosition stores only 0 to 2, so in-between and error are held as sitting.
enum DeskPosition : ushort
{
    DESK_POSITION_WRONG = 0,
    DESK_POSITION_SITTING = 1,
    DESK_POSITION_STANDING = 2,
    DESK_POSITION_INBETWEEN = 3,
    DESK_POSITION_ERROR = 10
};

// The ids are not contiguous, and snapshots store each timer by its id, so a value changed here no
// longer matches one already written in a snapshot.
enum TimerId : ushort
{
    TIMER_RESTORED = 1, // never counts: 1 after a snapshot restored a period
    TIMER_SITTING = 2,
    TIMER_SITTING_IDLE = 3,
    TIMER_STANDING = 4,
    TIMER_STANDING_IDLE = 5,
    TIMER_WARING_IDLE = 6,
    TIMER_RESERVED_7 = 7,
    TIMER_WRONG = 20,
    TIMER_RESERVED_21 = 21,
    TIMER_RESERVED_30 = 30,
    TIMER_RESERVED_31 = 31
};

// The host emits these through customSignal: the first after a long enough period ends in a break,
// the second when the reminder has gone unanswered for a break's length.
enum SignalId : ushort
{
    SIGNAL_BREAK = 158,
    SIGNAL_WARNING_IDLE_TIMEOUT = 159
};

enum TimerMode : ushort
{
    TIMER_MODE_ELAPSED_TIME = 0,
    TIMER_MODE_COMPUTER_USE = 1
};

// The host compares this with each posture's otherStartPosition to shorten a period that begins in
// the posture the user does not prefer.
enum StartPosition : ushort
{
    START_POSITION_LAST = 0,
    START_POSITION_SIT = 1,
    START_POSITION_STAND = 2
};

} // namespace state::postura
