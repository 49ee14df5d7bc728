<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>F8</source>
        <translation>F8</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Shift</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>AltGr</source>
        <translation>AltGr</translation>
    </message>
    <message>
        <source>Win</source>
        <translation>Win</translation>
    </message>
    <message>
        <source>Bksp</source>
        <translation>Backspace</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pauze</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Spatiebalk</translation>
    </message>
    <message>
        <source>PgUp</source>
        <translation>PgUp</translation>
    </message>
    <message>
        <source>PgDown</source>
        <translation>PgDn</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Omhoog</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Omlaag</translation>
    </message>
    <message>
        <source>PrtScr</source>
        <translation>PrtSc</translation>
    </message>
    <message>
        <source>Ins</source>
        <translation>Ins</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>F</source>
        <translation>F</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>I</source>
        <translation>I</translation>
    </message>
    <message>
        <source>J</source>
        <translation>J</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>O</source>
        <translation>O</translation>
    </message>
    <message>
        <source>P</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Q</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>U</source>
        <translation>U</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>b</source>
        <translation>b</translation>
    </message>
    <message>
        <source>c</source>
        <translation>c</translation>
    </message>
    <message>
        <source>d</source>
        <translation>d</translation>
    </message>
    <message>
        <source>e</source>
        <translation>e</translation>
    </message>
    <message>
        <source>f</source>
        <translation>f</translation>
    </message>
    <message>
        <source>g</source>
        <translation>g</translation>
    </message>
    <message>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <source>i</source>
        <translation>i</translation>
    </message>
    <message>
        <source>j</source>
        <translation>j</translation>
    </message>
    <message>
        <source>k</source>
        <translation>k</translation>
    </message>
    <message>
        <source>l</source>
        <translation>l</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>o</source>
        <translation>o</translation>
    </message>
    <message>
        <source>p</source>
        <translation>p</translation>
    </message>
    <message>
        <source>q</source>
        <translation>q</translation>
    </message>
    <message>
        <source>r</source>
        <translation>r</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>t</source>
        <translation>t</translation>
    </message>
    <message>
        <source>u</source>
        <translation>u</translation>
    </message>
    <message>
        <source>v</source>
        <translation>v</translation>
    </message>
    <message>
        <source>w</source>
        <translation>w</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>y</source>
        <translation>y</translation>
    </message>
    <message>
        <source>z</source>
        <translation>z</translation>
    </message>
    <message>
        <source>+ key</source>
        <translation>+ toets</translation>
    </message>
    <message>
        <source>, key</source>
        <translation>, toets</translation>
    </message>
    <message>
        <source>- key</source>
        <translation>- toets</translation>
    </message>
    <message>
        <source>. key</source>
        <translation>. toets</translation>
    </message>
    <message>
        <source>? key</source>
        <translation>? toets</translation>
    </message>
    <message>
        <source>` key</source>
        <translation>` toets</translation>
    </message>
    <message>
        <source>[ key</source>
        <translation>[ toets</translation>
    </message>
    <message>
        <source>\ key</source>
        <translation>\ toets</translation>
    </message>
    <message>
        <source>] key</source>
        <translation>] toets</translation>
    </message>
    <message>
        <source>&apos; key</source>
        <translation>&apos; toets</translation>
    </message>
    <message>
        <source>* key</source>
        <translation>* toets</translation>
    </message>
    <message>
        <source>/ key</source>
        <translation>/ toets</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>F6</source>
        <translation>F6</translation>
    </message>
    <message>
        <source>F7</source>
        <translation>F7</translation>
    </message>
    <message>
        <source>F9</source>
        <translation>F9</translation>
    </message>
    <message>
        <source>F10</source>
        <translation>F10</translation>
    </message>
    <message>
        <source>F11</source>
        <translation>F11</translation>
    </message>
    <message>
        <source>F12</source>
        <translation>F12</translation>
    </message>
    <message>
        <source>ctrl</source>
        <translation>ctrl</translation>
    </message>
    <message>
        <source>alt</source>
        <translation>alt</translation>
    </message>
    <message>
        <source>shift</source>
        <translation>shift</translation>
    </message>
    <message>
        <source>s &apos;secs&apos;</source>
        <translation>s &apos;sec&apos;</translation>
    </message>
    <message>
        <source>m:ss &apos;mins&apos;</source>
        <translation>m:ss &apos;min&apos;</translation>
    </message>
    <message>
        <source>H:mm &apos;hours&apos;</source>
        <translation>H:mm &apos;uur&apos;</translation>
    </message>
</context>
<context>
    <name>analysis::Listener_</name>
    <message>
        <source>The folder of the data file does not answer.</source>
        <translation>De map van het gegevensbestand antwoordt niet.</translation>
    </message>
    <message>
        <source>Another program is using the file.</source>
        <translation>Een ander programma gebruikt het bestand.</translation>
    </message>
    <message>
        <source>The file is damaged.</source>
        <translation>Het bestand is beschadigd.</translation>
    </message>
    <message>
        <source>The disk that holds the folder %1 is full.</source>
        <translation>De schijf met de map %1 is vol.</translation>
    </message>
    <message>
        <source>This user&apos;s disk quota on the disk that holds the folder %1 is used up.</source>
        <translation>Het schijfquotum van deze gebruiker op de schijf met de map %1 is op.</translation>
    </message>
    <message>
        <source>The disk reported an error while the file was written: %1.</source>
        <translation>De schijf meldde een fout bij het schrijven van het bestand: %1.</translation>
    </message>
    <message>
        <source>The disk reported an error while the file was written.</source>
        <translation>De schijf meldde een fout bij het schrijven van het bestand.</translation>
    </message>
    <message>
        <source>The file could not be written: %1.</source>
        <translation>Het bestand kon niet worden beschreven: %1.</translation>
    </message>
    <message>
        <source>The file could not be written.</source>
        <translation>Het bestand kon niet worden beschreven.</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>the program&apos;s file</source>
        <translation>het programmabestand</translation>
    </message>
    <message>
        <source>Postura cannot start: these paths hold bytes that the system&apos;s character encoding (%1) cannot read, so it would keep its files in other folders than these:

%2

Start it with a language setting whose encoding reads them, or rename the folders.</source>
        <translation>Postura kan niet starten: deze paden bevatten bytes die de tekencodering van het systeem (%1) niet kan lezen, zodat het zijn bestanden in andere mappen dan deze zou bewaren:

%2

Start het met een taalinstelling waarvan de codering ze kan lezen, of geef de mappen een andere naam.</translation>
    </message>
</context>
<context>
    <name>core::FileCheck</name>
    <message>
        <source>it is a link to %1, which does not exist</source>
        <translation>het is een koppeling naar %1, dat niet bestaat</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>het is een map, geen bestand</translation>
    </message>
    <message>
        <source>it is a pipe, device or socket, not a regular file</source>
        <translation>het is een pipe, apparaat of socket, geen gewoon bestand</translation>
    </message>
    <message>
        <source>it is larger than the %1 bytes a file of its kind may have</source>
        <translation>het is groter dan de %1 bytes die een bestand van deze soort mag hebben</translation>
    </message>
    <message>
        <source>this user may not read it</source>
        <translation>deze gebruiker mag het niet lezen</translation>
    </message>
    <message>
        <source>this user may not write it</source>
        <translation>deze gebruiker mag het niet beschrijven</translation>
    </message>
    <message>
        <source>it lies on a disk that is mounted read-only</source>
        <translation>het staat op een schijf die alleen-lezen is gekoppeld</translation>
    </message>
    <message>
        <source>this user may not make a new file in its folder %1</source>
        <translation>deze gebruiker mag geen nieuw bestand maken in de map %1</translation>
    </message>
    <message>
        <source>it is a link, and links are not followed in a folder that others may write</source>
        <translation>het is een koppeling, en koppelingen worden niet gevolgd in een map waarin anderen mogen schrijven</translation>
    </message>
    <message>
        <source>it cannot be opened (%1)</source>
        <translation>het kan niet worden geopend (%1)</translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>het kan niet worden gelezen (%1)</translation>
    </message>
    <message>
        <source>it is a link, and this file is never written through a link</source>
        <translation>het is een koppeling, en dit bestand wordt nooit via een koppeling beschreven</translation>
    </message>
</context>
<context>
    <name>data::Database</name>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>De map %1 bestaat niet.</translation>
    </message>
    <message>
        <source>The path names a folder, not a file.</source>
        <translation>Het pad verwijst naar een map, niet naar een bestand.</translation>
    </message>
    <message>
        <source>This user may not read and write the file.</source>
        <translation>Deze gebruiker mag het bestand niet lezen en schrijven.</translation>
    </message>
    <message>
        <source>This user may not create files in the folder %1.</source>
        <translation>Deze gebruiker mag geen bestanden maken in de map %1.</translation>
    </message>
    <message>
        <source>The file cannot be read as a data file.</source>
        <translation>Het bestand kan niet als gegevensbestand worden gelezen.</translation>
    </message>
    <message>
        <source>The new data file could not be given its name: %1.</source>
        <translation>Het nieuwe gegevensbestand kon zijn naam niet krijgen: %1.</translation>
    </message>
    <message>
        <source>No user id names the data file.</source>
        <translation>Er is geen gebruikers-id die het gegevensbestand een naam geeft.</translation>
    </message>
</context>
<context>
    <name>data::PresetsDataStore_</name>
    <message>
        <source>Light</source>
        <translation>Licht</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Evenwichtig</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Actief</translation>
    </message>
</context>
<context>
    <name>desk::Controller_</name>
    <message>
        <source>No desk</source>
        <translation>Geen bureau</translation>
    </message>
</context>
<context>
    <name>desk::driver::Linak</name>
    <message>
        <source>Linak desk</source>
        <translation>Linak-bureau</translation>
    </message>
</context>
<context>
    <name>desk::driver::Manual</name>
    <message>
        <source>Manual desk</source>
        <translation>Handmatig bureau</translation>
    </message>
