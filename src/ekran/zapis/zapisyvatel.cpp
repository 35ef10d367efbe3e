#include "zapisyvatel.h"

#include "bayty.h"
#include "fd.h"
#include "format_zvuka.h"

#include <QCoreApplication>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
}

#include "ffmpeg_vladenie.h"
#include "perevod.h"

namespace vorelan {

namespace {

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

} // namespace

Rezultat<std::unique_ptr<Zapisyvatel>> Zapisyvatel::otkryt(const ParametryZapisi &p)
{
    std::string put = p.papka + "/" + p.imya + ".mp4";
    if (put.find('\0') != std::string::npos)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "недопустимое имя файла записи")));

    ff::Vyvod kontekst;
    {
        AVFormatContext *k = nullptr;
        if (avformat_alloc_output_context2(&k, nullptr, "mp4", put.c_str()) < 0 || !k)
            return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось подготовить файл записи")));
        kontekst.reset(k);
    }

    AVStream *video = avformat_new_stream(kontekst.get(), nullptr);
    if (!video)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось добавить видео в запись")));
    video->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    video->codecpar->codec_id = AV_CODEC_ID_H264;
    video->codecpar->width = p.shirina;
    video->codecpar->height = p.vysota;
    if (!zadat_extradata(video->codecpar, p.konfig_video))
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не хватило памяти под заголовок записи")));

    bool so_zvukom = false;
    if (p.konfig_zvuka) {
        AVStream *zvuk = avformat_new_stream(kontekst.get(), nullptr);
        if (!zvuk)
            return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось добавить звук в запись")));
        zvuk->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        zvuk->codecpar->codec_id = AV_CODEC_ID_OPUS;
        zvuk->codecpar->sample_rate = CHASTOTA_ZVUKA;
        zvuk->codecpar->frame_size = SEMPLOV_V_KADRE_OPUS;
        av_channel_layout_default(&zvuk->codecpar->ch_layout, KANALOV_ZVUKA);
        if (!zadat_extradata(zvuk->codecpar, *p.konfig_zvuka))
            return oshibka(zapolnit(QCoreApplication::translate("ekran", "не хватило памяти под заголовок записи")));
        so_zvukom = true;
    }

    auto vybrannoe = sozdat_pod_svobodnym_imenem(p.papka, p.imya + ".mp4");
    if (!vybrannoe)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не удалось создать файл %1"),
                                soedinit(p.papka, p.imya + ".mp4")));
    put = std::move(*vybrannoe);
    // From here on a failure removes the file this attempt created.
    auto neudacha = [&](std::string tekst) -> Rezultat<std::unique_ptr<Zapisyvatel>> {
        kontekst.reset();
        ::unlink(put.c_str());
        return oshibka(std::move(tekst));
    };

    if (avio_open(&kontekst->pb, put.c_str(), AVIO_FLAG_WRITE) < 0)
        return neudacha(zapolnit(QCoreApplication::translate("ekran", "не удалось создать файл %1"), put));
    // Fragmented: the moov goes out with the first fragment (so its edit
    // lists put a stream that starts later, the sound, at its true time),
    // then a moof and its mdat at every key frame and at least every second,
    // each handed to the system as soon as it is complete. A file cut at any moment plays up to
    // its last whole fragment; a clean finish adds the fragment index (mfra)
    // that players seek by.
    AVDictionary *opcii = nullptr;
    av_dict_set(&opcii, "movflags", "+delay_moov+default_base_moof+frag_keyframe", 0);
    av_dict_set(&opcii, "frag_duration", "1000000", 0);
    av_dict_set(&opcii, "flush_packets", "1", 0);
    const int zagolovok = avformat_write_header(kontekst.get(), &opcii);
    av_dict_free(&opcii);
    if (zagolovok < 0)
        return neudacha(zapolnit(QCoreApplication::translate("ekran", "не удалось записать заголовок файла")));

    std::unique_ptr<Zapisyvatel> z(new Zapisyvatel);
    z->kontekst_ = std::move(kontekst);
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
    kontekst_.reset();
}

