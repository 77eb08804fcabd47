/*
 * Builds the console's menu bar and status line as plain data. ConsoleMenus joins eight submenus,
 * each returned by its own function, and only the mailer menu depends on the port. A selectable
 * entry carries a command number and a help context number. The bare command numbers run from 104
 * to 244 and none is used twice, so a new entry needs a free one. Tildes mark the hot letter of a
 * text, and texts with characters outside ASCII carry the _cp suffix.
 */
#include "console/app/console_app.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// For entries without a shortcut: the key text stays empty and kbNoKey binds no key.
TMenuItem Item(std::string name, uint16_t command, uint16_t helpCtx) {
  return NewItem(std::move(name), "", kbNoKey, command, helpCtx);
}

// The key text shown and the key that fires are separate arguments, so a changed shortcut has to
// be changed in both. The text may be empty, as for the zoom entry, which is still bound to
// Ctrl-F5.
TMenuItem KeyItem(std::string name, std::string keyText, uint16_t key,
                  uint16_t command, uint16_t helpCtx) {
  return NewItem(std::move(name), std::move(keyText), key, command, helpCtx);
}

// The window entries send the UI library's own commands and share help context 25. Below them the
// console's numbered commands stand beside cmDosShell and cmQuit.
std::vector<TMenuItem> SystemMenu() {
  return {
      NewSubMenu("Fenster", 0,
                 {Item("~B~ewegen", cmResize, 25),
                  KeyItem("~V~ergrößern"_cp, "", kbCtrlF5, cmZoom, 25),
                  KeyItem("~N~ächstes"_cp, "F6", kbF6, cmNext, 25),
                  KeyItem("V~o~rheriges", "Shift-F6", kbShiftF6, cmPrev, 25),
                  KeyItem("~S~chließen"_cp, "ESC", kbEsc, cmClose, 25),
                  NewLine(), Item("~A~lle Fenster betrachten", cmTile, 25)}),
      NewLine(),
      Item("~C~opyright/Hersteller", 104, 26),
      Item("NEU: ~V~eränderungen"_cp, 124, 28),
      NewLine(),
      Item("~S~upport-Mailboxen", 129, 30),
      Item("Runtime-~E~rror", 190, 31),
      NewLine(),
      KeyItem("D~o~sShell", "F8", kbF8, cmDosShell, 33),
      KeyItem("~B~eenden", "ALT-X", kbAltX, cmQuit, 34),
  };
}

// Help contexts mostly climb with the position in the menu, but not strictly: one entry of the
// second submenu has 125, and the general and modem setups have 23 and 21. Two entries may also
// share a context, as with 36 and 39. A new entry therefore can't get its number by counting on
// from its neighbour.
std::vector<TMenuItem> SetupMenu() {
  return {
      Item("~A~NSI-Screens", 132, 35),
      NewLine(),
      NewSubMenu("Box-~O~berflächen"_cp, 0,
                 {Item("Eintasten-~S~ETUP", 120, 36),
                  Item("Hauptmenü-S~c~reen"_cp, 121, 36),
                  Item("Spezialzugänge"_cp, 229, 125), NewLine(),
                  Item("GEONET-Befehle (interne)", 112, 37),
                  Item("Hilfe zu GEONET-Befehle", 210, 38)}),
      NewSubMenu("Externe Module", 0,
                 {Item("Externe Programme beim LOGIN", 218, 39),
                  Item("Externe Programme beim LOGOFF", 219, 39), NewLine(),
                  Item("~E~xterne Programme", 187, 40),
                  Item("Standard DORINFO.DEF", 220, 41), NewLine(),
                  Item("TVLNEWS", 215, 42)}),
      NewSubMenu(
          "Einstellungen", 0,
          {Item("~A~llgemeines Box-Setup", 107, 23),
           Item("Weitere Einstellungen...", 231, 43),
           Item("EXTERNE: Mailbox-Module", 154, 44),
           Item("~N~ETWORK-Ports", 144, 45), NewLine(),
           Item("~M~odem & ISDN", 106, 21), Item("Ba~s~is-Adressen", 152, 46)}),
      NewLine(),
      Item("~B~rettviewer-Konfiguration", 150, 47),
      Item("Spruch des Tages", 189, 48),
      Item("Binär-~P~rotokolle"_cp, 109, 49),
      NewLine(),
      Item("S~y~stem-Passwort", 186, 50),
      Item("Mailbox-Origin", 158, 51),
      Item("Eigene Mailbo~x~-Werbung", 127, 52),
      Item("Verbindungs-Informationen", 134, 53),
      NewLine(),
      Item("Schalte~r~ & Optionen", 173, 54),
      Item("System-Events", 194, 55),
  };
}