</context>
<context>
    <name>desk::driver::PhidgetsSpatial</name>
    <message>
        <source>Phidgets Spatial</source>
        <translation>Phidgets Spatial</translation>
    </message>
</context>
<context>
    <name>gui::Application</name>
    <message>
        <source>Remember dialog positions.</source>
        <translation>Posities van dialoogvensters onthouden.</translation>
    </message>
    <message>
        <source>Do not block user input during desk adjustment.</source>
        <translation>Gebruikersinvoer niet blokkeren tijdens het verstellen van het bureau.</translation>
    </message>
    <message>
        <source>Allow multiple instances.</source>
        <translation>Meerdere exemplaren tegelijk toestaan.</translation>
    </message>
    <message>
        <source>Quit an already running instance.</source>
        <translation>Een exemplaar dat al actief is afsluiten.</translation>
    </message>
    <message>
        <source>Tell the running instance of an uninstall; nothing is removed or changed.</source>
        <translation>Het draaiende exemplaar een verwijdering melden; er wordt niets verwijderd of gewijzigd.</translation>
    </message>
    <message>
        <source>Accepted; does nothing on Linux.</source>
        <translation>Geaccepteerd; doet niets onder Linux.</translation>
    </message>
    <message>
        <source>Korvane Postura</source>
        <translation>Korvane Postura</translation>
    </message>
</context>
<context>
    <name>gui::Controller_</name>
    <message>
        <source>Open console</source>
        <translation>Console openen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Geschiedenis</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>Display status panel</source>
        <translation>Statuspaneel weergeven</translation>
    </message>
    <message>
        <source>Adjust workstation</source>
        <translation>Werkplek aanpassen</translation>
    </message>
    <message>
        <source>Standby</source>
        <translation>Stand-by</translation>
    </message>
    <message>
        <source>Questions or Feedback?</source>
        <translation>Vragen of feedback?</translation>
    </message>
    <message>
        <source>Sync with server</source>
        <translation>Synchroniseren met server</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Over</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Opnieuw starten</translation>
    </message>
    <message>
        <source>You recently upgraded to a new version with one or more new features. The Setup needs to be run again to configure these new features.</source>
        <translation>U hebt onlangs bijgewerkt naar een nieuwe versie met een of meer nieuwe functies. De installatie moet opnieuw worden doorlopen om deze nieuwe functies in te stellen.</translation>
    </message>
    <message>
        <source>%2 will now begin recording baseline statistics on desk usage. The baseline recording period will end on %1.</source>
        <translation>%2 begint nu met het vastleggen van basisstatistieken over het bureaugebruik. De basisperiode eindigt op %1.</translation>
    </message>
    <message>
        <source>The instance of %1 that you are running is not the installed instance on this computer. Please make sure %1 is correctly installed and run only the installed instance.</source>
        <translation>Het exemplaar van %1 dat u uitvoert, is niet het geïnstalleerde exemplaar op deze computer. Controleer of %1 juist is geïnstalleerd en start alleen het geïnstalleerde exemplaar.</translation>
    </message>
    <message>
        <source>%1 could not find the log configuration file and cannot run without it. Please ensure that %1 has access to the log configuration file.

%2</source>
        <translation>%1 kan het configuratiebestand voor logboeken niet vinden en kan niet zonder werken. Zorg ervoor dat %1 toegang heeft tot dit bestand.

%2</translation>
    </message>
    <message>
        <source>%1 could not find the specified network folder &quot;%2&quot; to read the configuration files. Ensure you&apos;re connected to the network and this folder is configured correctly with full read/write access for your user. If you continue to get this error please contact your IT support.

The software can&apos;t complete setup until the network folder is configured correctly.</source>
        <translation>%1 kan de opgegeven netwerkmap &quot;%2&quot; voor de configuratiebestanden niet vinden. Controleer of u met het netwerk bent verbonden en of deze map juist is ingesteld, met volledige lees- en schrijfrechten voor uw gebruiker. Neem contact op met uw IT-ondersteuning als deze fout blijft optreden.

De software kan de installatie pas voltooien als de netwerkmap juist is ingesteld.</translation>
    </message>
    <message>
        <source>%1 could not find the configuration file and cannot run without it. Please ensure that %1 has access to the configuration file.

%2</source>
        <translation>%1 kan het configuratiebestand niet vinden en kan niet zonder werken. Zorg ervoor dat %1 toegang heeft tot het configuratiebestand.

%2</translation>
    </message>
    <message>
        <source>%1: Waiting for desk to be connected</source>
        <translation>%1: wachten tot het bureau is aangesloten</translation>
    </message>
    <message>
        <source>Waiting for desk to be connected.&lt;br /&gt;Please &lt;a href=&quot;%1&quot;&gt;contact %2&lt;/a&gt; for further assistance.&lt;br /&gt;&lt;br /&gt;</source>
        <translation>Wachten tot het bureau is aangesloten.&lt;br /&gt;Neem &lt;a href=&quot;%1&quot;&gt;contact op met %2&lt;/a&gt; voor verdere hulp.&lt;br /&gt;&lt;br /&gt;</translation>
    </message>
    <message>
        <source>%3 will now begin reminding you to sit and stand at regular intervals. By default you&apos;ll be prompted to stand for around %1 minutes every %2 minutes, which is the level recommended by experts. However, you can adjust your sitting and standing time if you wish in the software&apos;s settings.</source>
        <translation>%3 herinnert u vanaf nu op gezette tijden eraan om te zitten en te staan. Standaard wordt u elke %2 minuten gevraagd om ongeveer %1 minuten te staan, zoals deskundigen aanraden. U kunt uw zit- en staantijden desgewenst aanpassen in de instellingen van de software.</translation>
    </message>
    <message>
        <source>%1 needs to be authenticated against your Korvane account. A browser window will be opened to do this. You can close the window once complete.</source>
        <translation>%1 moet worden gekoppeld aan uw Korvane-account. Hiervoor wordt een browservenster geopend. U kunt het venster sluiten zodra dit is voltooid.</translation>
    </message>
    <message>
        <source>On standby because this is a remote desktop connection</source>
        <translation>Stand-by omdat dit een verbinding met een extern bureaublad is</translation>
    </message>
    <message>
        <source>On standby. Right click and select Resume to continue.</source>
        <translation>Stand-by. Klik met de rechtermuisknop en kies Hervatten om door te gaan.</translation>
    </message>
    <message>
        <source>%1: No desk connection</source>
        <translation>%1: geen verbinding met het bureau</translation>
    </message>
    <message>
        <source>%1: Sitting</source>
        <translation>%1: zittend</translation>
    </message>
    <message>
        <source>%1: Standing</source>
        <translation>%1: staand</translation>
    </message>
    <message>
        <source>%1: The desk is at neither height</source>
        <translation>%1: het bureau staat op geen van beide hoogtes</translation>
    </message>
    <message>
        <source>%1: Time to change your posture</source>
        <translation>%1: tijd om van houding te wisselen</translation>
    </message>
    <message>
        <source>%1: Setting up</source>
        <translation>%1: bezig met instellen</translation>
    </message>
    <message>
        <source>%1: Starting</source>
        <translation>%1: bezig met starten</translation>
    </message>
    <message>
        <source>%1: Recording baseline statistics</source>
        <translation>%1: basisstatistieken worden vastgelegd</translation>
    </message>
    <message>
        <source>This desktop has no notification area, so the %1 icon is not shown. %1 runs all the same: start it again (from the applications menu, for instance) to open its window, whose toolbar and tabs, like the right-click menu of its status panel, offer all that the icon&apos;s menu does, Exit too.</source>
        <translation>Dit bureaublad heeft geen systeemvak, dus het pictogram van %1 wordt niet getoond. %1 werkt toch: start het opnieuw (bijvoorbeeld vanuit het toepassingenmenu) om het venster te openen. De werkbalk en tabbladen daarvan bieden, net als het rechtermuisknopmenu van het statuspaneel, alles wat het menu van het pictogram biedt, ook Afsluiten.</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Hervatten</translation>
    </message>
    <message>
        <source>Korvane Postura could not be restarted and keeps running. Please exit it and start it again yourself to apply the change.</source>
        <translation>Korvane Postura kan niet opnieuw worden gestart en blijft actief. Sluit het programma af en start het zelf opnieuw om de wijziging toe te passen.</translation>
    </message>
    <message>
        <source>The user file cannot be opened. %1 cannot start.

%2
%3</source>
        <translation>Het gebruikersbestand kan niet worden geopend. %1 kan niet starten.

%2
%3</translation>
    </message>
    <message>
        <source>%1 cannot read the log configuration file and cannot run without it. Please ensure that %1 has access to the log configuration file.

%2
%3</source>
        <translation>%1 kan het configuratiebestand voor logboeken niet lezen en kan niet zonder werken. Zorg ervoor dat %1 toegang heeft tot dit bestand.

%2
%3</translation>
    </message>
    <message>
        <source>%1 cannot read the configuration file and cannot run without it. Please ensure that %1 has access to the configuration file.

%2
%3</source>
        <translation>%1 kan het configuratiebestand niet lezen en kan niet zonder werken. Zorg ervoor dat %1 toegang heeft tot het configuratiebestand.

%2
%3</translation>
    </message>
    <message>
        <source>The settings file cannot be used. %1 cannot start.

%2
%3</source>
        <translation>Het instellingenbestand kan niet worden gebruikt. %1 kan niet starten.

%2
%3</translation>
    </message>
    <message>
        <source>The user file failed an integrity check. %1 cannot start.

%2

Move this file to another folder and %1 starts with a new user file; the history so far stays in the moved file.</source>
        <translation>Het gebruikersbestand heeft de integriteitscontrole niet doorstaan. %1 kan niet starten.

%2

