#include "acquisition/WavMain_conversion.h"

#include "util/fft.h"
#include "util/tavutil_messages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace {

// Bytes handed to the file at a time.
constexpr int tailleMorceau = 9600;
constexpr int tailleEntete = 44;

struct LibereFormatSon {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct LibereCodec {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct LibereSwr {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct LiberePaquet {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct LibereTrame {
    void operator()(AVFrame* t) const { av_frame_free(&t); }
};

void Mot32(QByteArray& b, int position, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[position + i] = char((v >> (8 * i)) & 0xFF);
}

QByteArray EnteteWav(int voies, int rate, int bits)
{
    QByteArray b(tailleEntete, '\0');
    const int bloc = voies * bits / 8;
    b.replace(0, 4, "RIFF");
    b.replace(8, 8, "WAVEfmt ");
    Mot32(b, 16, 16);
    b[20] = 1;
    b[22] = char(voies);
    Mot32(b, 24, quint32(rate));
    Mot32(b, 28, quint32(rate) * quint32(bloc));
    b[32] = char(bloc);
    b[34] = char(bits);
    b.replace(36, 4, "data");
    return b;
}

QString Extension(const QString& nom)
{
    return QFileInfo(nom).suffix().toUpper();
}

// The decoding of one file into the working WAV file.
class Conversion {
public:
    Conversion(const QString& destination, const std::function<bool(int)>& progres)
        : fichier_(destination), progres_(progres)
    {
    }
    ~Conversion() { av_channel_layout_uninit(&entree_); }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;

    bool Execute(const QString& source);

private:
    bool Ouvre(const QString& source);
    // Sets the resampler up for input of this layout, sample format and rate, the output staying
    // what the file's header says.
    bool Prepare(const AVChannelLayout& disposition, AVSampleFormat format, int taux);
    bool Decode();
    // Converts one decoded frame (nullptr: what the resampler still holds) and writes it.
    bool Convertit(const AVFrame* trame);
    bool Ecrit(bool toutes);
    bool Termine();

    QFile fichier_;
    const std::function<bool(int)>& progres_;
    std::unique_ptr<AVFormatContext, LibereFormatSon> format_;
    std::unique_ptr<AVCodecContext, LibereCodec> codec_;
    std::unique_ptr<SwrContext, LibereSwr> swr_;
    int flux_ = -1;
    int voies_ = 2;
    int tauxSortie_ = 0;
    // What the resampler takes: a stream may change its channels or rate from one frame to the next.
    AVChannelLayout entree_{};
    AVSampleFormat formatEntree_ = AV_SAMPLE_FMT_NONE;
    int tauxEntree_ = 0;
    QByteArray attente_; // converted bytes not written yet
    qint64 trames_ = 0;  // frames written
    bool arrete_ = false;
    bool complet_ = false; // the reader would cut the file anyway: nothing more is needed
};

bool Conversion::Ouvre(const QString& source)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(source).constData(), nullptr, nullptr) < 0)
        return false;
    format_.reset(format);
    if (avformat_find_stream_info(format, nullptr) < 0)
        return false;
    const AVCodec* decodeur = nullptr;
    flux_ = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decodeur, 0);
    if (flux_ < 0 || decodeur == nullptr)
        return false;
    codec_.reset(avcodec_alloc_context3(decodeur));
    if (!codec_ || avcodec_parameters_to_context(codec_.get(), format->streams[flux_]->codecpar) < 0 ||
        avcodec_open2(codec_.get(), decodeur, nullptr) < 0)
        return false;
    if (codec_->sample_rate <= 0 || codec_->ch_layout.nb_channels <= 0)
        return false;
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        const int n = codec_->ch_layout.nb_channels;
        av_channel_layout_uninit(&codec_->ch_layout);
        av_channel_layout_default(&codec_->ch_layout, n);
    }
    // A mono stream stays mono; every other becomes stereo, the resampler mixing the channels
    // beyond two into the left and right ones.
    voies_ = codec_->ch_layout.nb_channels == 1 ? 1 : 2;
    tauxSortie_ = codec_->sample_rate;
    return Prepare(codec_->ch_layout, codec_->sample_fmt, codec_->sample_rate);
}

