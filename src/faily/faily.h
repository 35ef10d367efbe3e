#pragma once
// Backend object of the Files page: the current phone folder, its entries
// and the operations on them.

#include "miniatyury.h"
#include "naydennye.h"
#include "ostanovka.h"
#include "perenos.h"
#include "potok_obekta.h"
#include "sobytie.h"
#include "svoystva.h"
#include "vydelenie.h"
#include "zapisi_papki.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// `seriya` is the chosen phone (empty: none): nothing is read before one is
// chosen, and a new one has its folder read again.
// While a download or send runs: `peredacha` is true, `progress` its done
// share in tenths of a percent (-1: total unknown) and `hod` its text line.
// `vybrannye` are the selected rows of `zapisi` (ascending), `tekushchaya`
// the row with the keyboard focus; `prochitano` is true once `zapisi` holds
// a folder actually read. `zapisi`, the shown folder's entries, is one
// model for the object's life: a new listing resets its rows.
// Thumbnails of the shown folder's images come as a role of `zapisi`;
// `miniatyura_idet` is true while one is being fetched. `mesto` is the free
// and total space of the storage that holds `put` (empty while unknown),
// read again after every operation while the page shows it
// (`pokazat_mesto`): each reading is an adb round trip of its own.
// `pereimenuemaya` is the row whose name is being edited in place (-1:
// none). `v_bufere` entries were cut (`bufer_vyrezan`) or copied, to be
// pasted into another folder of the same phone; `vopros_vstavki` is the
// question a paste waits on while names it brings are taken there.
// `filtr` narrows `zapisi` to the names that hold it (case ignored; another
// folder clears it); `poisk` is true while `naydennye`, the results of a
// search below the shown folder, are shown instead.
#define FAILY_SVOYSTVA(X)                                \
    X(QString, put, Put, QStringLiteral("/sdcard"), RO)  \
    X(bool, zanyat, Zanyat, false, RO)                   \
    X(QString, oshibka, Oshibka, {}, RO)                 \
    X(QString, soobshchenie, Soobshchenie, {}, RO)       \
    X(bool, peredacha, Peredacha, false, RO)             \
    X(int, progress, Progress, 0, RO)                    \
    X(QString, hod, Hod, {}, RO)                         \
    X(QList<int>, vybrannye, Vybrannye, {}, RO)          \
    X(int, tekushchaya, Tekushchaya, -1, RO)             \
    X(bool, prochitano, Prochitano, false, RO)           \
    X(QString, seriya, Seriya, {}, RW)                   \
    X(bool, miniatyura_idet, Miniatyura_idet, false, RO)      \
    X(QString, mesto, Mesto, {}, RO)                          \
    X(bool, pokazat_mesto, Pokazat_mesto, false, RW)          \
    X(int, pereimenuemaya, Pereimenuemaya, -1, RO)            \
    X(int, v_bufere, V_bufere, 0, RO)                         \
    X(bool, bufer_vyrezan, Bufer_vyrezan, false, RO)          \
    X(QString, vopros_vstavki, Vopros_vstavki, {}, RO)        \
    X(QString, filtr, Filtr, {}, RW)                          \
    X(bool, poisk, Poisk, false, RO)

namespace vorelan {

// The path of a folder on this computer from its URL ("file:" with its
// percent-encoding undone); any other URL is refused.
Rezultat<std::string> mestnyy_put(const QUrl &adres);

class Faily : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Faily)
    VORELAN_SVOYSTVA(FAILY_SVOYSTVA)
    Q_PROPERTY(vorelan::ZapisiPapki *zapisi READ zapisi CONSTANT)
    Q_PROPERTY(vorelan::NaydennyeZapisi *naydennye READ naydennye CONSTANT)
    // The desktop's downloads folder, where the page downloads to.
    Q_PROPERTY(QUrl papkaZagruzok READ papkaZagruzok CONSTANT)