Verplaats dit bestand naar een andere map; %1 start dan met een nieuw gebruikersbestand en de geschiedenis tot nu toe blijft in het verplaatste bestand bewaard.</translation>
    </message>
    <message>
        <source>Your usage could not be saved for a while. %1 It is kept and saved as soon as that works again.</source>
        <translation>Uw gebruik kon al een tijd niet worden opgeslagen. %1 Het wordt bewaard en opgeslagen zodra dat weer lukt.</translation>
    </message>
    <message>
        <source>%1 could not set up its check for a second start: another start will run beside this one, and a quit from the command line will not reach it. The log says why.</source>
        <translation>%1 kon zijn controle op een tweede start niet inrichten: een volgende start draait naast deze, en afsluiten vanaf de opdrachtregel bereikt deze niet. Het logbestand vermeldt waarom.</translation>
    </message>
    <message>
        <source>The user file is in use by another program. %1 cannot start.

%2

When that program has finished with the file, start %1 again; the history so far is kept in it.</source>
        <translation>Het gebruikersbestand is in gebruik door een ander programma. %1 kan niet starten.

%2

Start %1 opnieuw zodra dat programma klaar is met het bestand; de geschiedenis tot nu toe blijft erin bewaard.</translation>
    </message>
    <message>
        <source>Your settings file cannot be written, so changes to your settings cannot be saved. %1 %2 runs with the settings it has read.</source>
        <translation>Uw instellingenbestand kan niet worden beschreven, dus wijzigingen in uw instellingen kunnen niet worden opgeslagen. %1 %2 werkt met de instellingen die het heeft gelezen.</translation>
    </message>
    <message>
        <source>The system reports: %1.</source>
        <translation>Het systeem meldt: %1.</translation>
    </message>
    <message>
        <source>The network folder %1 cannot be reached.</source>
        <translation>De netwerkmap %1 is niet bereikbaar.</translation>
    </message>
    <message>
        <source>The folder of your settings file does not answer.</source>
        <translation>De map van uw instellingenbestand antwoordt niet.</translation>
    </message>
    <message>
        <source>This desktop has no notification area, so the %1 icon is not shown. %1 waits for the desk to be connected: start it again (from the applications menu, for instance) to continue the setup or to exit.</source>
        <translation>Dit bureaublad heeft geen systeemvak, dus het pictogram van %1 wordt niet getoond. %1 wacht tot het bureau is aangesloten: start het opnieuw (bijvoorbeeld vanuit het toepassingenmenu) om de installatie voort te zetten of af te sluiten.</translation>
    </message>
    <message>
        <source>Keep waiting for the desk?</source>
        <translation>Wilt u blijven wachten op het bureau?</translation>
    </message>
</context>
<context>
    <name>gui::Languages</name>
    <message>
        <source>Custom</source>
        <translation>Aangepast</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Engels</translation>
    </message>
</context>
<context>
    <name>gui::Links</name>
    <message>
        <source>No web browser could be started to open %1.</source>
        <translation>Er kon geen webbrowser worden gestart om %1 te openen.</translation>
    </message>
</context>
<context>
    <name>gui::MessageBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Save all</source>
        <translation>Alles opslaan</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Openen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Yes to all</source>
        <translation>Ja op alles</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nee</translation>
    </message>
    <message>
        <source>No to all</source>
        <translation>Nee op alles</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Afbreken</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Opnieuw proberen</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Negeren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Verwerpen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Toepassen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Herstellen</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>Standaardwaarden herstellen</translation>
    </message>
</context>
<context>
    <name>gui::PathCheck</name>
    <message>
        <source>%1 could not find the specified network folder &quot;%2&quot; to keep the %3 in. Ensure you&apos;re connected to the network and this folder is configured correctly with full read/write access for your user. If you continue to get this error please contact your IT support.

The software can&apos;t start until the network folder is configured correctly.</source>
        <translation>%1 kan de opgegeven netwerkmap &quot;%2&quot; voor het %3 niet vinden. Controleer of u met het netwerk bent verbonden en of deze map juist is ingesteld, met volledige lees- en schrijfrechten voor uw gebruiker. Neem contact op met uw IT-ondersteuning als deze fout blijft optreden.

De software kan pas starten als de netwerkmap juist is ingesteld.</translation>
    </message>
    <message>
        <source>user file</source>
        <translation>gebruikersbestand</translation>
    </message>
    <message>
        <source>settings file</source>
        <translation>instellingenbestand</translation>
    </message>
</context>
<context>
    <name>gui::dialog::About</name>
    <message>
        <source>%1 uses the Qt Library. For more information&lt;br/&gt;about Qt, Qt licensing and Qt source code, please visit &lt;br/&gt;</source>
        <translation>%1 maakt gebruik van de Qt-bibliotheek. Voor meer informatie&lt;br/&gt;over Qt, Qt-licenties en de broncode van Qt gaat u naar &lt;br/&gt;</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versie %1</translation>
    </message>
    <message>
        <source>sha1#%1</source>
        <translation>sha1#%1</translation>
    </message>
    <message>
        <source>Copyright © %1 Korvane. All rights reserved.</source>
        <translation>Copyright © %1 Korvane. Alle rechten voorbehouden.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>gui::dialog::DeskAutoAdjustNotice</name>
    <message>
        <source>Don&apos;t show this message again</source>
        <translation>Dit bericht niet meer weergeven</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Your workstation will now move automatically to the next position.

Just tap your mouse or press any key to pause.

Note: Don&apos;t leave your workstation unattended while it is moving.</source>
        <translation>Uw werkplek beweegt nu automatisch naar de volgende positie.

Tik op de muis of druk op een toets om te pauzeren.

Let op: laat uw werkplek niet onbeheerd achter terwijl deze beweegt.</translation>
    </message>
</context>
<context>
    <name>gui::dialog::DeskError</name>
    <message>
        <source>Always ignore lost desk connection</source>
        <translation>Verbroken verbinding met het bureau altijd negeren</translation>
    </message>
    <message>
        <source> Fix connection </source>
        <translation> Verbinding herstellen </translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Negeren</translation>
    </message>
    <message>
        <source>No desk connection found.</source>
        <translation>Geen verbinding met het bureau gevonden.</translation>
    </message>
    <message>
        <source>The desk cable is plugged in, but the desk does not answer. Check that the desk has power.</source>
        <translation>De kabel van het bureau is aangesloten, maar het bureau antwoordt niet. Controleer of het bureau stroom heeft.</translation>
    </message>
</context>
<context>
    <name>gui::dialog::Main</name>
    <message>
        <source>No days recorded yet</source>
        <translation>Nog geen dagen vastgelegd</translation>
    </message>
    <message>
        <source>On standby</source>
        <translation>Stand-by</translation>
    </message>
    <message>
        <source>Sit</source>
        <translation>Zitten</translation>
    </message>
    <message>
        <source>Stand</source>
        <translation>Staan</translation>
    </message>
    <message>
        <source>Wrong height</source>
        <translation>Verkeerde hoogte</translation>
    </message>
    <message>
        <source>Position change</source>
        <translation>Positiewissel</translation>
    </message>
    <message>
        <source>No desk connection</source>
        <translation>Geen verbinding met het bureau</translation>
    </message>
    <message>
        <source>Standby</source>
        <translation>Stand-by</translation>
    </message>
    <message>
        <source>On standby because this is a remote desktop connection.</source>
        <translation>Stand-by omdat dit een verbinding met een extern bureaublad is.</translation>
    </message>
    <message>
        <source>standalone workstation</source>
        <translation>zelfstandige werkplek</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Geschiedenis</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Systeem</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Baseline recording period ends on %1.</source>
        <translation>De basisperiode eindigt op %1.</translation>
    </message>
    <message>
        <source>Would you like to apply the settings changes?</source>
        <translation>Wilt u de gewijzigde instellingen toepassen?</translation>
    </message>
    <message>
        <source>Synchronizing with server...</source>
        <translation>Synchroniseren met server...</translation>
    </message>
    <message numerus="yes">
        <source>%n days recorded since %1</source>
        <translation>
            <numerusform>%n dag vastgelegd sinds %1</numerusform>
            <numerusform>%n dagen vastgelegd sinds %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>gui::dialog::StatusPanel</name>
    <message>
        <source>Adjust workstation height</source>
        <translation>Werkplekhoogte aanpassen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Timer off</source>
        <translation>Timer uit</translation>
    </message>
    <message>
        <source>Standby</source>
        <translation>Stand-by</translation>
    </message>
    <message>
        <source>Wrong height</source>
        <translation>Verkeerde hoogte</translation>
    </message>
    <message>
        <source>Time to stand</source>
        <translation>Tijd om te staan</translation>
    </message>
    <message>
        <source>Time to sit</source>
        <translation>Tijd om te zitten</translation>
    </message>
    <message>
        <source>Adjusting desk</source>
        <translation>Bureau beweegt</translation>
    </message>
    <message>
        <source>Sitting or standing?</source>
        <translation>Zit of staat u?</translation>
    </message>
    <message>
        <source>No desk</source>
        <translation>Geen bureau</translation>
    </message>
</context>
<context>
    <name>gui::dialog::Survey</name>
    <message>
        <source>Answer now</source>
        <translation>Nu beantwoorden</translation>
    </message>
    <message>
        <source>Answer later, remind me </source>
        <translation>Later beantwoorden, herinner mij </translation>
    </message>
    <message>
        <source>Never, I don&apos;t want to answer it</source>
        <translation>Nooit, ik wil deze niet beantwoorden</translation>
    </message>
    <message>
        <source>in 1 hour</source>
        <translation>over 1 uur</translation>
    </message>
    <message>
        <source>in 2 hours</source>
        <translation>over 2 uur</translation>
    </message>
    <message>
        <source>in 4 hours</source>
        <translation>over 4 uur</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>morgen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The following questionnaire is due for redoing now as part of the Postura Study.</source>
        <translation>De volgende vragenlijst moet nu opnieuw worden ingevuld als onderdeel van het Postura-onderzoek.</translation>
    </message>
    <message>
        <source>The following questionnaire is due for completion now as part of the Postura Study.</source>
        <translation>De volgende vragenlijst moet nu worden ingevuld als onderdeel van het Postura-onderzoek.</translation>
    </message>
    <message>
        <source>Tell us if you completed the questionnaire?</source>
        <translation>Hebt u de vragenlijst ingevuld?</translation>
    </message>