// Each command here has a function key and can be started without opening the menu: F2 sends 111,
// F3 sends 130 and F4 sends 113.
std::vector<TMenuItem> CallMenu() {
  return {
      KeyItem("~B~ereitschafts-Modus", "F2", kbF2, 111, 56),
      NewLine(),
      KeyItem("~S~YSOP-LOGIN", "F3", kbF3, 130, 57),
      KeyItem("~L~okaler LOGIN", "F4", kbF4, 113, 58),
  };
}

// A plain function key and its Ctrl form are different shortcuts: F7 sends 174, Ctrl-F7 sends 115.
// The help contexts run from 59 to 76 with 64 left out.
std::vector<TMenuItem> DatabaseMenu() {
  return {
      KeyItem("User-~V~erwaltung", "CTRL-F7", kbCtrlF7, 115, 59),
      KeyItem("Userantr~ä~ge"_cp, "CTRL-F6", kbCtrlF6, 123, 60),
      Item("User suchen...", 178, 61),
      Item("Filter für gesperrte Usernamen"_cp, 148, 62),
      NewLine(),
      KeyItem("~B~rettverwaltung", "CTRL-F8", kbCtrlF8, 110, 63),
      Item("Programm suchen...", 225, 65),
      Item("CD~R~OM-Verwaltung", 114, 66),
      NewLine(),
      NewSubMenu("~G~lobales setzen/löschen"_cp, 0,
                 {Item("~F~arben", 145, 67), Item("~L~öschen"_cp, 157, 68),
                  Item("NET-Bretter löschen"_cp, 137, 69), NewLine(),
                  Item("Bretter: Sonstiges setzen", 181, 70),
                  Item("Bretter: Schalter  setzen", 214, 71),
                  Item("NET-Bretter setzen", 136, 72)}),
      NewLine(),
      KeyItem("SYSOP-~P~OST", "F7", kbF7, 174, 73),
      Item("SYSTEM-POST löschen"_cp, 217, 74),
      Item("Serienbrief bearbeiten", 164, 75),
      Item("Serienbrief abschicken", 165, 76),
  };
}

// Only the complete run has a shortcut, F9; the narrower runs are chosen from the menu.
std::vector<TMenuItem> ReorganisationMenu() {
  return {
      Item("Anruf-Protokoll löschen"_cp, 202, 77),
      NewLine(),
      KeyItem("REORG: ~K~omplett", "F9", kbF9, 155, 78),
      Item("REORG: Netzbretter", 131, 79),
      NewLine(),
      Item("Nur Bretter der Nodes & POINTs", 209, 80),
      Item("Prüfen der Mailbox-Datenbank"_cp, 163, 81),
      Item("Bretterzähler editieren"_cp, 153, 82),
      Item("Mailzähler editieren"_cp, 234, 83),
  };
}

// The port appears in the text of one entry only, so port 001 gives a line ending in "Port:001".
// Its command stays 244 for every port, so whoever handles it must get the port from elsewhere.
// The view is copied into the text, and the finished menu does not depend on the caller's string.
std::vector<TMenuItem> MailerMenu(std::string_view port) {
  return {
      Item("Standard:\"Neue NET-Bretter\"", 138, 85),
      Item("Mails umleiten", 139, 85),
      Item("eMail GATES", 140, 86),
      Item("NETZSPERRE für Port:"_cp + std::string(port), 244, 87),
      NewLine(),
      Item("SYSTEME", 203, 88),
      NewLine(),
      NewSubMenu(
          "~N~ET410/GS-Mailbox (Dos)", 0,
          {Item("Standard-Einstellungen", 172, 84), NewLine(),
           Item("Netzbrettverwaltung", 159, 90), Item("Netzboxen", 175, 91),
           Item("Point/Node-Antrag stellen", 205, 92),
           Item("FILTER für Bretter an den SERVER"_cp, 243, 93), NewLine(),
           KeyItem("Pollen...", "CTRL-F9", kbCtrlF9, 160, 94),
           Item("Multi-Poll", 184, 95)}),
      NewSubMenu(
          "~F~ido", 0,
          {Item("Fido-Einstellungen", 237, 96), Item("Fido-AKAs", 238, 97),
           NewLine(), Item("Pollen...", 239, 98),
           Item("TORVEL -> FIDO", 240, 99), Item("FIDO   -> TORVEL", 241, 100),
           NewLine(), Item("Hinweise zur Installation", 242, 101)}),
  };
}