bool Conversion::Prepare(const AVChannelLayout& disposition, AVSampleFormat format, int taux)
{
    swr_.reset();
    av_channel_layout_uninit(&entree_);
    if (disposition.nb_channels <= 0 || taux <= 0 || format == AV_SAMPLE_FMT_NONE)
        return false;
    if (disposition.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&entree_, disposition.nb_channels);
    else if (av_channel_layout_copy(&entree_, &disposition) < 0)
        return false;
    formatEntree_ = format;
    tauxEntree_ = taux;
    AVChannelLayout sortie;
    av_channel_layout_default(&sortie, voies_);
    SwrContext* swr = nullptr;
    const int r = swr_alloc_set_opts2(&swr, &sortie, AV_SAMPLE_FMT_S16, tauxSortie_, &entree_, format, taux,
                                      0, nullptr);
    av_channel_layout_uninit(&sortie);
    swr_.reset(swr);
    return r >= 0 && swr && swr_init(swr) >= 0;
}

bool Conversion::Convertit(const AVFrame* trame)
{
    if (trame) {
        // Frames that no longer match the resampler: what it holds goes out first, then it is
        // set up again for them. Unspecified channels are taken in the default order.
        const bool memesVoies = trame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC
                                    ? trame->ch_layout.nb_channels == entree_.nb_channels
                                    : av_channel_layout_compare(&trame->ch_layout, &entree_) == 0;
        if (!memesVoies || trame->format != formatEntree_ || trame->sample_rate != tauxEntree_) {
            if (!Convertit(nullptr) ||
                !Prepare(trame->ch_layout, static_cast<AVSampleFormat>(trame->format), trame->sample_rate))
                return false;
        }
    }
    const int entree = trame ? trame->nb_samples : 0;
    if (entree < 0)
        return false;
    const int place = swr_get_out_samples(swr_.get(), entree);
    if (place < 0)
        return false;
    if (place == 0)
        return true;
    const int debut = attente_.size();
    attente_.resize(debut + qsizetype(place) * voies_ * 2);
    auto* sortie = reinterpret_cast<uint8_t*>(attente_.data() + debut);
    const int n = swr_convert(swr_.get(), &sortie, place, trame ? const_cast<const uint8_t**>(trame->extended_data) : nullptr,
                              entree);
    attente_.resize(debut + qsizetype(std::max(n, 0)) * voies_ * 2);
    return n >= 0;
}

bool Conversion::Ecrit(bool toutes)
{
    const qint64 tailleTrame = voies_ * 2;
    // The reader keeps at most nbreMaxEchantillonsSon frames and marks the sound cut when there
    // are more: one frame beyond them is all it needs to know.
    const qint64 limite = (qint64(nbreMaxEchantillonsSon) + 1 - trames_) * tailleTrame;
    if (attente_.size() >= limite) {
        attente_.truncate(limite);
        complet_ = true;
        toutes = true;
    }
    qsizetype ecrits = 0;
    while (attente_.size() - ecrits >= tailleMorceau || (toutes && ecrits < attente_.size())) {
        const qsizetype n = std::min<qsizetype>(tailleMorceau, attente_.size() - ecrits);
        if (fichier_.write(attente_.constData() + ecrits, n) != n)
            return false;
        ecrits += n;
        PompeMessages();
        if (progres_) {
            const qint64 taille = avio_size(format_->pb);
            const qint64 position = avio_tell(format_->pb);
            const int pourcent = taille > 0 ? int(std::clamp<qint64>(position * 100 / taille, 0, 100)) : 0;
            if (!progres_(pourcent)) {
                arrete_ = true;
                break;
            }
        }
    }
    trames_ += ecrits / tailleTrame;
    attente_.remove(0, ecrits);
    return true;
}