</context>
<context>
    <name>gui::dialog::Taking</name>
    <message>
        <source>%1&quot;</source>
        <translation>%1&quot;</translation>
    </message>
    <message>
        <source>Adjust your workstation to standing height</source>
        <translation>Zet uw werkplek op stahoogte</translation>
    </message>
    <message>
        <source>Adjust your workstation to sitting height</source>
        <translation>Zet uw werkplek op zithoogte</translation>
    </message>
    <message>
        <source>Postpone</source>
        <translation>Uitstellen</translation>
    </message>
    <message>
        <source>Standby</source>
        <translation>Stand-by</translation>
    </message>
    <message>
        <source>Not using sit-stand workstation</source>
        <translation>Ik gebruik de zit-stawerkplek niet</translation>
    </message>
    <message>
        <source>I&apos;m sitting</source>
        <translation>Ik zit</translation>
    </message>
    <message>
        <source>I&apos;m standing</source>
        <translation>Ik sta</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>Stay sitting</source>
        <translation>Blijven zitten</translation>
    </message>
    <message>
        <source>Stay standing</source>
        <translation>Blijven staan</translation>
    </message>
    <message>
        <source>Hold down space bar or arrow keys to move your workstation.
Use arrow keys to change workstation direction.</source>
        <translation>Houd de spatiebalk of een pijltoets ingedrukt om uw werkplek te verstellen.
Gebruik de pijltoetsen om de richting te wijzigen.</translation>
    </message>
    <message>
        <source>Hold down space bar or use arrow keys to move your workstation.</source>
        <translation>Houd de spatiebalk ingedrukt of gebruik de pijltoetsen om uw werkplek te verstellen.</translation>
    </message>
    <message>
        <source>Don&apos;t show this message again</source>
        <translation>Dit bericht niet meer weergeven</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Negeren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>gui::dialog::Warning</name>
    <message>
        <source>Click to stand</source>
        <translation>Klik om te gaan staan</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Instellingen</translation>
    </message>
    <message>
        <source>Click to sit</source>
        <translation>Klik om te gaan zitten</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Negeren</translation>
    </message>
    <message>
        <source>Postpone</source>
        <translation>Uitstellen</translation>
    </message>
    <message>
        <source>Click on arrow or press %1 to change your workstation height</source>
        <translation>Klik op de pijl of druk op %1 om de hoogte van uw werkplek te wijzigen</translation>
    </message>
    <message>
        <source>Click on arrow to change your workstation height.</source>
        <translation>Klik op de pijl om de hoogte van uw werkplek te wijzigen.</translation>
    </message>
    <message>
        <source>Click on arrow when you&apos;re ready to adjust your workstation height.</source>
        <translation>Klik op de pijl wanneer u klaar bent om de hoogte van uw werkplek aan te passen.</translation>
    </message>
</context>
<context>
    <name>gui::dialog::WrongPosition</name>
    <message>
        <source>Wrong workstation height</source>
        <translation>Verkeerde werkplekhoogte</translation>
    </message>
    <message>
        <source>Fix height</source>
        <translation>Hoogte corrigeren</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Negeren</translation>
    </message>
    <message>
        <source>Either fix the height, set this position as your new standing height, or ignore the wrong height for now.</source>
        <translation>Corrigeer de hoogte, stel deze positie in als uw nieuwe stahoogte of negeer de verkeerde hoogte voorlopig.</translation>
    </message>
    <message>
        <source>Set as new standing height</source>
        <translation>Instellen als nieuwe stahoogte</translation>
    </message>
    <message>
        <source>Either fix the height, set this position as your new sitting height, or ignore the wrong height for now.</source>
        <translation>Corrigeer de hoogte, stel deze positie in als uw nieuwe zithoogte of negeer de verkeerde hoogte voorlopig.</translation>
    </message>
    <message>
        <source>Set as new sitting height</source>
        <translation>Instellen als nieuwe zithoogte</translation>
    </message>
</context>
<context>
    <name>gui::easteregg::Game</name>
    <message>
        <source>Press Space to start.</source>
        <translation>Druk op de spatiebalk om te beginnen.</translation>
    </message>
    <message>
        <source> Size: %1    Score: %2</source>
        <translation> Lengte: %1    Score: %2</translation>
    </message>
    <message>
        <source>Paused. Press any key to continue.</source>
        <translation>Gepauzeerd. Druk op een toets om verder te gaan.</translation>
    </message>
    <message>
        <source>Game Over. Press any key.</source>
        <translation>Game over. Druk op een toets.</translation>
    </message>
</context>
<context>
    <name>gui::widget::Banner</name>
    <message>
        <source>https://www.korvane.com/postura</source>
        <translation>https://www.korvane.com/postura</translation>
    </message>
</context>
<context>
    <name>gui::widget::DeskError</name>
    <message>
        <source>Check desk connection</source>
        <translation>Bureauverbinding controleren</translation>
    </message>
    <message>
        <source>No sit-stand desk connected</source>
        <translation>Geen zit-sta-bureau aangesloten</translation>
    </message>
</context>
<context>
    <name>gui::widget::DeskHeightAdjuster</name>
    <message>
        <source>Standing height</source>
        <translation>Stahoogte</translation>
    </message>
    <message>
        <source>Sitting height</source>
        <translation>Zithoogte</translation>
    </message>
    <message>
        <source>When the height is correct enter the value displayed on your desk control.</source>
        <translation>Voer, wanneer de hoogte juist is, de waarde in die het bedieningspaneel van uw bureau weergeeft.</translation>
    </message>
    <message>
        <source>Follow the steps below to set your standing height.</source>
        <translation>Volg de onderstaande stappen om uw stahoogte in te stellen.</translation>
    </message>
    <message>
        <source>Stand with your feet about shoulder width apart and your knees relaxed.</source>
        <translation>Ga staan met uw voeten ongeveer op schouderbreedte uit elkaar en uw knieën ontspannen.</translation>
    </message>
    <message>
        <source>Raise your workstation so that the top is about elbow height. Your forearms should be able to rest on the desktop when your elbow is bent to a right angle.</source>
        <translation>Zet uw werkplek hoger totdat het blad ongeveer op ellebooghoogte is. Uw onderarmen moeten op het bureaublad kunnen rusten wanneer uw elleboog in een rechte hoek gebogen is.</translation>
    </message>
    <message>
        <source>Follow the steps below to set your workstation at the correct standing height.</source>
        <translation>Volg de onderstaande stappen om uw werkplek op de juiste stahoogte in te stellen.</translation>
    </message>
    <message>
        <source>First stand with your feet about shoulder width apart and your knees relaxed.</source>
        <translation>Ga eerst staan met uw voeten ongeveer op schouderbreedte uit elkaar en uw knieën ontspannen.</translation>
    </message>
    <message>
        <source>Now raise your workstation so your desk surface or keyboard tray is about elbow height. Once again your forearms should be able to rest on the desk surface when your elbows are bent to a right angle.</source>
        <translation>Zet uw werkplek nu hoger totdat uw bureaublad of toetsenbordlade ongeveer op ellebooghoogte is. Ook nu moeten uw onderarmen op het bureaublad kunnen rusten wanneer uw ellebogen in een rechte hoek gebogen zijn.</translation>
    </message>
    <message>
        <source>Follow the steps below to set your sitting height.</source>
        <translation>Volg de onderstaande stappen om uw zithoogte in te stellen.</translation>
    </message>
    <message>
        <source>Adjust your seat height so your feet are resting flat on the floor and your knees are at about right angles.</source>
        <translation>Stel de hoogte van uw stoel zo in dat uw voeten plat op de vloer rusten en uw knieën ongeveer in een rechte hoek staan.</translation>
    </message>
    <message>
        <source>Raise or lower your workstation so the top is about elbow height. Your forearms should be able to rest on the desktop when your elbows are bent to a right angle.</source>
        <translation>Zet uw werkplek hoger of lager totdat het blad ongeveer op ellebooghoogte is. Uw onderarmen moeten op het bureaublad kunnen rusten wanneer uw ellebogen in een rechte hoek gebogen zijn.</translation>
    </message>
    <message>
        <source>Follow the steps below to set your workstation at the correct sitting height.</source>
        <translation>Volg de onderstaande stappen om uw werkplek op de juiste zithoogte in te stellen.</translation>
    </message>
    <message>
        <source>First adjust your seat height so your feet are resting flat on the floor and your knees are at about right angles.</source>
        <translation>Stel eerst de hoogte van uw stoel zo in dat uw voeten plat op de vloer rusten en uw knieën ongeveer in een rechte hoek staan.</translation>
    </message>
    <message>
        <source>Now raise or lower your workstation so your desk surface (or keyboard tray) is about elbow height. Your forearms should be able to rest on the desk surface when your elbows are bent to a right angle.</source>
        <translation>Zet uw werkplek nu hoger of lager totdat uw bureaublad (of toetsenbordlade) ongeveer op ellebooghoogte is. Uw onderarmen moeten op het bureaublad kunnen rusten wanneer uw ellebogen in een rechte hoek gebogen zijn.</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>inch</translation>
    </message>
</context>
<context>
    <name>gui::widget::DeskIndicator</name>
    <message>
        <source>%1 cm</source>
        <translation>%1 cm</translation>
    </message>
    <message>
        <source>%1cm</source>
        <translation>%1cm</translation>
    </message>
    <message>
        <source>%1&quot;</source>
        <translation>%1&quot;</translation>
    </message>
