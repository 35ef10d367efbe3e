#include "ffmpeg_vladenie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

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

} // namespace vorelan::ff
