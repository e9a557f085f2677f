/*
 * Records and plays sound through Qt Multimedia behind the abstract audio classes, unless another
 * system has been installed. An input starts recording as it is built, relays Qt's ready signal
 * and hands out whole frames. A player waits for its file to load, seeks, plays, and then ends on
 * a position report or a media status, whichever comes first; its flags tell which of Qt's late or
 * repeated signals still count.
 */
#include "platform/audio.h"

#include "acquisition/TestInWav_formats.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace plateforme {

namespace {

QAudioFormat VersQt(const FormatAudio& format)
{
    QAudioFormat f;
    f.setSampleRate(format.frequence);
    f.setChannelCount(format.stereo ? 2 : 1);
    // Any depth other than 8 is taken as 16-bit.
    f.setSampleFormat(format.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return f;
}

class EntreeQt : public EntreeAudio {
public:
    // The frame size is at least 1, since lit() divides by it even when the format is invalid.
    EntreeQt(const QAudioDevice& peripherique, const QAudioFormat& format)
        : source_(peripherique, format), tailleTrame_(std::max(format.bytesPerFrame(), 1))
    {
        // The returned stream belongs to source_, so it is not deleted here; it is null when the
        // start fails.
        flux_ = source_.start();
        if (flux_)
            connect(flux_, &QIODevice::readyRead, this, &EntreeAudio::donneesPretes);
        connect(&source_, &QAudioSource::stateChanged, this, [this](QAudio::State etat) {
            // An ordinary stop reaches the same state; only one with an error is passed on.
            if (etat == QAudio::StoppedState && source_.error() != QAudio::NoError)
                Q_EMIT erreur();
        });
    }
    ~EntreeQt() override { source_.stop(); }

    // Lets ouvreEntree() see a failed start, which happens in the constructor, before anyone can
    // connect to erreur().
    bool demarree() const { return flux_ != nullptr && source_.error() == QAudio::NoError; }

    QByteArray lit() override
    {
        if (flux_)
            reste_ += flux_->readAll();
        // With 4-byte frames (16-bit stereo), 10 waiting bytes give 8 now and leave 2 for the next
        // call.
        const qsizetype entieres = reste_.size() - reste_.size() % tailleTrame_;
        QByteArray trames = reste_.left(entieres);
        reste_.remove(0, entieres);
        return trames;
    }

private:
    QAudioSource source_;
    QIODevice* flux_ = nullptr;
    int tailleTrame_;
    QByteArray reste_; // a frame split between two reads
};

class LecteurQt : public LecteurAudio {
public:
    LecteurQt()
    {
        lecteur_.setAudioOutput(&sortie_);
        connect(&lecteur_, &QMediaPlayer::positionChanged, this, [this](qint64 p) { Position(p); });
        connect(&lecteur_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus etat) {
            if (!enCours_)
                return;
            // A file that finishes loading starts only if joue() was called in the meantime;
            // otherwise it just stays ready.
            if (etat == QMediaPlayer::LoadedMedia && enAttente_)
                Demarre();
            else if (etat == QMediaPlayer::EndOfMedia || etat == QMediaPlayer::InvalidMedia)
                Termine();
        });
    }

    void fixeFichier(const QString& nom) override { fichier_ = nom; }
    QString fichier() const override { return fichier_; }
    bool ouvre() override
    {
        if (fichier_.isEmpty() || !QFileInfo::exists(fichier_))
            return false;
        // Loading goes on after this returns, so true means the file exists, not that it can be
        // decoded. A bad file shows up later as InvalidMedia, which ends a play in progress.
        lecteur_.setSource(QUrl::fromLocalFile(fichier_));
        ouvert_ = true;
        return true;
    }
    void ferme() override
    {
        // Lowered before stopping, so that the signals raised by the next calls do not emit
        // finLecture().
        enCours_ = false;
        lecteur_.stop();
        lecteur_.setSource(QUrl());
        ouvert_ = false;
    }
    bool ouvert() const override { return ouvert_; }
    void joue(qint64 debut, qint64 fin) override
    {
        debut_ = debut;
        fin_ = fin;
        enCours_ = true;
        debutVu_ = false;
        const QMediaPlayer::MediaStatus etat = lecteur_.mediaStatus();
        // A seek made before the media is loaded could be lost, so the start is left to the
        // LoadedMedia status.
        enAttente_ = etat == QMediaPlayer::LoadingMedia || etat == QMediaPlayer::NoMedia;
        if (!enAttente_)
            Demarre();
    }
    void arrete() override
    {
        // Stopping by hand emits no finLecture(), as position reports are ignored from here on.
        enCours_ = false;
        lecteur_.pause();
    }
    qint64 position() const override { return lecteur_.position(); }

private:
    void Demarre()
    {
        enAttente_ = false;
        lecteur_.setPosition(debut_);
        lecteur_.play();
    }
    void Position(qint64 p)
    {
        if (!enCours_ || enAttente_)
            return;
        // The position of the last play may still be reported once before the seek to the start.
        if (p < fin_) {
            debutVu_ = true;
            return;
        }
        // Replaying 0 to 500 just after a play that ended at 500: a stale report of 500 is
        // skipped, one of 20 sets debutVu_, and the next at 500 or more ends the play.
        if (debutVu_)
            Termine();
    }
    void Termine()
    {
        // Cleared first so that a further position report or EndOfMedia cannot end the same play
        // twice. Pausing rather than stopping keeps the position where it is.
        enCours_ = false;
        lecteur_.pause();
        Q_EMIT finLecture();
    }

    QMediaPlayer lecteur_;
    QAudioOutput sortie_;
    QString fichier_;
    bool ouvert_ = false;
    bool enCours_ = false;
    bool enAttente_ = false;
    bool debutVu_ = false;
    qint64 debut_ = 0;
    qint64 fin_ = 0;
};

class SystemeQt : public SystemeAudio {
public:
    int nombreEntrees() override { return int(QMediaDevices::audioInputs().size()); }
    bool capacitesEntree(int index, QString& nom, unsigned& formats) override
    {
        const QList<QAudioDevice> entrees = QMediaDevices::audioInputs();
        if (index < 0 || index >= entrees.size() || entrees[index].isNull())
            return false;
        const QAudioDevice& entree = entrees[index];
        nom = entree.description();
        // An input that supports none of the formats still returns true, with 0 here.
        formats = 0;
        for (const TformatCapacite& f : formatsSon)
            if (entree.isFormatSupported(VersQt({f.mode.rate, f.mode.bits, f.mode.stereo})))
                formats |= f.bit;
        return true;
    }
    std::unique_ptr<EntreeAudio> ouvreEntree(int index, const FormatAudio& format) override
    {
        // The devices are listed afresh at each call, so an index holds only while none is plugged
        // in or removed.
        const QList<QAudioDevice> entrees = QMediaDevices::audioInputs();
        if (index < 0 || index >= entrees.size())
            return nullptr;
        auto entree = std::make_unique<EntreeQt>(entrees[index], VersQt(format));
        if (!entree->demarree())
            return nullptr;
        return entree;
    }
    std::unique_ptr<LecteurAudio> creeLecteur() override { return std::make_unique<LecteurQt>(); }
};

SystemeAudio* systemeInstalle = nullptr;

} // namespace

SystemeAudio& systemeAudio()
{
    static SystemeQt qt;
    return systemeInstalle ? *systemeInstalle : qt;
}

// Returns the former system so that the caller can put it back. Nothing is deleted here: the
// installed object must outlive its use.
SystemeAudio* FixeSystemeAudio(SystemeAudio* systeme)
{
    SystemeAudio* precedent = systemeInstalle;
    systemeInstalle = systeme;
    return precedent;
}

} // namespace plateforme
