#pragma once
// A scripted user for core tests: it records every box the program shows and answers the
// questions from a script. While it lives it is the installed user interface and its event
// pump counts the calls.
#include "util/tavutil_messages.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class TutilisateurFactice : public TinterfaceUtilisateur {
public:
    struct Boite {
        QString texte;
        int aide;
        bool curseurNormal;
    };

    TutilisateurFactice() : precedente_(FixeInterfaceUtilisateur(this))
    {
        FixePompeMessages([this] { ++pompes; });
    }
    ~TutilisateurFactice() override
    {
        FixeInterfaceUtilisateur(precedente_);
        FixePompeMessages({});
    }
    TutilisateurFactice(const TutilisateurFactice&) = delete;
    TutilisateurFactice& operator=(const TutilisateurFactice&) = delete;

    // Answers to the next questions, in order; once used up, `reponseParDefaut`.
    std::deque<bool> reponses;
    bool reponseParDefaut = false;
    // Folders the user picks in the next folder choosers; an empty text cancels.
    std::deque<QString> dossiersChoisis;
    // What the viewer answers when asked to open a document.
    bool ouvertureReussie = true;

    std::vector<Boite> erreurs;
    std::vector<Boite> questions;
    QStringList messages;
    QStringList documents;
    int pompes = 0;

    QStringList textesErreurs() const
    {
        QStringList textes;
        for (const Boite& b : erreurs) {
            textes << b.texte;
        }
        return textes;
    }

    void erreur(const QString& message, int aide) override { erreurs.push_back({message, aide, true}); }
    bool question(const QString& texte, int aide, bool curseurNormal) override
    {
        questions.push_back({texte, aide, curseurNormal});
        if (reponses.empty()) {
            return reponseParDefaut;
        }
        const bool reponse = reponses.front();
        reponses.pop_front();
        return reponse;
    }
    void message(const QString& texte) override { messages << texte; }
    bool ouvreDocument(const QString& chemin) override
    {
        documents << chemin;
        return ouvertureReussie;
    }
    bool choisitRepertoire(QString& dossier) override
    {
        if (dossiersChoisis.empty()) {
            return false;
        }
        const QString choix = dossiersChoisis.front();
        dossiersChoisis.pop_front();
        if (choix.isEmpty()) {
            return false;
        }
        dossier = choix;
        return true;
    }

private:
    TinterfaceUtilisateur* precedente_;
};
