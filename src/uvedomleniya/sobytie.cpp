/*
 * Keeps a pointer to the receiver made last and calls it directly with each event.
 */
#include "sobytie.h"

namespace vorelan {

namespace {
const PriyomSobytiy *tekushchiy = nullptr; // GUI thread only
} // namespace

void uvedomit(Sobytie sobytie)
{
    if (tekushchiy)
        (*tekushchiy)(std::move(sobytie));
}

PriyomSobytiy::PriyomSobytiy(std::function<void(Sobytie)> priyom) : priyom_(std::move(priyom))
{
    tekushchiy = this;
}

PriyomSobytiy::~PriyomSobytiy()
{
    // An older receiver that ends must not unregister the newer one.
    if (tekushchiy == this)
        tekushchiy = nullptr;
}

} // namespace vorelan
