#pragma once
// Sound devices made up by the tests: inputs with chosen names and formats, which record what
// the test hands them, and a player that notes what it is asked and ends a play when told.
#include "platform/audio.h"

#include <QStringList>
#include <vector>

class EntreeFactice : public plateforme::EntreeAudio {
public:
    QByteArray attente;
    QByteArray lit() override
    {
        QByteArray b = attente;
        attente.clear();
        return b;
    }
    // The device delivers these bytes.
    void Recoit(const QByteArray& octets)
    {
        attente += octets;
        Q_EMIT donneesPretes();
    }
    void Panne() { Q_EMIT erreur(); }
};

class LecteurFactice : public plateforme::LecteurAudio {
public:
    QString fichier_;
    bool ouvert_ = false;
    bool ouvertureReussie = true;
    bool enCours = false;
    qint64 positionCourante = 0;
    std::vector<std::pair<qint64, qint64>> lectures; // every play asked, in ms
    int arrets = 0;

    void fixeFichier(const QString& nom) override { fichier_ = nom; }
    QString fichier() const override { return fichier_; }
    bool ouvre() override
    {
        ouvert_ = ouvertureReussie && !fichier_.isEmpty();
        return ouvert_;
    }
    void ferme() override
    {
        ouvert_ = false;
        enCours = false;
    }
    bool ouvert() const override { return ouvert_; }
    void joue(qint64 debut, qint64 fin) override
    {
        lectures.emplace_back(debut, fin);
        positionCourante = debut;
        enCours = true;
    }
    void arrete() override
    {
        enCours = false;
        ++arrets;
    }
    qint64 position() const override { return positionCourante; }
    // The play reaches its end.
    void Termine()
    {
        enCours = false;
        Q_EMIT finLecture();
    }
};

class SystemeFactice : public plateforme::SystemeAudio {
public:
    struct Entree {
        QString nom;
        unsigned formats = 0;
        bool lisible = true;    // its capabilities can be read
        bool ouvrable = true;   // it opens
    };
    std::vector<Entree> entrees;
    std::vector<std::pair<int, plateforme::FormatAudio>> ouvertures; // every input opened
    EntreeFactice* derniere = nullptr;                                 // the input last opened, while open
    LecteurFactice* lecteur = nullptr;                                 // the player last made

    SystemeFactice() : precedent_(plateforme::FixeSystemeAudio(this)) {}
    ~SystemeFactice() override { plateforme::FixeSystemeAudio(precedent_); }
    SystemeFactice(const SystemeFactice&) = delete;
    SystemeFactice& operator=(const SystemeFactice&) = delete;

    int nombreEntrees() override { return int(entrees.size()); }
    bool capacitesEntree(int index, QString& nom, unsigned& formats) override
    {
        if (index < 0 || index >= int(entrees.size()) || !entrees[std::size_t(index)].lisible)
            return false;
        nom = entrees[std::size_t(index)].nom;
        formats = entrees[std::size_t(index)].formats;
        return true;
    }
    std::unique_ptr<plateforme::EntreeAudio> ouvreEntree(int index, const plateforme::FormatAudio& format) override
    {
        ouvertures.emplace_back(index, format);
        if (index < 0 || index >= int(entrees.size()) || !entrees[std::size_t(index)].ouvrable)
            return nullptr;
        auto entree = std::make_unique<EntreeFactice>();
        derniere = entree.get();
        QObject::connect(entree.get(), &QObject::destroyed, [this, e = entree.get()] {
            if (derniere == e)
                derniere = nullptr;
        });
        return entree;
    }
    std::unique_ptr<plateforme::LecteurAudio> creeLecteur() override
    {
        auto l = std::make_unique<LecteurFactice>();
        lecteur = l.get();
        return l;
    }

private:
    plateforme::SystemeAudio* precedent_;
};
