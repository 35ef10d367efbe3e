/*
 * Wraps raw OpenSSL pointers in std::unique_ptr, so an early error return in a function such as
 * sozdat_paru releases whatever it had made so far.
 */
#pragma once
// Owners of OpenSSL handles: each freed by its own function when it goes.

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace vorelan {

// The free function is part of the type, so the deleter needs no stored pointer; unique_ptr does
// not call it for null.
template <auto F>
struct OsvoboditOpenssl {
    template <class T>
    void operator()(T *p) const { F(p); }
};

using PKey = std::unique_ptr<EVP_PKEY, OsvoboditOpenssl<EVP_PKEY_free>>;
using PKeyCtx = std::unique_ptr<EVP_PKEY_CTX, OsvoboditOpenssl<EVP_PKEY_CTX_free>>;
using Bignum = std::unique_ptr<BIGNUM, OsvoboditOpenssl<BN_free>>;
using Sertifikat = std::unique_ptr<X509, OsvoboditOpenssl<X509_free>>;
using Rasshirenie = std::unique_ptr<X509_EXTENSION, OsvoboditOpenssl<X509_EXTENSION_free>>;
using Vremya = std::unique_ptr<ASN1_TIME, OsvoboditOpenssl<ASN1_TIME_free>>;
using SslCtx = std::unique_ptr<SSL_CTX, OsvoboditOpenssl<SSL_CTX_free>>;
using Ssl = std::unique_ptr<SSL, OsvoboditOpenssl<SSL_free>>;

} // namespace vorelan
