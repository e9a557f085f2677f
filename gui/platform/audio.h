#pragma once
// The sound devices as the sound window and its recording options use them: the inputs with the
// formats each admits, an input opened to record, and the player of sound files. The program
// goes through Qt Multimedia (which finds devices through the sound server); tests install fakes.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace plateforme {

struct FormatAudio {
    int frequence = 44100;
    int bits = 16; // 8: unsigned samples, 16: signed little-endian
    bool stereo = false;
};

// An input opened in one format; it records from its opening on.
class EntreeAudio : public QObject {
    Q_OBJECT
public:
    ~EntreeAudio() override = default;
    // The bytes recorded since the last call, whole frames of interleaved samples.
    virtual QByteArray lit() = 0;
Q_SIGNALS:
    void donneesPretes();
    // The device stopped on an error.
    void erreur();
};

// A player of sound files. It holds a file name, which it plays once opened, from a start to an
// end position.
class LecteurAudio : public QObject {
    Q_OBJECT
public:
    ~LecteurAudio() override = default;
    virtual void fixeFichier(const QString& nom) = 0;
    virtual QString fichier() const = 0;
    // False when the file cannot be opened.
    virtual bool ouvre() = 0;
    virtual void ferme() = 0;
    virtual bool ouvert() const = 0;
    // Plays from debut to fin, in milliseconds; finLecture() once fin or the end is reached.
    virtual void joue(qint64 debut, qint64 fin) = 0;
    virtual void arrete() = 0;
    // The playing position, milliseconds.
    virtual qint64 position() const = 0;
Q_SIGNALS:
    void finLecture();
};

class SystemeAudio {
public:
    virtual ~SystemeAudio() = default;
    virtual int nombreEntrees() = 0;
    // The name of input `index` and its capability bits (one per recording format, as the
    // recording options list them); false when the input cannot be queried.
    virtual bool capacitesEntree(int index, QString& nom, unsigned& formats) = 0;
    // nullptr when the input cannot be opened in that format.
    virtual std::unique_ptr<EntreeAudio> ouvreEntree(int index, const FormatAudio& format) = 0;
    virtual std::unique_ptr<LecteurAudio> creeLecteur() = 0;
};

// The devices in use: Qt Multimedia's, unless a test installed its own (nullptr: back to them).
SystemeAudio& systemeAudio();
SystemeAudio* FixeSystemeAudio(SystemeAudio* systeme);

} // namespace plateforme