</context>
<context>
    <name>gui::widget::Logs</name>
    <message>
        <source>If you have any issues with the product click the &apos;Send to support&apos; button to email a copy of the application logs to Korvane technical support to assist with troubleshooting.</source>
        <translation>Als u problemen met het product hebt, klikt u op de knop &apos;Naar ondersteuning sturen&apos; om een kopie van de logboeken van de toepassing naar de technische ondersteuning van Korvane te e-mailen, zodat zij het probleem kunnen helpen oplossen.</translation>
    </message>
    <message>
        <source>Enable debug logging</source>
        <translation>Logboekregistratie voor foutopsporing inschakelen</translation>
    </message>
    <message>
        <source>Sync with server</source>
        <translation>Synchroniseren met server</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Openen</translation>
    </message>
    <message>
        <source>Send to support</source>
        <translation>Naar ondersteuning sturen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Wissen</translation>
    </message>
    <message>
        <source>The log file is too large to display. Click &apos;Open&apos; to display the log file in your default text editor.</source>
        <translation>Het logbestand is te groot om weer te geven. Klik op &apos;Openen&apos; om het logbestand in uw standaardteksteditor weer te geven.</translation>
    </message>
    <message>
        <source>%1 Application Logs</source>
        <translation>Logboeken van %1</translation>
    </message>
    <message>
        <source>Hi Korvane,

Attached is my %1 log file.

I&apos;m sending this because I&apos;ve had the following issues with the software I&apos;d like to report.

&lt;Write a description of any technical issues you&apos;ve had here so Korvane support can help you&gt;</source>
        <translation>Beste Korvane,

Bijgevoegd is mijn logbestand van %1.

Ik stuur dit omdat ik de volgende problemen met de software heb gehad, die ik graag wil melden.

&lt;Beschrijf hier de technische problemen die u hebt gehad, zodat de ondersteuning van Korvane u kan helpen&gt;</translation>
    </message>
    <message>
        <source>Retaining logs can help with resolving any future support issues. Are you sure you want to clear all logs?</source>
        <translation>Het bewaren van logboeken kan helpen bij het oplossen van toekomstige problemen. Weet u zeker dat u alle logboeken wilt wissen?</translation>
    </message>
    <message>
        <source>No program could be started to open %1.</source>
        <translation>Er kon geen programma worden gestart om %1 te openen.</translation>
    </message>
    <message>
        <source>No mail program could be started. The message to support is saved in %1 until you close the %2 window or click Open, Send to support or Clear. Copy it elsewhere to send it by hand.</source>
        <translation>Er kon geen e-mailprogramma worden gestart. Het bericht aan de ondersteuning is opgeslagen in %1 totdat u het venster van %2 sluit of op Openen, Naar ondersteuning sturen of Wissen klikt. Kopieer het naar een andere plek om het zelf te versturen.</translation>
    </message>
    <message>
        <source>The log file is too large to send whole: only its last %1 MiB are attached.</source>
        <translation>Het logbestand is te groot om helemaal te versturen: alleen de laatste %1 MiB zijn bijgevoegd.</translation>
    </message>
</context>
<context>
    <name>gui::widget::MessageWindow</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Don&apos;t show this message again</source>
        <translation>Dit bericht niet meer weergeven</translation>
    </message>
</context>
<context>
    <name>gui::widget::Settings</name>
    <message>
        <source>Basic</source>
        <translation>Basis</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Geavanceerd</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Voorkeuren</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Toepassen</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Wijzigen</translation>
    </message>
    <message>
        <source>Use the desk&apos;s current position for the sitting height</source>
        <translation>De huidige positie van het bureau als zithoogte gebruiken</translation>
    </message>
    <message>
        <source>Use the desk&apos;s current position for the standing height</source>
        <translation>De huidige positie van het bureau als stahoogte gebruiken</translation>
    </message>
    <message>
        <source>Desk controller</source>
        <translation>Bureaubesturing</translation>
    </message>
    <message>
        <source>Workstation height</source>
        <translation>Werkplekhoogte</translation>
    </message>
    <message>
        <source>Sit</source>
        <translation>Zitten</translation>
    </message>
    <message>
        <source>Stand</source>
        <translation>Staan</translation>
    </message>
    <message>
        <source>Keyboard shortcut</source>
        <translation>Sneltoets</translation>
    </message>
    <message>
        <source>A connected workstation is one with an electronic desk controller that has 
been connected via a special cable to the USB port on your computer. Only 
supported for workstations using Linak desk controllers currently</source>
        <translation>Een aangesloten werkplek heeft een elektronische bureaubesturing die met 
een speciale kabel op de USB-poort van uw computer is aangesloten. Dit wordt 
momenteel alleen ondersteund voor werkplekken met een Linak-bureaubesturing</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Uitgeschakeld</translation>
    </message>
    <message>
        <source>Move immediately</source>
        <translation>Direct verplaatsen</translation>
    </message>
    <message>
        <source>Open desk adjust window first</source>
        <translation>Eerst verstelvenster openen</translation>
    </message>
    <message>
        <source>Connected workstation</source>
        <translation>Aangesloten werkplek</translation>
    </message>
    <message>
        <source>Default to connected workstation</source>
        <translation>Standaard aangesloten werkplek</translation>
    </message>
    <message>
        <source>Always ignore lost workstation connection</source>
        <translation>Verbroken verbinding altijd negeren</translation>
    </message>
    <message>
        <source>Automatic desk move</source>
        <translation>Automatisch verplaatsen</translation>
    </message>
    <message>
        <source>Desk controls</source>
        <translation>Bediening van het bureau</translation>
    </message>
    <message>
        <source>Desk control has height display</source>
        <translation>Bedieningspaneel toont hoogte</translation>
    </message>
    <message>
        <source>Desk control has preset buttons</source>
        <translation>Bedieningspaneel met geheugentoetsen</translation>
    </message>
    <message>
        <source>Show workstation height when adjusting</source>
        <translation>Hoogte tonen tijdens verstellen</translation>
    </message>
    <message>
        <source>Elapsed time</source>
        <translation>Verstreken tijd</translation>
    </message>
    <message>
        <source>Computer use</source>
        <translation>Computergebruik</translation>
    </message>
    <message>
        <source>Last position</source>
        <translation>Laatste positie</translation>
    </message>
    <message>
        <source>At the start of the day or after a long break away from the workstation 
you will be prompted to start working again in this position. Recommended 
option is &apos;Stand&apos; i.e. begin each working session standing before sitting down.</source>
        <translation>Aan het begin van de dag of na een lange pauze weg van de werkplek wordt u 
gevraagd om in deze positie weer aan het werk te gaan. De aanbevolen optie 
is &apos;Staan&apos;, d.w.z. begin elke werksessie staand voordat u gaat zitten.</translation>
    </message>
    <message>
        <source>Metric (cm/kg)</source>
        <translation>Metrisch (cm/kg)</translation>
    </message>
    <message>
        <source>Imperial (inches/lb)</source>
        <translation>Imperiaal (inch/lb)</translation>
    </message>
    <message>
        <source>Used to calculate your increased calories when standing. Your weight 
information is kept private and not recorded in any statistics</source>
        <translation>Wordt gebruikt om de extra calorieën te berekenen die u staand verbrandt. Uw 
gewicht blijft privé en wordt in geen enkele statistiek vastgelegd</translation>
    </message>
    <message>
        <source>kg</source>
        <translation>kg</translation>
    </message>
    <message>
        <source>Calibrate workstation height</source>
        <translation>Werkplekhoogte kalibreren</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>Timer type</source>
        <translation>Soort timer</translation>
    </message>
    <message>
        <source>Preferred start position after break</source>
        <translation>Beginpositie na een pauze</translation>
    </message>
    <message>
        <source>Postpone</source>
        <translation>Uitstellen met</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>Can postpone</source>
        <translation>Maximaal uitstellen</translation>
    </message>
    <message>
        <source>times</source>
        <translation>keer</translation>
    </message>
    <message>
        <source>Display values using</source>
        <translation>Waarden weergeven in</translation>
    </message>
    <message>
        <source>My weight is</source>
        <translation>Mijn gewicht is</translation>
    </message>
    <message>
        <source>lb</source>
        <translation>lb</translation>
    </message>
    <message>
        <source>Enable keyboard shortcut: %1</source>
        <translation>Sneltoets inschakelen: %1</translation>
    </message>
    <message>
        <source>Changing the selected language requires %1 to restart. Restart %1 now? Otherwise the new language is used from the next start.</source>
        <translation>Voor het wijzigen van de taal moet %1 opnieuw worden gestart. %1 nu opnieuw starten? Anders wordt de nieuwe taal gebruikt vanaf de volgende start.</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>inch</translation>
    </message>
</context>
<context>
    <name>gui::widget::SettingsPresets</name>
    <message>
        <source>Beginner (5 mins standing per hour)</source>
        <translation>Beginner (5 min staan per uur)</translation>
    </message>
    <message>
        <source>Beginner (10 mins standing per hour)</source>
        <translation>Beginner (10 min staan per uur)</translation>
    </message>
    <message>
        <source>Intermediate (15 mins standing per hour)</source>
        <translation>Gevorderd (15 min staan per uur)</translation>
    </message>
    <message>
        <source>Intermediate (20 mins standing per hour)</source>
        <translation>Gevorderd (20 min staan per uur)</translation>
    </message>
    <message>
        <source>Expert (25 mins standing per hour)</source>
        <translation>Expert (25 min staan per uur)</translation>
    </message>
    <message>
        <source>Expert (30 mins standing per hour)</source>
        <translation>Expert (30 min staan per uur)</translation>
    </message>
    <message>
        <source>less</source>
        <translation>minder</translation>
    </message>
    <message>
        <source>more</source>
        <translation>meer</translation>
    </message>
    <message>
        <source>recommended</source>
        <translation>aanbevolen</translation>
    </message>
    <message>
        <source>Try to keep the slider in the recommended area</source>
        <translation>Probeer de schuifregelaar in het aanbevolen gebied te houden</translation>
    </message>
    <message>
        <source>Prompt me to change position after sitting for</source>
        <translation>Vraag mij van positie te wisselen na een zittijd van</translation>
    </message>
    <message>
        <source>mins</source>
        <translation>min</translation>
    </message>
    <message>
        <source>or standing for</source>
        <translation>of een staantijd van</translation>
    </message>
    <message>
        <source>Stand</source>
        <translation>Staan</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Wisselen</translation>
    </message>
    <message>
        <source>%1% of time using computer</source>
        <translation>%1% van de tijd achter de computer</translation>
    </message>
    <message>
        <source>%1 postural changes per hour</source>
        <translation>%1 houdingswisselingen per uur</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Aangepast</translation>
    </message>