Gotovo Zapisyvatel::zapisat_paket(int nomer_potoka, const std::uint8_t *bayty, std::size_t razmer,
                                  std::int64_t vremya, bool klyuchevoy)
{
    if (!kontekst_ || nomer_potoka < 0 || nomer_potoka >= static_cast<int>(kontekst_->nb_streams)
        || razmer > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "запись в файл не удалась")));
    AVStream *potok = kontekst_->streams[nomer_potoka];

    std::int64_t t = av_rescale_q(vremya, AVRational{1, 1000000}, potok->time_base);
    std::int64_t &posledniy = poslednie_[nomer_potoka];
    if (t <= posledniy)
        t = posledniy + 1;
    posledniy = t;

    ff::Paket paket(av_packet_alloc());
    if (!paket || av_new_packet(paket.get(), static_cast<int>(razmer)) < 0)
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "не хватило памяти под пакет записи")));
    if (razmer > 0)
        std::memcpy(paket->data, bayty, razmer);
    paket->pts = t;
    paket->dts = t;
    // A fragment stores each sample's length, not its time: a sound packet
    // is one Opus frame, while a guess from the packets around it can be
    // wrong at a fragment's edge and shift the sound after it.
    if (nomer_potoka == ZVUK)
        paket->duration = av_rescale_q(SEMPLOV_V_KADRE_OPUS, AVRational{1, CHASTOTA_ZVUKA}, potok->time_base);
    paket->stream_index = nomer_potoka;
    if (klyuchevoy)
        paket->flags |= AV_PKT_FLAG_KEY;

    if (av_interleaved_write_frame(kontekst_.get(), paket.get()) < 0) {
        sboy_ = true;
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "запись в файл не удалась")));
    }
    return gotovo();
}

Gotovo Zapisyvatel::zavershit()
{
    if (!kontekst_)
        return gotovo();
    int rezultat = av_write_trailer(kontekst_.get());
    zakryt_bez_trailera();
    // A failed write (a full disk, say) can leave half a fragment at the
    // end; without it the file plays to its end with no error.
    if (sboy_ || rezultat < 0) {
        obrezat_do_celyh_fragmentov(put_);
        return oshibka(zapolnit(QCoreApplication::translate("ekran", "файл записи не дописан")));
    }
    return gotovo();
}

std::uint64_t dlina_celyh_fragmentov(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0)
        return 0;
    const std::uint64_t razmer = static_cast<std::uint64_t>(st.st_size);
    std::uint64_t mesto = 0, celoe = 0;
    while (razmer - mesto >= 8) {
        std::uint8_t h[16];
        const std::size_t nuzhno = razmer - mesto >= 16 ? 16 : 8;
        if (::pread(fd, h, nuzhno, static_cast<off_t>(mesto)) != static_cast<ssize_t>(nuzhno))
            break;
        std::uint64_t dlina = chislo_be32(h);
        if (dlina == 1) {
            if (nuzhno < 16)
                break;
            dlina = (std::uint64_t(chislo_be32(h + 8)) << 32) | chislo_be32(h + 12);
        }
        // A size of 0 ("to the end of the file") is never written here: a box
        // that claims it, or less than its own header, ends the walk.
        if (dlina < 8 || dlina > razmer - mesto)
            break;
        mesto += dlina;
        // A moof is only whole together with the mdat that follows it.
        if (std::memcmp(h + 4, "moof", 4) != 0)
            celoe = mesto;
    }
    return celoe;
}

void obrezat_do_celyh_fragmentov(const std::string &put)
{
    Fd fd(::open(put.c_str(), O_RDWR | O_CLOEXEC));
    struct stat st {};
    if (!fd.otkryt() || ::fstat(fd.get(), &st) != 0)
        return;
    const std::uint64_t celoe = dlina_celyh_fragmentov(fd.get());
    if (celoe > 0 && celoe < static_cast<std::uint64_t>(st.st_size))
        (void)::ftruncate(fd.get(), static_cast<off_t>(celoe));
}

} // namespace vorelan