bool Conversion::Decode()
{
    std::unique_ptr<AVPacket, LiberePaquet> paquet(av_packet_alloc());
    std::unique_ptr<AVFrame, LibereTrame> trame(av_frame_alloc());
    if (!paquet || !trame)
        return false;
    auto recoit = [&]() {
        for (;;) {
            // Past the frames of the packets sent (EAGAIN, EOF) or at a frame it could not make,
            // the decoder waits for the next packet, as for a damaged one.
            if (avcodec_receive_frame(codec_.get(), trame.get()) < 0)
                return true;
            const bool converti = Convertit(trame.get());
            av_frame_unref(trame.get());
            if (!converti || !Ecrit(false))
                return false;
            if (arrete_ || complet_)
                return true;
        }
    };
    while (!arrete_ && !complet_ && av_read_frame(format_.get(), paquet.get()) >= 0) {
        const bool audio = paquet->stream_index == flux_;
        // A damaged packet is skipped: the decoder resynchronises on the next ones.
        if (audio && avcodec_send_packet(codec_.get(), paquet.get()) >= 0 && !recoit()) {
            av_packet_unref(paquet.get());
            return false;
        }
        av_packet_unref(paquet.get());
    }
    if (!arrete_ && !complet_) {
        // The decoder gives what it still holds once told the packets are over.
        if (avcodec_send_packet(codec_.get(), nullptr) < 0 || !recoit() || !Convertit(nullptr))
            return false;
    }
    // A stopped conversion keeps only the chunks it wrote.
    return arrete_ || Ecrit(true);
}

bool Conversion::Termine()
{
    const qint64 taille = fichier_.size();
    const auto patch = [&](qint64 position, qint64 valeur) {
        QByteArray b(4, '\0');
        Mot32(b, 0, quint32(std::clamp<qint64>(valeur, 0, 0xFFFFFFFF)));
        return fichier_.seek(position) && fichier_.write(b) == 4;
    };
    const bool ok = patch(4, taille - 8) && patch(40, taille - tailleEntete);
    fichier_.close();
    return ok && fichier_.error() == QFileDevice::NoError;
}

bool Conversion::Execute(const QString& source)
{
    // Damaged input is told to the user by the result, not on the console.
    av_log_set_level(AV_LOG_FATAL);
    if (!Ouvre(source))
        return false;
    if (!fichier_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok =
        fichier_.write(EnteteWav(voies_, tauxSortie_, 16)) == tailleEntete && Decode() && Termine();
    if (!ok) {
        fichier_.close();
        fichier_.remove();
    }
    return ok;
}

} // namespace

bool ExtensionConvertible(const QString& nom)
{
    const QString e = Extension(nom);
    return e == QLatin1String("MP3") || e == QLatin1String("AAC") || e == QLatin1String("MP4") ||
           e == QLatin1String("M4A");
}

bool ExtensionWav(const QString& nom)
{
    return Extension(nom) == QLatin1String("WAV");
}

bool ConvertitEnWav(const QString& source, const QString& destination, const std::function<bool(int)>& progres)
{
    Conversion conversion(destination, progres);
    return conversion.Execute(source);
}

bool EcritEnregistrement(const QByteArray& pcm, int rate, int bits, bool stereo, const QString& nom)
{
    TvecteurSon son;
    son.freqAudio = std::uint32_t(std::max(rate, 0));
    son.stereo = stereo;
    son.formatWave = bits == 8 ? f8 : f16;
    const int voies = stereo ? 2 : 1;
    const int octets = bits == 8 ? 1 : 2;
    const auto* o = reinterpret_cast<const unsigned char*>(pcm.constData());
    const qsizetype n = pcm.size() / (voies * octets);
    son.valeur.resize(std::size_t(n));
    if (stereo)
        son.valeurBis.resize(std::size_t(n));
    auto echantillon = [&]() -> float {
        if (octets == 1)
            return (int(*o++) - 128) / 128.0f;
        const auto s = std::int16_t(std::uint16_t(o[0] | o[1] << 8));
        o += 2;
        return float(s / 32768.0);
    };
    for (qsizetype i = 0; i < n; ++i) {
        son.valeur[std::size_t(i)] = echantillon();
        if (stereo)
            son.valeurBis[std::size_t(i)] = echantillon();
    }
    son.FNbrePoints = int(std::min<qsizetype>(n, std::numeric_limits<int>::max()));
    return son.ecrit(nom, stereo, son.formatWave);
}
