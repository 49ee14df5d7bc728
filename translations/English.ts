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
    <name>core::Logger_</name>
    <message>
        <source>ERROR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SYSTEM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEBUG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TRACE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UNKNOWN</source>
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
        <source>Signal an uninstall.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not perform instance checks.</source>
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
        <source>Display Status Panel</source>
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
        <source>You recently upgraded to a new version with one or more new features. The Setup needs need to be run again to configure these new features.</source>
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
        <source>The user file failed an integrity check. %1 cannot start.</source>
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
        <source>No desk connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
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
        <source>Not using sit stand workstation</source>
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
        <source>No sit stand desk connected</source>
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
    <name>main</name>
    <message>
        <source>%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
