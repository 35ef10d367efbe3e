#pragma once
// The pairing threads: the presence announcement and the TLS server with its
// sessions, and the service that starts and (for tests and shutdown) stops them.

#include "kanal.h"
#include "lichnost.h"
#include "ostanovka.h"
#include "seans.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace vorelan {

struct NastroykiServera {
    std::chrono::steady_clock::duration ozhidanie_resheniya = std::chrono::seconds(120);
    // Longest wait for one receive or send once the phone has identified itself.
    std::chrono::steady_clock::duration taymaut_priyoma = std::chrono::seconds(300);
    // The whole TLS handshake, and then the phone's identification line: a
    // client that has not proved who it is cannot keep the server for longer.
    std::chrono::steady_clock::duration srok_rukopozhatiya = std::chrono::seconds(10);
    std::chrono::steady_clock::duration srok_opoznaniya = std::chrono::seconds(10);
    // Connections served at once, each on a thread of its own. A client that
    // comes when all are taken pushes out the oldest one that has not yet
    // identified itself, and one address holds at most `naibolshe_s_adresa`
    // of those, its own oldest going first: silent or trickling clients never
    // keep a phone that comes after them waiting for their deadlines. Only
    // when every connection is an identified phone do new ones wait in the
    // listen backlog.
    size_t naibolshe_soedineniy = 64;
    size_t naibolshe_s_adresa = 8;
};

void potok_obyavleniya(LichnostKompyutera l, std::shared_ptr<Ostanovka> ostanovka);

void potok_servera(LichnostKompyutera l, std::shared_ptr<Kanal<Izveshchenie>> izveshcheniya,
                   std::shared_ptr<Kanal<bool>> resheniya, NastroykiServera nastroyki,
                   std::shared_ptr<Ostanovka> ostanovka);

// The three pairing threads. They run until the object goes; its destructor
// stops and joins them.
class Sluzhba {
public:
    Sluzhba(const LichnostKompyutera &l, NastroykiServera nastroyki,
            std::function<void(Izveshchenie)> dostavit);
    ~Sluzhba();
    Sluzhba(const Sluzhba &) = delete;
    Sluzhba &operator=(const Sluzhba &) = delete;

    void reshit(bool da) { resheniya_->otpravit(da); }

private:
    std::shared_ptr<Ostanovka> ostanovka_ = std::make_shared<Ostanovka>();
    std::shared_ptr<Kanal<Izveshchenie>> izveshcheniya_ = std::make_shared<Kanal<Izveshchenie>>();
    std::shared_ptr<Kanal<bool>> resheniya_ = std::make_shared<Kanal<bool>>();
    std::thread obyavlenie_, server_, izveshchatel_;
};

} // namespace vorelan
