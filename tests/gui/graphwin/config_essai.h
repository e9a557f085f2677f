#pragma once
// The variables graph window on a document of the test, not shown, with the document view of the
// program installed; its block written to the lines of a file of the test and read back from
// lines the test gives.
#include "document_essai.h"

#include "graph/reglagesgraphe.h"
#include "graphwin/graphvar.h"
#include "io/vuedocument.h"
#include "util/tavutil_animation.h"
#include "util/tavutil_fichier.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>

#include <memory>

class ConfigEssai : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        ReglagesGrapheParDefaut();
        ASSERT_TRUE(dossier.isValid());
        t = Grandeur("t", "s");
        x = Grandeur("x", "m");
        y = Grandeur("y", "m");
        Pages(3, 6);
        vueAvant = FixeVueDocument(&vue);
        NouvelleFenetre();
    }
    void TearDown() override
    {
        FgrapheVariab = nullptr;
        fenetre.reset();
        FixeVueDocument(vueAvant);
        fichierTexte.Ferme();
        finFichier = false;
        ligneCourante.clear();
        for (TparamAnimation& parametre : tabParamAnimation)
            parametre.init();
        nbreParamAnimation = 0;
        dispositionFenetres = 0;
        ReglagesGrapheParDefaut();
        DocumentEssai::TearDown();
    }
    // A window of its own, as the program has after a new start: the settings of the program
    // back to their defaults.
    void NouvelleFenetre()
    {
        FgrapheVariab = nullptr;
        fenetre.reset();
        ReglagesParDefaut();
        ReglagesGrapheParDefaut();
        for (TparamAnimation& parametre : tabParamAnimation)
            parametre.init();
        nbreParamAnimation = 0;
        fenetre = std::make_unique<TFgrapheVariab>();
        FgrapheVariab = fenetre.get();
    }
    QString Chemin(const char* nom) const { return dossier.filePath(QString::fromLatin1(nom)); }

    // The lines of the block the window writes.
    QStringList Ecrit()
    {
        fichierTexte.OuvreEcriture(Chemin("bloc.tw3"));
        fenetre->EcritConfig();
        fichierTexte.Ferme();
        QFile f(Chemin("bloc.tw3"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lignes = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        lignes.removeLast();
        return lignes;
    }
    // Reads a block of these lines, followed by the head of the next block; gives the line the
    // reader stopped on.
    QString Lit(const QStringList& lignes)
    {
        QFile f(Chemin("lu.tw3"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            (lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + suite + QStringLiteral("\r\n"))
                .toLatin1());
        f.close();
        EXPECT_TRUE(fichierTexte.OuvreLecture(f.fileName()));
        finFichier = false;
        LitLigne();
        fenetre->LitConfig();
        fichierTexte.Ferme();
        return ligneCourante;
    }
    // The window's controls by their names.
    QAction* Action(const char* nom) const { return Controle<QAction>(nom); }
    QCheckBox* Case(const char* nom) const { return Controle<QCheckBox>(nom); }
    QSlider* NbreTickBar() const { return Controle<QSlider>("NbreTickBar"); }
    template <typename T> T* Controle(const char* nom) const
    {
        T* controle = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }
    TgrapheTav& G(int i) const { return *fenetre->Graphes[static_cast<std::size_t>(i)]; }

    const QString suite = MarqueurFichier + QStringLiteral("0 STATISTIQUE");
    QTemporaryDir dossier;
    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    Tgrandeur* y = nullptr;
    TvueDocumentProgramme vue;
    TvueDocument* vueAvant = nullptr;
    std::unique_ptr<TFgrapheVariab> fenetre;
};
