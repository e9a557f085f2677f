// The FFmpeg functions the video reader and the sound conversion call, each loading FFmpeg's
// libraries the first time one is called. Linked to the program, those libraries and the hundred
// codec libraries they bring were loaded and relocated at every start, a document given on the
// command line included: some 0.2 s of CPU before the first window, for a video or a sound file
// that most starts never open.
//
// Where the libraries cannot be loaded, each function fails as FFmpeg's own do (an error code, a
// null object) and the error's text says why.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>

namespace {

#define FFMPEG_TEXTE_(x) #x
#define FFMPEG_TEXTE(x) FFMPEG_TEXTE_(x)

struct TbibliothequesFfmpeg {
    void* util = nullptr;
    void* codec = nullptr;
    void* format = nullptr;
    void* resample = nullptr;
};

// Loaded once, by whichever thread calls first; each of the major version the program was
// compiled against.
const TbibliothequesFfmpeg& bibliothequesFfmpeg()
{
    static const TbibliothequesFfmpeg b = [] {
        TbibliothequesFfmpeg r;
        r.util = dlopen("libavutil.so." FFMPEG_TEXTE(LIBAVUTIL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        r.codec = dlopen("libavcodec.so." FFMPEG_TEXTE(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        r.format = dlopen("libavformat.so." FFMPEG_TEXTE(LIBAVFORMAT_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        r.resample =
            dlopen("libswresample.so." FFMPEG_TEXTE(LIBSWRESAMPLE_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        return r;
    }();
    return b;
}

template <typename F> F fonctionFfmpeg(void* bibliotheque, const char* nom)
{
    return bibliotheque != nullptr ? reinterpret_cast<F>(dlsym(bibliotheque, nom)) : nullptr;
}

} // namespace

// One function: its library, result type, name, parameters, the arguments passed on, and what it
// gives when FFmpeg cannot be loaded.
#define FFMPEG_DIFFERE(bibliotheque, type, nom, parametres, arguments, echec)                                \
    extern "C" type nom parametres                                                                           \
    {                                                                                                        \
        using Tfonction = type(*) parametres;                                                                \
        static const Tfonction reelle = fonctionFfmpeg<Tfonction>(bibliothequesFfmpeg().bibliotheque, #nom); \
        if (reelle == nullptr)                                                                               \
            return echec;                                                                                    \
        return reelle arguments;                                                                             \
    }

FFMPEG_DIFFERE(util, int, av_channel_layout_compare, (const AVChannelLayout* a, const AVChannelLayout* b),
               (a, b), AVERROR(ENOSYS))
FFMPEG_DIFFERE(util, int, av_channel_layout_copy, (AVChannelLayout * dst, const AVChannelLayout* src),
               (dst, src), AVERROR(ENOSYS))
FFMPEG_DIFFERE(util, void, av_channel_layout_default, (AVChannelLayout * l, int n), (l, n), void())
FFMPEG_DIFFERE(util, void, av_channel_layout_uninit, (AVChannelLayout * l), (l), void())
FFMPEG_DIFFERE(util, AVFrame*, av_frame_alloc, (void), (), nullptr)
FFMPEG_DIFFERE(util, void, av_frame_free, (AVFrame * *f), (f), void())
FFMPEG_DIFFERE(util, void, av_frame_unref, (AVFrame * f), (f), void())
FFMPEG_DIFFERE(util, void, av_log_set_level, (int niveau), (niveau), void())

FFMPEG_DIFFERE(codec, AVPacket*, av_packet_alloc, (void), (), nullptr)
FFMPEG_DIFFERE(codec, void, av_packet_free, (AVPacket * *p), (p), void())
FFMPEG_DIFFERE(codec, void, av_packet_unref, (AVPacket * p), (p), void())
FFMPEG_DIFFERE(codec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* c), (c), nullptr)
FFMPEG_DIFFERE(codec, void, avcodec_free_context, (AVCodecContext * *c), (c), void())
FFMPEG_DIFFERE(codec, int, avcodec_open2, (AVCodecContext * c, const AVCodec* codec, AVDictionary** options),
               (c, codec, options), AVERROR(ENOSYS))
FFMPEG_DIFFERE(codec, int, avcodec_parameters_to_context, (AVCodecContext * c, const AVCodecParameters* p),
               (c, p), AVERROR(ENOSYS))
FFMPEG_DIFFERE(codec, int, avcodec_receive_frame, (AVCodecContext * c, AVFrame* f), (c, f), AVERROR(ENOSYS))
FFMPEG_DIFFERE(codec, int, avcodec_send_packet, (AVCodecContext * c, const AVPacket* p), (c, p),
               AVERROR(ENOSYS))

FFMPEG_DIFFERE(format, int, av_find_best_stream,
               (AVFormatContext * f, enum AVMediaType type, int voulu, int lie, const AVCodec** decodeur,
                int drapeaux),
               (f, type, voulu, lie, decodeur, drapeaux), AVERROR(ENOSYS))
FFMPEG_DIFFERE(format, int, av_read_frame, (AVFormatContext * f, AVPacket* p), (f, p), AVERROR(ENOSYS))
FFMPEG_DIFFERE(format, void, avformat_close_input, (AVFormatContext * *f), (f), void())
FFMPEG_DIFFERE(format, int, avformat_find_stream_info, (AVFormatContext * f, AVDictionary** options),
               (f, options), AVERROR(ENOSYS))
FFMPEG_DIFFERE(format, int, avformat_open_input,
               (AVFormatContext * *f, const char* url, const AVInputFormat* format, AVDictionary** options),
               (f, url, format, options), AVERROR(ENOSYS))
FFMPEG_DIFFERE(format, int64_t, avio_size, (AVIOContext * s), (s), AVERROR(ENOSYS))
FFMPEG_DIFFERE(format, int64_t, avio_seek, (AVIOContext * s, int64_t position, int depuis),
               (s, position, depuis), AVERROR(ENOSYS))

FFMPEG_DIFFERE(resample, int, swr_alloc_set_opts2,
               (struct SwrContext * *s, AVChannelLayout* sortie, enum AVSampleFormat formatSortie,
                int frequenceSortie, AVChannelLayout* entree, enum AVSampleFormat formatEntree,
                int frequenceEntree, int decalageJournal, void* contexteJournal),
               (s, sortie, formatSortie, frequenceSortie, entree, formatEntree, frequenceEntree,
                decalageJournal, contexteJournal),
               AVERROR(ENOSYS))
FFMPEG_DIFFERE(resample, int, swr_convert,
               (struct SwrContext * s, uint8_t** sortie, int nSortie, const uint8_t** entree, int nEntree),
               (s, sortie, nSortie, entree, nEntree), AVERROR(ENOSYS))
FFMPEG_DIFFERE(resample, void, swr_free, (struct SwrContext * *s), (s), void())
FFMPEG_DIFFERE(resample, int, swr_get_out_samples, (struct SwrContext * s, int n), (s, n), AVERROR(ENOSYS))
FFMPEG_DIFFERE(resample, int, swr_init, (struct SwrContext * s), (s), AVERROR(ENOSYS))

// The text of an error; when FFmpeg could not be loaded, that is the error.
extern "C" int av_strerror(int code, char* texte, size_t taille)
{
    using Tfonction = int (*)(int, char*, size_t);
    static const Tfonction f = fonctionFfmpeg<Tfonction>(bibliothequesFfmpeg().util, "av_strerror");
    if (f != nullptr)
        return f(code, texte, taille);
    if (texte != nullptr && taille > 0)
        std::snprintf(texte, taille, "%s", "FFmpeg's libraries could not be loaded");
    return AVERROR(ENOSYS);
}

#undef FFMPEG_DIFFERE
#undef FFMPEG_TEXTE
#undef FFMPEG_TEXTE_
