#pragma once
// The phone app's side of pairing, for tests: a TLS 1.3 client with a
// self-signed certificate of its own (expired, to show any certificate is
// taken), sending identification and decision lines.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct ssl_ctx_st;
struct ssl_st;

namespace vorelan::test {

// A plain TCP connection to 127.0.0.1:27185 (no TLS), or -1; from the
// address 127.0.0.1 plus `sdvig` (the loopback network is 127.0.0.0/8).
int tcp_k_serveru(std::uint32_t sdvig = 0);

class PodstavnoyTelefon {
public:
    PodstavnoyTelefon();
    ~PodstavnoyTelefon();

    // The fingerprint of the certificate the phone presents.
    const std::string &otpechatok() const { return otpechatok_; }
    // Its DER and its key as PEM, for tools such as openssl s_client.
    std::string sertifikat_pem() const;
    std::string klyuch_pem() const;

    // TCP to 127.0.0.1:27185 (retried for a few seconds while the server
    // starts), then the TLS 1.3 handshake with the client certificate.
    bool podklyuchitsya();
    // Bytes as they are: a line is the caller's text with its LF.
    bool otpravit(const std::string &bayty);
    // The next line without its LF; nothing at the end of the stream, on an
    // error or after the time.
    std::optional<std::string> stroka(std::chrono::milliseconds srok = std::chrono::seconds(10));
    // True when the desktop ended the connection without a close_notify
    // alert and sent nothing more.
    bool zakryto_sobesednikom(std::chrono::milliseconds srok = std::chrono::seconds(10));
    // With a close_notify alert, or by closing the socket alone.
    void zakryt_chisto();
    void oborvat();

    // The identification line (with LF) of this phone.
    std::string opoznanie(const std::string &ustroystvo, const std::string &imya) const;

private:
    void sbrosit();

    std::string otpechatok_;
    std::string sertifikat_der_;
    std::string klyuch_der_;
    std::unique_ptr<ssl_ctx_st, void (*)(ssl_ctx_st *)> ctx_;
    std::unique_ptr<ssl_st, void (*)(ssl_st *)> ssl_;
    int fd_ = -1;
    std::string bufer_;
};

} // namespace vorelan::test