public:
    explicit Faily(QObject *roditel = nullptr);
    // A transfer still running is cancelled: nobody is left to see it.
    ~Faily() override;

    Q_INVOKABLE void obnovit();
    // Opens row `stroka`: a folder in the list, a file on the desktop with
    // its default application (through the cache of opened files). False,
    // doing nothing, when there is no such row.
    Q_INVOKABLE bool otkryt_stroku(int stroka);
    Q_INVOKABLE void naverkh();
    Q_INVOKABLE void sozdat_papku(const QString &imya);
    // Local files and folders (file URLs; others are left out) sent into
    // the shown folder one after another.
    Q_INVOKABLE void otpravit_fayly(const QList<QUrl> &adresa);
    // Ends the running download or send; nothing when none runs.
    Q_INVOKABLE void otmenit();

    // Selection: a click with the mouse's keyboard modifiers, Ctrl+A.
    Q_INVOKABLE void vybrat(int stroka, int modifikatory);
    Q_INVOKABLE void vybrat_vse();
    // A key pressed in the list (`na_stranice` rows fit on screen): the
    // arrows, Home, End and the page keys move the focus (with Shift the
    // selection from the anchor, with Ctrl the focus alone), Ctrl+Space
    // toggles the focus row, Enter opens it. False for any other key.
    Q_INVOKABLE bool klavisha(int klavisha, int modifikatory, int na_stranice);
    // Everything selected, as one queue into the folder at `kuda` (its URL
    // as a dialog or StandardPaths gives it).
    Q_INVOKABLE void skachat_vybrannoe(const QUrl &kuda);
    // Everything selected, after the page asked `vopros_udaleniya()`.
    Q_INVOKABLE void udalit_vybrannoe();
    Q_INVOKABLE QString vopros_udaleniya() const;
    // The view shows rows `ot` to `do_`: their thumbnails and the next
    // screen's are fetched, and a fetch for a row scrolled away is stopped.
    // Nothing is fetched for a listing before its view has told this.
    Q_INVOKABLE void vidimye_stroki(int ot, int do_);

    // F2: the one selected row's name is edited in place; false when not
    // exactly one row is selected.
    Q_INVOKABLE bool nachat_pereimenovanie();
    // The edited name: refused at once when it cannot be a name (the editor
    // stays), else given on the phone unless it is taken there.
    Q_INVOKABLE void pereimenovat(const QString &imya);
    Q_INVOKABLE void otmenit_pereimenovanie();
    // Ctrl+X, Ctrl+C, Ctrl+V: the selection into the clipboard, and what it
    // holds into the shown folder (moved or copied).
    Q_INVOKABLE void vyrezat();
    Q_INVOKABLE void kopirovat();
    Q_INVOKABLE void vstavit();
    // The selection dropped on the folder row `stroka`: moved there, or
    // copied with `kopirovat` (Ctrl held).
    Q_INVOKABLE void peretashchit(int stroka, bool kopirovat);
    // Whether there are URLs and each is a local .apk file: such a drop
    // installs the apps rather than sending the files.
    Q_INVOKABLE bool tolko_prilozheniya(const QList<QUrl> &adresa) const;
    // Installs the local .apk files (file URLs) one after another.
    Q_INVOKABLE void ustanovit_fayly(const QList<QUrl> &adresa);
    // Installs the selected row when it is one .apk on the phone; false,
    // doing nothing, otherwise (the page then asks for a local file).
    Q_INVOKABLE bool ustanovit_vybrannoe();
    // "Искать глубже": the filter's text searched for below the shown
    // folder (at most PREDEL_POISKA results; cancelled like a transfer).
    Q_INVOKABLE void iskat_glubzhe();
    // The result `stroka`: its folder opened with it selected.
    Q_INVOKABLE void otkryt_naydennoe(int stroka);
    Q_INVOKABLE void zakryt_poisk();
    // The answer to `vopros_vstavki`: 0 nothing, 1 skip the taken names,
    // 2 keep both under free names.
    Q_INVOKABLE void otvetit_na_vopros(int otvet);

    ZapisiPapki *zapisi() { return &zapisi_; }
    NaydennyeZapisi *naydennye() { return &naydennye_; }
    QUrl papkaZagruzok() const;

    const std::shared_ptr<PotokObekta> &potok() const { return derzhatel_.potok(); }