</context>
<context>
    <name>gui::widget::SpinBox</name>
    <message>
        <source>Please enter a number from %1 to %2.</source>
        <translation>Voer een getal van %1 tot en met %2 in.</translation>
    </message>
    <message>
        <source>Please enter a whole number from %1 to %2, without a decimal.</source>
        <translation>Voer een geheel getal van %1 tot en met %2 in, zonder decimalen.</translation>
    </message>
</context>
<context>
    <name>gui::widget::Statistics</name>
    <message>
        <source>Reading the history...</source>
        <translation>De geschiedenis wordt gelezen...</translation>
    </message>
    <message>
        <source>ending yesterday</source>
        <translation>tot en met gisteren</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>Vandaag</translation>
    </message>
    <message>
        <source>standing</source>
        <translation>staand</translation>
    </message>
    <message>
        <source>Proportion of your computer use done while standing. Aim for 25-60%.</source>
        <translation>Het deel van uw computergebruik waarbij u staat. Streef naar 25-60%.</translation>
    </message>
    <message>
        <source>between changes</source>
        <translation>tussen wisselingen</translation>
    </message>
    <message>
        <source>Your average time between either taking a break or changing your workstation height. Aim for 40 mins or less.</source>
        <translation>De gemiddelde tijd tussen twee pauzes of hoogtewijzigingen van uw werkplek. Streef naar 40 minuten of minder.</translation>
    </message>
    <message>
        <source>Shows weekly averages calculated over 4 week period ending yesterday</source>
        <translation>Toont weekgemiddelden, berekend over een periode van 4 weken tot en met gisteren</translation>
    </message>
    <message>
        <source>%1m</source>
        <translation>%1m</translation>
    </message>
    <message>
        <source>%1h</source>
        <translation>%1u</translation>
    </message>
    <message>
        <source>Last 7 days</source>
        <translation>Afgelopen 7 dagen</translation>
    </message>
    <message>
        <source>Last 4 weeks</source>
        <translation>Afgelopen 4 weken</translation>
    </message>
    <message>
        <source>Time standing so far today</source>
        <translation>Staantijd vandaag tot nu toe</translation>
    </message>
    <message numerus="yes">
        <source>Time standing over the last %n days</source>
        <translation>
            <numerusform>Staantijd in de afgelopen %n dag</numerusform>
            <numerusform>Staantijd in de afgelopen %n dagen</numerusform>
        </translation>
    </message>
    <message>
        <source>Average time standing per week</source>
        <translation>Gemiddelde staantijd per week</translation>
    </message>
    <message numerus="yes">
        <source>extra calories</source>
        <translation>
            <numerusform>extra calorie</numerusform>
            <numerusform>extra calorieën</numerusform>
        </translation>
    </message>
    <message>
        <source>Charts will show once you have used the computer for more than an hour</source>
        <translation>Grafieken worden weergegeven zodra u de computer meer dan een uur hebt gebruikt</translation>
    </message>
    <message>
        <source>Charts will be displayed once enough days have been recorded</source>
        <translation>Grafieken worden weergegeven zodra er genoeg dagen zijn vastgelegd</translation>
    </message>
</context>
<context>
    <name>gui::wizard::Base</name>
    <message>
        <source>Next</source>
        <translation>Volgende</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Vorige</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Voltooien</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
</context>
<context>
    <name>gui::wizard::CalibrateDesk</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>gui::wizard::Configuration</name>
    <message>
        <source>Leave the setup now?</source>
        <translation>De installatie nu verlaten?</translation>
    </message>
    <message>
        <source>%1: Setup</source>
        <translation>%1: installatie</translation>
    </message>
    <message>
        <source>For help &lt;a href=&quot;%1&quot;&gt;contact %2&lt;/a&gt;.</source>
        <translation>Neem voor hulp &lt;a href=&quot;%1&quot;&gt;contact op met %2&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Setup is not complete.
Setup will resume next time you run %1.

</source>
        <translation>De installatie is niet voltooid.
De installatie wordt hervat wanneer u %1 de volgende keer start.

</translation>
    </message>
    <message>
        <source>Setup is not complete.
Click on the %1 icon to complete setup.

</source>
        <translation>De installatie is niet voltooid.
Klik op het pictogram van %1 om de installatie te voltooien.

</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::CableNotConnected</name>
    <message>
        <source>Plug the clear plug into the desk control unit you&apos;ll find attached under your desk.</source>
        <translation>Steek de doorzichtige stekker in de besturingskast die onder uw bureau is bevestigd.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::CableNotConnectedUsb</name>
    <message>
        <source>Now plug the USB plug into one of the USB ports on your computer, laptop or docking station.</source>
        <translation>Steek nu de USB-stekker in een van de USB-poorten van uw computer, laptop of dockingstation.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::CalibrateDesk</name>
    <message>
        <source>Your desk height needs to be calibrated. To do this you will need a tape measure.</source>
        <translation>De hoogte van uw bureau moet worden gekalibreerd. Hiervoor hebt u een meetlint nodig.</translation>
    </message>
    <message>
        <source>Measure from the floor to the TOP edge of your desk then adjust value below if needed.</source>
        <translation>Meet vanaf de vloer tot de BOVENRAND van uw bureau en pas zo nodig de onderstaande waarde aan.</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>inch</translation>
    </message>
    <message>
        <source>Current desk height is</source>
        <translation>De huidige bureauhoogte is</translation>
    </message>
    <message>
        <source>If you don&apos;t have a tape measure handy you can calibrate the height later from the application settings. Note the displayed workstation height may not be accurate until you have done this.</source>
        <translation>Als u geen meetlint bij de hand hebt, kunt u de hoogte later kalibreren in de instellingen van de toepassing. Tot die tijd is de weergegeven werkplekhoogte mogelijk niet nauwkeurig.</translation>
    </message>
    <message>
        <source>The height you entered is below the desk&apos;s own reading. Please measure again from the floor to the top edge of your desk.</source>
        <translation>De ingevoerde hoogte is lager dan de hoogte die het bureau zelf meet. Meet opnieuw vanaf de vloer tot de bovenrand van uw bureau.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::CalibrateDeskCurrentPosition</name>
    <message>
        <source>Briefly press the up or down button on your desk control to display the current height. Enter this number below.</source>
        <translation>Druk kort op de knop omhoog of omlaag van het bedieningspaneel van uw bureau om de huidige hoogte weer te geven. Voer dit getal hieronder in.</translation>
    </message>
    <message>
        <source>Current height</source>
        <translation>Huidige hoogte</translation>
    </message>
    <message>
        <source>cm or inches, as on your desk&apos;s display</source>
        <translation>cm of inch, zoals op het display</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::CalibrateDeskOtherPosition</name>
    <message>
        <source>Move your workstation up or down a few centimetres until you see a green tick appear.</source>
        <translation>Zet uw werkplek enkele centimeters hoger of lager totdat er een groen vinkje verschijnt.</translation>
    </message>
    <message>
        <source>Enter the number displayed on your desk control. If you need to, briefly press the up or down button on the desk control to show the number again.</source>
        <translation>Voer het getal in dat het bedieningspaneel van uw bureau weergeeft. Druk zo nodig kort op de knop omhoog of omlaag van het bedieningspaneel om het getal opnieuw weer te geven.</translation>
    </message>
    <message>
        <source>Move your workstation up or down a few inches until you see a green tick appear.</source>
        <translation>Zet uw werkplek enkele inches hoger of lager totdat er een groen vinkje verschijnt.</translation>
    </message>
    <message>
        <source>This is the number of the first reading. Enter the number your desk control shows now.</source>
        <translation>Dit is het getal van de eerste aflezing. Voer het getal in dat uw bureaubesturing nu toont.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::Complete</name>
    <message>
        <source>Setup is now complete.</source>
        <translation>De installatie is voltooid.</translation>
    </message>
    <message>
        <source>To adjust your settings in future, right-click the %1 icon (see below) in the notification area, or the status panel, and choose Settings.</source>
        <translation>Wilt u later uw instellingen aanpassen, klik dan met de rechtermuisknop op het pictogram van %1 (zie hieronder) in het systeemvak, of op het statuspaneel, en kies Instellingen.</translation>
    </message>
    <message>
        <source>To adjust your settings in future, right-click the status panel and choose Settings, or start %1 again (from the applications menu, for instance) to open its window.</source>
        <translation>Wilt u later uw instellingen aanpassen, klik dan met de rechtermuisknop op het statuspaneel en kies Instellingen, of start %1 opnieuw (bijvoorbeeld vanuit het toepassingenmenu) om het venster ervan te openen.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::ConnectCable</name>
    <message>
        <source>With this software you should have received a special cable for connecting your computer to the desk.</source>
        <translation>Bij deze software hebt u als het goed is een speciale kabel ontvangen waarmee u uw computer op het bureau aansluit.</translation>
    </message>
    <message>
        <source>The cable is already plugged in</source>
        <translation>De kabel is al aangesloten</translation>
    </message>
    <message>
        <source>I have the cable, but it&apos;s not plugged in</source>
        <translation>Ik heb de kabel, maar deze is niet aangesloten</translation>
    </message>
    <message>
        <source>I don&apos;t have the cable</source>
        <translation>Ik heb de kabel niet</translation>
    </message>
    <message>
        <source>If you have a compatible electric sit-stand workstation your workstation can be controlled directly from the software. This feature is currently only available for workstations using a Linak desk controller and the special cable below is needed to connect to your workstation.

