#pragma once
// How the program presents itself to the desktop: its icon, its menu entry's
// name, and its language, its own texts' and Qt's.

#include <QIcon>

#include <string>
#include <vector>

class QCoreApplication;

namespace vorelan {

// The program's icon in every size built into it.
QIcon znachok_programmy();

// The languages of the translations built into the program ("en"); Russian,
// the texts' own language, is not among them: its file holds only the
// forms of the counted texts ("%n элементов": 1 элемент, 2 элемента, 5
// элементов), which the source text alone cannot give.
std::vector<std::string> perevody_programmy();

// Makes the interface speak `yazyk` (a code, "ru" or one of
// perevody_programmy()): the default locale becomes that language's, and
// the program's file for that language (Russian's too) and Qt's own
// catalogues in it (qtbase: standard buttons such as "OK" and "Cancel";
// qtdeclarative: the texts of Qt Quick's own dialogs) are installed. In
// Russian "OK" is given in Cyrillic letters, "ОК", as the rest of the
// interface. A missing catalogue leaves Qt's English texts. A translator
// installed later is asked first, and a QQmlApplicationEngine installs Qt's
// catalogue for the default locale on its first load: call this after that
// load and before the window's. Returns how many of Qt's catalogues were
// installed.
int ustanovit_yazyk(QCoreApplication &prilozhenie, const std::string &yazyk);

// The language the interface speaks on this start: the kept choice, else the
// system's (QLocale's languages: LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else
// Russian. Needs the application object.
std::string yazyk_zapuska();

// The icon and the desktop file name, applied to the running application.
void oformit_prilozhenie();

} // namespace vorelan
