#include "zapisyvatel.h"

#include "predzapis.h"
#include "translyaciya.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
}

namespace vorelan {

namespace {

struct OsvoboditKontekst {
    void operator()(AVFormatContext *k) const
    {
        if (k->pb && !(k->oformat->flags & AVFMT_NOFILE))
            avio_closep(&k->pb);
        avformat_free_context(k);
    }
};
using Kontekst = std::unique_ptr<AVFormatContext, OsvoboditKontekst>;

struct OsvoboditPaket {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};

// Copy of the codec configuration followed by the zero padding FFmpeg reads past the end.
bool zadat_extradata(AVCodecParameters *par, const std::vector<std::uint8_t> &konfig)
{
    auto *dannye = static_cast<std::uint8_t *>(av_mallocz(konfig.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!dannye)
        return false;
    if (!konfig.empty())
        std::memcpy(dannye, konfig.data(), konfig.size());
    par->extradata = dannye;
    par->extradata_size = static_cast<int>(konfig.size());
    return true;
}

std::string imya_fayla(const std::string &papka, const std::string &imya, const std::string &rasshirenie, int nomer)
{
    std::string put = papka + "/" + imya;
    if (nomer > 1)
        put += " (" + std::to_string(nomer) + ")";
    return put + rasshirenie;
}

} // namespace

// O_EXCL makes the choice safe against a file appearing meanwhile.
SvobodnoeImya zanyat_svobodnoe_imya(const std::string &papka, const std::string &imya, const std::string &rasshirenie)
{
    for (int nomer = 1; nomer <= 1000; ++nomer) {
        std::string put = imya_fayla(papka, imya, rasshirenie, nomer);
        int fd = ::open(put.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return {std::move(put), 0};
        }
        if (errno != EEXIST)
            return {imya_fayla(papka, imya, rasshirenie, 1), errno};
    }
    return {imya_fayla(papka, imya, rasshirenie, 1), EEXIST};
}

Rezultat<std::unique_ptr<Zapisyvatel>> Zapisyvatel::otkryt(const ParametryZapisi &p)
{
    std::string put = imya_fayla(p.papka, p.imya, ".mp4", 1);
    if (put.find('\0') != std::string::npos)
        return oshibka("недопустимое имя файла записи");

    Kontekst kontekst;
    {
        AVFormatContext *k = nullptr;
        if (avformat_alloc_output_context2(&k, nullptr, "mp4", put.c_str()) < 0 || !k)
            return oshibka("не удалось подготовить файл записи");
        kontekst.reset(k);
    }

    AVStream *video = avformat_new_stream(kontekst.get(), nullptr);
    if (!video)
        return oshibka("не удалось добавить видео в запись");
    video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    video->codecpar->codec_id = AV_CODEC_ID_H264;
    video->codecpar->width = p.shirina;
    video->codecpar->height = p.vysota;
    if (!zadat_extradata(video->codecpar, p.konfig_video))
        return oshibka("не хватило памяти под заголовок записи");

    bool so_zvukom = false;
    if (p.konfig_zvuka) {
        AVStream *zvuk = avformat_new_stream(kontekst.get(), nullptr);
        if (!zvuk)
            return oshibka("не удалось добавить звук в запись");
        zvuk->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        zvuk->codecpar->codec_id = AV_CODEC_ID_OPUS;
        zvuk->codecpar->sample_rate = 48000;
        zvuk->codecpar->frame_size = 960;
        av_channel_layout_default(&zvuk->codecpar->ch_layout, 2);
        if (!zadat_extradata(zvuk->codecpar, *p.konfig_zvuka))
            return oshibka("не хватило памяти под заголовок записи");
        so_zvukom = true;
    }

    SvobodnoeImya vybrannoe = zanyat_svobodnoe_imya(p.papka, p.imya, ".mp4");
    if (vybrannoe.oshibka)
        return oshibka("не удалось создать файл " + vybrannoe.put);
    put = std::move(vybrannoe.put);
    // From here on a failure removes the file this attempt created.
    auto neudacha = [&](std::string tekst) -> Rezultat<std::unique_ptr<Zapisyvatel>> {
        kontekst.reset();
        ::unlink(put.c_str());
        return oshibka(std::move(tekst));
    };

    if (avio_open(&kontekst->pb, put.c_str(), AVIO_FLAG_WRITE) < 0)
        return neudacha("не удалось создать файл " + put);
    if (avformat_write_header(kontekst.get(), nullptr) < 0)
        return neudacha("не удалось записать заголовок файла");

    std::unique_ptr<Zapisyvatel> z(new Zapisyvatel);
    z->kontekst_ = kontekst.release();
    z->so_zvukom_ = so_zvukom;
    z->put_ = std::move(put);
    return z;
}

Zapisyvatel::~Zapisyvatel()
{
    zakryt_bez_trailera();
}

void Zapisyvatel::zakryt_bez_trailera()
{
    if (kontekst_)
        OsvoboditKontekst{}(std::exchange(kontekst_, nullptr));
}

void Zapisyvatel::udalit_fayl()
{
    zakryt_bez_trailera();
    ::unlink(put_.c_str());
}

Gotovo Zapisyvatel::zapisat_paket(int nomer_potoka, const std::uint8_t *bayty, std::size_t razmer,
                                  std::int64_t pts, bool klyuchevoy)
{
    if (!kontekst_ || nomer_potoka < 0 || nomer_potoka >= static_cast<int>(kontekst_->nb_streams)
        || razmer > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return oshibka("запись в файл не удалась");
    AVStream *potok = kontekst_->streams[nomer_potoka];

    std::int64_t t = av_rescale_q(pts - nachalo.value_or(0), AVRational{1, 1000000}, potok->time_base);
    std::int64_t &posledniy = poslednie_[nomer_potoka];
    if (t <= posledniy)
        t = posledniy + 1;
    posledniy = t;

    std::unique_ptr<AVPacket, OsvoboditPaket> paket(av_packet_alloc());
    if (!paket || av_new_packet(paket.get(), static_cast<int>(razmer)) < 0)
        return oshibka("не хватило памяти под пакет записи");
    if (razmer > 0)
        std::memcpy(paket->data, bayty, razmer);
    paket->pts = t;
    paket->dts = t;
    paket->stream_index = nomer_potoka;
    if (klyuchevoy)
        paket->flags |= AV_PKT_FLAG_KEY;

    if (av_interleaved_write_frame(kontekst_, paket.get()) < 0)
        return oshibka("запись в файл не удалась");
    return gotovo();
}

Gotovo Zapisyvatel::zavershit()
{
    if (!kontekst_)
        return gotovo();
    int rezultat = av_write_trailer(kontekst_);
    zakryt_bez_trailera();
    if (rezultat < 0)
        return oshibka("файл записи не дописан");
    return gotovo();
}

Rezultat<std::string> nachat_zapis(SlotZapisi &slot, const std::string &papka, const std::string &imya)
{
    if (slot.zapisyvatel)
        return slot.zapisyvatel->put();
    if (!slot.konfig_video)
        return oshibka("трансляция ещё не прислала первый кадр");

    ParametryZapisi p;
    p.papka = papka;
    p.imya = imya;
    p.shirina = slot.shirina;
    p.vysota = slot.vysota;
    p.konfig_video = *slot.konfig_video;
    p.konfig_zvuka = slot.konfig_zvuka;
    auto otkryt = Zapisyvatel::otkryt(p);
    if (!otkryt)
        return oshibka(otkryt.oshibka());
    std::unique_ptr<Zapisyvatel> z = std::move(*otkryt);

    std::vector<Paket> video = std::move(slot.predzapis_video);
    std::deque<Paket> zvuk = std::move(slot.predzapis_zvuk);
    slot.predzapis_video.clear();
    slot.predzapis_zvuk.clear();
    slot.predzapis_bayty = 0;
    auto zapisat = [&](int potok, const Paket &pk) {
        return z->zapisat_paket(potok, pk.bayty.data(), pk.bayty.size(), pk.pts, pk.klyuchevoy);
    };
    for (const Paket &pk : video) {
        if (!z->nachalo) {
            if (!pk.klyuchevoy)
                continue;
            z->nachalo = pk.pts;
        }
        if (Gotovo g = zapisat(Zapisyvatel::VIDEO, pk); !g) {
            z->udalit_fayl();
            return oshibka(g.oshibka());
        }
    }
    for (const Paket &pk : zvuk) {
        if (!z->so_zvukom() || !z->nachalo || pk.pts < *z->nachalo)
            continue;
        if (Gotovo g = zapisat(Zapisyvatel::ZVUK, pk); !g) {
            z->udalit_fayl();
            return oshibka(g.oshibka());
        }
    }
    std::string put = z->put();
    slot.zapisyvatel = std::move(z);
    return put;
}

std::optional<std::string> zvuk_v_slot(SlotZapisi &slot, Paket &&paket)
{
    if (!slot.zapisyvatel) {
        if (slot.konfig_zvuka && !slot.predzapis_video.empty()) {
            slot.predzapis_bayty += paket.bayty.size();
            slot.predzapis_zvuk.push_back(std::move(paket));
        }
        return std::nullopt;
    }
    Zapisyvatel &z = *slot.zapisyvatel;
    if (!z.so_zvukom() || !z.nachalo || paket.pts < *z.nachalo)
        return std::nullopt;
    Gotovo g = z.zapisat_paket(Zapisyvatel::ZVUK, paket.bayty.data(), paket.bayty.size(), paket.pts,
                               paket.klyuchevoy);
    if (g)
        return std::nullopt;
    (void)zavershit_zapis(slot);
    return g.oshibka();
}

} // namespace vorelan