Are you using an electric sit-stand workstation with a Linak desk controller?</source>
        <translation>Als u een compatibele elektrische zit-stawerkplek hebt, kunt u uw werkplek rechtstreeks vanuit de software bedienen. Deze functie is momenteel alleen beschikbaar voor werkplekken met een Linak-bureaubesturing, en voor de verbinding met uw werkplek is de onderstaande speciale kabel nodig.

Gebruikt u een elektrische zit-stawerkplek met een Linak-bureaubesturing?</translation>
    </message>
    <message>
        <source>No (or not sure)</source>
        <translation>Nee (of weet ik niet zeker)</translation>
    </message>
    <message>
        <source>Yes, and I have the cable</source>
        <translation>Ja, en ik heb de kabel</translation>
    </message>
    <message>
        <source>Yes, but don&apos;t have the cable</source>
        <translation>Ja, maar ik heb de kabel niet</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::ControlHasDisplay</name>
    <message>
        <source>Does your sit-stand workstation have a height display on it?</source>
        <translation>Toont uw zit-stawerkplek de hoogte op een display?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nee</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::ControlHasPresets</name>
    <message>
        <source>Does your height control look similar to the one below - with several buttons on it for storing presets?</source>
        <translation>Lijkt de hoogtebediening van uw werkplek op de onderstaande, met meerdere knoppen om geheugenposities op te slaan?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nee</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::DeskAutoAdjust</name>
    <message>
        <source>Would you like your workstation to automatically move to the next position without having to hold down the control button?</source>
        <translation>Wilt u dat uw werkplek automatisch naar de volgende positie beweegt, zonder dat u de bedieningsknop ingedrukt hoeft te houden?</translation>
    </message>
    <message>
        <source>Just click your mouse, or tap a key, and your workstation will do the rest automatically. </source>
        <translation>Klik met de muis of tik op een toets, en uw werkplek doet de rest automatisch. </translation>
    </message>
    <message>
        <source>Yes, enable automatic move to new position</source>
        <translation>Ja, automatisch verplaatsen naar de nieuwe positie inschakelen</translation>
    </message>
    <message>
        <source>No, don&apos;t enable this</source>
        <translation>Nee, niet inschakelen</translation>
    </message>
    <message>
        <source>Note you&apos;ll be able to cancel the movement at any time by tapping any key or moving your mouse.</source>
        <translation>Let op: u kunt de beweging op elk moment annuleren door op een toets te tikken of de muis te bewegen.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::DeskAutoAdjustPiezo</name>
    <message>
        <source>Do you have piezo collision detection on your sit-stand workstation?</source>
        <translation>Heeft uw zit-stawerkplek piëzo-botsingsdetectie?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nee</translation>
    </message>
    <message>
        <source>Don&apos;t know</source>
        <translation>Weet ik niet</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::DeskAutoAdjustWarning</name>
    <message>
        <source>I have read and understood these instructions</source>
        <translation>Ik heb deze instructies gelezen en begrepen</translation>
    </message>
    <message>
        <source>Warning &amp; Disclaimer</source>
        <translation>Waarschuwing &amp; disclaimer</translation>
    </message>
    <message>
        <source>This feature means your workstation will continue moving automatically to the new position after you initiate the change. It&apos;s important you follow the safety precautions below when using this feature:</source>
        <translation>Met deze functie blijft uw werkplek automatisch naar de nieuwe positie bewegen nadat u de wijziging hebt gestart. Het is belangrijk dat u bij het gebruik van deze functie de onderstaande veiligheidsmaatregelen in acht neemt:</translation>
    </message>
    <message>
        <source>1. Make sure there are no obstacles near or under your workstation (like your chair) before initiating height change.

2. Stay with your workstation and watch it to ensure the move completes successfully. Don&apos;t leave your workstation unattended while it&apos;s moving.

3. Just move your mouse or tap any key on the keyboard to immediately stop your workstation moving.</source>
        <translation>1. Zorg ervoor dat er geen obstakels bij of onder uw werkplek staan (zoals uw stoel) voordat u de hoogte wijzigt.

2. Blijf bij uw werkplek en houd deze in het oog, zodat de beweging goed wordt voltooid. Laat uw werkplek niet onbeheerd achter terwijl deze beweegt.

3. Beweeg de muis of tik op een toets van het toetsenbord om uw werkplek direct te laten stoppen.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::HeightCheck</name>
    <message>
        <source>The height of the desk cannot be read. Check that the desk is connected and try again.</source>
        <translation>De hoogte van het bureau kan niet worden gelezen. Controleer of het bureau is aangesloten en probeer het opnieuw.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::Hotkey</name>
    <message>
        <source>Set</source>
        <translation>Instellen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Herstellen</translation>
    </message>
    <message>
        <source>Choose a keyboard shortcut for changing workstation position</source>
        <translation>Kies een sneltoets om de positie van uw werkplek te wijzigen</translation>
    </message>
    <message>
        <source>[None]</source>
        <translation>[Geen]</translation>
    </message>
    <message>
        <source>The shortcut is not valid. Please try again.</source>
        <translation>De sneltoets is niet geldig. Probeer het opnieuw.</translation>
    </message>
    <message>
        <source>Press key or key combination now (e.g. Ctrl+Alt+M)</source>
        <translation>Druk nu op een toets of toetsencombinatie (bijv. Ctrl+Alt+M)</translation>
    </message>
    <message>
        <source>NOTE: Try to choose a single key you don&apos;t use in any other applications. For example, one of the Function keys, or if you don&apos;t normally use the numeric keypad try using the large &apos;+&apos; key on the numeric keypad.</source>
        <translation>LET OP: kies bij voorkeur één toets die u in geen enkele andere toepassing gebruikt, bijvoorbeeld een van de functietoetsen of, als u het numerieke toetsenblok normaal niet gebruikt, de grote &apos;+&apos;-toets op het numerieke toetsenblok.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::HotkeyOptions</name>
    <message>
        <source>What keyboard shortcut would you like to use to change your workstation position?</source>
        <translation>Welke sneltoets wilt u gebruiken om de positie van uw werkplek te wijzigen?</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Sneltoets</translation>
    </message>
    <message>
        <source>Choose my own shortcut</source>
        <translation>Zelf een sneltoets kiezen</translation>
    </message>
    <message>
        <source>No shortcut</source>
        <translation>Geen sneltoets</translation>
    </message>
    <message>
        <source>Choose a key or key combination you don&apos;t use in any other application. You can change it again later in the Settings if you need to.</source>
        <translation>Kies een toets of toetsencombinatie die u in geen enkele andere toepassing gebruikt. U kunt deze later zo nodig wijzigen in de Instellingen.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::NoCable</name>
    <message>
        <source>Without a cable connection the software will work in &apos;standalone&apos; mode. You will get prompted to change your workstation height regularly but you won&apos;t be able to control the workstation from your desktop.</source>
        <translation>Zonder kabelverbinding werkt de software in de &apos;zelfstandige&apos; modus. U wordt regelmatig gevraagd de hoogte van uw werkplek te wijzigen, maar u kunt de werkplek niet vanaf uw computer bedienen.</translation>
    </message>
    <message>
        <source>Note: If you are using a manual on-desk unit (e.g. VARIDESK or Ergotron) &lt;a href=&quot;%2&quot;&gt;contact %1&lt;/a&gt; to learn about our new sit-stand sensor for manual workstations.</source>
        <translation>Let op: gebruikt u een handmatig verstelbaar opzetbureau (bijv. VARIDESK of Ergotron), &lt;a href=&quot;%2&quot;&gt;neem dan contact op met %1&lt;/a&gt; voor informatie over onze nieuwe zit-stasensor voor handmatige werkplekken.</translation>
    </message>
    <message>
        <source>You can &lt;a href=&quot;%2&quot;&gt;contact %1&lt;/a&gt; to find out how to purchase a cable. Alternatively press %3 to proceed with the software in standalone mode without a cable.</source>
        <translation>U kunt &lt;a href=&quot;%2&quot;&gt;contact opnemen met %1&lt;/a&gt; om te vragen hoe u een kabel kunt aanschaffen. U kunt ook op %3 drukken om de software zonder kabel in de zelfstandige modus te gebruiken.</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Volgende</translation>
    </message>
    <message>
        <source>In standalone mode you will get prompted to change your workstation height regularly but you won&apos;t be able to control the workstation from your desktop and your statistics on sit-stand activity may not be as accurate. Note you can always connect a cable later.</source>
        <translation>In de zelfstandige modus wordt u regelmatig gevraagd de hoogte van uw werkplek te wijzigen, maar kunt u de werkplek niet vanaf uw computer bedienen en zijn uw statistieken over zitten en staan mogelijk minder nauwkeurig. U kunt later altijd nog een kabel aansluiten.</translation>
    </message>
    <message>
        <source>To obtain a cable &lt;a href=&quot;%2&quot;&gt;contact %1&lt;/a&gt;. You will not be able to complete the setup until you have the cable connected.</source>
        <translation>&lt;a href=&quot;%2&quot;&gt;Neem contact op met %1&lt;/a&gt; om een kabel te verkrijgen. U kunt de installatie pas voltooien als de kabel is aangesloten.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::SettingsPresets</name>
    <message>
        <source>Experts recommend you stand for 50% of your working time (30 mins an hour). This can take a while to get used to.</source>
        <translation>Deskundigen raden aan om 50% van uw werktijd te staan (30 minuten per uur). Het kan even duren voordat u daaraan gewend bent.</translation>
    </message>
    <message>
        <source>If you&apos;re new to standing it&apos;s best to start lower and gradually increase.</source>
        <translation>Bent u niet gewend om te staan, begin dan laag en bouw het geleidelijk op.</translation>
    </message>
    <message>
        <source>Choose what level you&apos;d like to start with.</source>
        <translation>Kies het niveau waarmee u wilt beginnen.</translation>
    </message>
    <message>
        <source>Your standing time will be gradually increased until you achieve the expert level of 30 mins an hour.</source>
        <translation>Uw staantijd wordt geleidelijk verhoogd totdat u het expertniveau van 30 minuten per uur bereikt.</translation>
    </message>
    <message>
        <source>You&apos;ll also be able to stay with a lower standing level if you wish.</source>
        <translation>U kunt desgewenst ook bij een lagere staantijd blijven.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::SittingPosition</name>
    <message>
        <source>Sitting height must be lower than standing height.</source>
        <translation>De zithoogte moet lager zijn dan de stahoogte.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::SittingPositionDeskControl</name>
    <message>
        <source>You can store your sit height as a preset in your height control.</source>
        <translation>U kunt uw zithoogte als geheugenpositie opslaan in de hoogtebediening.</translation>
    </message>
    <message>
        <source>If you have a control like the one below first press S, then press the single dot button to store the height.</source>
        <translation>Hebt u een bediening zoals hieronder, druk dan eerst op S en vervolgens op de knop met één stip om de hoogte op te slaan.</translation>
    </message>
    <message>
        <source>Press and hold the single dot button at any time to move your workstation back to this height.</source>
        <translation>Houd op elk gewenst moment de knop met één stip ingedrukt om uw werkplek weer op deze hoogte te zetten.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::StandingPosition</name>
    <message>
        <source>Standing height must be higher than sitting height.</source>
        <translation>De stahoogte moet hoger zijn dan de zithoogte.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::StandingPositionDeskControl</name>
    <message>
        <source>You can store your stand height as a preset in your height control.</source>
        <translation>U kunt uw stahoogte als geheugenpositie opslaan in de hoogtebediening.</translation>
    </message>
    <message>
        <source>If you have a control like the one below first press S, then press the double dot button to store the height.</source>
        <translation>Hebt u een bediening zoals hieronder, druk dan eerst op S en vervolgens op de knop met twee stippen om de hoogte op te slaan.</translation>
    </message>
    <message>
        <source>Press and hold the double dot button at any time to move your workstation back to this height.</source>
        <translation>Houd op elk gewenst moment de knop met twee stippen ingedrukt om uw werkplek weer op deze hoogte te zetten.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::Start</name>
    <message>
        <source>%1 will now be configured for use with your workstation.</source>
        <translation>%1 wordt nu ingesteld voor gebruik met uw werkplek.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::TestConnection</name>
    <message>
        <source>Connection status</source>
        <translation>Verbindingsstatus</translation>
    </message>
    <message>
        <source>Make sure that your sit-stand desk is connected to the computer so that %1 can communicate with your desk.</source>
        <translation>Zorg ervoor dat uw zit-sta-bureau op de computer is aangesloten, zodat %1 met uw bureau kan communiceren.</translation>
    </message>
    <message>
        <source>Connection successful</source>
        <translation>Verbinding geslaagd</translation>
    </message>
    <message>
        <source>Connection not working. Check plugs are inserted correctly.</source>
        <translation>De verbinding werkt niet. Controleer of de stekkers goed zijn aangesloten.</translation>
    </message>
    <message>
        <source>If you cannot get your connection working click Help for further assistance.</source>
        <translation>Krijgt u de verbinding niet werkend, klik dan op Help voor verdere hulp.</translation>
    </message>
    <message>
        <source>If you cannot get your connection working &lt;a href=&quot;%2&quot;&gt;contact %1&lt;/a&gt; for further assistance.</source>
        <translation>Krijgt u de verbinding niet werkend, &lt;a href=&quot;%2&quot;&gt;neem dan contact op met %1&lt;/a&gt; voor verdere hulp.</translation>
    </message>
