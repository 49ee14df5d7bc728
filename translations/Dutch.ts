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
    <name>core::Logger_</name>
    <message>
        <source>ERROR</source>
        <translation>FOUT</translation>
    </message>
    <message>
        <source>SYSTEM</source>
        <translation>SYSTEEM</translation>
    </message>
    <message>
        <source>DEBUG</source>
        <translation>DEBUG</translation>
    </message>
    <message>
        <source>TRACE</source>
        <translation>TRACE</translation>
    </message>
    <message>
        <source>UNKNOWN</source>
        <translation>ONBEKEND</translation>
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
        <source>Signal an uninstall.</source>
        <translation>Een verwijdering van het programma melden.</translation>
    </message>
    <message>
        <source>Do not perform instance checks.</source>
        <translation>Geen controles op andere exemplaren uitvoeren.</translation>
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
        <source>Display Status Panel</source>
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
        <source>You recently upgraded to a new version with one or more new features. The Setup needs need to be run again to configure these new features.</source>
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
        <source>The user file failed an integrity check. %1 cannot start.</source>
        <translation>Het gebruikersbestand heeft de integriteitscontrole niet doorstaan. %1 kan niet starten.</translation>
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
        <source>No desk connection</source>
        <translation>Geen verbinding met het bureau</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Hervatten</translation>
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
        <source>Not using sit stand workstation</source>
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
        <source>No sit stand desk connected</source>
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
    <name>main</name>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>Unknown error!</source>
        <translation>Onbekende fout!</translation>
    </message>
</context>
</TS>
