#pragma once
// What the backend objects tell the desktop's notifications: plain records
// of events already known where they happen, and the one call that hands
// them on. Without a receiver (tests of the objects alone, a program
// without notifications) the call does nothing.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vorelan {

// A download or send queue has ended.
struct KonecPeredachi {
    enum class Vid { skachivanie, otpravka };
    Vid vid = Vid::skachivanie;
    bool otmeneno = false;
    std::optional<std::string> oshibka; // the queue failed as a whole: why
    std::string soobshchenie;           // the page's line on the outcome
    std::string oshibki;                // failed entries of a longer queue, one a line

    bool operator==(const KonecPeredachi &) const = default;
};

// A recording's file has been finished, or its writing broke off.
struct KonecZapisi {
    enum class Ishod { sohranena, ne_sohranena, prervana };
    Ishod ishod = Ishod::sohranena;
    std::string papka;   // where it went, as shown to the user
    std::string oshibka; // why it did not end well

    bool operator==(const KonecZapisi &) const = default;
};

// The chosen phone as one reading left it.
struct SostoyanieTelefona {
    bool podklyuchen = false;
    std::string seriya;
    std::string imya;
    std::string sposob; // "USB", "Wi-Fi · address"

    bool operator==(const SostoyanieTelefona &) const = default;
};

// A reading of the phone was applied: the phone before and after it, and the
// serial being reconnected when the reading came (empty: none). Nothing was
// known before the first reading: the phones there at start are no news.
struct SmenaTelefona {
    std::optional<SostoyanieTelefona> bylo;
    SostoyanieTelefona stalo;
    std::string perepodklyuchenie;

    bool operator==(const SmenaTelefona &) const = default;
};

using Sobytie = std::variant<KonecPeredachi, KonecZapisi, SmenaTelefona>;

// Hands the event to the receiver, if there is one. GUI thread only.
void uvedomit(Sobytie sobytie);

// The receiver of every event while it lives. The program has one; a later
// one takes the events over.
class PriyomSobytiy {
public:
    explicit PriyomSobytiy(std::function<void(Sobytie)> priyom);
    ~PriyomSobytiy();
    PriyomSobytiy(const PriyomSobytiy &) = delete;
    PriyomSobytiy &operator=(const PriyomSobytiy &) = delete;

    void operator()(Sobytie sobytie) const { priyom_(std::move(sobytie)); }

private:
    std::function<void(Sobytie)> priyom_;
};

} // namespace vorelan