</context>
<context>
    <name>gui::wizard::configuration::UserWeight</name>
    <message>
        <source>Enter your weight so %1 can display the increased calories you burn while standing.</source>
        <translation>Voer uw gewicht in, zodat %1 de extra calorieën kan weergeven die u staand verbrandt.</translation>
    </message>
    <message>
        <source>kg</source>
        <translation>kg</translation>
    </message>
    <message>
        <source>lb</source>
        <translation>lb</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>Gewicht</translation>
    </message>
    <message>
        <source>Note: Information on your weight and calories will remain confidential and not be logged in any statistics.</source>
        <translation>Let op: gegevens over uw gewicht en calorieën blijven vertrouwelijk en worden in geen enkele statistiek vastgelegd.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation>Onbekende fout!</translation>
    </message>
    <message>
        <source>postura: %1; it runs only in a graphical desktop session.
</source>
        <translation>postura: %1; het programma werkt alleen in een grafische bureaubladsessie.
</translation>
    </message>
    <message>
        <source>postura: %1; it runs through Xwayland, which the desktop starts when it is installed (Debian&apos;s package &quot;xwayland&quot;).
</source>
        <translation>postura: %1; het programma werkt via Xwayland, dat het bureaublad start zodra het is geïnstalleerd (Debian-pakket &quot;xwayland&quot;).
</translation>
    </message>
</context>
<context>
    <name>platform::Display</name>
    <message>
        <source>no graphical display (DISPLAY is not set)</source>
        <translation>geen grafisch display (DISPLAY is niet ingesteld)</translation>
    </message>
    <message>
        <source>the graphical display %1 cannot be reached</source>
        <translation>het grafische display %1 is niet bereikbaar</translation>
    </message>
    <message>
        <source>no Wayland display (%1 does not exist)</source>
        <translation>geen Wayland-display (%1 bestaat niet)</translation>
    </message>
    <message>
        <source>this Wayland session has no Xwayland (DISPLAY is not set)</source>
        <translation>deze Wayland-sessie heeft geen Xwayland (DISPLAY is niet ingesteld)</translation>
    </message>
</context>
<context>
    <name>sync::ClientController_</name>
    <message>
        <source>Preparing to synchronize to Vantor.</source>
        <translation>Synchronisatie met Vantor wordt voorbereid.</translation>
    </message>
    <message>
        <source>Requesting client authentication...</source>
        <translation>Clientverificatie aanvragen...</translation>
    </message>
    <message>
        <source>The server&apos;s answer holds no client token or no valid expiry.</source>
        <translation>Het antwoord van de server bevat geen clienttoken of geen geldige vervaldatum.</translation>
    </message>
    <message>
        <source>Pending client authentication...</source>
        <translation>Wachten op clientverificatie...</translation>
    </message>
    <message>
        <source>Client authentication canceled.</source>
        <translation>Clientverificatie geannuleerd.</translation>
    </message>
    <message>
        <source>Connecting to Vantor.</source>
        <translation>Verbinding maken met Vantor.</translation>
    </message>
    <message>
        <source>Sending data to Vantor.</source>
        <translation>Gegevens verzenden naar Vantor.</translation>
    </message>
    <message>
        <source>Synchronize completed.</source>
        <translation>Synchronisatie voltooid.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is malformed.</source>
        <translation>Het antwoord van de server is ongeldig.</translation>
    </message>
    <message>
        <source>The data file could not be read.</source>
        <translation>Het gegevensbestand kon niet worden gelezen.</translation>
    </message>
    <message>
        <source>No web browser could be started for the authorisation page.</source>
        <translation>Er kon geen webbrowser worden gestart voor de autorisatiepagina.</translation>
    </message>
    <message>
        <source>The account could not be stored in the data file.</source>
        <translation>Het account kon niet in het gegevensbestand worden opgeslagen.</translation>
    </message>
    <message>
        <source>Which days have been sent could not be stored in the data file.</source>
        <translation>Er kon niet in het gegevensbestand worden vastgelegd welke dagen verzonden zijn.</translation>
    </message>
</context>
<context>
    <name>sync::Controller_</name>
    <message>
        <source>The file %1 in the collection folder holds the usage of another account. It is kept as it is, and this computer&apos;s usage is not put there until the file is moved away: ask whoever looks after the collection folder to move it.</source>
        <translation>Het bestand %1 in de verzamelmap bevat het gebruik van een ander account. Het blijft zoals het is, en het gebruik van deze computer wordt er pas neergezet als het bestand is weggehaald: vraag degene die de verzamelmap beheert om het weg te halen.</translation>
    </message>
    <message>
        <source>The file %1 in the collection folder cannot be read as a data file of this version. It is kept as it is, and this computer&apos;s usage is not put there until the file is moved away or this computer runs the version that wrote it: ask whoever looks after the collection folder.</source>
        <translation>Het bestand %1 in de verzamelmap kan niet worden gelezen als gegevensbestand van deze versie. Het blijft zoals het is, en het gebruik van deze computer wordt er pas neergezet als het bestand is weggehaald of als deze computer de versie gebruikt die het schreef: vraag het degene die de verzamelmap beheert.</translation>
    </message>
</context>
<context>
    <name>sync::WebApi</name>
    <message>
        <source>Operation canceled</source>
        <translation>Bewerking geannuleerd</translation>
    </message>
    <message>
        <source>Operation timeout</source>
        <translation>Time-out van de bewerking</translation>
    </message>
    <message>
        <source>Unexpected answer from the server (HTTP status %1).</source>
        <translation>Onverwacht antwoord van de server (HTTP-status %1).</translation>
    </message>
    <message>
        <source>The server&apos;s answer is not a JSON object.</source>
        <translation>Het antwoord van de server is geen JSON-object.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is larger than 1 MiB.</source>
        <translation>Het antwoord van de server is groter dan 1 MiB.</translation>
    </message>
</context>
</TS>
