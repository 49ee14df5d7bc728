<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>F8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AltGr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Win</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bksp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PgUp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PgDown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PrtScr</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>J</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>b</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>e</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>f</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>g</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>i</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>j</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>k</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>n</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>p</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>r</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>v</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>w</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+ key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>. key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>? key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>` key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[ key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>\ key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>] key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos; key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>* key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>/ key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>s &apos;secs&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>m:ss &apos;mins&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H:mm &apos;hours&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>analysis::Listener_</name>
    <message>
        <source>The folder of the data file does not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another program is using the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk that holds the folder %1 is full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This user&apos;s disk quota on the disk that holds the folder %1 is used up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk reported an error while the file was written: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk reported an error while the file was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>the program&apos;s file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Postura cannot start: these paths hold bytes that the system&apos;s character encoding (%1) cannot read, so it would keep its files in other folders than these:

%2

Start it with a language setting whose encoding reads them, or rename the folders.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>core::FileCheck</name>
    <message>
        <source>it is a link to %1, which does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a pipe, device or socket, not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is larger than the %1 bytes a file of its kind may have</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this user may not read it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this user may not write it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it lies on a disk that is mounted read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this user may not make a new file in its folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a link, and links are not followed in a folder that others may write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it cannot be opened (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a link, and this file is never written through a link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>data::Database</name>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The path names a folder, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This user may not read and write the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This user may not create files in the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file cannot be read as a data file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new data file could not be given its name: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No user id names the data file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>data::PresetsDataStore_</name>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>desk::Controller_</name>
    <message>
        <source>No desk</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>desk::driver::Linak</name>
    <message>
        <source>Linak desk</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>desk::driver::Manual</name>
    <message>
        <source>Manual desk</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>desk::driver::PhidgetsSpatial</name>
    <message>
        <source>Phidgets Spatial</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::Application</name>
    <message>
        <source>Remember dialog positions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not block user input during desk adjustment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow multiple instances.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit an already running instance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tell the running instance of an uninstall; nothing is removed or changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accepted; does nothing on Linux.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korvane Postura</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::Controller_</name>
    <message>
        <source>Open console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display status panel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust workstation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questions or Feedback?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync with server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You recently upgraded to a new version with one or more new features. The Setup needs to be run again to configure these new features.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%2 will now begin recording baseline statistics on desk usage. The baseline recording period will end on %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instance of %1 that you are running is not the installed instance on this computer. Please make sure %1 is correctly installed and run only the installed instance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not find the log configuration file and cannot run without it. Please ensure that %1 has access to the log configuration file.

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not find the specified network folder &quot;%2&quot; to read the configuration files. Ensure you&apos;re connected to the network and this folder is configured correctly with full read/write access for your user. If you continue to get this error please contact your IT support.

The software can&apos;t complete setup until the network folder is configured correctly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not find the configuration file and cannot run without it. Please ensure that %1 has access to the configuration file.

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Waiting for desk to be connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for desk to be connected.&lt;br /&gt;Please &lt;a href=&quot;%1&quot;&gt;contact %2&lt;/a&gt; for further assistance.&lt;br /&gt;&lt;br /&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%3 will now begin reminding you to sit and stand at regular intervals. By default you&apos;ll be prompted to stand for around %1 minutes every %2 minutes, which is the level recommended by experts. However, you can adjust your sitting and standing time if you wish in the software&apos;s settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs to be authenticated against your Korvane account. A browser window will be opened to do this. You can close the window once complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On standby because this is a remote desktop connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On standby. Right click and select Resume to continue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: No desk connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Sitting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Standing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: The desk is at neither height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Time to change your posture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Setting up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Starting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Recording baseline statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop has no notification area, so the %1 icon is not shown. %1 runs all the same: start it again (from the applications menu, for instance) to open its window, whose toolbar and tabs, like the right-click menu of its status panel, offer all that the icon&apos;s menu does, Exit too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korvane Postura could not be restarted and keeps running. Please exit it and start it again yourself to apply the change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user file cannot be opened. %1 cannot start.

%2
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot read the log configuration file and cannot run without it. Please ensure that %1 has access to the log configuration file.

%2
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot read the configuration file and cannot run without it. Please ensure that %1 has access to the configuration file.

%2
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file cannot be used. %1 cannot start.

%2
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user file failed an integrity check. %1 cannot start.

%2

Move this file to another folder and %1 starts with a new user file; the history so far stays in the moved file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your usage could not be saved for a while. %1 It is kept and saved as soon as that works again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user file is in use by another program. %1 cannot start.

%2

When that program has finished with the file, start %1 again; the history so far is kept in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your settings file cannot be written, so changes to your settings cannot be saved. %1 %2 runs with the settings it has read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system reports: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The network folder %1 cannot be reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder of your settings file does not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop has no notification area, so the %1 icon is not shown. %1 waits for the desk to be connected: start it again (from the applications menu, for instance) to continue the setup or to exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep waiting for the desk?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not set up its check for a second start: another start will run beside this one, and a quit from the command line will not reach it. The log says why.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::Languages</name>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::Links</name>
    <message>
        <source>No web browser could be started to open %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::MessageBox</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes to all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No to all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::PathCheck</name>
    <message>
        <source>%1 could not find the specified network folder &quot;%2&quot; to keep the %3 in. Ensure you&apos;re connected to the network and this folder is configured correctly with full read/write access for your user. If you continue to get this error please contact your IT support.

The software can&apos;t start until the network folder is configured correctly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>user file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>settings file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::dialog::About</name>
    <message>
        <source>%1 uses the Qt Library. For more information&lt;br/&gt;about Qt, Qt licensing and Qt source code, please visit &lt;br/&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sha1#%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright © %1 Korvane. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::dialog::DeskAutoAdjustNotice</name>
    <message>
        <source>Don&apos;t show this message again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your workstation will now move automatically to the next position.

Just tap your mouse or press any key to pause.

Note: Don&apos;t leave your workstation unattended while it is moving.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::dialog::DeskError</name>
    <message>
        <source>Always ignore lost desk connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Fix connection </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No desk connection found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desk cable is plugged in, but the desk does not answer. Check that the desk has power.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::dialog::Main</name>
    <message>
        <source>No days recorded yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On standby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No desk connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On standby because this is a remote desktop connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>standalone workstation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baseline recording period ends on %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to apply the settings changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronizing with server...</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n days recorded since %1</source>
        <translation>
            <numerusform>%n day recorded since %1</numerusform>
            <numerusform>%n days recorded since %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>gui::dialog::StatusPanel</name>
    <message>
        <source>Adjust workstation height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to stand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time to sit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjusting desk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sitting or standing?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No desk</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::dialog::Survey</name>
    <message>
        <source>Answer now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer later, remind me </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never, I don&apos;t want to answer it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in 1 hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in 2 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in 4 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The following questionnaire is due for redoing now as part of the Postura Study.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The following questionnaire is due for completion now as part of the Postura Study.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tell us if you completed the questionnaire?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::dialog::Taking</name>
    <message>
        <source>%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust your workstation to standing height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust your workstation to sitting height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Postpone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not using sit-stand workstation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I&apos;m sitting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I&apos;m standing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stay sitting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stay standing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold down space bar or arrow keys to move your workstation.
Use arrow keys to change workstation direction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold down space bar or use arrow keys to move your workstation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t show this message again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::dialog::Warning</name>
    <message>
        <source>Click to stand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click to sit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Postpone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click on arrow or press %1 to change your workstation height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click on arrow to change your workstation height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click on arrow when you&apos;re ready to adjust your workstation height.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::dialog::WrongPosition</name>
    <message>
        <source>Wrong workstation height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fix height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Either fix the height, set this position as your new standing height, or ignore the wrong height for now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as new standing height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Either fix the height, set this position as your new sitting height, or ignore the wrong height for now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as new sitting height</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::easteregg::Game</name>
    <message>
        <source>Press Space to start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Size: %1    Score: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused. Press any key to continue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game Over. Press any key.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::widget::Banner</name>
    <message>
        <source>https://www.korvane.com/postura</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::widget::DeskError</name>
    <message>
        <source>Check desk connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sit-stand desk connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::widget::DeskHeightAdjuster</name>
    <message>
        <source>Standing height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sitting height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When the height is correct enter the value displayed on your desk control.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow the steps below to set your standing height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stand with your feet about shoulder width apart and your knees relaxed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raise your workstation so that the top is about elbow height. Your forearms should be able to rest on the desktop when your elbow is bent to a right angle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow the steps below to set your workstation at the correct standing height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First stand with your feet about shoulder width apart and your knees relaxed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now raise your workstation so your desk surface or keyboard tray is about elbow height. Once again your forearms should be able to rest on the desk surface when your elbows are bent to a right angle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow the steps below to set your sitting height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjust your seat height so your feet are resting flat on the floor and your knees are at about right angles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raise or lower your workstation so the top is about elbow height. Your forearms should be able to rest on the desktop when your elbows are bent to a right angle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow the steps below to set your workstation at the correct sitting height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First adjust your seat height so your feet are resting flat on the floor and your knees are at about right angles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now raise or lower your workstation so your desk surface (or keyboard tray) is about elbow height. Your forearms should be able to rest on the desk surface when your elbows are bent to a right angle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>inches</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::widget::DeskIndicator</name>
    <message>
        <source>%1 cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::widget::Logs</name>
    <message>
        <source>If you have any issues with the product click the &apos;Send to support&apos; button to email a copy of the application logs to Korvane technical support to assist with troubleshooting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable debug logging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync with server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send to support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log file is too large to display. Click &apos;Open&apos; to display the log file in your default text editor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Application Logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hi Korvane,

Attached is my %1 log file.

I&apos;m sending this because I&apos;ve had the following issues with the software I&apos;d like to report.

&lt;Write a description of any technical issues you&apos;ve had here so Korvane support can help you&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retaining logs can help with resolving any future support issues. Are you sure you want to clear all logs?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program could be started to open %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No mail program could be started. The message to support is saved in %1 until you close the %2 window or click Open, Send to support or Clear. Copy it elsewhere to send it by hand.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log file is too large to send whole: only its last %1 MiB are attached.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::widget::MessageWindow</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t show this message again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::widget::Settings</name>
    <message>
        <source>Basic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the desk&apos;s current position for the sitting height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the desk&apos;s current position for the standing height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workstation height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A connected workstation is one with an electronic desk controller that has 
been connected via a special cable to the USB port on your computer. Only 
supported for workstations using Linak desk controllers currently</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move immediately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open desk adjust window first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected workstation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default to connected workstation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always ignore lost workstation connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic desk move</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk controls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk control has height display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desk control has preset buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show workstation height when adjusting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elapsed time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At the start of the day or after a long break away from the workstation 
you will be prompted to start working again in this position. Recommended 
option is &apos;Stand&apos; i.e. begin each working session standing before sitting down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metric (cm/kg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imperial (inches/lb)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Used to calculate your increased calories when standing. Your weight 
information is kept private and not recorded in any statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibrate workstation height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timer type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferred start position after break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Postpone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can postpone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display values using</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My weight is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable keyboard shortcut: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changing the selected language requires %1 to restart. Restart %1 now? Otherwise the new language is used from the next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>inches</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::widget::SettingsPresets</name>
    <message>
        <source>Beginner (5 mins standing per hour)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beginner (10 mins standing per hour)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intermediate (15 mins standing per hour)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intermediate (20 mins standing per hour)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expert (25 mins standing per hour)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expert (30 mins standing per hour)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>less</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>recommended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try to keep the slider in the recommended area</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt me to change position after sitting for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or standing for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1% of time using computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 postural changes per hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::widget::SpinBox</name>
    <message>
        <source>Please enter a number from %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a whole number from %1 to %2, without a decimal.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::widget::Statistics</name>
    <message>
        <source>Reading the history...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ending yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>standing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proportion of your computer use done while standing. Aim for 25-60%.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>between changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your average time between either taking a break or changing your workstation height. Aim for 40 mins or less.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows weekly averages calculated over 4 week period ending yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last 4 weeks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time standing so far today</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Time standing over the last %n days</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Average time standing per week</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>extra calories</source>
        <translation>
            <numerusform>extra calorie</numerusform>
            <numerusform>extra calories</numerusform>
        </translation>
    </message>
    <message>
        <source>Charts will show once you have used the computer for more than an hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charts will be displayed once enough days have been recorded</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::Base</name>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::CalibrateDesk</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::Configuration</name>
    <message>
        <source>Leave the setup now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For help &lt;a href=&quot;%1&quot;&gt;contact %2&lt;/a&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup is not complete.
Setup will resume next time you run %1.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup is not complete.
Click on the %1 icon to complete setup.

</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::CableNotConnected</name>
    <message>
        <source>Plug the clear plug into the desk control unit you&apos;ll find attached under your desk.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::CableNotConnectedUsb</name>
    <message>
        <source>Now plug the USB plug into one of the USB ports on your computer, laptop or docking station.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::CalibrateDesk</name>
    <message>
        <source>Your desk height needs to be calibrated. To do this you will need a tape measure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure from the floor to the TOP edge of your desk then adjust value below if needed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>inches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current desk height is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you don&apos;t have a tape measure handy you can calibrate the height later from the application settings. Note the displayed workstation height may not be accurate until you have done this.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The height you entered is below the desk&apos;s own reading. Please measure again from the floor to the top edge of your desk.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::CalibrateDeskCurrentPosition</name>
    <message>
        <source>Briefly press the up or down button on your desk control to display the current height. Enter this number below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cm or inches, as on your desk&apos;s display</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::CalibrateDeskOtherPosition</name>
    <message>
        <source>Move your workstation up or down a few centimetres until you see a green tick appear.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the number displayed on your desk control. If you need to, briefly press the up or down button on the desk control to show the number again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move your workstation up or down a few inches until you see a green tick appear.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is the number of the first reading. Enter the number your desk control shows now.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::Complete</name>
    <message>
        <source>Setup is now complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To adjust your settings in future, right-click the %1 icon (see below) in the notification area, or the status panel, and choose Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To adjust your settings in future, right-click the status panel and choose Settings, or start %1 again (from the applications menu, for instance) to open its window.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::ConnectCable</name>
    <message>
        <source>With this software you should have received a special cable for connecting your computer to the desk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cable is already plugged in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I have the cable, but it&apos;s not plugged in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I don&apos;t have the cable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you have a compatible electric sit-stand workstation your workstation can be controlled directly from the software. This feature is currently only available for workstations using a Linak desk controller and the special cable below is needed to connect to your workstation.

Are you using an electric sit-stand workstation with a Linak desk controller?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No (or not sure)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes, and I have the cable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes, but don&apos;t have the cable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::ControlHasDisplay</name>
    <message>
        <source>Does your sit-stand workstation have a height display on it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::ControlHasPresets</name>
    <message>
        <source>Does your height control look similar to the one below - with several buttons on it for storing presets?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::DeskAutoAdjust</name>
    <message>
        <source>Would you like your workstation to automatically move to the next position without having to hold down the control button?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Just click your mouse, or tap a key, and your workstation will do the rest automatically. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes, enable automatic move to new position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No, don&apos;t enable this</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note you&apos;ll be able to cancel the movement at any time by tapping any key or moving your mouse.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::DeskAutoAdjustPiezo</name>
    <message>
        <source>Do you have piezo collision detection on your sit-stand workstation?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t know</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::DeskAutoAdjustWarning</name>
    <message>
        <source>I have read and understood these instructions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning &amp; Disclaimer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This feature means your workstation will continue moving automatically to the new position after you initiate the change. It&apos;s important you follow the safety precautions below when using this feature:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Make sure there are no obstacles near or under your workstation (like your chair) before initiating height change.

2. Stay with your workstation and watch it to ensure the move completes successfully. Don&apos;t leave your workstation unattended while it&apos;s moving.

3. Just move your mouse or tap any key on the keyboard to immediately stop your workstation moving.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::HeightCheck</name>
    <message>
        <source>The height of the desk cannot be read. Check that the desk is connected and try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::Hotkey</name>
    <message>
        <source>Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a keyboard shortcut for changing workstation position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[None]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The shortcut is not valid. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press key or key combination now (e.g. Ctrl+Alt+M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NOTE: Try to choose a single key you don&apos;t use in any other applications. For example, one of the Function keys, or if you don&apos;t normally use the numeric keypad try using the large &apos;+&apos; key on the numeric keypad.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::HotkeyOptions</name>
    <message>
        <source>What keyboard shortcut would you like to use to change your workstation position?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose my own shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a key or key combination you don&apos;t use in any other application. You can change it again later in the Settings if you need to.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::NoCable</name>
    <message>
        <source>Without a cable connection the software will work in &apos;standalone&apos; mode. You will get prompted to change your workstation height regularly but you won&apos;t be able to control the workstation from your desktop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: If you are using a manual on-desk unit (e.g. VARIDESK or Ergotron) &lt;a href=&quot;%2&quot;&gt;contact %1&lt;/a&gt; to learn about our new sit-stand sensor for manual workstations.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can &lt;a href=&quot;%2&quot;&gt;contact %1&lt;/a&gt; to find out how to purchase a cable. Alternatively press %3 to proceed with the software in standalone mode without a cable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In standalone mode you will get prompted to change your workstation height regularly but you won&apos;t be able to control the workstation from your desktop and your statistics on sit-stand activity may not be as accurate. Note you can always connect a cable later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To obtain a cable &lt;a href=&quot;%2&quot;&gt;contact %1&lt;/a&gt;. You will not be able to complete the setup until you have the cable connected.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::SettingsPresets</name>
    <message>
        <source>Experts recommend you stand for 50% of your working time (30 mins an hour). This can take a while to get used to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you&apos;re new to standing it&apos;s best to start lower and gradually increase.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose what level you&apos;d like to start with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your standing time will be gradually increased until you achieve the expert level of 30 mins an hour.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;ll also be able to stay with a lower standing level if you wish.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::SittingPosition</name>
    <message>
        <source>Sitting height must be lower than standing height.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::SittingPositionDeskControl</name>
    <message>
        <source>You can store your sit height as a preset in your height control.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you have a control like the one below first press S, then press the single dot button to store the height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press and hold the single dot button at any time to move your workstation back to this height.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::StandingPosition</name>
    <message>
        <source>Standing height must be higher than sitting height.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::StandingPositionDeskControl</name>
    <message>
        <source>You can store your stand height as a preset in your height control.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you have a control like the one below first press S, then press the double dot button to store the height.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press and hold the double dot button at any time to move your workstation back to this height.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::Start</name>
    <message>
        <source>%1 will now be configured for use with your workstation.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::TestConnection</name>
    <message>
        <source>Connection status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make sure that your sit-stand desk is connected to the computer so that %1 can communicate with your desk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection successful</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection not working. Check plugs are inserted correctly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you cannot get your connection working click Help for further assistance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you cannot get your connection working &lt;a href=&quot;%2&quot;&gt;contact %1&lt;/a&gt; for further assistance.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::UserWeight</name>
    <message>
        <source>Enter your weight so %1 can display the increased calories you burn while standing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: Information on your weight and calories will remain confidential and not be logged in any statistics.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>postura: %1; it runs only in a graphical desktop session.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>postura: %1; it runs through Xwayland, which the desktop starts when it is installed (Debian&apos;s package &quot;xwayland&quot;).
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>platform::Display</name>
    <message>
        <source>no graphical display (DISPLAY is not set)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the graphical display %1 cannot be reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no Wayland display (%1 does not exist)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this Wayland session has no Xwayland (DISPLAY is not set)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sync::ClientController_</name>
    <message>
        <source>Preparing to synchronize to Vantor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requesting client authentication...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer holds no client token or no valid expiry.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending client authentication...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client authentication canceled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting to Vantor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending data to Vantor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronize completed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer is malformed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data file could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web browser could be started for the authorisation page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The account could not be stored in the data file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which days have been sent could not be stored in the data file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sync::Controller_</name>
    <message>
        <source>The file %1 in the collection folder holds the usage of another account. It is kept as it is, and this computer&apos;s usage is not put there until the file is moved away: ask whoever looks after the collection folder to move it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 in the collection folder cannot be read as a data file of this version. It is kept as it is, and this computer&apos;s usage is not put there until the file is moved away or this computer runs the version that wrote it: ask whoever looks after the collection folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>sync::WebApi</name>
    <message>
        <source>Operation canceled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operation timeout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected answer from the server (HTTP status %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer is not a JSON object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer is larger than 1 MiB.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
