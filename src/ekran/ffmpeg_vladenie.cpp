#include "ffmpeg_vladenie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <limits>

namespace vorelan::ff {

void Osvobodit::operator()(AVCodecContext *p) const { avcodec_free_context(&p); }
void Osvobodit::operator()(AVPacket *p) const { av_packet_free(&p); }
void Osvobodit::operator()(AVFrame *p) const { av_frame_free(&p); }
void Osvobodit::operator()(SwsContext *p) const { sws_freeContext(p); }
void Osvobodit::operator()(SwrContext *p) const { swr_free(&p); }

void Osvobodit::operator()(AVFormatContext *p) const
{
    if (p->pb && !(p->oformat->flags & AVFMT_NOFILE))
        avio_closep(&p->pb);
    avformat_free_context(p);
}

bool skopirovat_s_zapasom(std::vector<std::uint8_t> &bufer, const std::uint8_t *bayty, std::size_t razmer)
{
    if (razmer > std::size_t(std::numeric_limits<int>::max() - AV_INPUT_BUFFER_PADDING_SIZE))
        return false;
    bufer.resize(razmer + AV_INPUT_BUFFER_PADDING_SIZE);
    if (razmer)
        std::memcpy(bufer.data(), bayty, razmer);
    std::memset(bufer.data() + razmer, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    return true;
}

} // namespace vorelan::ff
