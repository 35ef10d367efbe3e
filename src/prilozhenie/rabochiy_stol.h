#pragma once
// How the program presents itself to the desktop: its icon, its menu entry's
// name, and Qt's own texts in the interface's language.

#include <QIcon>

class QCoreApplication;

namespace vorelan {

// The program's icon in every size built into it.
QIcon znachok_programmy();

// Installs Qt's Russian translations (qtbase: standard buttons such as "ОК"
// and "Отмена"; qtdeclarative: the texts of Qt Quick's own dialogs), whatever
// the system locale: the interface is Russian throughout. "OK" is given in
// Cyrillic letters, as the rest of the interface. A missing catalogue leaves
// Qt's English texts. Returns how many of Qt's catalogues were installed.
int zagruzit_perevody_qt(QCoreApplication &prilozhenie);

// Icon, desktop file name and translations, applied to the running application.
void oformit_prilozhenie(QCoreApplication &prilozhenie);

} // namespace vorelan
