#include "dekoder.h"

#include "perevod.h"

#include <QCoreApplication>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <cstring>

namespace vorelan {

namespace {
constexpr std::size_t ZAPAS = 64;
}

Dekoder::~Dekoder()
{
    perevod_.reset();
    kadr_.reset();
    paket_.reset();
    kontekst_.reset();
}

bool razmer_dopustim(std::int32_t shirina, std::int32_t vysota)
{
    return shirina > 0 && vysota > 0 && shirina <= NAIBOLSHAYA_STORONA && vysota <= NAIBOLSHAYA_STORONA;
}

Rezultat<std::unique_ptr<Dekoder>> sozdat_dekoder(std::int32_t shirina, std::int32_t vysota)
{
    const AVCodec *kodek = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!kodek)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "в системе нет декодера H.264")));
    std::unique_ptr<Dekoder> d(new Dekoder);
    d->shirina_ = shirina;
    d->vysota_ = vysota;
    d->kontekst_.reset(avcodec_alloc_context3(kodek));
    if (!d->kontekst_)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось выделить декодер")));
    d->kontekst_->width = shirina;
    d->kontekst_->height = vysota;
    if (avcodec_open2(d->kontekst_.get(), kodek, nullptr) < 0)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "декодер не открылся")));
    d->paket_.reset(av_packet_alloc());
    d->kadr_.reset(av_frame_alloc());
    if (!d->paket_ || !d->kadr_)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось выделить буферы декодера")));
    return d;
}

Rezultat<std::optional<Kadr>> Dekoder::dekodirovat(const std::uint8_t *bayty, std::size_t razmer)
{
    if (!ff::skopirovat_s_zapasom(vhod_, bayty, razmer))
        return std::optional<Kadr>();
    paket_->data = vhod_.data();
    paket_->size = static_cast<int>(razmer);
    const int otpravleno = avcodec_send_packet(kontekst_.get(), paket_.get());
    paket_->data = nullptr;
    paket_->size = 0;
    if (otpravleno < 0)
        return std::optional<Kadr>();
    if (avcodec_receive_frame(kontekst_.get(), kadr_.get()) < 0)
        return std::optional<Kadr>();

    struct Otpustit {
        AVFrame *k;
        ~Otpustit() { av_frame_unref(k); }
    } otpustit{kadr_.get()};

    // A scaler reads the geometry it was made for; a frame of another size or
    // format would make it read outside the frame, so it gets a new one.
    if (perevod_ && (kadr_->width != ist_shirina_ || kadr_->height != ist_vysota_ ||
                     kadr_->format != ist_format_))
        perevod_.reset();
    if (!perevod_) {
        ist_shirina_ = kadr_->width;
        ist_vysota_ = kadr_->height;
        ist_format_ = kadr_->format;
        perevod_.reset(sws_getContext(kadr_->width, kadr_->height,
                                      static_cast<AVPixelFormat>(kadr_->format), shirina_, vysota_,
                                      AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!perevod_)
            return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось подготовить перевод кадра")));
    }
    const std::size_t stroka = std::size_t(shirina_) * BAYT_NA_TOCHKU;
    Kadr kadr;
    // The converter writes whole blocks of pixels, up to a few past the end of
    // the last row when the width is not a multiple of its block: spare bytes.
    // It writes every pixel, so only those are cleared.
    const std::size_t pikseli = stroka * std::size_t(vysota_);
    kadr.bufer.reset(static_cast<std::uint8_t *>(std::malloc(pikseli + ZAPAS)));
    if (!kadr.bufer)
        return std::optional<Kadr>();
    std::memset(kadr.bufer.get() + pikseli, 0, ZAPAS);
    kadr.shirina = shirina_;
    kadr.vysota = vysota_;
    std::uint8_t *const cel[4] = {kadr.bufer.get(), nullptr, nullptr, nullptr};
    const int shag[4] = {static_cast<int>(stroka), 0, 0, 0};
    sws_scale(perevod_.get(), kadr_->data, kadr_->linesize, 0, kadr_->height, cel, shag);
    return std::optional<Kadr>(std::move(kadr));
}

} // namespace vorelan