// Help contexts run from 102 to 115 in menu order, while the commands jump (125, 128, 151, 216),
// so an entry's position says nothing about its command. The extra blanks inside some texts line
// up the hyphens of neighbouring entries.
std::vector<TMenuItem> ListsMenu() {
  return {
      Item("Verzeichnisse der Bretter", 125, 102),
      Item("User-Oberflächen"_cp, 128, 103),
      Item("Brett-Liste (Brettzweig)", 151, 104),
      Item("User-Adressen", 216, 105),
      Item("ISDN-Einwahlnummern", 236, 106),
      Item("Chat-Gründe"_cp, 185, 107),
      Item("GEONET-Protokoll", 230, 108),
      NewLine(),
      Item("Download-Liste", 201, 109),
      Item("Upload  -Liste", 211, 110),
      NewLine(),
      Item("~T~ages - Protokoll", 122, 111),
      Item("~M~onats- Protokoll", 182, 112),
      Item("~G~esamt- Protokoll", 126, 113),
      NewLine(),
      Item("Poll-Protokoll", 141, 114),
      Item("NETZ-BINÄR Protokoll"_cp, 162, 115),
  };
}

// Ctrl-F1 is the one shortcut here; plain F1 belongs to the help item of the status line.
std::vector<TMenuItem> ExtrasMenu() {
  return {
      Item("~M~ailbox-Datenbank", 204, 116),
      NewLine(),
      NewSubMenu(
          "Bestellsystem", 0,
          {Item("~A~nbieter", 223, 117), Item("~W~arengruppen", 224, 118)}),
      NewLine(),
      Item("T~e~rminal-Programm", 226, 119),
      KeyItem("FAX-Betrachten", "CTRL-F1", kbCtrlF1, 200, 120),
      Item("Statistiken...", 232, 121),
      Item("Wie oft gesaugt ?", 222, 122),
      Item("PORT-Belegung", 235, 123),
  };
}

}  // namespace

// The menus are built anew on each call, so a different port shows up only after another call. The
// hot letters S, A, D, R, M, L and Z all differ; a further menu needs a letter not yet taken.
std::vector<TMenuItem> ConsoleMenus(std::string_view port) {
  return {
      NewSubMenu("~≡~"_cp, 0, SystemMenu()),
      NewSubMenu("~S~etup", 0, SetupMenu()),
      NewSubMenu("~A~nruf", 0, CallMenu()),
      NewSubMenu("~D~atenbank", 0, DatabaseMenu()),
      NewSubMenu("~R~eorganisation", 0, ReorganisationMenu()),
      NewSubMenu("~M~ailer", 0, MailerMenu(port)),
      NewSubMenu("~L~isten", 0, ListsMenu()),
      NewSubMenu("~Z~usatz", 0, ExtrasMenu()),
  };
}

// A single definition covers the help contexts 0 to 0xFFFF, so the same line applies everywhere.
// Items with an empty text show nothing and are there to bind their key; only F1 and F10 are
// visible. Alt-X, F8, Ctrl-F5 and Esc send the same commands as in the system menu, so a change to
// one of them belongs in both places.
std::vector<TStatusDef> ConsoleStatusDefs() {
  return {TStatusDef{
      0,
      0xFFFF,
      {TStatusItem{"", kbAltX, cmQuit}, TStatusItem{"~F1~ Hilfe", kbF1, cmHelp},
       TStatusItem{"", kbF5, cmConsoleBusy}, TStatusItem{"", kbF8, cmDosShell},
       TStatusItem{"", kbCtrlF5, cmZoom},
       TStatusItem{"~F10~ Menü"_cp, kbF10, cmMenu},
       TStatusItem{"", kbEsc, cmClose}}}};
}

}  // namespace torvel
