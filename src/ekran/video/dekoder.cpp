#include "dekoder.h"

#include "perevod.h"

#include <QCoreApplication>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace vorelan {

namespace {

constexpr std::size_t ZAPAS = 64;

SwsContext *sozdat_perevod(const AVFrame *kadr, RazmerKadra cel, int sposob)
{
    return sws_getContext(kadr->width, kadr->height, static_cast<AVPixelFormat>(kadr->format), cel.shirina,
                          cel.vysota, AV_PIX_FMT_RGB32, sposob, nullptr, nullptr, nullptr);
}

// The frame converted into a new picture of the size the scaler was made for.
std::optional<Kadr> preobrazovat(SwsContext *perevod, const AVFrame *kadr, RazmerKadra cel)
{
    const std::size_t stroka = std::size_t(cel.shirina) * BAYT_NA_TOCHKU;
    Kadr k;
    // The converter writes whole blocks of pixels, up to a few past the end of
    // the last row when the width is not a multiple of its block: spare bytes.
    // It writes every pixel, so only those are cleared.
    const std::size_t pikseli = stroka * std::size_t(cel.vysota);
    k.bufer.reset(static_cast<std::uint8_t *>(std::malloc(pikseli + ZAPAS)));
    if (!k.bufer)
        return std::nullopt;
    std::memset(k.bufer.get() + pikseli, 0, ZAPAS);
    k.shirina = cel.shirina;
    k.vysota = cel.vysota;
    std::uint8_t *const kuda[4] = {k.bufer.get(), nullptr, nullptr, nullptr};
    const int shag[4] = {static_cast<int>(stroka), 0, 0, 0};
    sws_scale(perevod, kadr->data, kadr->linesize, 0, kadr->height, kuda, shag);
    return k;
}

} // namespace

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

Rezultat<std::optional<Kadr>> Dekoder::dekodirovat(const std::uint8_t *bayty, std::size_t razmer, RazmerKadra pokaz)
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

    const RazmerKadra obyavlen{shirina_, vysota_};
    // A picture for the screen: the converter scales fast only into an even
    // width (an odd one takes it several times as long), so a width one
    // pixel short is stretched by the painter instead; and the fast
    // bilinear filter, at half the cost of the full one, is enough for a
    // picture that is only looked at. Whole frames keep the full filter.
    RazmerKadra cel = obyavlen;
    if (!pokaz.pust())
        cel = {std::max(2, std::min(pokaz.shirina, NAIBOLSHAYA_STORONA) & ~1),
               std::min(pokaz.vysota, NAIBOLSHAYA_STORONA)};
    const bool dlya_ekrana = cel != obyavlen;
    const int sposob = dlya_ekrana ? SWS_FAST_BILINEAR : SWS_BILINEAR;
    // A scaler reads the geometry it was made for; a frame of another size or
    // format would make it read outside the frame, so it gets a new one, as
    // does a new size to show.
    if (perevod_ && (kadr_->width != ist_shirina_ || kadr_->height != ist_vysota_ ||
                     kadr_->format != ist_format_ || cel != cel_))
        perevod_.reset();
    if (!perevod_) {
        ist_shirina_ = kadr_->width;
        ist_vysota_ = kadr_->height;
        ist_format_ = kadr_->format;
        cel_ = cel;
        perevod_.reset(sozdat_perevod(kadr_.get(), cel, sposob));
        if (!perevod_)
            return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось подготовить перевод кадра")));
    }
    std::optional<Kadr> k = preobrazovat(perevod_.get(), kadr_.get(), cel);
    if (k && dlya_ekrana) {
        auto ishodnyy = std::make_shared<IshodnyyKadr>();
        ishodnyy->kadr.reset(av_frame_clone(kadr_.get()));
        ishodnyy->shirina = shirina_;
        ishodnyy->vysota = vysota_;
        if (ishodnyy->kadr)
            k->ishodnyy = std::move(ishodnyy);
    }
    return k;
}

Rezultat<Kadr> razvernut(const IshodnyyKadr &ishodnyy)
{
    const RazmerKadra cel{ishodnyy.shirina, ishodnyy.vysota};
    ff::Perevod perevod(sozdat_perevod(ishodnyy.kadr.get(), cel, SWS_BILINEAR));
    if (!perevod)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось подготовить перевод кадра")));
    std::optional<Kadr> k = preobrazovat(perevod.get(), ishodnyy.kadr.get(), cel);
    if (!k)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не хватило памяти под кадр")));
    return std::move(*k);
}

} // namespace vorelan
