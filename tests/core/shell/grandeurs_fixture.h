#pragma once
// An empty document with a scripted user and a record of the change notifications, for the
// tests of the quantity dialogs' rules.
#include "../model/compile_outils_test.h"
#include "../support/utilisateur_factice.h"

#include "model/compile_expression.h"
#include "model/compile_parseur.h"
#include "model/notification.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/maths_vecteur.h"

#include <QStringList>

// Compiles the memo lines as the quantities window does, then recalculates the pages.
inline void CompileLignes(QStringList lignes)
{
    DebutCompilation();
    for (QString& l : lignes) {
        int pos = 0;
        int lon = 0;
        EXPECT_TRUE(CompileLigneMemo(l, pos, lon)) << l.toStdString();
    }
    FinCompilation();
}

// Writes "<code>" or "<code>:<argument>" for each notification it hears.
class JournalMaj : public TrecepteurMaj {
public:
    void WMTavMaj(TWMTavMessage& message) override
    {
        QString ligne = QString::number(message.code());
        if (message.CodeMaj() != 0)
            ligne += ':' + QString::number(message.CodeMaj());
        lignes << ligne;
    }
    QStringList lignes;
};

class DocumentGrandeurs : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        Remet();
        FixeFenetreGrandeurs(&bus);
        FixeFenetreGrapheVariab(&graphe);
    }
    void TearDown() override
    {
        FixeFenetreGrandeurs(nullptr);
        FixeFenetreGrapheVariab(nullptr);
        Remet();
        DocumentVide::TearDown();
    }
    static void Remet()
    {
        modeAcquisition = acqClavier;
        angleEnDegre = false;
        avecDataModif = false;
        modifDonnees = false;
        sansTri = false;
    }

    // One page of the values given, column by column.
    static void Page(int nmes)
    {
        CreePages(1, nmes);
    }
    static void Remplit(const QString& nom, const std::vector<double>& valeurs, int page = 1)
    {
        TVecteur& colonne = tabPages[page]->ValeurVar[IndexGrandeur(nom)];
        for (std::size_t k = 0; k < valeurs.size(); ++k)
            colonne[k] = valeurs[k];
    }
    static std::vector<double> Colonne(const QString& nom, int page = 1)
    {
        const TVecteur& c = tabPages[page]->ValeurVar[IndexGrandeur(nom)];
        return std::vector<double>(c.begin(), c.begin() + tabPages[page]->nmes());
    }

    TutilisateurFactice utilisateur;
    JournalMaj bus;    // the quantities window, first to hear the hub
    JournalMaj graphe; // the variables graph window, for what is sent to it directly
};