private:
    using PosleUspekha = std::function<void(Faily &)>;
    // `posle` runs once a successful outcome is applied.
    template <class Rabota>
    void zapustit(Rabota rabota, PosleUspekha posle = {});
    // A download or send: `rabota(ostanovka, soobshchit)` reports its
    // progress through `soobshchit` and ends early when `ostanovka` stops.
    // `nachalo` is the progress line until the first report. Its end is
    // reported to the notifications as a queue of kind `vid`, if any.
    template <class Rabota>
    void zapustit_peredachu(std::optional<KonecPeredachi::Vid> vid, Rabota rabota, QString nachalo = {},
                            PosleUspekha posle = {});
    void zapustit_vstavku(Nabor nabor, std::string kuda, Stolknovenie reshenie);
    void otkryt_na_kompyutere(const ZapisPapki &zapis);
    // Hands the downloaded copy to the desktop.
    void pokazat_na_kompyutere(const std::string &put);
    std::string papka_otkrytyh_;
    // The rows of the names given selected, the first one focused.
    void vydelit_imena(const std::vector<std::string> &imena);
    void otpravit_puti(std::vector<std::string> puti);
    // False, with the refusal shown, when the listing could not carry the
    // row's name exactly and an operation on it might reach another path.
    bool tochnaya(const ZapisPapki &zapis);
    // The local path of a download folder's URL, or nothing with the
    // refusal shown.
    std::optional<std::string> papka_zagruzki(const QUrl &kuda);
    void primenit_vybor(Vydelenie v);
    // Copies of the selected rows, in row order.
    std::vector<ZapisPapki> vybrannye_stroki() const;

    Vydelenie vybor_;
    ZapisiPapki zapisi_;
    NaydennyeZapisi naydennye_;
    // While a filter narrows the rows: the whole listing, with each shown
    // name in lower case. Without a filter `zapisi_` holds every row and no
    // second copy is kept.
    struct VesSpisok {
        std::vector<ZapisPapki> zapisi;
        std::vector<std::string> klyuchi;
    };
    std::optional<VesSpisok> ves_spisok_;
    void zapomnit_ves_spisok(std::vector<ZapisPapki> zapisi);
    std::vector<ZapisPapki> otobrannye() const;
    // The filter applied anew, the selected names staying selected.
    void primenit_filtr();
    bool menyaem_filtr_ = false;

    std::optional<ZapisPapki> pereimenuemaya_zapis_;
    std::optional<Nabor> bufer_;
    // The paste that asked `vopros_vstavki`.
    struct Vstavka {
        Nabor nabor;
        std::string kuda;
    };
    std::optional<Vstavka> vstavka_;

    // The shown folder of the newly chosen phone, or /sdcard when it is not there.
    void novyy_telefon();
    void posle_operacii();

    bool perechitat_ = false; // a new phone came while an operation ran

    // The free space of the shown folder's storage; an answer for an
    // earlier folder or phone is dropped.
    void perechitat_mesto();
    int pokolenie_mesta_ = 0;

    // Thumbnails: one fetch at a time, only while no operation runs (a
    // running one is stopped when an operation starts and waits again).
    void novye_miniatyury();
    void sleduyushchaya_miniatyura();
    void posle_miniatyury(int pokolenie, OcheredMiniatyur::Zadanie zadanie, bool ostanovleno,
                          Rezultat<Miniatyura> itog);
    OcheredMiniatyur ochered_miniatyur_;
    std::shared_ptr<Ostanovka> ostanovka_miniatyury_;
    int stroka_miniatyury_ = -1;                  // the row being fetched
    int pokolenie_ = 0;                           // of the listing whose thumbnails are fetched
    std::string papka_miniatyur_;
    std::string put_miniatyur_;                   // the folder and phone they belong to
    QString seriya_miniatyur_;
    // Name -> size and date of its shown thumbnail, and its URL.
    std::map<std::string, std::pair<std::string, QString>> pokazannye_;
    std::shared_ptr<Ostanovka> otmena_;
    DerzhatelPotoka derzhatel_{this};
};

} // namespace vorelan
