#pragma once
// A graph of one red curve on page 1, scaled by a first paint as its window would, for the
// outputs of the graph: printer, images, clipboard, sound and LaTeX. Messages to the user are
// recorded.
#include "graphe_essai.h"

#include "../../core/support/utilisateur_factice.h"
#include "graph/dessin.h"
#include "graph/equivalence.h"

#include <QProcess>
#include <QTemporaryDir>

class SortieEssai : public GrapheEssai {
protected:
    void SetUp() override
    {
        GrapheEssai::SetUp();
        ASSERT_TRUE(dossier.isValid());
        TVecteur vx, vy;
        for (int i = 0; i <= 50; ++i) {
            vx.push_back(i * 0.1);
            vy.push_back(i * i * 0.01);
        }
        page(vx, vy, x, y);
        donnees = courbe(vx, vy, {trLigne, trPoint});
    }
    void TearDown() override
    {
        g.Dessins.Clear();
        for (TlisteEquivalence& l : g.Equivalences)
            l.Clear();
        GrapheEssai::TearDown();
    }

    // A paint of the window, which scales the graph.
    void echelle()
    {
        QImage image = ImageEssai(800, 450);
        peint(image, image.rect());
        ASSERT_TRUE(g.grapheOK);
    }
    QString chemin(const QString& nom) const { return dossier.filePath(nom); }
    // The standard output of a tool; the test fails when it does not end with 0.
    static QString outil(const QString& programme, const QStringList& arguments, const QString& dossierTravail = {})
    {
        QProcess p;
        if (!dossierTravail.isEmpty())
            p.setWorkingDirectory(dossierTravail);
        p.start(programme, arguments);
        EXPECT_TRUE(p.waitForFinished(120000)) << programme.toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << programme.toStdString() << "\n" << p.readAllStandardOutput().right(3000).toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    TutilisateurFactice utilisateur;
    QTemporaryDir dossier;
    TCourbe* donnees = nullptr;
};
